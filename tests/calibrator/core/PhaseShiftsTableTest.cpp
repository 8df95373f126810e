/*
 * Checks that a phase-shifts table written by WritePhaseShiftsTable reads back through
 * ReadPhaseShiftsTable. The writer emits a quoted model line, a quoted controller line, a quoted
 * header and tab-separated rows. The reader fills in the model, controller, DAC values and one
 * column per series. Read puts given bytes into a temporary file and collects the reader's outputs
 * in a Table whose starting strings the reader receives as initial values. The cases cover a
 * missing or empty controller line, cut or odd files, CR, LF and CRLF line ends, and names holding
 * quotes or non-ASCII text. Files are written and read under English and Russian C runtime
 * locales. Rows are limited by the camera's DAC table.
 */
#include "calibrator/core/PhaseShiftsTable.h"

#include "calibrator/core/DacSeriesLimit.h"
#include "camera/device/DcamApi.h"

#include "ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <wx/intl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
// Results of one read: ok is the reader's return value. Tests expect controller to come back as
// "Default" when the file has no controller line or an empty one.
struct Table
{
    bool ok = false;
    std::wstring model = L"unset";
    std::wstring controller = L"Default";
    std::vector<unsigned> dacs;
    std::vector<std::vector<float>> series;
};

// The text goes to the file byte for byte, so the line ends a test writes are exactly what the
// reader meets.
Table Read(const std::string& text)
{
    TempFile temp;
    WriteBytes(temp.Path(), Bytes(text.begin(), text.end()));
    Table t;
    t.ok = ReadPhaseShiftsTable(temp.Path(), t.model, t.controller, t.dacs, t.series);
    return t;
}

// The C runtime's locale as the application sets it for its interface language.
std::unique_ptr<wxLocale> InterfaceLocale(wxLanguage language)
{
    // wxLOCALE_DONT_LOAD_DEFAULT sets the C runtime locale without loading the default message
    // catalog. A failed Init is recorded as a test failure, but the locale is still returned so
    // the remaining checks run.
    std::unique_ptr<wxLocale> locale(new wxLocale);
    if (!locale->Init(language, wxLOCALE_DONT_LOAD_DEFAULT))
        ADD_FAILURE() << "no C runtime locale for language " << int(language);
    return locale;
}

// A header with a single series column, for tables built by hand; its Average, RMS, Min and Max
// columns are not returned by the reader.
const std::string Header = "\"Voltage index\"\t\"Series0\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"";
} // namespace

TEST(PhaseShiftsTable, WritesQuotedHeaderAndTabSeparatedRows)
{
    std::ostringstream out;
    // Each series is a column: row i holds dacs[i], then each series' value at i, then the
    // average, RMS, min and max at i. Two series give two SeriesN header cells.
    WritePhaseShiftsTable(out, L"C1234", L"New Controller 1", {1024, 2048, 3072}, {{0.0f, 0.5f, 1e-5f}, {0.25f, -0.25f, 123456.7f}},
                          {0.125f, 0.125f, 61728.4f}, {0.125f, 0.375f, 3.0f}, {0.0f, -0.25f, 1e-5f}, {0.25f, 0.5f, 123457.0f});
    // Floats print with six significant digits and no trailing zeros: 123456.7f becomes 123457,
    // 1e-5f becomes 1e-05 and 0.0f becomes 0.
    EXPECT_EQ("\"C1234\"\n"
              "\"New Controller 1\"\n"
              "\"Voltage index\"\t\"Series0\"\t\"Series1\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n"
              "1024\t0\t0.25\t0.125\t0.125\t0\t0.25\n"
              "2048\t0.5\t-0.25\t0.125\t0.375\t-0.25\t0.5\n"
              "3072\t1e-05\t123457\t61728.4\t3\t1e-05\t123457\n",
              out.str());
}

TEST(PhaseShiftsTable, FileWrittenInTextModeHasCrLfAndReadsBack)
{
    TempFile temp;
    {
        // A text-mode stream turns each "\n" into "\r\n" on Windows. The inner block closes the
        // file before its bytes are read back.
        std::ofstream out(temp.Path().c_str());
        WritePhaseShiftsTable(out, L"C 12 34", L"New Controller 3", {10, 20}, {{0.0f, 0.4f}, {0.0f, 0.6f}}, {0.0f, 0.5f},
                              {0.0f, 0.1f}, {0.0f, 0.4f}, {0.0f, 0.6f});
    }
    const Bytes bytes = ReadBytes(temp.Path());
    const std::string text(bytes.begin(), bytes.end());
    // A find result of 0 means the file starts with these CRLF-ended lines.
    EXPECT_EQ(0u, text.find("\"C 12 34\"\r\n\"New Controller 3\"\r\n\"Voltage index\"\t"));

    Table t;
    ASSERT_TRUE(ReadPhaseShiftsTable(temp.Path(), t.model, t.controller, t.dacs, t.series));
    EXPECT_EQ(L"C1234", t.model);   // blanks inside the model's quotes are dropped
    EXPECT_EQ(L"New Controller 3", t.controller);
    EXPECT_EQ(std::vector<unsigned>({10, 20}), t.dacs);
    EXPECT_EQ(std::vector<std::vector<float>>({{0.0f, 0.4f}, {0.0f, 0.6f}}), t.series);
}

TEST(PhaseShiftsTable, ReadsTablesWithoutControllerLine)
{
    // Without a controller line, the line after the model is the header. The DAC cell "7.9" yields
    // 7, and 4294967295, the largest 32-bit unsigned value, is kept whole. Only the Series0 column
    // comes back, as the single series {0.5, -0.25}.
    const Table t = Read("\"Cam\"\n\"Voltage index\"\t\"Series0\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n"
                         "7.9\t0.5\t0.5\t0\t0.5\t0.5\n"
                         "4294967295\t-0.25\t0\t0\t0\t0\n");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(L"Cam", t.model);
    EXPECT_EQ(L"Default", t.controller);
    EXPECT_EQ(std::vector<unsigned>({7, 4294967295u}), t.dacs);
    EXPECT_EQ(std::vector<std::vector<float>>({{0.5f, -0.25f}}), t.series);

    // An empty controller line keeps the default too.
    const Table empty = Read("\"Cam\"\r\n\"\"\r\n\"Voltage index\"\t\"Series0\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\r\n"
                             "3\t0\t0\t0\t0\t0\r\n");
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(L"Default", empty.controller);
    EXPECT_EQ(std::vector<unsigned>{3}, empty.dacs);
}

TEST(PhaseShiftsTable, CountsSeriesCellsWhateverFollowsTheWord)
{
    // Five header cells begin with "Series" (Series0, Series7, Seriesx, Series, Series9), so five
    // series are read whatever follows the word. The fifth takes the fifth data cell, 5.
    const Table t = Read("\"M\"\n\"C\"\n\"Voltage index\"\t\"Series0\"\t\"Series7\"\t\"Seriesx\"\t\"Series\"\t\"Series9\"\t"
                         "\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n1\t1\t2\t3\t4\t5\t0\t0\t0\t0\n");
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(5u, t.series.size());
    EXPECT_EQ(std::vector<float>{5.0f}, t.series[4]);
}

TEST(PhaseShiftsTable, RefusedOrOddFiles)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
        // rows and series are the DAC count and series count expected when the reader accepts the
        // file; each series must then hold one value per row.
        size_t rows, series;
    };
    const std::string header = "\"Voltage index\"\t\"Series0\"\t\"Series1\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n";
    // A row holding "nan" ends the rows, so row 3 is never read and one row stays. A row cut
    // mid-way still counts, giving two rows. A header without rows yields two empty series, and a
    // header without Series cells keeps the DACs with no series.
    const Case cases[] = {
        {"no leading quote", "Cam\"\n" + header, false, 0, 0},
        {"no closing quote", "\"Cam\n", false, 0, 0},
        {"header without \"Voltage", "\"Cam\"\n\"Index\"\t\"Series0\"\n", false, 0, 0},
        {"controller line, then no header", "\"Cam\"\n\"Ctrl\"\n", false, 0, 0},
        {"header, no rows", "\"Cam\"\n" + header, true, 0, 2},
        {"no Series cell", "\"Cam\"\n\"Voltage index\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n1\t0\t0\t0\t0\n", true, 1, 0},
        {"header cut after Series", "\"Cam\"\n\"Voltage index\"\t\"Series0\"\t\"Series1\"", true, 0, 2},
        {"last row cut short", "\"Cam\"\n" + header + "1\t0.1\t0.2\t0\t0\t0\t0\n2\t0.3", true, 2, 2},
        {"non-numeric cell ends the rows", "\"Cam\"\n" + header + "1\t0.1\t0.2\t0\t0\t0\t0\n2\tnan\t0.2\t0\t0\t0\t0\n3\t0\t0\t0\t0\t0\t0\n", true, 1, 2},
        {"text instead of a row", "\"Cam\"\n" + header + "end\n", true, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Table t = Read(c.text);
        EXPECT_EQ(c.ok, t.ok);
        // A refused file's outputs are not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(c.rows, t.dacs.size());
        ASSERT_EQ(c.series, t.series.size());
        for (const std::vector<float>& s : t.series)
            EXPECT_EQ(c.rows, s.size());
    }
    // A row cut at the end repeats the last number read for the cells it lacks.
    const Table cut = Read("\"Cam\"\n" + header + "2\t0.3");
    // The cut row "2\t0.3" supplies 0.3 for Series0, and Series1 repeats it.
    EXPECT_EQ(std::vector<std::vector<float>>({{0.3f}, {0.3f}}), cut.series);
}

// Ties the reader's row limit to the camera's DAC table size at compile time, so neither can
// change alone.
static_assert(MaxDacSeriesFrames == DAC_TABLE_ENTRIES, "a DAC series has one frame per entry of the camera's table");

// Rows alternating 0 and 0.6: every step a jump, which unwrapping a million of them took minutes.
TEST(PhaseShiftsTable, TablesLongerThanADacSeriesAreRefused)
{
    struct Case
    {
        size_t rows;
        bool ok;
    };
    // Exactly MaxDacSeriesFrames rows are accepted, while one more row, or a million, makes the
    // reader refuse the file.
    for (const Case c : {Case{size_t(MaxDacSeriesFrames), true}, Case{size_t(MaxDacSeriesFrames) + 1, false},
                         Case{1000000, false}})
    {
        SCOPED_TRACE(c.rows);
        std::ostringstream out;
        out << "\"M\"\n\"C\"\n" << Header << '\n';
        for (size_t i = 0; i < c.rows; ++i)
            out << i << (i % 2 ? "\t0.6\t0.3\t0.3\t0\t0.6\n" : "\t0\t0.3\t0.3\t0\t0.6\n");
        const Table t = Read(out.str());
        EXPECT_EQ(c.ok, t.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(c.rows, t.dacs.size());
        ASSERT_EQ(1u, t.series.size());
        EXPECT_EQ(c.rows, t.series[0].size());
    }
}

// Each of the four writer and reader locale pairs round-trips all nine controller names. Among
// them are names with quotes, a tab between quotes, edge blanks and a character outside the Basic
// Multilingual Plane. One name equals the header's first cell and must still read as the
// controller line. The model has no blanks, so it returns unchanged.
TEST(PhaseShiftsTable, NamesComeBackUnchangedInEitherInterfaceLanguage)
{
    const wchar_t* const controllers[] = {
        L"\u041A\u043E\u043D\u0442\u0440\u043E\u043B\u043B\u0435\u0440 1",   // Kontroller 1
        L"\u041D\u043E\u0432\u044B\u0439 \u043A\u043E\u043D\u0442\u0440\u043E\u043B\u043B\u0435\u0440 3",
        L"Stage \"A\"", L"\"", L"\"Quoted\"", L"a\"\t\"b", L" Padded ", L"Caf\u00E9 \u20AC \U0001F600",
        L"Voltage index"};
    const std::wstring model = L"\u041A\u0430\u043C\u0435\u0440\u0430-\u00C9";
    for (wxLanguage writer : {wxLANGUAGE_ENGLISH, wxLANGUAGE_RUSSIAN})
        for (wxLanguage reader : {wxLANGUAGE_ENGLISH, wxLANGUAGE_RUSSIAN})
            for (const wchar_t* controller : controllers)
            {
                SCOPED_TRACE(testing::Message() << "written " << int(writer) << ", read " << int(reader) << ", name "
                                                << (&controller - controllers));
                TempFile temp;
                {
                    // The writer's locale lives only for this block, so the file is written and
                    // closed under it before the reader's locale is set.
                    const auto locale = InterfaceLocale(writer);
                    std::ofstream out(temp.Path().c_str());
                    WritePhaseShiftsTable(out, model, controller, {5}, {{0.25f}}, {0.25f}, {0.0f}, {0.25f}, {0.25f});
                }
                const auto locale = InterfaceLocale(reader);
                Table t;
                ASSERT_TRUE(ReadPhaseShiftsTable(temp.Path(), t.model, t.controller, t.dacs, t.series));
                EXPECT_EQ(model, t.model);
                EXPECT_EQ(std::wstring(controller), t.controller);
                EXPECT_EQ(std::vector<unsigned>{5}, t.dacs);
            }
}

// Names are written as UTF-8. On reading, UTF-8 bytes give the same name under either locale.
// Bytes that are not UTF-8 are read in the interface language's code page, so the cp1251 bytes
// read under Russian match the UTF-8 name.
TEST(PhaseShiftsTable, NamesAreUtf8AndOlderTablesReadAsTheyWereWritten)
{
    const std::wstring kontroller = L"\u041A\u043E\u043D\u0442\u0440\u043E\u043B\u043B\u0435\u0440 1";
    const std::string utf8 = "\xD0\x9A\xD0\xBE\xD0\xBD\xD1\x82\xD1\x80\xD0\xBE\xD0\xBB\xD0\xBB\xD0\xB5\xD1\x80 1";
    const std::string cp1251 = "\xCA\xEE\xED\xF2\xF0\xEE\xEB\xEB\xE5\xF0 1";
    std::ostringstream written;
    // Empty DACs and series still produce the model, controller and header lines, and the
    // controller appears there as UTF-8 bytes.
    WritePhaseShiftsTable(written, L"Cam", kontroller, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(0u, written.str().find("\"Cam\"\n\"" + utf8 + "\"\n\"Voltage index\""));

    struct Case
    {
        const char* name;
        wxLanguage language;
        std::string bytes;
        std::wstring controller;
    };
    const Case cases[] = {
        {"UTF-8, English", wxLANGUAGE_ENGLISH, utf8, kontroller},
        {"UTF-8, Russian", wxLANGUAGE_RUSSIAN, utf8, kontroller},
        {"older table, plain ASCII", wxLANGUAGE_ENGLISH, "New Controller 2", L"New Controller 2"},
        {"older table, plain ASCII, Russian", wxLANGUAGE_RUSSIAN, "New Controller 2", L"New Controller 2"},
        {"older table in code page 1251, Russian", wxLANGUAGE_RUSSIAN, cp1251, kontroller},
        {"older table in code page 1252, English", wxLANGUAGE_ENGLISH, "Caf\xE9", L"Caf\u00E9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto locale = InterfaceLocale(c.language);
        // Each case is read from CRLF-ended lines with one data row.
        const Table t = Read("\"Cam\"\r\n\"" + c.bytes + "\"\r\n" + Header + "\r\n1\t0\t0\t0\t0\t0\r\n");
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(c.controller, t.controller);
        EXPECT_EQ(std::vector<unsigned>{1}, t.dacs);
    }
}

TEST(PhaseShiftsTable, ControllerLineQuotesLineEndsAndFooter)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::wstring controller;
        std::vector<unsigned> dacs;
    };
    const std::string rows = "1\t0.1\t0.1\t0\t0.1\t0.1\n2\t0.2\t0.2\t0\t0.2\t0.2\n3\t0.3\t0.3\t0\t0.3\t0.3\n";
    // Only the outermost quotes come off a controller line, so three quotes give one quote. Lone
    // CR ends lines too. Blanks or a tab after the closing quote, and an empty line, are skipped.
    // A footer line after the rows ends them without failing the read, even a quoted one in a file
    // without a controller line.
    const Case cases[] = {
        {"quotes in the name", "\"Cam\"\r\n\"Stage \"A\" \"\"\r\n" + Header + "\r\n" + rows, L"Stage \"A\" \"", {1, 2, 3}},
        {"name that is one quote", "\"Cam\"\n\"\"\"\n" + Header + "\n" + rows, L"\"", {1, 2, 3}},
        {"CR-only line ends", "\"Cam\"\r\"New Controller 1\"\r" + Header + "\r1\t0.1\t0.1\t0\t0.1\t0.1\r2\t0.2\t0.2\t0\t0.2\t0.2\r",
         L"New Controller 1", {1, 2}},
        {"blanks after the closing quote", "\"Cam\" \n\"Ctrl\" \t\n\n" + Header + "\n" + rows, L"Ctrl", {1, 2, 3}},
        {"footer line after the rows", "\"Cam\"\n\"Ctrl\"\n" + Header + "\n" + rows + "End of table\n", L"Ctrl", {1, 2, 3}},
        {"footer without a controller line", "\"Cam\"\n" + Header + "\n" + rows + "\"Total\"\t3\n", L"Default", {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Table t = Read(c.text);
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(L"Cam", t.model);
        EXPECT_EQ(c.controller, t.controller);
        EXPECT_EQ(c.dacs, t.dacs);
        ASSERT_EQ(1u, t.series.size());
        EXPECT_EQ(c.dacs.size(), t.series[0].size());
    }
}

// A model name is any text a version 6 archive carries, quotes included: the table written from it must
// read back, not be refused at the model's first quote.
TEST(PhaseShiftsTable, ModelNamesWithQuotesReadBack)
{
    // Model names with quotes in any place, and in any number, must still read back.
    const wchar_t* const models[] = {L"Cam\"X\"", L"\"", L"\"\"", L"a\"b\"c\"", L"\"Quoted\" \"twice\"", L""};
    for (const wchar_t* model : models)
    {
        SCOPED_TRACE(testing::Message() << (&model - models));
        TempFile temp;
        {
            std::ofstream out(temp.Path().c_str());
            WritePhaseShiftsTable(out, model, L"Stage \"A\"", {5, 6}, {{0.0f, 0.25f}}, {0.0f, 0.25f}, {0.0f, 0.0f},
                                  {0.0f, 0.25f}, {0.0f, 0.25f});
        }
        Table t;
        ASSERT_TRUE(ReadPhaseShiftsTable(temp.Path(), t.model, t.controller, t.dacs, t.series));
        std::wstring withoutBlanks(model);
        // The expected model drops every blank, as the reader removes blanks inside the model's
        // quotes.
        withoutBlanks.erase(std::remove(withoutBlanks.begin(), withoutBlanks.end(), L' '), withoutBlanks.end());
        EXPECT_EQ(withoutBlanks, t.model);
        EXPECT_EQ(L"Stage \"A\"", t.controller);
        EXPECT_EQ(std::vector<unsigned>({5, 6}), t.dacs);
    }
    // Without a controller line too, and a model line that is one quote is no model line.
    const Table bare = Read("\"Cam \"7\"\"\n" + Header + "\n1\t0\t0\t0\t0\t0\n");
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(L"Cam\"7\"", bare.model);
    EXPECT_EQ(L"Default", bare.controller);
    EXPECT_FALSE(Read("\"\n" + Header + "\n1\t0\t0\t0\t0\t0\n").ok);
}
