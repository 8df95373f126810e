/*
 * Reads the configuration file's bytes, converts text marked as UTF-8 or UTF-16 to the ANSI code
 * page, and parses it into maps keyed by lowercase section and key names. Find lowercases its
 * arguments the same way, so lookups ignore case. Duplicates are first-wins: only the first
 * section of a name collects keys, and within it the first key of a name keeps its value.
 */
#include "camsim/SimIni.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The profile functions' blanks: '\t' to '\r', ' ' and ^Z (a DOS end of file).
bool IsBlank(char c) { return (c >= '\t' && c <= '\r') || c == ' ' || c == '\x1a'; }

std::string Trimmed(const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

std::string Lower(std::string text)
{
    // Only ASCII letters are folded, so bytes above 127 pass unchanged and no locale affects the
    // result.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string Unquoted(const std::string& value)
{
    // Strips one pair of matching quotes: "a b" in double quotes gives a b, while a value opening
    // with one quote kind and closing with the other keeps both.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

std::string AnsiOf(const wchar_t* text, int length)
{
    if (length <= 0)
        return std::string();
    // The first call measures and the second converts; characters with no ANSI form are replaced
    // by the system default character.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, text, length, &ansi[0], bytes, nullptr, nullptr);
    return ansi;
}

// The text in the ANSI code page, the byte-order mark taken off.
std::string AnsiText(const std::string& text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data() + 3, static_cast<int>(text.size() - 3), nullptr, 0);
        // The extra element keeps the vector non-empty even when nothing follows the mark.
        std::vector<wchar_t> wide(static_cast<size_t>(std::max(length, 0)) + 1);
        MultiByteToWideChar(CP_UTF8, 0, text.data() + 3, static_cast<int>(text.size() - 3), wide.data(), length);
        return AnsiOf(wide.data(), length);
    }
    const bool little = text.compare(0, 2, "\xFF\xFE") == 0, big = text.compare(0, 2, "\xFE\xFF") == 0;
    if (!little && !big)
        return text;
    // (size - 2) / 2 whole units, so an odd trailing byte is dropped.
    std::vector<wchar_t> wide((text.size() - 2) / 2);
    for (size_t i = 0; i < wide.size(); ++i) {
        const unsigned char first = static_cast<unsigned char>(text[2 + 2 * i]);
        const unsigned char second = static_cast<unsigned char>(text[3 + 2 * i]);
        // Little-endian puts the first byte low: FF FE 41 00 gives 'A'.
        wide[i] = static_cast<wchar_t>(little ? first | second << 8 : second | first << 8);
    }
    return AnsiOf(wide.data(), static_cast<int>(wide.size()));
}

}  // namespace

std::string ReadSimIniText(const std::string& path)
{
    std::string text;
    if (path.empty())
        return text;
    // Sharing read, write and delete lets the file be read while an editor holds it open; a
    // missing file gives empty text, which parses to defaults.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char chunk[4096];
    DWORD got = 0;
    // Reading stops at SIM_INI_MAX_BYTES, at end of file or on a read error, keeping whatever
    // arrived so far.
    while (text.size() < SIM_INI_MAX_BYTES &&
           ReadFile(file, chunk, static_cast<DWORD>(std::min(sizeof(chunk), SIM_INI_MAX_BYTES - text.size())), &got,
                    nullptr) &&
           got > 0)
        text.append(chunk, got);
    CloseHandle(file);
    return text;
}

SimIni::SimIni(const std::string& fileText)
{
    const std::string text = AnsiText(fileText);
    std::map<std::string, std::string>* section = nullptr;
    bool firstOfItsName = false;  // later sections of a name are never looked at
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        // Trimming also removes the '\r' of CRLF line ends.
        const std::string line = Trimmed(text.data() + lineStart, text.data() + lineEnd);
        lineStart = lineEnd + 1;
        if (line.empty())
            continue;
        // rfind takes the last ']' and drops text after it: "[ Camera0 ] ; note" names the section
        // camera0; a line such as "[x" without ']' is read as a key line.
        const size_t close = line.rfind(']');
        if (line[0] == '[' && close != std::string::npos && close > 0) {
            const std::string name = Lower(Trimmed(line.data() + 1, line.data() + close));
            // A repeated section name clears the flag, so that section's keys are skipped.
            firstOfItsName = m_sections.count(name) == 0;
            section = &m_sections[name];
            continue;
        }
        if (!section) {  // keys ahead of every section belong to a nameless one
            firstOfItsName = m_sections.count(std::string()) == 0;
            section = &m_sections[std::string()];
        }
        const size_t equals = line.find('=');
        if (!firstOfItsName || equals == std::string::npos)  // a line without '=' holds no value
            continue;
        const char* begin = line.data();
        const std::string key = Lower(Trimmed(begin, begin + equals));
        const std::string value = Trimmed(begin + equals + 1, begin + line.size());
        section->emplace(key, Unquoted(value));  // the first key of a name stays
    }
}

const std::string* SimIni::Find(const std::string& section, const std::string& key) const
{
    // Both names are lowercased as the constructor stored them, so "Camera0" and "Width" find
    // "[camera0]" and "width=".
    const auto foundSection = m_sections.find(Lower(section));
    if (foundSection == m_sections.end())
        return nullptr;
    const auto found = foundSection->second.find(Lower(key));
    return found == foundSection->second.end() ? nullptr : &found->second;
}
