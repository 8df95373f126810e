#include "calibrator/core/CalibrationDataStorage.h"

#include "calibrator/core/ConfigGroups.h"
#include "calibrator/core/ControllerNames.h"
#include "calibrator/core/ControllersEdit.h"
#include "calibrator/core/PhaseUnwrapping.h"
#include "calibrator/core/StoreLock.h"

#include <wx/config.h>

#include <algorithm>
#include <cmath>

namespace
{
const long CurrentStorageVersion = ConfigGroups::CurrentStorageVersion;
} // namespace

OCalibrationDataStorage* OCalibrationDataStorage::GetInstance()
{
    static OCalibrationDataStorage instance = [] {
        OCalibrationDataStorage storage;
        storage.LoadControllersList();
        storage.Migrate();
        return storage;
    }();
    return &instance;
}

OCalibrationDataStorage::OCalibrationDataStorage() : PhaseSign(false), LastVoltageIndex(0)
{
    Reset();
}

void OCalibrationDataStorage::Reset()
{
    CameraModelName.clear();
    ControllerName = DefaultControllerName;
    CalibrationTable.clear();
    AdditionalFramesNumber = 20;
    DelayTime = 0;
    CapturingTime = 0;
}

namespace
{
// A decimal name that no group of groups has: their count, or the next free number after it (after
// deletions the count can name a group that still exists).
wxString UnusedGroupName(const std::vector<wxString>& groups)
{
    long number = long(groups.size());
    while (std::find(groups.begin(), groups.end(), wxString::Format(wxS("%ld"), number)) != groups.end())
        ++number;
    return wxString::Format(wxS("%ld"), number);
}
} // namespace

wxString OCalibrationDataStorage::FindGroup(wxConfigBase* config, const wxString& key, const std::wstring& value,
                                            bool create)
{
    const ConfigGroups::StoreAccess access(config);
    const wxString path = config->GetPath();
    const wxString back = path.empty() ? wxString(wxS("/")) : path;
    const std::vector<wxString> groups = ConfigGroups::Subgroups(config);
    for (const wxString& group : groups)
    {
        config->SetPath(group);
        wxString stored;
        const bool match = config->Read(key, &stored) && stored.ToStdWstring() == value;
        config->SetPath(back);
        if (match)
            return group;
    }
    return create ? UnusedGroupName(groups) : wxString();
}

void OCalibrationDataStorage::Save()
{
    if (CameraModelName.empty() || ControllerName.empty() || CalibrationTable.empty())
        return;
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;
    if (lock.Held())
        ControllersEdit::Finish(config);
    config->SetPath(ConfigGroups::Root + wxS("/"));
    const wxString camera = FindGroup(config, wxS("CameraModelName"), CameraModelName, true);
    const wxString cameraPath = ConfigGroups::Root + wxS("/") + camera;
    config->SetPath(cameraPath);
    // The name first: a group cut off after it is found and completed by the next save.
    config->Write(wxS("CameraModelName"), wxString(CameraModelName));
    config->Write(wxS("StorageVersion"), CurrentStorageVersion);
    if (!config->HasEntry(wxS("AdditionalFramesNumber")))
        config->Write(wxS("AdditionalFramesNumber"), long(AdditionalFramesNumber));
    if (lock.Held())
        ConfigGroups::RemoveUnnamedGroups(config);

    // The record goes whole into a group of its own, which readers find only once its "ControllerName",
    // written last, is there; until then they find the record it replaces. Then the replaced groups lose
    // their names, so that only the new one is found; their entries stay for a reader that is reading them
    // now, until a later rewrite removes them.
    std::vector<wxString> replaced;
    for (const wxString& group : ConfigGroups::Subgroups(config))
    {
        wxString name;
        if (config->Read(group + wxS("/ControllerName"), &name) && name.ToStdWstring() == ControllerName)
            replaced.push_back(group);
    }
    const wxString fresh = UnusedGroupName(ConfigGroups::Subgroups(config));
    config->SetPath(cameraPath + wxS("/") + fresh);
    config->Write(wxS("DataSize"), long(CalibrationTable.size()));
    for (size_t i = 0; i < CalibrationTable.size(); ++i)
    {
        config->Write(wxString::Format(wxS("DACValue%u"), unsigned(i)), long(CalibrationTable[i].DACValue));
        config->Write(wxString::Format(wxS("PhaseValue%u"), unsigned(i)), double(CalibrationTable[i].PhaseValue));
    }
    config->SetPath(wxS("Params"));
    config->Write(wxS("DelayTime"), long(DelayTime));
    config->Write(wxS("PhaseSign"), PhaseSign ? 1L : 0L);
    config->Write(wxS("LastVoltageIndex"), long(LastVoltageIndex));
    config->Write(wxS("CapturingTime"), long(CapturingTime));
    config->SetPath(cameraPath + wxS("/") + fresh);
    config->Write(wxS("ControllerName"), wxString(ControllerName));
    config->SetPath(cameraPath);
    for (const wxString& group : replaced)
        config->DeleteEntry(group + wxS("/ControllerName"), false);
    // The model's setting is that of its last record saved: changed once no reader finds the replaced
    // record any more, so that it never goes with that one.
    config->Write(wxS("AdditionalFramesNumber"), long(AdditionalFramesNumber));
}

void OCalibrationDataStorage::Replace(const CalibrationRecord& record)
{
    Reset();
    CameraModelName = record.cameraModel;
    ControllerName = record.controller;
    AdditionalFramesNumber = record.additionalFrames;
    DelayTime = record.delaySteps;
    PhaseSign = record.phaseSignPlus;
    CapturingTime = record.capturingTimeMs;
    CalibrationTable = record.rows;
    UnwrapPhases();
}

bool OCalibrationDataStorage::UnwrapPhases()
{
    std::vector<float> phases;
    phases.reserve(CalibrationTable.size());
    for (const CalibrationRow& row : CalibrationTable)
        phases.push_back(row.PhaseValue);
    if (!UnwrapSeries(phases, PhaseSign))
        return false;
    for (size_t i = 0; i < phases.size(); ++i)
        CalibrationTable[i].PhaseValue = phases[i];

    // The usable range ends before the first index whose shift reaches one wavelength.
    LastVoltageIndex = int(phases.size()) - 1;
    for (size_t k = 1; k < phases.size(); ++k)
    {
        if (std::fabs(phases[k]) >= 1.0f)
        {
            LastVoltageIndex = int(k) - 1;
            break;
        }
    }
    return true;
}

std::vector<std::wstring> OCalibrationDataStorage::Controllers() const
{
    return ControllersList;
}

void OCalibrationDataStorage::Load(const std::wstring& model, const std::wstring& controller)
{
    Reset();
    CameraModelName = model;
    ControllerName = controller;
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;   // no copy of the program is rewriting the record meanwhile
    if (lock.Held())
        ControllersEdit::Finish(config);   // names that an edit cut off midway left half changed
    config->SetPath(ConfigGroups::Root + wxS("/"));
    const wxString camera = FindGroup(config, wxS("CameraModelName"), model, false);
    if (camera.empty())
        return;
    config->SetPath(camera);
    if (config->ReadLong(wxS("StorageVersion"), 0) < CurrentStorageVersion)
        return;   // an older layout holds no record of this kind
    AdditionalFramesNumber = int(config->ReadLong(wxS("AdditionalFramesNumber"), 20));
    const wxString group = FindGroup(config, wxS("ControllerName"), controller, false);
    if (group.empty())
        return;
    config->SetPath(group);
    const long rows = config->ReadLong(wxS("DataSize"), 0);
    if (rows > ConfigGroups::MaxStoredCount)
        return;   // damaged: no calibration has that many rows
    if (rows > 0)
    {
        // Rows the group lacks read as (0, 0.0).
        CalibrationTable.assign(size_t(rows), CalibrationRow{0, 0.0f});
        for (const ConfigGroups::IndexedEntry& entry :
             ConfigGroups::IndexedEntries(config, {wxString(wxS("DACValue")), wxString(wxS("PhaseValue"))}, rows))
        {
            CalibrationRow& row = CalibrationTable[size_t(entry.index)];
            if (entry.prefix == 0)
                row.DACValue = int(config->ReadLong(entry.name, 0));
            else
                row.PhaseValue = float(config->ReadDouble(entry.name, 0.0));
        }
    }
    config->SetPath(wxS("Params"));
    DelayTime = int(config->ReadLong(wxS("DelayTime"), DelayTime));
    // Every group this program writes has a sign; one without it reads as "+", as the migration assumes.
    // The sign is read whatever its registry type, as the migration reads it: the text "0" is "-", never
    // an absent entry that would turn the stored phases round.
    long phaseSign = 1;
    ConfigGroups::ReadNumber(config, wxS("PhaseSign"), phaseSign);
    PhaseSign = phaseSign != 0;
    LastVoltageIndex = int(config->ReadLong(wxS("LastVoltageIndex"), 0));
    CapturingTime = int(config->ReadLong(wxS("CapturingTime"), CapturingTime));
}

void OCalibrationDataStorage::LoadControllersList()
{
    ControllersList.clear();
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;
    if (lock.Held())
        ControllersEdit::Finish(config);   // an edit that a copy ended midway is finished first
    const wxString path = ConfigGroups::Root + wxS("/ControllersList");
    if (config->HasGroup(path))
    {
        config->SetPath(path);
        const long count = config->ReadLong(wxS("DataSize"), 0);
        if (count > 0 && count <= ConfigGroups::MaxStoredCount)   // a larger count is damage: the default list
        {
            // Names the group lacks read as empty.
            ControllersList.assign(size_t(count), std::wstring());
            for (const ConfigGroups::IndexedEntry& entry : ConfigGroups::IndexedEntries(config, {wxString()}, count))
                ControllersList[size_t(entry.index)] = config->Read(entry.name, wxString()).ToStdWstring();
        }
    }
    if (ControllersList.empty())
        ControllersList.push_back(DefaultControllerName);
}

int OCalibrationDataStorage::SaveControllersList()
{
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;
    if (lock.Held())
        ControllersEdit::Finish(config);
    ControllersEdit::Apply(config, {}, &ControllersList, lock.Held());
    return int(ControllersList.size());
}
