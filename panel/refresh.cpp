/*
 * Brings the panel's controls in line with the host's selection. Not exactly one active shape
 * disables everything; a ball joint handle in the edit state reads the three angles from the
 * joint's rotation; otherwise the active shape's joint control, if there is one, fills the Joint
 * slider and its limit labels. Host numbers that are not finite are replaced before being kept or
 * shown.
 */
#include "panel/refresh.h"

#include "editing/channels.h"
#include "editing/edit_state.h"
#include "editing/settings_stream.h"
#include "host/host_ref.h"
#include "host/joint.h"
#include "host/scene.h"
#include "host/shape.h"
#include "math/euler.h"
#include "math/finite.h"
#include "panel/control_ids.h"
#include "panel/joint_kind.h"
#include "panel/panel_state.h"
#include "panel/slider_scale.h"
#include "panel/sliders.h"
#include "panel/value_text.h"
#include "window_system/window_system.h"

namespace jolvent {

namespace {

constexpr int kAngleControls[6] = {control::kYawBox,      control::kPitchBox,
                                   control::kRollBox,     control::kYawSlider,
                                   control::kPitchSlider, control::kRollSlider};
constexpr int kButtons[2] = {control::kResetButton, control::kUndoButton};
constexpr int kJointControls[2] = {control::kJointBox, control::kJointSlider};

// Each item in the list is looked up in the panel and enabled or disabled; the array's size comes
// from the argument.
template <std::size_t count>
void enable(const int (&items)[count], bool on) {
  WindowSystem& windows = windowSystem();
  HWND panel = panelState().panelWindow;
  for (int item : items) windows.enableWindow(windows.dialogItem(panel, item), on);
}

void disableEverything() {
  enable(kAngleControls, false);
  enable(kButtons, false);
  enable(kJointControls, false);
}

void refreshBallJoint(Scene& scene) {
  EditState& state = editState();
  shape_class* joint = scene.shapeByHandle(state.ballJointHandle, 0);
  auto frame = HostRef<BallJointFrame>::adopt(joint != nullptr ? joint->ballJointFrame(0)
                                                               : nullptr);
  if (!frame) {
    // The handle names nothing any more: nothing to show.
    disableEverything();
    return;
  }
  frame->jointRotation(&state.rotation, 0);
  // A rotation that is no rotation would spread into every rotation composed
  // from it and back into the host: it is edited from the identity instead.
  state.rotation = finiteOr(state.rotation, Quaternion{});
  // Each refresh makes the rotation just read the one kept for undo.
  state.undoRotation = state.rotation;
  const EulerDegrees angles = quatToEulerDegrees(state.rotation);
  state.pitch = angles.pitch;
  state.yaw = angles.yaw;
  state.roll = angles.roll;
  // Settled from the rotation first; outside motion mode the stored angles are read over them and
  // settled again, so there they take the place of the rotation's angles.
  settleAppliedAngles(state);
  if (!scene.isMotionMode(0)) {
    readStoredAngles(scene);
    settleAppliedAngles(state);
  }
  // Limits are read before the sliders are marked and the values shown, so both use the limits
  // just read.
  readStoredLimits(scene);
  markAngleLimits();
  for (Channel channel : kAngleChannels) showSliderValue(channel, JointKind::angle);
  enable(kAngleControls, true);
  enable(kButtons, true);
  enable(kJointControls, false);
}

void writeLabel(int label, float limit, JointKind kind) {
  windowSystem().setItemText(panelState().panelWindow, label,
                             labelText(boxNumber(limit, kind)).text);
}

void refreshValuedJoint(Scene& scene, JointKind kind) {
  enable(kAngleControls, false);
  HostRef<JointControl> control;
  // Only valued kinds are asked for a joint control; for any other kind it stays empty and the
  // buttons and Joint controls are disabled.
  if (isValuedJointKind(kind)) {
    shape_class* active = scene.activeShape(0, 0);
    control = HostRef<JointControl>::adopt(active != nullptr ? active->jointControl(0)
                                                             : nullptr);
  }
  if (!control) {
    enable(kButtons, false);
    enable(kJointControls, false);
    return;
  }
  AngleLimits& limits = angleLimits();
  // A number from the host that is no number is shown, and kept, as 0.
  editState().jointValue = finiteOr(control->value(0), 0.0F);
  limits.jointMin = finiteOr(control->min(0), 0.0F);
  limits.jointMax = finiteOr(control->max(0), 0.0F);
  showSliderValue(Channel::joint, kind);
  writeLabel(control::kJointMinLabel, limits.jointMin, kind);
  writeLabel(control::kJointMaxLabel, limits.jointMax, kind);
  enable(kButtons, true);
  enable(kJointControls, true);
}

}  // namespace

void refreshPanel(Scene* scene) {
  if (scene == nullptr) return;
  const JointKind kind = refreshJointKind(*scene);
  // None or several active shapes disable every control, whatever the handle.
  if (scene->activeShapeCount(0) != 1) {
    disableEverything();
    return;
  }
  // A ball joint handle takes precedence over the kind read from the active shape.
  if (editState().ballJointHandle != 0) {
    refreshBallJoint(*scene);
  } else {
    refreshValuedJoint(*scene, kind);
  }
}

}  // namespace jolvent
