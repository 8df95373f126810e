// Rewrites of the stored calibrations as a whole: the one-time conversion from the older layout
// (one table per camera group) and the controller renames of the controllers list editor.
#include "calibrator/core/CalibrationDataStorage.h"

#include "calibrator/core/ConfigGroups.h"

#include "calibrator/core/ControllersEdit.h"
#include "calibrator/core/StoreLock.h"

#include <wx/config.h>

namespace
{
// An old parameter entry, read as a number (absent: the default). One that held a number goes into taken,
// to be taken away once its value is in "Params"; one that holds no number stays.
long ReadParameter(wxConfigBase* config, const wxString& name, long absent, std::vector<wxString>& taken)
{
    long value = absent;
    if (ConfigGroups::ReadNumber(config, name, value) == ConfigGroups::Number::Read)
        taken.push_back(name);
    return value;
}

// Converts the old camera group at path; a group whose table cannot become "0" (there is one already, or
// the rename failed) stays as it is. Readers find its record only once "StorageVersion" is 5, written
// last; a conversion cut off before it is done again by the next one, to the same end: the table's move
// and a controller group "0" that has its name are kept as made (the old parameters may be gone by then),
// and the rest is written again.
void ConvertGroup(wxConfigBase* config, const wxString& path)
{
    config->SetPath(path);
    if (config->HasGroup(wxS("CalibrationData")) &&
        (config->HasGroup(wxS("0")) || !config->RenameGroup(wxS("CalibrationData"), wxS("0"))))
        return;
    std::vector<wxString> taken;
    const long phaseSign = ReadParameter(config, wxS("PhaseSign"), 1, taken);
    const long lastVoltageIndex = ReadParameter(config, wxS("LastVoltageIndex"), 0, taken);
    const long capturingTime = ReadParameter(config, wxS("CapturingTime"), 0, taken);
    const long delayTime = ReadParameter(config, wxS("DelayTime"), 0, taken);
    if (!config->HasEntry(wxS("0/ControllerName")))
    {
        config->SetPath(path + wxS("/0/Params"));
        config->Write(wxS("PhaseSign"), phaseSign);
        config->Write(wxS("LastVoltageIndex"), lastVoltageIndex);
        config->Write(wxS("CapturingTime"), capturingTime);
        config->Write(wxS("DelayTime"), delayTime);
        config->SetPath(path + wxS("/0"));
        config->Write(wxS("ControllerName"), wxString(wxS("Default")));
        config->SetPath(path);
    }
    wxString cameraName;
    if (config->Read(wxS("CameraName"), &cameraName))
    {
        const size_t dash = cameraName.rfind(wxS('-'));
        config->Write(wxS("CameraModelName"), dash == wxString::npos ? cameraName : cameraName.substr(0, dash));
        taken.push_back(wxS("CameraName"));
    }
    // Keep the group even when these were its only entries.
    for (const wxString& name : taken)
        config->DeleteEntry(name, false);
    config->Write(wxS("StorageVersion"), 5L);
}
} // namespace

void OCalibrationDataStorage::Migrate()
{
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;
    if (lock.Held())
        ControllersEdit::Finish(config);
    config->SetPath(ConfigGroups::Root + wxS("/"));
    long dataStorageVersion = 0;
    if (ConfigGroups::ReadNumber(config, wxS("DataStorageVersion"), dataStorageVersion) == ConfigGroups::Number::Read &&
        dataStorageVersion == 1)
        return;

    for (const wxString& group : ConfigGroups::Subgroups(config))
    {
        if (group == wxS("ControllersList"))
            continue;
        const wxString path = ConfigGroups::Root + wxS("/") + group;
        config->SetPath(path);
        long storageVersion = 0;
        const ConfigGroups::Number version = ConfigGroups::ReadNumber(config, wxS("StorageVersion"), storageVersion);
        if (version == ConfigGroups::Number::Unreadable || storageVersion >= 5)
            continue;   // current, or unknown: converting it could overwrite its controller group "0"
        ConvertGroup(config, path);
    }
    // Older layouts had no controllers list. One that exists was the operator's, whatever the version
    // entry said: it stays. Its size last: until then it reads as no list, which loads as this one (and
    // a conversion cut off before it writes it again).
    if (!config->HasEntry(ConfigGroups::Root + wxS("/ControllersList/DataSize")))
    {
        config->SetPath(ConfigGroups::Root + wxS("/ControllersList"));
        config->Write(wxS("0"), wxString(wxS("Default")));
        config->Write(wxS("DataSize"), 1L);
    }
    // Last: a conversion cut off before it is done again.
    config->SetPath(ConfigGroups::Root + wxS("/"));
    config->Write(wxS("DataStorageVersion"), 1L);
}

void OCalibrationDataStorage::RenameControllers(std::map<std::wstring, std::wstring>& renames)
{
    EditControllers(renames, nullptr);
}

void OCalibrationDataStorage::EditControllers(std::map<std::wstring, std::wstring>& renames,
                                              const std::vector<std::wstring>* list)
{
    // A listed controller the editor no longer knows by its old name was removed.
    for (const std::wstring& name : ControllersList)
        renames.insert(std::make_pair(name, std::wstring()));
    for (auto it = renames.begin(); it != renames.end();)
        it = it->first == it->second ? renames.erase(it) : std::next(it);
    if (list && *list == ControllersList)
        list = nullptr;
    if (renames.empty() && !list)
        return;

    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    const StoreLock lock;
    if (lock.Held())
        ControllersEdit::Finish(config);
    std::vector<ControllersEdit::Rename> plan;
    config->SetPath(ConfigGroups::Root + wxS("/"));
    for (const wxString& camera : ConfigGroups::Subgroups(config))
    {
        if (camera == wxS("ControllersList") || renames.empty())
            continue;
        // Every group is looked up by the name it had before, so exchanged names end up right.
        config->SetPath(ConfigGroups::Root + wxS("/") + camera);
        for (const wxString& group : ConfigGroups::Subgroups(config))
        {
            wxString name;
            if (!config->Read(group + wxS("/ControllerName"), &name))
                continue;
            const auto found = renames.find(name.ToStdWstring());
            if (found != renames.end())
                plan.push_back(ControllersEdit::Rename{camera + wxS("/") + group, found->first, found->second});
        }
    }
    // All renames, removals and the new list at once, or none of them.
    ControllersEdit::Apply(config, plan, list, lock.Held());
    if (list)
        ControllersList = *list;
}
