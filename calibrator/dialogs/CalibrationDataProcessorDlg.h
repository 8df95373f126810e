#pragma once
// Data-processing dialog: shows the unwrapped series of a run with mean, min, max and RMS per voltage
// index, applies 3-sigma cleaning on request and exports the computed phase shifts table. The means go
// straight into the caller's result vector; the caller stores them only after wxID_OK.
#include <string>
#include <vector>

#include "calibrator/core/SeriesStatistics.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlgBase.h"

class wxDC;

class CalibrationDataProcessorDlg : public CalibrationDataProcessorDlgBase
{
public:
    // The pointers stay the caller's and must outlive the dialog. The caller guarantees at least one
    // series and every series as long as dacValues.
    CalibrationDataProcessorDlg(wxWindow* parent, const std::vector<unsigned>* dacValues,
                                const std::vector<std::vector<float>>* series, std::vector<float>* result,
                                const std::wstring* cameraModel, const std::wstring* controller);
    ~CalibrationDataProcessorDlg() override;

    // Recomputes the statistics from the series and the two cleaning check boxes.
    void ComputeStatistics();
    // Draws axes and the checked curves on dc, filling its whole size (the graph panel's client area).
    void DrawGraph(wxDC& dc);

    const OSeriesStatistics& Statistics() const { return m_statistics; }

protected:
    void OnInitialDataChecked(wxCommandEvent& event) override;
    void OnAverageGraphChecked(wxCommandEvent& event) override;
    void OnMinGraphChecked(wxCommandEvent& event) override;
    void OnMaxGraphChecked(wxCommandEvent& event) override;
    void OnRMSChecked(wxCommandEvent& event) override;
    void OnCleanDataChecked(wxCommandEvent& event) override;
    void OnCleanWholeWrongSeriesChecked(wxCommandEvent& event) override;
    void OnHideUnusedChecked(wxCommandEvent& event) override;
    void OnSaveAs(wxCommandEvent& event) override;
    void OnGraphPaint(wxPaintEvent& event) override;

private:
    void RepaintGraph();

    const std::vector<unsigned>* m_dacValues;
    const std::vector<std::vector<float>>* m_series;
    std::vector<float>* m_average;
    OSeriesStatistics m_statistics;  // min, max, RMS, series validity and global extremes
    const std::wstring* m_cameraModel;
    const std::wstring* m_controller;
};
