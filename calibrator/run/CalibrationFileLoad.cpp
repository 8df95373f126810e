#include "calibrator/run/CalibrationFileLoad.h"

#include <atomic>
#include <system_error>
#include <thread>

#include <wx/intl.h>

#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/ControllerNames.h"
#include "calibrator/core/PhaseShiftsTable.h"

CalibrationFileLoad::CalibrationFileLoad(ICalibrationOperator& op, ICalibrationStore& store,
                                         const CalibrationSettings& settings)
    : CalibrationSteps(op, store, settings)
{
}

CalibrationSettings CalibrationFileLoad::Load(const std::wstring& path, SavedFileKind kind)
{
    std::vector<unsigned> dacValues;
    std::vector<std::vector<float>> series;
    std::wstring cameraModel, controller;
    OCameraImages images;
    // A file that names no controller, or a blank one, goes under the first one that can be chosen.
    const std::wstring firstController =
        OfferedControllerNames(m_store.Controllers()).front();
    const auto fresh = [&] {
        cameraModel = L"DefaultCamera";
        controller = firstController;
        dacValues.clear();
        series.clear();
    };
    const auto readTable = [&] {
        fresh();
        return ReadPhaseShiftsTable(path, cameraModel, controller, dacValues, series);
    };

    // The chosen filter decides the format, but a file that its reader refuses and that is plainly the
    // other kind is read as what it is: only a file that is neither is broken.
    std::vector<ArchiveMessage> archiveMessages;
    bool table = kind == SavedFileKind::PhaseShiftsTable && readTable();
    bool archive = false;
    if (!table)
    {
        fresh();
        const auto keep = [&archiveMessages](const ArchiveMessage& message) { archiveMessages.push_back(message); };
        archive = ReadArchive(path, images, cameraModel, controller, dacValues, keep);
        if (!archive && kind == SavedFileKind::ImagesArchive)
            table = readTable();
    }
    // The archive reader's refusal of a table is no news.
    if (table)
        archiveMessages.clear();
    // The info dialog's export shares the archives' extension but is no calibration data: said as what it
    // is, not as a broken file.
    if (!table && !archive && IsCalibrationInfoFile(path))
    {
        m_operator.GiveBack(false);
        m_operator.ShowMessage(wxString::Format(_("The file \"%s\" is a calibration info file, which cannot be "
                                                  "loaded as calibration data."),
                                                wxString(path)),
                               _("Error"), wxOK | wxICON_ERROR);
        return m_settings;
    }
    for (const ArchiveMessage& message : archiveMessages)
    {
        if (message.kind == ArchiveMessage::FileBroken)
        {
            // Nothing more follows: the dialog is usable again behind the message.
            m_operator.GiveBack(false);
            m_operator.ShowMessage(wxGetTranslation(message.text), wxGetTranslation(message.caption),
                                   wxOK | wxICON_ERROR);
        }
        else
        {
            m_operator.ShowMessage(wxGetTranslation(message.text), wxGetTranslation(message.caption),
                                   wxOK | wxICON_EXCLAMATION);
        }
    }
    if (!table && !archive)
        return m_settings;
    if (!IsOfferedControllerName(controller))
        controller = firstController;

    bool success = table;
    if (archive)
    {
        CarrierFrequency carrier;
        success = SelectCarrier(images, carrier) && !m_operator.PollCloseRequest();
        series.assign(1, std::vector<float>());
        if (success)
            success = ComputeShifts(images, carrier, series[0], cameraModel, controller);
    }

    // The file's controller may be one this machine does not list: once a record is stored under it, it
    // joins the list, so that the record can be seen, chosen and deleted. It becomes the active one only
    // for the connected camera's model: the main dialog shows that camera's record, which a record of
    // another model would leave "not done" without a word.
    if (!Conclude(success, dacValues, series, cameraModel, controller))
    {
        m_operator.GiveBack(true);
        return m_settings;
    }
    const std::wstring& connected = m_settings.connectedCameraModel;
    const bool forConnectedCamera = connected.empty() || connected == cameraModel;
    m_operator.UseController(controller, forConnectedCamera);
    // Said over the main dialog as it now stands, the connected camera's status renewed.
    m_operator.GiveBack(true);
    if (!forConnectedCamera)
        m_operator.ShowMessage(wxString::Format(_("The calibration is stored for the camera model \"%s\" and the "
                                                  "controller \"%s\". The connected camera is another model (\"%s\")."),
                                                wxString(cameraModel), wxString(controller), wxString(connected)),
                               _("Message"), wxOK | wxICON_INFORMATION | wxCENTRE);
    return m_settings;
}

bool CalibrationFileLoad::ReadArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                                      std::wstring& controller, std::vector<unsigned>& dacValues,
                                      const std::function<void(const ArchiveMessage&)>& report)
{
    // Read on a thread of its own while the windows are kept painted; what the reader has to say is
    // said once it has returned.
    std::vector<ArchiveMessage> messages;
    const ArchiveMessageSink keep = [&messages](const ArchiveMessage& message) { messages.push_back(message); };
    bool read = false;
    std::atomic<bool> done{false};
    const auto readIt = [&] {
        read = ReadImagesArchive(path, images, cameraModel, controller, dacValues, m_settings.additionalFrames,
                                 m_settings.delaySteps, m_settings.phaseSignPlus, m_settings.capturingTimeMs, keep);
        done = true;
    };
    std::thread reader;
    try
    {
        reader = std::thread(readIt);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: read here.
        readIt();
    }
    if (reader.joinable())
    {
        m_operator.WaitFor([&done] { return done.load(); });
        reader.join();
    }
    for (const ArchiveMessage& message : messages)
        report(message);
    return read;
}
