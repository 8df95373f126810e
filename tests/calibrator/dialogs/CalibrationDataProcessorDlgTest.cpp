#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/calibrator/dialogs/UnwritableFileChecks.h"

namespace
{
const wxColour kRed(255, 0, 0), kBlue(0, 0, 255), kOlive(210, 210, 0), kBlack(0, 0, 0), kWhite(255, 255, 255);

// The caller's data: the dialog keeps pointers to it.
struct RunData
{
    std::vector<unsigned> dacValues;
    std::vector<std::vector<float>> series;
    std::vector<float> result;
    std::wstring cameraModel = L"C1234";
    std::wstring controller = L"New Controller 1";
};

// 20 series over 3 voltage indices. Series 19 lies beyond 3 RMS at index 1 only; at index 2, where the
// others scatter between 0.8 and 1.0, its 0.6 is within 3 RMS, so only whole-series rejection drops it there.
RunData OutlierRun()
{
    RunData data;
    data.dacValues = {0, 2048, 4095};
    for (int k = 0; k < 19; ++k)
        data.series.push_back({0.0f, 0.5f, k % 2 == 0 ? 0.8f : 1.0f});
    data.series.push_back({0.0f, 0.2f, 0.6f});
    return data;
}

class Processor
{
public:
    explicit Processor(RunData& data)
        : dialog(nullptr, &data.dacValues, &data.series, &data.result, &data.cameraModel, &data.controller)
    {
    }

    wxCheckBox* Box(int id) { return Child<wxCheckBox>(&dialog, id); }
    void Check(int id, bool checked) { ClickCheckBox(Box(id), checked); }

    struct Boxes
    {
        bool wholeEnabled, wholeChecked, hideEnabled, hideChecked;
        bool operator==(const Boxes& o) const
        {
            return wholeEnabled == o.wholeEnabled && wholeChecked == o.wholeChecked && hideEnabled == o.hideEnabled &&
                   hideChecked == o.hideChecked;
        }
    };
    Boxes State()
    {
        wxCheckBox* whole = Box(CalibrationDataProcessorDlgBase::ID_CLEAN_WHOLE_SERIES);
        wxCheckBox* hide = Box(CalibrationDataProcessorDlgBase::ID_HIDE_UNUSED);
        return {whole->IsEnabled(), whole->GetValue(), hide->IsEnabled(), hide->GetValue()};
    }

    // The graph drawn on a white bitmap of the given size.
    wxImage Graph(int width = 210, int height = 110)
    {
        wxBitmap bitmap(width, height, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dialog.DrawGraph(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    CalibrationDataProcessorDlg dialog;
};

std::ostream& operator<<(std::ostream& out, const Processor::Boxes& b)
{
    return out << "whole " << b.wholeEnabled << "/" << b.wholeChecked << " hide " << b.hideEnabled << "/"
               << b.hideChecked;
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Device pixel of the graph's logical point (x, y): origin 5 pixels from the left and bottom edges, y up.
wxColour GraphPixel(const wxImage& image, int x, int y)
{
    return Pixel(image, 5 + x, image.GetHeight() - 5 - y);
}
}  // namespace

TEST(CalibrationDataProcessorDlg, StartsWithPlainStatisticsIntoTheCallersVector)
{
    RunData data = OutlierRun();
    Processor p(data);
    ASSERT_EQ(data.result.size(), 3u);
    EXPECT_FLOAT_EQ(data.result[1], (19 * 0.5f + 0.2f) / 20);
    EXPECT_TRUE(p.Box(CalibrationDataProcessorDlgBase::ID_AVERAGE_GRAPH)->GetValue());
    EXPECT_TRUE(p.Box(CalibrationDataProcessorDlgBase::ID_RMS)->GetValue());
    EXPECT_FALSE(p.Box(CalibrationDataProcessorDlgBase::ID_INITIAL_DATA)->GetValue());
    EXPECT_FALSE(p.Box(CalibrationDataProcessorDlgBase::ID_CLEAN_DATA)->GetValue());
    EXPECT_TRUE(p.Box(CalibrationDataProcessorDlgBase::ID_CLEAN_DATA)->IsEnabled());
    EXPECT_EQ(p.State(), (Processor::Boxes{false, false, false, false}));
    EXPECT_EQ(p.dialog.GetName(), wxT("Calibration_data_processor"));
    EXPECT_EQ(p.dialog.GetTitle(), wxT("Calibration Data Processing"));

    // It cannot be made smaller than its layout.
    const wxSize minimum = p.dialog.GetMinSize();
    EXPECT_GE(minimum.x, 400);
    p.dialog.SetSize(100, 100);
    EXPECT_GE(p.dialog.GetSize().x, minimum.x);
    EXPECT_GE(p.dialog.GetSize().y, minimum.y);
}

TEST(CalibrationDataProcessorDlg, ColourSwatchesAreThirtyPixelsWideAndAsTallAsTheirRow)
{
    RunData data = OutlierRun();
    Processor p(data);
    p.dialog.Show();
    using Id = CalibrationDataProcessorDlgBase;
    const struct
    {
        int id;
        wxColour colour;
    } rows[] = {{Id::ID_INITIAL_DATA, kRed},
                {Id::ID_AVERAGE_GRAPH, kBlue},
                {Id::ID_MIN_GRAPH, wxColour(0, 255, 0)},
                {Id::ID_MAX_GRAPH, wxColour(255, 0, 255)},
                {Id::ID_RMS, kOlive}};
    wxFlexGridSizer* grid = wxDynamicCast(p.Box(Id::ID_INITIAL_DATA)->GetContainingSizer(), wxFlexGridSizer);
    ASSERT_TRUE(grid != nullptr);
    const wxArrayInt rowHeights = grid->GetRowHeights();
    ASSERT_EQ(rowHeights.size(), 5u);
    for (size_t row = 0; row < 5; ++row)
    {
        SCOPED_TRACE(testing::Message() << "row " << row);
        wxCheckBox* box = p.Box(rows[row].id);
        ASSERT_EQ(grid->GetItem(2 * row)->GetWindow(), box);
        wxWindow* swatch = grid->GetItem(2 * row + 1)->GetWindow();
        ASSERT_TRUE(swatch != nullptr);
        EXPECT_EQ(swatch->GetBackgroundColour(), rows[row].colour);
        EXPECT_EQ(swatch->GetSize().x, 30);
        // The row's height within the swatch's top and bottom borders of 5.
        EXPECT_EQ(swatch->GetSize().y, rowHeights[row] - 10);
        EXPECT_GE(swatch->GetSize().y, box->GetSize().y);
    }
    p.dialog.Hide();
}

TEST(CalibrationDataProcessorDlg, CleaningBoxesEnableEachOtherKeepTheirMarksAndRecompute)
{
    RunData data = OutlierRun();
    Processor p(data);
    const float plainMean1 = data.result[1], plainMean2 = data.result[2];
    const float rms1 = p.dialog.Statistics().m_rms[1];
    using Id = CalibrationDataProcessorDlgBase;

    p.Check(Id::ID_CLEAN_DATA, true);
    EXPECT_EQ(p.State(), (Processor::Boxes{true, false, false, false}));
    EXPECT_FLOAT_EQ(data.result[1], 0.5f);         // the outlier sample is left out
    EXPECT_FLOAT_EQ(data.result[2], plainMean2);   // 0.6 lies within 3 RMS at index 2
    EXPECT_EQ(p.dialog.Statistics().m_validSeries[19], 1);

    p.Check(Id::ID_CLEAN_WHOLE_SERIES, true);
    EXPECT_EQ(p.State(), (Processor::Boxes{true, true, true, false}));
    EXPECT_FLOAT_EQ(data.result[2], 17.0f / 19);  // the whole series is dropped
    EXPECT_EQ(p.dialog.Statistics().m_validSeries[19], 0);

    p.Check(Id::ID_HIDE_UNUSED, true);
    EXPECT_EQ(p.State(), (Processor::Boxes{true, true, true, true}));

    // Unchecking "Clean data" disables both dependants, keeps their marks and restores the plain statistics.
    p.Check(Id::ID_CLEAN_DATA, false);
    EXPECT_EQ(p.State(), (Processor::Boxes{false, true, false, true}));
    EXPECT_FLOAT_EQ(data.result[1], plainMean1);
    EXPECT_FLOAT_EQ(data.result[2], plainMean2);
    EXPECT_EQ(p.dialog.Statistics().m_validSeries[19], 1);

    // Checking it again brings whole-series rejection back at once.
    p.Check(Id::ID_CLEAN_DATA, true);
    EXPECT_EQ(p.State(), (Processor::Boxes{true, true, true, true}));
    EXPECT_FLOAT_EQ(data.result[2], 17.0f / 19);
    EXPECT_EQ(p.dialog.Statistics().m_validSeries[19], 0);

    p.Check(Id::ID_CLEAN_WHOLE_SERIES, false);
    EXPECT_EQ(p.State(), (Processor::Boxes{true, false, false, true}));
    EXPECT_FLOAT_EQ(data.result[2], plainMean2);

    // Drawing boxes repaint only; the RMS never follows the cleaning.
    const std::vector<float> before = data.result;
    p.Check(Id::ID_MIN_GRAPH, true);
    p.Check(Id::ID_INITIAL_DATA, true);
    EXPECT_EQ(data.result, before);
    EXPECT_FLOAT_EQ(p.dialog.Statistics().m_rms[1], rms1);
}

TEST(CalibrationDataProcessorDlg, GraphDrawsAxesMeanAndRmsBarsOnOneScale)
{
    RunData data;
    data.dacValues = {1, 2, 3};
    data.series = {{0.0f, 0.25f, 1.0f}, {0.0f, 0.75f, 1.0f}};  // mean 0, 0.5, 1; RMS 0.25 at index 1
    Processor p(data);
    const wxImage graph = p.Graph(); // plot area 200 x 100: x = 100 per index, y = 100 per wavelength

    EXPECT_EQ(GraphPixel(graph, 150, 0), kBlack);  // x axis
    EXPECT_EQ(GraphPixel(graph, 0, 95), kBlack);   // y axis
    EXPECT_EQ(GraphPixel(graph, 50, 25), kBlue);   // mean from (0, 0) to (100, 50)
    EXPECT_EQ(GraphPixel(graph, 150, 75), kBlue);
    // RMS bar at index 1 from y(0.25) to y(0.75), on the scale of the values.
    EXPECT_EQ(GraphPixel(graph, 100, 30), kOlive);
    EXPECT_EQ(GraphPixel(graph, 100, 70), kOlive);
    EXPECT_EQ(GraphPixel(graph, 100, 20), kWhite);
    EXPECT_EQ(GraphPixel(graph, 100, 80), kWhite);
    EXPECT_EQ(GraphPixel(graph, 40, 10), kWhite);  // the series are not drawn by default

    p.Check(CalibrationDataProcessorDlgBase::ID_INITIAL_DATA, true);
    const wxImage withSeries = p.Graph();
    EXPECT_EQ(GraphPixel(withSeries, 40, 10), kRed);   // series 0 from (0, 0) to (100, 25)
    EXPECT_EQ(GraphPixel(withSeries, 40, 30), kRed);   // series 1 from (0, 0) to (100, 75)
    EXPECT_EQ(GraphPixel(withSeries, 50, 25), kBlue);  // the mean lies on top

    // Resizing rescales the whole graph.
    const wxImage wide = p.Graph(410, 110);
    EXPECT_EQ(GraphPixel(wide, 100, 25), kBlue);
    EXPECT_EQ(GraphPixel(wide, 200, 30), kOlive);
}

TEST(CalibrationDataProcessorDlg, HiddenRejectedSeriesComeBackWithoutCleaning)
{
    RunData data = OutlierRun();  // series 19 runs from (0, 0) to (100, 20); the others to (100, 50)
    Processor p(data);
    using Id = CalibrationDataProcessorDlgBase;
    p.Check(Id::ID_AVERAGE_GRAPH, false);
    p.Check(Id::ID_RMS, false);
    p.Check(Id::ID_INITIAL_DATA, true);
    p.Check(Id::ID_CLEAN_DATA, true);
    p.Check(Id::ID_CLEAN_WHOLE_SERIES, true);
    EXPECT_EQ(GraphPixel(p.Graph(), 50, 10), kRed);  // rejected but not hidden yet
    p.Check(Id::ID_HIDE_UNUSED, true);
    EXPECT_EQ(GraphPixel(p.Graph(), 50, 10), kWhite);
    EXPECT_EQ(GraphPixel(p.Graph(), 50, 25), kRed);
    p.Check(Id::ID_CLEAN_DATA, false);
    EXPECT_EQ(GraphPixel(p.Graph(), 50, 10), kRed);
}

TEST(CalibrationDataProcessorDlg, OneVoltageIndexOrAFlatSeriesIsDrawnInTheMiddle)
{
    RunData flat;
    flat.dacValues = {1, 2, 3};
    flat.series = {{0.5f, 0.5f, 0.5f}};
    Processor flatProcessor(flat);
    const wxImage flatGraph = flatProcessor.Graph();
    EXPECT_EQ(GraphPixel(flatGraph, 60, 50), kBlue);
    EXPECT_EQ(GraphPixel(flatGraph, 150, 50), kBlue);

    RunData single;
    single.dacValues = {7};
    single.series = {{0.0f}, {1.0f}};  // mean 0.5, RMS 0.5: a bar over the whole height
    Processor singleProcessor(single);
    const wxImage singleGraph = singleProcessor.Graph();
    EXPECT_EQ(GraphPixel(singleGraph, 100, 50), kOlive);
    EXPECT_EQ(GraphPixel(singleGraph, 60, 50), kWhite);
}

TEST(CalibrationDataProcessorDlg, SaveAsWritesTheTableAsCleanedAndCancelWritesNothing)
{
    RunData data = OutlierRun();
    Processor p(data);
    p.Check(CalibrationDataProcessorDlgBase::ID_CLEAN_DATA, true);
    const wxString dir = TestTempDir(wxT("processor"));
    const wxString path = dir + wxFileName::GetPathSeparator() + wxT("table.txt");
    {
        ModalScript::FileQuestion question;
        ModalScript answers;
        answers.ChooseFile(wxString(), &question);
        ClickButton(p.dialog.FindWindow(CalibrationDataProcessorDlgBase::ID_SAVE_AS));
        EXPECT_EQ(answers.Remaining(), 0u);
        EXPECT_EQ(question.fileName, wxT("computed_phase_shifts.txt"));
        EXPECT_EQ(question.wildcard, wxT("Computed Phase Shifts (*.txt)|*.txt"));
        EXPECT_EQ(question.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    }
    EXPECT_FALSE(wxFileName::FileExists(path));

    ModalScript answers;
    answers.ChooseFile(path);
    ClickButton(p.dialog.FindWindow(CalibrationDataProcessorDlgBase::ID_SAVE_AS));
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("\"C1234\"\r\n\"New Controller 1\"\r\n\"Voltage index\"\t\"Series0\"\t", 0), 0u) << text;
    // Index 1 with the cleaned mean 0.5 and the cleaned minimum 0.5.
    EXPECT_NE(text.find("\r\n2048\t0.5\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t0.2\t0.5\t"), std::string::npos) << text;
}

// A table that cannot be created, or fails midway, is named in a message; no shortened table is left to
// read as whole, an older one of that name stays, and the dialog stays open for another try.
TEST(CalibrationDataProcessorDlg, TableThatCannotBeWrittenIsReportedAndLeavesNoPart)
{
    RunData data = OutlierRun();
    Processor p(data);
    const wxString older =
        ExpectUnwritableFilesReported(p.dialog.FindWindow(CalibrationDataProcessorDlgBase::ID_SAVE_AS),
                                      TestTempDir(wxT("processor-failures")), wxT("table.txt"), wxT("older.txt"), 100);
    // The same export once the fault is gone: written, no message.
    ModalScript answers;
    answers.ChooseFile(older);
    ClickButton(p.dialog.FindWindow(CalibrationDataProcessorDlgBase::ID_SAVE_AS));
    EXPECT_EQ(1, answers.Shown());
    EXPECT_EQ(0u, ReadFileBytes(older).rfind("\"C1234\"\r\n", 0));
}

TEST(CalibrationDataProcessorDlg, OkCancelAndTheCloseBoxEndTheModalLoop)
{
    RunData data = OutlierRun();
    for (int id : {wxID_OK, wxID_CANCEL})
    {
        Processor p(data);
        EXPECT_EQ(ShowModalWith(p.dialog, [&]() { ClickButton(p.dialog.FindWindow(id)); }), id);
    }
    Processor p(data);
    EXPECT_EQ(ShowModalWith(p.dialog, [&]() { p.dialog.Close(); }), wxID_CANCEL);
}
