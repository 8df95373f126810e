#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "calibrator/core/CalibrationStore.h"

class wxConfigBase;
class wxString;

// The calibration record of one camera model and controller, and the list of controller names, kept in
// the global wxConfigBase under "/VeskPhaseCalibrator/CalibrationData". Callers read and write the
// fields directly. GUI thread only.
class OCalibrationDataStorage : public ICalibrationStore
{
public:
    // The process-wide store; the first call loads the controllers list and migrates older layouts.
    static OCalibrationDataStorage* GetInstance();

    // A store with the creation defaults and an empty controllers list; touches no configuration.
    OCalibrationDataStorage();

    // Empties the record; PhaseSign, LastVoltageIndex and ControllersList keep their values.
    void Reset();
    // Replaces the record with the stored one of model and controller, or an empty one of those names.
    // Rows the stored size claims but the group lacks read as (0, 0.0); a size beyond
    // ConfigGroups::MaxStoredCount marks the record as damaged, and it loads as empty.
    void Load(const std::wstring& model, const std::wstring& controller) override;
    // Writes the record; does nothing without model, controller or rows. At every moment, a save cut off
    // included, readers find the stored record as it was or the new one whole (the model's
    // AdditionalFramesNumber aside, which the save changes right after the record).
    void Save() override;
    // Reset, then the record's names, settings and rows, then UnwrapPhases.
    void Replace(const CalibrationRecord& record) override;
    // ControllersList.
    std::vector<std::wstring> Controllers() const override;

    // Name of the subgroup of config's current path whose string entry key equals value (case counts);
    // else, when create, a decimal name that no subgroup has yet, else "". Restores the current path.
    static wxString FindGroup(wxConfigBase* config, const wxString& key, const std::wstring& value, bool create);

    // Names the stored size claims but the group lacks read as empty; no name, or a size beyond
    // ConfigGroups::MaxStoredCount, gives {"Default"}.
    void LoadControllersList();
    // Replaces the stored list by ControllersList; returns the number of names written. A save cut off at
    // any point leaves the old list or the new one (see ControllersEdit).
    int SaveControllersList();

    // UnwrapSeries (calibrator/core/PhaseUnwrapping.h) on the PhaseValue column with PhaseSign, then sets LastVoltageIndex to the last index
    // before the phase reaches one wavelength. False, nothing changed, for fewer than 2 rows.
    bool UnwrapPhases();

    // Converts camera groups of the older layout (one table per camera, parameters beside it) once.
    // Numbers are read whatever their registry type; what cannot be converted stays where it is, and an
    // existing controllers list is kept.
    void Migrate();
    // Carries the controllers list editor's renames (old name -> new name, empty = removed) into every
    // stored calibration. The map is completed from ControllersList (names it lacks count as removed)
    // and pruned of unchanged names in place.
    void RenameControllers(std::map<std::wstring, std::wstring>& renames);
    // RenameControllers, and list as the new ControllersList (stored when it differs), as one edit: a cut
    // at any point leaves the old names and list or the new ones.
    void EditControllers(std::map<std::wstring, std::wstring>& renames, const std::vector<std::wstring>* list);

    // The calibration info file, format version 4: 36 + 8N + 2(L1 + L2) bytes, little-endian.
    void WriteBinary(std::ostream& out) const;

    std::wstring CameraModelName;
    std::wstring ControllerName;
    std::vector<CalibrationRow> CalibrationTable;
    int AdditionalFramesNumber;
    int DelayTime;          // steps of 0.1261674 ms
    bool PhaseSign;         // true = "+"
    int LastVoltageIndex;
    int CapturingTime;      // ms
    std::vector<std::wstring> ControllersList;
};
