// How the configuration file is read: as the profile functions read it, once per RegisterApp however
// many cameras it lists, and a setting whose text is not what it takes keeps its default and is named.
#include "CamSimFixture.h"
#include "DebugOutputRecorder.h"
#include "FileAccessCounter.h"
#include "camsim/SimConfig.h"
#include "camsim/SimIni.h"

#include <algorithm>
#include <cstdio>

using ConfigReadingTest = CamSimTest;

namespace {

// Opens in binary mode, so the CRLF and LF endings in the test text reach the file as written.
// Returns false when opening fails, when fewer bytes than given were written, or when closing
// fails; fclose runs whenever the open worked.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Widens each char into one 16-bit unit after a byte order mark, so it is only right for ASCII
// text. For example "A" gives FF FE 41 00 little-endian and FE FF 00 41 big-endian.
std::string Utf16(const std::string& ascii, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        bytes.push_back(littleEndian ? c : '\0');
        bytes.push_back(littleEndian ? '\0' : c);
    }
    return bytes;
}

}  // namespace

// The DLL reads the file into memory itself; what it finds must be what GetPrivateProfileStringA finds.
TEST_F(ConfigReadingTest, FileReadsAsTheProfileFunctionsReadIt)
{
    // Each line tests one way of writing a profile file: keys before any section, blanks and tabs
    // around names, the same key twice in different case, quotes (one left unclosed, one empty), a
    // commented key, an empty value, a line without '=', bracketed names with blanks, text after
    // or no closing bracket, a control byte after a header, and a last line without an ending. The
    // text mixes CRLF and LF.
    const std::string text =
        "Stray=ahead of every section\r\n"
        "[CamSim]\r\n"
        "  Count = 5  \r\n"
        "count=6\r\n"
        "Noise=\"0.02\"\r\n"
        "Mean='0.3'\r\n"
        "Contrast=\"0.4\r\n"
        "Seed=\"\"\r\n"
        ";Comment=1\r\n"
        "Blank=\r\n"
        "NoEquals\r\n"
        "\tFrameRate\t=\t50\t\r\n"
        "[camera0]\n"
        "Name = usb-A-1 = 2 \n"
        "[ Camera1 ]\n"
        "Width=100\n"
        "[CAMSIM]\n"
        "FrameNotify=1\n"
        "[Camera2] after the name\n"
        "Height=7\n"
        "[Camera3\n"
        "Width=9\n"
        "[Camera4]\x1a\n"
        "Width=11";
    // Lookups ask in a different case from the file, for a key that is only commented out, for the
    // key written ahead of every section, and for Camera5, which the text never names. So absent
    // answers are compared as well as present ones.
    const std::pair<const char*, const char*> lookups[] = {
        {"CamSim", "Count"},    {"CamSim", "COUNT"},      {"CamSim", "Noise"},    {"CamSim", "Mean"},
        {"CamSim", "Contrast"}, {"CamSim", "Seed"},       {"CamSim", "Comment"},  {"CamSim", ";Comment"},
        {"CamSim", "Blank"},    {"CamSim", "NoEquals"},   {"CamSim", "FrameRate"}, {"CamSim", "FrameNotify"},
        {"CamSim", "Stray"},    {"Camera0", "Name"},      {"Camera1", "Width"},   {"Camera2", "Height"},
        {"Camera3", "Width"},   {"Camera4", "Width"},     {"Camera5", "Width"},
    };
    // The same text in four encodings. Each pass overwrites m_iniPath, so every pass reads only
    // its own bytes.
    const struct {
        const char* encoding;
        std::string bytes;
    } files[] = {
        {"ANSI", text},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
        {"UTF-16LE", Utf16(text, true)},
        {"UTF-16BE", Utf16(text, false)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.encoding);
        ASSERT_TRUE(WriteBytes(m_iniPath, file.bytes));
        const SimIni ini(ReadSimIniText(m_iniPath));
        for (const auto& lookup : lookups) {
            // The real API answers with "(absent)" when the key is missing, and a null Find is
            // turned into the same marker below. So a miss equals a miss only. The 256-byte buffer
            // is far longer than any value in the text.
            char expected[256] = "";
            GetPrivateProfileStringA(lookup.first, lookup.second, "(absent)", expected, sizeof(expected),
                                     m_iniPath.c_str());
            const std::string* found = ini.Find(lookup.first, lookup.second);
            EXPECT_EQ(found ? *found : std::string("(absent)"), expected) << "[" << lookup.first << "] " << lookup.second;
        }
    }
}

// Numbers written with a decimal comma, with text after them, or not finite: each such setting keeps its
// default (frames keep their fringes and noise) and the reader names it with its text.
TEST_F(ConfigReadingTest, SettingsThatAreNotExactlyOneNumberKeepTheirDefaultsAndAreNamed)
{
    // Defaults are what parsing empty text yields, so each case checks that its field ended where
    // nothing set it.
    const SimConfig defaults = ParseSimConfig(std::string());
    // Each case holds the text that must be refused and a check of the field it would have set.
    // Value804 must leave no override at all. For ReadFails only the bad item is dropped, so the
    // list keeps the 0x81C before it.
    const struct {
        const char* section;
        const char* key;
        const char* text;
        bool (*keptDefault)(const SimConfig& read, const SimConfig& defaults);
    } cases[] = {
        {"CamSim", "Noise", "0,02", [](const SimConfig& r, const SimConfig& d) { return r.global.noise == d.global.noise; }},
        {"CamSim", "CarrierX", "0,02",
         [](const SimConfig& r, const SimConfig& d) { return r.global.carrierX == d.global.carrierX; }},
        {"CamSim", "CarrierY", "1,5e-2",
         [](const SimConfig& r, const SimConfig& d) { return r.global.carrierY == d.global.carrierY; }},
        {"CamSim", "Mean", "0.02abc", [](const SimConfig& r, const SimConfig& d) { return r.global.mean == d.global.mean; }},
        {"CamSim", "Contrast", "nan",
         [](const SimConfig& r, const SimConfig& d) { return r.global.contrast == d.global.contrast; }},
        {"CamSim", "PhaseOffset", "inf",
         [](const SimConfig& r, const SimConfig& d) { return r.global.phaseOffset == d.global.phaseOffset; }},
        {"CamSim", "ResponseScale", "1e999",
         [](const SimConfig& r, const SimConfig& d) { return r.global.response.scale == d.global.response.scale; }},
        {"CamSim", "Count", "3,5", [](const SimConfig& r, const SimConfig& d) { return r.global.count == d.global.count; }},
        {"CamSim", "FrameRate", "50fps",
         [](const SimConfig& r, const SimConfig& d) { return r.global.frameRate == d.global.frameRate; }},
        {"CamSim", "Seed", "7up", [](const SimConfig& r, const SimConfig& d) { return r.global.seed == d.global.seed; }},
        {"Camera0", "Width", "320px",
         [](const SimConfig& r, const SimConfig& d) { return r.cameras[0].width == d.cameras[0].width; }},
        {"Camera0", "Value804", "12,5",
         [](const SimConfig& r, const SimConfig&) { return r.cameras[0].valueOverrides.count(0x804) == 0; }},
        {"Camera1", "ReadFails", "0x81C, 0x80Dz",
         [](const SimConfig& r, const SimConfig&) { return r.cameras[1].readFails == std::vector<int>{0x81C}; }},
    };
    // All cases share one file and one load, so each refusal must hold with every other bad
    // setting present.
    for (const auto& c : cases)
        Config(c.section, c.key, c.text);
    const SimConfig read = LoadSimConfig(m_iniPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        EXPECT_TRUE(c.keptDefault(read, defaults));
        // The unread line must begin with "[section] key=text" followed by a blank. For ReadFails
        // it names only the failing item "0x80Dz", not the whole list. Each case must match
        // exactly one line.
        const std::string named = "[" + std::string(c.section) + "] " + c.key + "=";
        const std::string text = std::string(c.key) == "ReadFails" ? "0x80Dz" : c.text;
        EXPECT_EQ(std::count_if(read.unread.begin(), read.unread.end(),
                                [&](const std::string& line) { return line.find(named + text + " ") == 0; }),
                  1);
    }
    // No more lines than cases, so nothing that did read is reported as unread.
    EXPECT_EQ(read.unread.size(), sizeof(cases) / sizeof(cases[0]));
}

// Blanks around a number, C syntax where the setting takes it, and lists between commas and blanks still read.
TEST_F(ConfigReadingTest, NumbersReadWithTheirBlanksAndSyntax)
{
    // Each setting shows one accepted form. " 3 " is trimmed to 3. Seed "0x10" reads as hex 16.
    // Quoted "+2e-2" reads with its sign and exponent as 0.02. Value804 "-1" becomes 0xFFFFFFFF
    // unsigned. The ReadFails list mixes commas and blanks and ends in a comma. Width 65536 is
    // clamped to 4096 rather than refused.
    Config(CAMSIM_SECTION, "Count", " 3 ");
    Config(CAMSIM_SECTION, "Seed", "0x10");
    Config(CAMSIM_SECTION, "Noise", "\"+2e-2\"");
    Config("Camera0", "Value804", "-1");
    Config("Camera0", "ReadFails", "0x81C,0x80D 2060, ");
    Config("Camera0", "Width", "65536");
    const SimConfig read = LoadSimConfig(m_iniPath);
    EXPECT_EQ(read.global.count, 3);
    EXPECT_EQ(read.global.seed, 16u);
    EXPECT_EQ(read.global.noise, 0.02);
    EXPECT_EQ(read.cameras[0].valueOverrides.at(0x804), 0xFFFFFFFFu);
    EXPECT_EQ(read.cameras[0].readFails, (std::vector<int>{0x81C, 0x80D, 2060}));
    EXPECT_EQ(read.cameras[0].width, 4096) << "clamped to its range";
    // The message is streamed only when the check fails, so front() runs only when unread holds a
    // line.
    EXPECT_TRUE(read.unread.empty()) << read.unread.front();
}

// Each profile function call opens the file again: a configuration of 99 cameras read key by key took
// thousands of them, seconds at every RegisterApp.
TEST_F(ConfigReadingTest, AHugeCameraCountIsReadWithOneOpenOfTheFile)
{
    // 65536 cameras are asked for, yet 99 names come back below, so the count is capped at 99.
    // Camera98 is the last of them.
    Config(CAMSIM_SECTION, "Count", 65536);
    Config("Camera98", "Width", 320);
    // The import table is patched before Register, so every open and profile call made during
    // registration is counted.
    FileAccessCounter counter(Dcam().module);
    // With no patched slot the counts would be zero whatever the DLL does, and the checks below
    // would prove nothing.
    ASSERT_GE(counter.Watched(), 1u) << "the DLL opens no file through CreateFileA";
    Register(false);
    // One open for the whole file and no profile calls at all, despite 99 camera sections to look
    // up.
    EXPECT_EQ(counter.Opens(), 1);
    EXPECT_EQ(counter.ProfileReads(), 0);
    const std::vector<std::string> names = CameraNames();
    ASSERT_EQ(names.size(), 99u);
    // Camera98's Width reaching the last camera shows the single read took in the whole file.
    ASSERT_EQ(Dcam().InitCamera(names[98].c_str()), 1);
    EXPECT_EQ(Params(names[98]).modes[0].width, 320u);
}

// The simulator's log: the DLL names each setting it could not read in its debug output.
TEST_F(ConfigReadingTest, UnreadSettingsAreNamedInTheDebugOutput)
{
    Config(CAMSIM_SECTION, "Noise", "0,02");
    Config("Camera0", "Width", "640px");
    // The recorder is built before Register, so it catches what registration prints. Its
    // constructor drops lines from earlier tests.
    DebugOutputRecorder recorder;
    Register(false);
    const std::vector<std::string> lines = recorder.Lines();
    // Each refused setting must appear in exactly one debug line, and that line must also carry
    // the file's path.
    for (const char* named : {"[CamSim] Noise=0,02 ", "[Camera0] Width=640px "})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(named) != std::string::npos &&
                                           line.find(m_iniPath) != std::string::npos;
                                }),
                  1)
            << named;
}
