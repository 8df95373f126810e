// Rewrites of the stored calibrations as a whole: the one-time conversion from the older layout
// (one table per camera group) and the controller renames of the controllers list editor.
#include "calibrator/core/CalibrationDataStorage.h"

#include "calibrator/core/ConfigGroups.h"

#include <wx/config.h>

void OCalibrationDataStorage::Migrate()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(ConfigGroups::Root + wxS("/"));
    if (config->ReadLong(wxS("DataStorageVersion"), 0) == 1)
        return;
    config->Write(wxS("DataStorageVersion"), 1L);

    for (const wxString& group : ConfigGroups::Subgroups(config))
    {
        if (group == wxS("ControllersList"))
            continue;
        config->SetPath(ConfigGroups::Root + wxS("/") + group);
        if (config->ReadLong(wxS("StorageVersion"), 0) >= 5)
            continue;
        wxString cameraName;
        if (config->Read(wxS("CameraName"), &cameraName))
        {
            // Keep the group even when this was its only entry: the path stays where the writes go.
            config->DeleteEntry(wxS("CameraName"), false);
            const size_t dash = cameraName.rfind(wxS('-'));
            config->Write(wxS("CameraModelName"), dash == wxString::npos ? cameraName : cameraName.substr(0, dash));
        }
        const long phaseSign = config->ReadLong(wxS("PhaseSign"), 1);
        const long lastVoltageIndex = config->ReadLong(wxS("LastVoltageIndex"), 0);
        const long capturingTime = config->ReadLong(wxS("CapturingTime"), 0);
        const long delayTime = config->ReadLong(wxS("DelayTime"), 0);
        config->DeleteEntry(wxS("PhaseSign"), false);
        config->DeleteEntry(wxS("LastVoltageIndex"), false);
        config->DeleteEntry(wxS("CapturingTime"), false);
        config->DeleteEntry(wxS("DelayTime"), false);
        if (config->HasGroup(wxS("CalibrationData")))
            config->RenameGroup(wxS("CalibrationData"), wxS("0"));
        config->Write(wxS("StorageVersion"), 5L);
        config->SetPath(wxS("0"));
        config->Write(wxS("ControllerName"), wxString(wxS("Default")));
        config->SetPath(wxS("Params"));
        config->Write(wxS("PhaseSign"), phaseSign);
        config->Write(wxS("LastVoltageIndex"), lastVoltageIndex);
        config->Write(wxS("CapturingTime"), capturingTime);
        config->Write(wxS("DelayTime"), delayTime);
    }
    config->SetPath(ConfigGroups::Root + wxS("/ControllersList"));
    config->Write(wxS("DataSize"), 1L);
    config->Write(wxS("0"), wxString(wxS("Default")));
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
