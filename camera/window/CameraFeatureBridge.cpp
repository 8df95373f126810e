/*
 * Carries values between the current camera's parameters and the control groups of the feature
 * window. BuildFeatureControls makes the groups from the camera's parameter block and feature
 * inquiries. UpdateFeatureControls loads the camera's present values into them. ApplyControlGroup
 * sends one group's changes to the camera, restarting the stream around preset, mode and scan-area
 * changes, and then refreshes the shown groups and picture. All three work on the manager's
 * current camera and do nothing when it is not initialized.
 */
#include "camera/window/CameraFeatureBridge.h"

#include "camera/window/CamFeatureWnd.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/device/CameraTiming.h"
#include "camera/window/ControlGroupFewValues.h"
#include "camera/window/ControlGroupSubFrame.h"
#include "camera/window/ControlsWnd.h"
#include "camera/window/ListGroup.h"
#include "camera/window/MainWnd.h"
#include "camera/window/PictureWnd.h"
#include "camera/window/Translator.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// One feature group: the feature id, the label before translation, and the scale handed to the
// group's Init.
struct FeatureInfo
{
    int id;
    const char* name;
    float scale;
};

// In the order in which their groups stand; White Balance carries three values.
const FeatureInfo kFeatures[] = {
    {DCAM_FEATURE_BRIGHTNESS, "Brightness", 1.0f},   {DCAM_FEATURE_CONTRAST, "Contrast", 1.0f},
    {DCAM_FEATURE_SHARPNESS, "Sharpness", 1.0f},     {DCAM_FEATURE_WHITE_BALANCE, "White Balance", 1.0f},
    {DCAM_FEATURE_FRAME_EXPOSURE, "Frame Exposure", 1.0f}, {DCAM_FEATURE_SATURATION, "Saturation", 1.0f},
    {DCAM_FEATURE_GAMMA, "Gamma", 0.05f},            {DCAM_FEATURE_SHUTTER, "Shutter", 1.0f},
    {DCAM_FEATURE_GAIN, "Gain", 1.0f},               {DCAM_FEATURE_IRIS, "Iris", 1.0f},
    {DCAM_FEATURE_FOCUS, "Focus", 1.0f},             {DCAM_FEATURE_TEMPERATURE, "Temperature", 1.0f},
    {DCAM_FEATURE_ZOOM, "Zoom", 1.0f},               {DCAM_FEATURE_PAN, "Pan", 1.0f},
    {DCAM_FEATURE_TILT, "Tilt", 1.0f},               {DCAM_FEATURE_OPTICAL_FILTER, "Optical Filter", 1.0f},
    {DCAM_FEATURE_BITS, "Bits", 1.0f},
};

// Preset into the number that a feature read fills in; no camera answers it (values have at
// most 12 bits, an automatic state is 0 or 1).
const int kNotRead = INT_MIN;

// Checks the index against the array bound only, not against the camera's mode count. Null when it
// lies outside.
const VideoModeInfo* ModeOf(const CameraParams& params, uint32_t index)
{
    return index < static_cast<uint32_t>(CAMERA_MAX_VIDEO_MODES) ? &params.modes[index] : nullptr;
}

void LoadLimits(OControlGroupSubFrame& group, const CameraParams& params)
{
    const VideoModeInfo* mode = ModeOf(params, params.currentMode);
    // With the mode index out of range, the group gets zero limits and sub-frame off.
    if (!mode)
    {
        group.SetLimits({0, 0}, {0, 0}, {0, 0}, {0, 0}, false);
        return;
    }
    group.SetLimits({mode->width, mode->height}, {mode->offsetHorizontal, mode->offsetVertical},
                    {mode->maxWidth, mode->maxHeight}, {mode->unitHorizontal, mode->unitVertical},
                    mode->subFrame != 0);
}

OCamFeatureWnd* ShownFeatureWindow()
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    // Null when no redirector exists or the main window has no handle, so refreshes after a change
    // are skipped while nothing is shown.
    if (!redirector)
        return nullptr;
    OGUIMainWnd* mainWindow = redirector->GetMainWindow();
    if (!mainWindow || !mainWindow->GetHWND())
        return nullptr;
    return &mainWindow->GetControlsWnd().GetFeatureWnd();
}

} // namespace

void OFeatureBridge::BuildFeatureControls(std::vector<OControlGroupRef>& groups)
{
    // Groups are rebuilt from scratch. With no initialized camera, the list stays empty.
    groups.clear();
    if (!m_manager.IsCurrentCameraInitialized())
        return;
    OTranslator& tr = OTranslator::GetInstance();
    const CameraParams& params = *m_manager.m_cameras[m_manager.m_currentIndex].params;

    // Only the low four bits count, so there are at most 15 presets. A count of 3 gives the items
    // Default, Preset 1, Preset 2 and Preset 3, so an item's index is its preset number, with 0
    // for Default.
    const uint32_t presets = params.presetCount & 0xF;
    if (presets > 0)
    {
        OListGroup* list = new OListGroup;
        groups.push_back(OControlGroupRef(list));
        list->SetKind(OControlGroupBase::KindPresetList);
        list->m_items.push_back(tr.Translate("Default"));
        for (uint32_t i = 1; i <= presets; ++i)
            list->m_items.push_back(std::string(tr.Translate("Preset")) + " " + std::to_string(i));
        list->m_label = tr.Translate("Preset");
        list->m_hasButtons = true;
    }

    // The mode list is made even when the camera reports no modes.
    OListGroup* modes = new OListGroup;
    groups.push_back(OControlGroupRef(modes));
    modes->SetKind(OControlGroupBase::KindVideoModeList);
    bool anySubFrame = false;
    // The count is clamped so that a larger reported count cannot read past the modes array.
    const uint32_t modeCount = params.modeCount < static_cast<uint32_t>(CAMERA_MAX_VIDEO_MODES)
                                   ? params.modeCount
                                   : static_cast<uint32_t>(CAMERA_MAX_VIDEO_MODES);
    for (uint32_t k = 0; k < modeCount; ++k)
    {
        const VideoModeInfo& mode = params.modes[k];
        // The name array need not end in a null; strnlen stops at its end.
        modes->m_items.push_back(std::string(mode.name, strnlen(mode.name, sizeof(mode.name))));
        if (mode.subFrame != 0)
            anySubFrame = true;
    }
    modes->m_label = tr.Translate("Video Mode");

    // The sub-frame group appears only when at least one listed mode supports a sub-frame.
    if (anySubFrame)
    {
        OControlGroupSubFrame* frame = new OControlGroupSubFrame;
        groups.push_back(OControlGroupRef(frame));
        frame->SetKind(OControlGroupBase::KindSubFrame);
        LoadLimits(*frame, params);
    }

    for (const FeatureInfo& feature : kFeatures)
    {
        // Features the camera does not report as present get no group. The rest keep the order of
        // kFeatures, after the preset, mode and sub-frame groups.
        const uint32_t* inquiry = m_manager.FindFeatureInquiry(feature.id);
        if (!inquiry || !DcamInquiryPresent(*inquiry))
            continue;
        const bool whiteBalance = feature.id == DCAM_FEATURE_WHITE_BALANCE;
        // White Balance gets a three-value group, R, G and B each with its own feature id. Every
        // other feature gets one value.
        IControlGroupFewValues* group = whiteBalance ? static_cast<IControlGroupFewValues*>(new OControlGroupFewValues<3>)
                                                     : new OControlGroupFewValues<1>;
        groups.push_back(OControlGroupRef(group));
        const FeatureRange range = {static_cast<int>(DcamInquiryMin(*inquiry)), static_cast<int>(DcamInquiryMax(*inquiry))};
        group->Init(feature.id, tr.Translate(feature.name), (*inquiry & DCAM_INQUIRY_MANUAL) != 0,
                    (*inquiry & DCAM_INQUIRY_AUTO) != 0, range, feature.scale);
        if (whiteBalance)
        {
            group->SetValueInfo(0, DCAM_FEATURE_WHITE_BALANCE_R, tr.Translate("R"));
            group->SetValueInfo(1, DCAM_FEATURE_WHITE_BALANCE_G, tr.Translate("G"));
            group->SetValueInfo(2, DCAM_FEATURE_WHITE_BALANCE_B, tr.Translate("B"));
        }
        group->SetKind(OControlGroupBase::KindFeatureValues);
    }
}

void OFeatureBridge::UpdateFeatureControls(std::vector<OControlGroupRef>& groups, const int& refresh)
{
    if (!m_manager.IsCurrentCameraInitialized())
        return;
    const char* name = m_manager.m_cameraList.names[m_manager.m_currentIndex];
    const CameraParams& params = *m_manager.m_cameras[m_manager.m_currentIndex].params;
    for (OControlGroupRef& ref : groups)
    {
        OControlGroupBase* base = ref.Get();
        switch (base->GetKind())
        {
        case OControlGroupBase::KindPresetList:
        case OControlGroupBase::KindVideoModeList:
        {
            OListGroup* list = dynamic_cast<OListGroup*>(base);
            if (!list)
                break;
            const bool presets = base->GetKind() == OControlGroupBase::KindPresetList;
            // Preset lists are reloaded only with bit 4 in refresh, and mode lists with bit 4 or
            // 8. Refresh 8 or 24 therefore updates the mode list alone, while 4 updates both.
            if (presets ? !(refresh & 4) : !(refresh & (4 | 8)))
                break;
            // Both lists are indexed directly by the camera's number, which matches the item order
            // made in BuildFeatureControls.
            list->m_selection = static_cast<int>(presets ? params.currentPreset : params.currentMode);
            // Skipped while the group has no combo handle. The stored selection is set either way.
            if (list->m_combo)
                SendMessageA(list->m_combo, CB_SETCURSEL, static_cast<WPARAM>(list->m_selection), 0);
            // The camera's own preset may be stored again, "Default" included.
            if (list->m_hasButtons && list->m_saveButton)
                EnableWindow(list->m_saveButton, TRUE);
            break;
        }
        case OControlGroupBase::KindFeatureValues:
        {
            IControlGroupFewValues* group = dynamic_cast<IControlGroupFewValues*>(base);
            if (!group)
                break;
            // A read that fails keeps what an earlier read showed; without one the control shows the value
            // (or state) as unknown rather than its initial one, which the camera may not hold. A read fails
            // when the DLL answers 0 (whatever it may have stored) or stores nothing (the number keeps its mark).
            if (group->HasAutoManual())
            {
                int automatic = kNotRead;
                if (m_manager.CallGetAutoFeature(name, group->GetFeatureId(), &automatic) != 0 &&
                    automatic != kNotRead)
                    group->SetAuto(automatic != 0);
                else if (!group->IsAutoKnown())
                    group->SetAutoUnknown();
            }
            const uint32_t* inquiry = m_manager.FindFeatureInquiry(group->GetFeatureId());
            if (inquiry)
            {
                const FeatureRange range = {static_cast<int>(DcamInquiryMin(*inquiry)),
                                            static_cast<int>(DcamInquiryMax(*inquiry))};
                // The range is set again only when the camera now reports different bounds.
                if (range.min != group->GetRange().min || range.max != group->GetRange().max)
                    group->SetRange(range);
            }
            // The bounds are compared as unsigned numbers, the type in which the camera's values
            // arrive.
            const uint32_t minimum = static_cast<uint32_t>(group->GetRange().min);
            const uint32_t maximum = static_cast<uint32_t>(group->GetRange().max);
            for (int i = 0; i < group->GetCount(); ++i)
            {
                uint32_t v = static_cast<uint32_t>(kNotRead);
                // Nothing to show, and nothing that may be written back.
                if (m_manager.CallGetCameraFeature(name, group->GetValueId(i), &v) == 0 ||
                    v == static_cast<uint32_t>(kNotRead))
                {
                    if (!group->IsValueKnown(i))
                        group->SetValueUnknown(i);
                    continue;
                }
                // A value outside the range is clamped and written back to the camera. With range
                // 0..4095, a reported 5000 becomes 4095 both in the camera and in the control.
                if (v < minimum || v > maximum)
                {
                    v = v < minimum ? minimum : maximum;
                    m_manager.CallSetCameraFeature(name, group->GetValueId(i), v);
                }
                group->SetValue(i, static_cast<int>(v));
            }
            break;
        }
        case OControlGroupBase::KindSubFrame:
        {
            OControlGroupSubFrame* frame = dynamic_cast<OControlGroupSubFrame*>(base);
            // Sub-frame limits always follow the current mode, whatever refresh holds.
            if (frame)
                LoadLimits(*frame, params);
            break;
        }
        default:
            break;
        }
    }
}

namespace {

// After a preset, mode or scan-area change: the shown groups and the picture follow the camera.
void RefreshAfterChange(OFeatureBridge& bridge, int refresh)
{
    // With nothing shown, there are no groups to update and no picture to redraw.
    OCamFeatureWnd* featureWindow = ShownFeatureWindow();
    if (!featureWindow)
        return;
    bridge.UpdateFeatureControls(featureWindow->GetGroups(), refresh);
    // The redirector and main window exist here, because ShownFeatureWindow has just checked them.
    OPictureWnd& picture = OCamGUIRedirector::GetExistingInstance()->GetMainWindow()->GetPictureWnd();
    InvalidateRect(picture.GetHWND(), nullptr, TRUE);
    // The picture size may have changed with the mode or scan area, so the scroll ranges are
    // recomputed.
    picture.UpdateScrollBars();
}

} // namespace

void OFeatureBridge::ApplyControlGroup(const OControlGroupRef& group)
{
    // With a null group or an uninitialized camera, nothing is sent.
    if (!group || !m_manager.IsCurrentCameraInitialized())
        return;
    const char* name = m_manager.m_cameraList.names[m_manager.m_currentIndex];
    CameraEntry& entry = m_manager.m_cameras[m_manager.m_currentIndex];
    // Rereads the camera's parameter block after the camera changed it.
    auto reloadParams = [&]() {
        CameraParams* block = nullptr;
        m_manager.CallGetCameraParams(name, &block);
        // Copies the new block into the manager's entry for the current camera, which later reads
        // of its params see.
        OCameraManager::CopyCameraParams(entry, block);
    };

    OControlGroupBase* base = group.Get();
    switch (base->GetKind())
    {
    case OControlGroupBase::KindFeatureValues:
    {
        IControlGroupFewValues* values = dynamic_cast<IControlGroupFewValues*>(base);
        if (!values)
            break;
        // The auto state goes first, then every value whose changed flag is set. Each flag is
        // cleared once its value is sent.
        if (values->HasAutoManual() && values->IsAutoChanged())
        {
            m_manager.CallSetAutoFeature(name, values->GetFeatureId(), values->IsAuto() ? 1 : 0);
            values->ClearAutoChanged();
        }
        for (int i = 0; i < values->GetCount(); ++i)
        {
            if (!values->IsValueChanged(i))
                continue;
            m_manager.CallSetCameraFeature(name, values->GetValueId(i), static_cast<uint32_t>(values->GetValue(i)));
            values->ClearValueChanged(i);
        }
        break;
    }
    case OControlGroupBase::KindPresetList:
    {
        OListGroup* list = dynamic_cast<OListGroup*>(base);
        if (!list)
            break;
        // Load takes priority over Save, and Save over a plain selection change, so one call
        // handles only one of them.
        if (list->m_loadClicked)
        {
            const bool wasStreaming = m_manager.m_streaming;
            m_manager.StopStream();
            // Loading a preset may change the mode, so the parameter block is read again and the
            // bitmap info rebuilt. The mode list is then refreshed with bit 8; the preset list
            // itself is not reselected.
            m_manager.CallLoadParams(name, list->m_selection);
            reloadParams();
            if (wasStreaming)
                m_manager.StartStream();
            m_manager.CreateBitmapInfo();
            list->m_loadClicked = false;
            RefreshAfterChange(*this, 8);
        }
        else if (list->m_saveClicked)
        {
            const bool wasStreaming = m_manager.m_streaming;
            m_manager.StopStream();
            // After saving, the parameter block is not read again and nothing is refreshed.
            m_manager.CallSaveParams(name, list->m_selection);
            if (wasStreaming)
                m_manager.StartStream();
            list->m_saveClicked = false;
        }
        else if (list->m_selectionChanged)
        {
            // Choosing a preset only picks it for Load and Save.
            list->m_selectionChanged = false;
        }
        break;
    }
    case OControlGroupBase::KindVideoModeList:
    {
        OListGroup* list = dynamic_cast<OListGroup*>(base);
        // Only a new selection changes the format.
        if (!list || !list->m_selectionChanged)
            break;
        const bool wasStreaming = m_manager.m_streaming;
        m_manager.StopStream();
        m_manager.CallSetFormat(name, list->m_selection);
        reloadParams();
        if (wasStreaming)
        {
            // The camera needs a moment in the new mode before it streams again.
            OCameraTiming::Sleep(300);
            m_manager.StartStream();
        }
        list->m_selectionChanged = false;
        // The bitmap info follows the new mode, built after the stream has restarted. Refresh 24
        // updates only the mode list among the lists.
        m_manager.CreateBitmapInfo();
        RefreshAfterChange(*this, 24);
        break;
    }
    case OControlGroupBase::KindSubFrame:
    {
        OControlGroupSubFrame* frame = dynamic_cast<OControlGroupSubFrame*>(base);
        if (!frame)
            break;
        const bool wasStreaming = m_manager.m_streaming;
        // Here StopStream is called only while streaming, unlike the preset and mode cases.
        if (wasStreaming)
            m_manager.StopStream();
        uint32_t unitX = 1;
        uint32_t unitY = 1;
        if (const VideoModeInfo* mode = entry.params ? ModeOf(*entry.params, entry.params->currentMode) : nullptr)
        {
            // A unit of 0 is taken as 1, which keeps the division below defined.
            unitX = mode->unitHorizontal ? mode->unitHorizontal : 1;
            unitY = mode->unitVertical ? mode->unitVertical : 1;
        }
        // X and Y are rounded down to a multiple of the unit: x 37 with unit 8 becomes 32. Width
        // and height are sent as entered.
        const uint32_t x = frame->m_rows[OControlGroupSubFrame::RowX].value / unitX * unitX;
        const uint32_t y = frame->m_rows[OControlGroupSubFrame::RowY].value / unitY * unitY;
        m_manager.CallSetScanArea(name, static_cast<int>(x), static_cast<int>(y),
                        static_cast<int>(frame->m_rows[OControlGroupSubFrame::RowW].value),
                        static_cast<int>(frame->m_rows[OControlGroupSubFrame::RowH].value));
        reloadParams();
        m_manager.CreateBitmapInfo();
        // The groups and picture are refreshed before the stream restarts.
        RefreshAfterChange(*this, 24);
        if (wasStreaming)
            m_manager.StartStream();
        // Cleared last, so the next notification starts from an unchanged group.
        frame->m_changed = false;
        break;
    }
    default:
        break;
    }
}
