/*
 * Runs a modal dialog that shows one channel's lower limit, value and upper limit and, on a valid
 * OK, writes them back. The opener records the channel in gChannel, raises gRunning for the
 * dialog's lifetime and disables the host window; the procedure reads gChannel on each message to
 * fill the boxes and to check and take the numbers. Only an end code of 1 makes the opener pass
 * them on to the slider, the stored limits and the joint.
 */
#include "panel/joint_value_dialog.h"

#include "editing/apply_changes.h"
#include "editing/channels.h"
#include "editing/edit_state.h"
#include "editing/settings_stream.h"
#include "host/scene.h"
#include "host/shape.h"
#include "panel/channel_controls.h"
#include "panel/control_ids.h"
#include "panel/panel_state.h"
#include "panel/panel_texts.h"
#include "panel/slider_scale.h"
#include "panel/sliders.h"
#include "panel/value_text.h"
#include "panel/window_procedure.h"
#include "platform/scope_exit.h"
#include "window_system/controls.h"
#include "window_system/window_system.h"

namespace jolvent {

namespace {

// Ordered lower, value, upper, matching the arrays in fillBoxes and takeNumbers.
constexpr int kBoxes[3] = {control::kMinBox, control::kCurBox, control::kMaxBox};

bool gRunning = false;
// The channel whose numbers the running dialog shows and takes.
Channel gChannel = Channel::none;

// The Joint slider of a rotator joint shows its numbers as a rotator's box does.
JointKind dialogKind(const ChannelFields& fields, shape_class* active) {
  return fields.isJoint() && active != nullptr && active->isRotatorJoint(0)
             ? JointKind::rotator
             : JointKind::angle;
}

void fillBoxes(HWND dialog, const ChannelFields& fields, shape_class* active) {
  const AngleLimits& limits = angleLimits();
  const JointKind kind = dialogKind(fields, active);
  const float numbers[3] = {fields.lowerIn(limits), fields.valueIn(editState()),
                            fields.upperIn(limits)};
  for (int i = 0; i < 3; ++i)
    windowSystem().setItemText(dialog, kBoxes[i],
                               boxText(boxNumber(numbers[i], kind)).text);
}

void tellUser(HWND dialog, const char* message) {
  windowSystem().messageBox(dialog, message, text::kErrorCaption, MB_ICONINFORMATION);
}

// OK: answers whether the three numbers were taken. The numbers are checked
// as shown, for every slider within a whole turn either way.
bool takeNumbers(HWND dialog, const ChannelFields& fields, shape_class* active) {
  char texts[3][kBoxTextSize];
  for (int i = 0; i < 3; ++i)
    windowSystem().itemText(dialog, kBoxes[i], texts[i], kBoxTextSize);
  // All three texts are checked before any is converted, so one bad box leaves every stored number
  // untouched.
  for (const char* entered : texts) {
    if (!isNumberText(entered)) {
      tellUser(dialog, text::kNotANumber);
      return false;
    }
  }
  const float min = numberOfText(texts[0]);
  const float cur = numberOfText(texts[1]);
  const float max = numberOfText(texts[2]);
  // Checked as shown, before unscaling: a lower limit of 10 with a value of 5 is refused, and
  // nothing is written.
  if (min > cur || cur > max || min > max || min < kAngleRangeMin ||
      max > kAngleRangeMax) {
    tellUser(dialog, text::kInconsistentValues);
    return false;
  }
  const JointKind kind = dialogKind(fields, active);
  AngleLimits& limits = angleLimits();
  // Converted back with the same kind the boxes were filled with.
  fields.lowerIn(limits) = valueOfBoxNumber(min, kind);
  fields.valueIn(editState()) = valueOfBoxNumber(cur, kind);
  fields.upperIn(limits) = valueOfBoxNumber(max, kind);
  return true;
}

// After a valid OK: the slider, the stored limits and the joint follow.
void applyNumbers(const ChannelControls& controls, Scene* scene, JointKind kind) {
  const ChannelFields& fields = controls.fields();
  // Angle channels show their new limits as the slider's selection; the Joint channel hands them
  // to the joint instead, and only when there is a scene.
  if (!fields.isJoint()) {
    const AngleLimits& limits = angleLimits();
    setSliderSelection(panelState().panelWindow, controls.slider,
                       truncateToInt(fields.lowerIn(limits)),
                       truncateToInt(fields.upperIn(limits)));
  } else if (scene != nullptr) {
    pushJointRange(*scene);
  }
  showSliderValue(controls.channel, controls.shownKind(kind));
  // Without a scene only the panel changes; nothing is stored or applied.
  if (scene == nullptr) return;
  if (!fields.isJoint()) storeLimits(*scene);
  applySliderChange(*scene, controls.channel);
}

}  // namespace

bool jointValueDialogRunning() {
  return gRunning;
}

void openJointValueDialog(Scene* scene, JointKind kind, Channel channel) {
  const PanelState& panel = panelState();
  WindowSystem& windows = windowSystem();
  // The host's main window is enabled and focused again on every path, once
  // the dialog counts as ended.
  const ScopeExit giveBack([&] {
    windows.enableWindow(panel.hostMainWindow, true);
    windows.setFocus(panel.hostMainWindow);
  });
  const auto running = raiseForScope(gRunning);
  gChannel = channel;
  const ScopeExit noChannel([] { gChannel = Channel::none; });
  windows.enableWindow(panel.hostMainWindow, false);
  const INT_PTR result =
      windows.dialogBox(panel.moduleInstance, control::kJointValueDialog,
                        panel.panelWindow, jointValueDialogProc, 0);
  // The procedure ends with 1 only on an accepted OK; Cancel's 0 and any other result skip
  // applying.
  if (result != 1) return;
  if (const ChannelControls* controls = controlsOf(channel))
    applyNumbers(*controls, scene, kind);
}

INT_PTR CALLBACK jointValueDialogProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  return containExceptions([&]() -> INT_PTR {
    // Read afresh on every message, so OK checks the shape that is active at that moment.
    HostRef<Scene> scene = currentScene();
    shape_class* active = scene ? scene->activeShape(0, 0) : nullptr;
    const ChannelFields* fields = fieldsOf(gChannel);
    switch (message) {
      case WM_INITDIALOG:
        if (fields != nullptr) fillBoxes(window, *fields, active);
        return 1;
      case WM_COMMAND:
        // A refused OK still reports the message handled and leaves the dialog open for
        // correction.
        if (wParam == IDOK) {
          if (fields != nullptr && takeNumbers(window, *fields, active))
            windowSystem().endDialog(window, 1);
          return 1;
        }
        if (wParam == IDCANCEL) {
          windowSystem().endDialog(window, 0);
          return 1;
        }
        return 0;
      case WM_ACTIVATE:
        // Losing activation to another window, which lParam names, shows the dialog again so it is
        // not left hidden.
        if (LOWORD(wParam) == WA_INACTIVE && lParam != 0) {
          windowSystem().showWindow(window, SW_SHOW);
          return 1;
        }
        return 0;
      default:
        return 0;
    }
  });
}

}  // namespace jolvent
