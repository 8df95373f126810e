#pragma once
// What the run's rule tests share: a fresh folder, the stored record of a camera model and controller.
#include <string>
#include <vector>

#include <wx/string.h>

#include "calibrator/core/CalibrationDataStorage.h"

// An empty folder of its own for one test's files.
wxString FreshRunFolder(const wxString& name);
// The files of folder, names only, sorted.
std::vector<std::wstring> FilesIn(const wxString& folder);
// Forgets every stored record (the configuration is in memory).
void ForgetStore();
// The record stored for model and controller, as the store loads it.
std::vector<CalibrationRow> StoredRows(const std::wstring& model, const std::wstring& controller);
std::string ReadWholeFile(const wxString& path);
