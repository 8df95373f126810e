#pragma once
// The camera manager's side of the feature window: builds the control groups from the current
// camera's parameter block, loads the camera's state into them and writes the operator's changes.
// It belongs to the window layer (the groups are windows); the manager below it knows no groups.
#include "camera/device/CameraManager.h"
#include "camera/window/ControlGroupBase.h"

#include <vector>

class OFeatureBridge
{
public:
    explicit OFeatureBridge(OCameraManager& manager) : m_manager(manager) {}

    // Replaces the list's content with the groups of the current camera; empty without an
    // initialised current camera.
    void BuildFeatureControls(std::vector<OControlGroupRef>& groups);
    // Loads the camera's state into the groups. Bits of refresh: 4 sets the selections of the
    // preset and video-mode lists, 8 that of the video-mode list only.
    void UpdateFeatureControls(std::vector<OControlGroupRef>& groups, const int& refresh);
    // Writes the group's pending change to the camera and clears its flags.
    void ApplyControlGroup(const OControlGroupRef& group);

private:
    OCameraManager& m_manager;
};
