// Rewrites of the stored calibrations as a whole: the one-time conversion from the older layout
// (one table per camera group) and the controller renames of the controllers list editor.
#include "calibrator/core/CalibrationDataStorage.h"

#include "calibrator/core/ConfigGroups.h"

#include <wx/config.h>

namespace
{
// An old parameter entry moves into "Params": read as a number (absent: the default) and deleted. One
// that holds no number stays where it is, and the default goes into "Params".
long TakeParameter(wxConfigBase* config, const wxString& name, long absent)
{
    long value = absent;
    if (ConfigGroups::ReadNumber(config, name, value) != ConfigGroups::Number::Unreadable)
        config->DeleteEntry(name, false);
    return value;
}
} // namespace

void OCalibrationDataStorage::Migrate()
{
    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    config->SetPath(ConfigGroups::Root + wxS("/"));
    long dataStorageVersion = 0;
    if (ConfigGroups::ReadNumber(config, wxS("DataStorageVersion"), dataStorageVersion) == ConfigGroups::Number::Read &&
        dataStorageVersion == 1)
        return;
    config->Write(wxS("DataStorageVersion"), 1L);

    for (const wxString& group : ConfigGroups::Subgroups(config))
    {
        if (group == wxS("ControllersList"))
            continue;
        config->SetPath(ConfigGroups::Root + wxS("/") + group);
        long storageVersion = 0;
        const ConfigGroups::Number version = ConfigGroups::ReadNumber(config, wxS("StorageVersion"), storageVersion);
        if (version == ConfigGroups::Number::Unreadable || storageVersion >= 5)
            continue;   // current, or unknown: converting it could overwrite its controller group "0"
        // The table must become "0" before anything else changes; a group where it cannot stays as it is.
        if (config->HasGroup(wxS("CalibrationData")) &&
            (config->HasGroup(wxS("0")) || !config->RenameGroup(wxS("CalibrationData"), wxS("0"))))
            continue;
        wxString cameraName;
        if (config->Read(wxS("CameraName"), &cameraName))
        {
            // Keep the group even when this was its only entry: the path stays where the writes go.
            config->DeleteEntry(wxS("CameraName"), false);
            const size_t dash = cameraName.rfind(wxS('-'));
            config->Write(wxS("CameraModelName"), dash == wxString::npos ? cameraName : cameraName.substr(0, dash));
        }
        const long phaseSign = TakeParameter(config, wxS("PhaseSign"), 1);
        const long lastVoltageIndex = TakeParameter(config, wxS("LastVoltageIndex"), 0);
        const long capturingTime = TakeParameter(config, wxS("CapturingTime"), 0);
        const long delayTime = TakeParameter(config, wxS("DelayTime"), 0);
        config->Write(wxS("StorageVersion"), 5L);
        config->SetPath(wxS("0"));
        config->Write(wxS("ControllerName"), wxString(wxS("Default")));
        config->SetPath(wxS("Params"));
        config->Write(wxS("PhaseSign"), phaseSign);
        config->Write(wxS("LastVoltageIndex"), lastVoltageIndex);
        config->Write(wxS("CapturingTime"), capturingTime);
        config->Write(wxS("DelayTime"), delayTime);
    }
    // Older layouts had no controllers list. One that exists was the operator's, whatever the version
    // entry said: it stays.
    if (!config->HasGroup(ConfigGroups::Root + wxS("/ControllersList")))
    {
        config->SetPath(ConfigGroups::Root + wxS("/ControllersList"));
        config->Write(wxS("DataSize"), 1L);
        config->Write(wxS("0"), wxString(wxS("Default")));
    }
}

void OCalibrationDataStorage::RenameControllers(std::map<std::wstring, std::wstring>& renames)
{
    // A listed controller the editor no longer knows by its old name was removed.
    for (const std::wstring& name : ControllersList)
        renames.insert(std::make_pair(name, std::wstring()));
    for (auto it = renames.begin(); it != renames.end();)
        it = it->first == it->second ? renames.erase(it) : std::next(it);
    if (renames.empty())
        return;

    wxConfigBase* config = wxConfigBase::Get();
    const ConfigGroups::StoreAccess access(config);
    config->SetPath(ConfigGroups::Root + wxS("/"));
    for (const wxString& camera : ConfigGroups::Subgroups(config))
    {
        if (camera == wxS("ControllersList"))
            continue;
        config->SetPath(camera);
        const wxString cameraPath = config->GetPath();
        std::vector<wxString> removed;
        // Every group is looked up by the name it had before, so exchanged names end up right.
        for (const wxString& group : ConfigGroups::Subgroups(config))
        {
            config->SetPath(group);
            wxString name;
            if (config->Read(wxS("ControllerName"), &name))
            {
                const auto found = renames.find(name.ToStdWstring());
                if (found != renames.end())
                {
                    if (found->second.empty())
                        removed.push_back(config->GetPath());
                    else
                        config->Write(wxS("ControllerName"), wxString(found->second));
                }
            }
            config->SetPath(cameraPath);
        }
        for (const wxString& path : removed)
            config->DeleteGroup(path);
        config->SetPath(ConfigGroups::Root + wxS("/"));
    }
}
