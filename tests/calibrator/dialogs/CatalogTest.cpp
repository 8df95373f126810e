// The Russian message catalog as the program loads it (ru/VeskPhaseCalibrator.mo beside the program).
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

uint32_t Word(const std::string& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return uint32_t(uint8_t(bytes[offset])) | uint32_t(uint8_t(bytes[offset + 1])) << 8 |
           uint32_t(uint8_t(bytes[offset + 2])) << 16 | uint32_t(uint8_t(bytes[offset + 3])) << 24;
}

// The (source, translation) pairs of a little-endian .mo file: magic, revision, count, then the offsets
// of the two tables of (length, offset) per string.
bool ReadCatalog(const wxString& path, Entries& entries)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (Word(bytes, 0) != 0x950412de)
        return false;
    const uint32_t count = Word(bytes, 8), sources = Word(bytes, 12), translations = Word(bytes, 16);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t sourceLength = Word(bytes, sources + 8 * i), sourceAt = Word(bytes, sources + 8 * i + 4);
        const uint32_t length = Word(bytes, translations + 8 * i), at = Word(bytes, translations + 8 * i + 4);
        if (uint64_t(sourceAt) + sourceLength > bytes.size() || uint64_t(at) + length > bytes.size())
            return false;
        entries.emplace_back(bytes.substr(sourceAt, sourceLength), bytes.substr(at, length));
    }
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}
}  // namespace

// A text that the program shows in several places, alone or as one filter of a file dialog, reads the
// same everywhere: one source text, one translation. The file patterns of a filter stay untranslated.
TEST(Catalog, EveryTextHasOneTranslationWhereverItAppears)
{
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    const wxString path = program.GetPath() + wxT("\\ru\\VeskPhaseCalibrator.mo");
    Entries entries;
    ASSERT_TRUE(ReadCatalog(path, entries)) << path;
    ASSERT_GT(entries.size(), 50u);

    std::map<std::string, std::set<std::string>> translations;
    for (const auto& entry : entries)
    {
        if (entry.first.empty())  // the header
            continue;
        const std::vector<std::string> source = Split(entry.first, '|');
        const std::vector<std::string> translated = Split(entry.second, '|');
        if (source.size() == 1)
        {
            translations[entry.first].insert(entry.second);
            continue;
        }
        // A file dialog's wildcard: description|pattern pairs.
        ASSERT_EQ(source.size(), translated.size()) << entry.first;
        for (size_t i = 0; i < source.size(); ++i)
            if (i % 2 == 0)
                translations[source[i]].insert(translated[i]);
            else
                EXPECT_EQ(source[i], translated[i]) << "pattern translated in " << entry.first;
    }
    for (const auto& text : translations)
    {
        std::string all;
        for (const std::string& t : text.second)
            all += "\n  \"" + t + "\"";
        EXPECT_EQ(1u, text.second.size()) << "\"" << text.first << "\" is translated as" << all;
    }
}
