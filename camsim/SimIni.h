// An INI file read into memory once and looked up the way GetPrivateProfileStringA reads it: a
// configuration of 99 cameras is a few thousand lookups, and each profile function call opens the
// file again.
#pragma once

#include <map>
#include <string>

// The most of a configuration file that is read; the rest is ignored.
constexpr size_t SIM_INI_MAX_BYTES = 1u << 20;

// The file's bytes (the first SIM_INI_MAX_BYTES); empty for an empty path or a file that cannot be read.
std::string ReadSimIniText(const std::string& path);

class SimIni {
public:
    // Lines end at '\n'; blanks (and '\r') around lines, names and values do not count. "[name]" starts a
    // section (up to the line's last ']'); "key=value" lines belong to the section above, and lines
    // without '=' hold no key (a ';' comment with one is a key that no setting is named). A byte-order mark
    // of UTF-8 or UTF-16 turns the text into the ANSI code page, as the profile functions hand it out.
    explicit SimIni(const std::string& text);

    // The value of key in section, null when the file lacks it. Names compare without regard to (ASCII)
    // case; only the first section of a name and the first key of a name in it count; one pair of quotes
    // ('...' or "...") around a value is taken off.
    const std::string* Find(const std::string& section, const std::string& key) const;

private:
    // Lower-case section name -> lower-case key -> value.
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};
