/*
 * Shows a run's series and their statistics on a graph panel and saves the computed table. The
 * constructor computes the statistics once, so the first paint already has data. The two cleaning
 * boxes recompute them and repaint, while the drawing boxes only repaint. Painting goes through
 * DrawGraph, which maps every point through a GraphScale built from the statistics' global
 * extremes. Save as passes the series, the means and the statistics to SavePhaseShiftsTable and
 * reports a failure in a message box over the dialog.
 */
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"

#include <cmath>

#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/pen.h>

#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/core/UnwritableFileMessage.h"
#include "calibrator/dialogs/MessageBoxOver.h"

namespace
{
// Maps voltage indices and phase values to device pixels: x to the right and y upwards from an origin
// 5 pixels from the left and the bottom edge. Mapped here rather than with the DC's axis orientation
// and device origin: with those, nothing at all was drawn under Wine.
class GraphScale
{
public:
    // With count 40 and width 390, m_xs is 10, so index 39 lands on logical x 390. With count 0 or
    // 1, m_xs stays 0 and every index lands at width / 2.
    GraphScale(int originX, int originY, int width, int height, size_t count, float minValue, float maxValue)
        : m_originX(originX), m_originY(originY), m_min(minValue)
    {
        // One voltage index or a flat series give no scale: draw them in the middle of the plot area.
        if (count > 1)
            m_xs = float(width) / float(count - 1);
        else
            m_x0 = width / 2;
        // A zero span gives m_ys 0, so all values sit at height / 2. A NaN span fails span > 0,
        // and a span that overflowed to infinity fails std::isfinite.
        const float span = maxValue - minValue;
        if (span > 0 && std::isfinite(span))
            m_ys = float(height) / span;
        else
            m_y0 = height / 2;
    }

    // Device pixel of a logical point.
    int DeviceX(int x) const { return m_originX + x; }
    int DeviceY(int y) const { return m_originY - y; }

    // m_x0 is 0 whenever m_xs is set, so only one of the two terms is ever non-zero.
    int X(size_t j) const { return DeviceX(m_x0 + ToInt(float(j) * m_xs)); }
    // For min -3, max 3 and height 190, m_ys is about 31.67, so v = 0 maps to logical y 95, the
    // middle.
    int Y(float v) const { return DeviceY(m_y0 + ToInt((v - m_min) * m_ys)); }

private:
    // Values of an index whose samples were all rejected (±3.4e37) lie far outside the panel; keep them
    // within what an int and the drawing code can take.
    static int ToInt(float v)
    {
        // The !(v > -limit) form also sends NaN to -limit instead of converting it to int.
        const float limit = 1.0e7f;
        if (!(v > -limit))
            return -int(limit);
        if (v > limit)
            return int(limit);
        return int(v);
    }

    int m_originX, m_originY;
    float m_min;
    float m_xs = 0, m_ys = 0;
    int m_x0 = 0, m_y0 = 0;
};

// Joins each value to the next one; a series of fewer than two values draws nothing.
void DrawPolyline(wxDC& dc, const GraphScale& scale, const std::vector<float>& values)
{
    for (size_t j = 1; j < values.size(); ++j)
        dc.DrawLine(scale.X(j - 1), scale.Y(values[j - 1]), scale.X(j), scale.Y(values[j]));
}

// The curve takes the colour of its swatch panel, so the graph and its legend always match.
wxPen CurvePen(const wxWindow* swatch)
{
    return wxPen(swatch->GetBackgroundColour(), 1, wxPENSTYLE_SOLID);
}
}  // namespace

CalibrationDataProcessorDlg::CalibrationDataProcessorDlg(wxWindow* parent, const std::vector<unsigned>* dacValues,
                                                         const std::vector<std::vector<float>>* series,
                                                         std::vector<float>* result, const std::wstring* cameraModel,
                                                         const std::wstring* controller)
    : CalibrationDataProcessorDlgBase(parent, ID_DIALOG, _("Calibration Data Processing"), wxDefaultPosition,
                                      wxSize(532, 379),
                                      wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMAXIMIZE_BOX | wxRESIZE_BORDER,
                                      wxT("Calibration_data_processor")),
      m_dacValues(dacValues),
      m_series(series),
      m_average(result),
      m_cameraModel(cameraModel),
      m_controller(controller)
{
    // The dialog cannot be shrunk below the size its sizer layout needs.
    SetMinSize(GetBestSize());
    ComputeStatistics();
}

CalibrationDataProcessorDlg::~CalibrationDataProcessorDlg() = default;

void CalibrationDataProcessorDlg::ComputeStatistics()
{
    // The whole-series box only counts while it is enabled, because a disabled box keeps its mark.
    const bool clean = m_cleanDataCheck->GetValue();
    const bool wholeSeries = m_cleanWholeSeriesCheck->IsEnabled() && m_cleanWholeSeriesCheck->GetValue();
    m_statistics.ComputeStatistics(m_dacValues->size(), *m_series, clean, wholeSeries, *m_average);
}

void CalibrationDataProcessorDlg::RepaintGraph()
{
    m_graphPanel->Refresh(true);
}

void CalibrationDataProcessorDlg::OnInitialDataChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnAverageGraphChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnMinGraphChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnMaxGraphChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnRMSChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnHideUnusedChecked(wxCommandEvent& event)
{
    RepaintGraph();
}

// Disabling a box keeps its mark: it takes effect again once re-enabled.
void CalibrationDataProcessorDlg::OnCleanDataChecked(wxCommandEvent& event)
{
    // Hide unused is meaningful only when both cleaning boxes are on.
    const bool clean = event.IsChecked();
    m_cleanWholeSeriesCheck->Enable(clean);
    m_hideUnusedCheck->Enable(clean && m_cleanWholeSeriesCheck->GetValue());
    ComputeStatistics();
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnCleanWholeWrongSeriesChecked(wxCommandEvent& event)
{
    // This box is enabled only while Clean data is checked, so its own state alone decides Hide
    // unused.
    m_hideUnusedCheck->Enable(event.IsChecked());
    ComputeStatistics();
    RepaintGraph();
}

void CalibrationDataProcessorDlg::OnSaveAs(wxCommandEvent& event)
{
    // wxFD_OVERWRITE_PROMPT asks before an existing file is replaced; an empty path means the
    // operator cancelled.
    const wxString path = wxFileSelector(_("Select file"), wxEmptyString, wxT("computed_phase_shifts.txt"), wxT("txt"),
                                         _("Computed Phase Shifts (*.txt)|*.txt"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                         this);
    if (path.empty())
        return;
    // The dialog stays open after a failure: the operator may choose another place.
    if (!SavePhaseShiftsTable(path.ToStdWstring(), *m_cameraModel, *m_controller, *m_dacValues, *m_series, *m_average,
                              m_statistics.m_rms, m_statistics.m_min, m_statistics.m_max))
        MessageBoxOver(*this, UnwritableFileMessage(path), _("Error"), wxOK | wxICON_ERROR);
}

void CalibrationDataProcessorDlg::OnGraphPaint(wxPaintEvent& event)
{
    wxPaintDC dc(m_graphPanel);
    if (dc.IsOk())
        DrawGraph(dc);
    // Skip lets the panel's default paint handling run after the drawing.
    event.Skip();
}

void CalibrationDataProcessorDlg::DrawGraph(wxDC& dc)
{
    // x to the right, y upwards, logical (0, 0) 5 pixels from the left and the bottom edge.
    int width = 0, height = 0;
    // For a panel 300 high with device origin 0, logical y 0 is device 295, and plotHeight 290
    // reaches device 5, a 5 pixel margin at both ends.
    dc.GetSize(&width, &height);
    wxCoord originX = 0, originY = 0;
    dc.GetDeviceOrigin(&originX, &originY);
    const int plotWidth = width - 10;
    const int plotHeight = height - 10;
    const size_t count = m_dacValues->size();
    const GraphScale scale(originX + 5, height - originY - 5, plotWidth, plotHeight, count,
                           m_statistics.m_globalMin, m_statistics.m_globalMax);

    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(scale.DeviceX(0), scale.DeviceY(0), scale.DeviceX(plotWidth), scale.DeviceY(0));
    dc.DrawLine(scale.DeviceX(0), scale.DeviceY(0), scale.DeviceX(0), scale.DeviceY(plotHeight));

    if (m_initialDataCheck->GetValue())
    {
        // Same rule as for the cleaning boxes: a disabled Hide unused box is ignored. The size
        // test guards against m_validSeries being shorter than the series list.
        const bool hideUnused = m_hideUnusedCheck->IsEnabled() && m_hideUnusedCheck->GetValue();
        dc.SetPen(CurvePen(m_initialDataSwatch));
        for (size_t k = 0; k < m_series->size(); ++k)
        {
            if (hideUnused && k < m_statistics.m_validSeries.size() && !m_statistics.m_validSeries[k])
                continue;
            DrawPolyline(dc, scale, (*m_series)[k]);
        }
    }
    if (m_minCheck->GetValue())
    {
        dc.SetPen(CurvePen(m_minSwatch));
        DrawPolyline(dc, scale, m_statistics.m_min);
    }
    if (m_maxCheck->GetValue())
    {
        dc.SetPen(CurvePen(m_maxSwatch));
        DrawPolyline(dc, scale, m_statistics.m_max);
    }
    if (m_rmsCheck->GetValue())
    {
        dc.SetPen(CurvePen(m_rmsSwatch));
        const std::vector<float>& average = *m_average;
        const std::vector<float>& rms = m_statistics.m_rms;
        // One vertical bar per index, from mean minus RMS to mean plus RMS. The loop stops at the
        // shortest of the three lengths.
        for (size_t j = 0; j < count && j < average.size() && j < rms.size(); ++j)
            dc.DrawLine(scale.X(j), scale.Y(average[j] - rms[j]), scale.X(j), scale.Y(average[j] + rms[j]));
    }
    // The mean is drawn last, so it stays on top of the other curves.
    if (m_averageCheck->GetValue())
    {
        dc.SetPen(CurvePen(m_averageSwatch));
        DrawPolyline(dc, scale, *m_average);
    }
    // Deselects the curve pen before the DC is destroyed.
    dc.SetPen(wxNullPen);
}
