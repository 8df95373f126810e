#include "calibrator/core/PhaseShiftsTable.h"

#include "ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
struct Table
{
    bool ok = false;
    std::wstring model = L"unset";
    std::wstring controller = L"Default";
    std::vector<unsigned> dacs;
    std::vector<std::vector<float>> series;
};

Table Read(const std::string& text)
{
    TempFile temp;
    WriteBytes(temp.Path(), Bytes(text.begin(), text.end()));
    Table t;
    t.ok = ReadPhaseShiftsTable(temp.Path(), t.model, t.controller, t.dacs, t.series);
    return t;
}
} // namespace

TEST(PhaseShiftsTable, WritesQuotedHeaderAndTabSeparatedRows)
{
    std::ostringstream out;
    WritePhaseShiftsTable(out, L"C1234", L"New Controller 1", {1024, 2048, 3072}, {{0.0f, 0.5f, 1e-5f}, {0.25f, -0.25f, 123456.7f}},
                          {0.125f, 0.125f, 61728.4f}, {0.125f, 0.375f, 3.0f}, {0.0f, -0.25f, 1e-5f}, {0.25f, 0.5f, 123457.0f});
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
        std::ofstream out(temp.Path().c_str());
        WritePhaseShiftsTable(out, L"C 12 34", L"New Controller 3", {10, 20}, {{0.0f, 0.4f}, {0.0f, 0.6f}}, {0.0f, 0.5f},
                              {0.0f, 0.1f}, {0.0f, 0.4f}, {0.0f, 0.6f});
    }
    const Bytes bytes = ReadBytes(temp.Path());
    const std::string text(bytes.begin(), bytes.end());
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
        size_t rows, series;
    };
    const std::string header = "\"Voltage index\"\t\"Series0\"\t\"Series1\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n";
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
        if (!c.ok)
            continue;
        EXPECT_EQ(c.rows, t.dacs.size());
        ASSERT_EQ(c.series, t.series.size());
        for (const std::vector<float>& s : t.series)
            EXPECT_EQ(c.rows, s.size());
    }
    // A row cut at the end repeats the last number read for the cells it lacks.
    const Table cut = Read("\"Cam\"\n" + header + "2\t0.3");
    EXPECT_EQ(std::vector<std::vector<float>>({{0.3f}, {0.3f}}), cut.series);
}
