#include "panel/sliders.h"

#include "editing/apply_changes.h"
#include "editing/channels.h"
#include "editing/edit_state.h"
#include "panel/channel_controls.h"
#include "panel/control_ids.h"
#include "panel/joint_value_dialog.h"
#include "panel/panel_state.h"
#include "panel/slider_scale.h"
#include "panel/value_text.h"
#include "platform/scope_exit.h"
#include "window_system/controls.h"
#include "window_system/window_system.h"

namespace jolvent {

namespace {

// Raised while a commit rewrites the box with the limit it held the number
// at. The box then notifies EN_CHANGE with the focus on it, which would commit
// the same number again inside this commit: the commit applies it itself.
bool gRewritingHeldNumber = false;

// Raised while the panel shows a number in a box of its own accord (a
// refresh, UNDO, RESET, a slider followed). With the caret in that box, the
// box's EN_CHANGE would pass for typing, and the shown number would be
// committed back to the joint: turned by the rounding of its six decimals and
// keyed, by a mere selection.
bool gShowingNumber = false;

// Raised while a rejected text is replaced by the box's text from before the
// typing.
bool gRestoringText = false;

HWND panel() {
  return panelState().panelWindow;
}

void setBoxNumber(int box, float number) {
  windowSystem().setItemText(panel(), box, boxText(number).text);
}

bool boxHasFocus(int box) {
  WindowSystem& windows = windowSystem();
  HWND control = windows.dialogItem(panel(), box);
  return control != nullptr && windows.focusedWindow() == control;
}

void copyBoxText(int box, char* text) {
  windowSystem().itemText(panel(), box, text, kBoxTextSize);
}

void showOnSlider(const ChannelControls& controls, JointKind kind) {
  const AngleLimits& limits = angleLimits();
  const SliderRange range = sliderRange(limits.jointMin, limits.jointMax, kind);
  setSliderRange(panel(), controls.slider, range.minimum, range.maximum);
  setSliderPosition(panel(), controls.slider,
                    sliderUnits(controls.fields().valueIn(editState()), kind));
}

void showInBox(const ChannelControls& controls, JointKind kind) {
  const auto showing = raiseForScope(gShowingNumber);
  setBoxNumber(controls.box, boxNumber(controls.fields().valueIn(editState()), kind));
}

// A drag or page step: the slider's position, held within its limits.
void followSlider(const ChannelControls& controls, Scene* scene, JointKind kind) {
  panelState().tracking = true;
  const ChannelFields& fields = controls.fields();
  const AngleLimits& limits = angleLimits();
  float value = valueOfSliderUnits(sliderPosition(panel(), controls.slider), kind);
  const float lower = fields.lowerIn(limits);
  const float upper = fields.upperIn(limits);
  if (value < lower) {
    value = lower;
    setSliderPosition(panel(), controls.slider, sliderUnits(lower, kind));
  }
  if (value > upper) {
    value = upper;
    setSliderPosition(panel(), controls.slider, sliderUnits(upper, kind));
  }
  fields.valueIn(editState()) = value;
  showInBox(controls, kind);
  if (scene != nullptr) applySliderChange(*scene, controls.channel);
}

// A typed text that is no number: the box gets its text from before the
// typing back.
void restoreTextBeforeTyping(int box) {
  // The box notifies the restored text as a commit of its own. A text from
  // before the typing that is no number either (its focus notice was lost)
  // would be restored again inside that commit, and so on without end.
  if (gRestoringText) return;
  const auto restoring = raiseForScope(gRestoringText);
  windowSystem().setItemText(panel(), box, panelState().lastEditText);
}

// A typed value held within the channel's limits; the box then shows the
// limit it was held at.
float heldWithinLimits(const ChannelControls& controls, float value, JointKind kind) {
  const AngleLimits& limits = angleLimits();
  const float lower = controls.fields().lowerIn(limits);
  const float upper = controls.fields().upperIn(limits);
  if (lower > value) {
    value = lower;
    const auto rewriting = raiseForScope(gRewritingHeldNumber);
    setBoxNumber(controls.box, boxNumber(lower, kind));
  }
  if (value > upper) {
    value = upper;
    const auto rewriting = raiseForScope(gRewritingHeldNumber);
    setBoxNumber(controls.box, boxNumber(upper, kind));
  }
  return value;
}

// The end of a drag, a page step or a key step.
void endSliderMove(Scene* scene) {
  PanelState& state = panelState();
  // tracking ends with the move, whatever the host's calls do.
  const ScopeExit endTracking([&state] { state.tracking = false; });
  if (scene != nullptr) recordMotionKey(*scene);
  windowSystem().setFocus(state.hostMainWindow);
}

}  // namespace

void showSliderValue(Channel channel, JointKind kind) {
  const ChannelControls* controls = controlsOf(channel);
  if (controls == nullptr) return;
  showInBox(*controls, kind);
  showOnSlider(*controls, kind);
}

void showOnSlider(Channel channel, JointKind kind) {
  if (const ChannelControls* controls = controlsOf(channel))
    showOnSlider(*controls, kind);
}

void showInBox(Channel channel, JointKind kind) {
  if (const ChannelControls* controls = controlsOf(channel)) showInBox(*controls, kind);
}

void markAngleLimits() {
  // Before the panel exists there is nothing to mark.
  if (panel() == nullptr) return;
  const AngleLimits& limits = angleLimits();
  for (Channel channel : kAngleChannels) {
    const ChannelControls& controls = *controlsOf(channel);
    setSliderSelection(panel(), controls.slider,
                       truncateToInt(controls.fields().lowerIn(limits)),
                       truncateToInt(controls.fields().upperIn(limits)));
  }
}

void commitTypedValue(int box, Scene* scene, JointKind kind) {
  const ChannelControls* controls = controlsOfBox(box);
  if (controls == nullptr) return;
  char text[kBoxTextSize];
  copyBoxText(box, text);
  if (!isNumberText(text)) {
    restoreTextBeforeTyping(box);
    return;
  }
  const float typed = valueOfBoxNumber(numberOfText(text), kind);
  controls->fields().valueIn(editState()) = heldWithinLimits(*controls, typed, kind);
  showOnSlider(*controls, kind);
  if (scene != nullptr) {
    applySliderChange(*scene, controls->channel);
    recordMotionKey(*scene);
  }
}

bool onBoxNotification(int box, int code, Scene* scene, JointKind kind) {
  const ChannelControls* controls = controlsOfBox(box);
  if (controls == nullptr) return false;
  PanelState& state = panelState();
  switch (code) {
    case EN_SETFOCUS:
      copyBoxText(box, state.lastEditText);
      return true;
    case EN_CHANGE:
      if (gShowingNumber || !boxHasFocus(box)) {
        copyBoxText(box, state.lastEditText);
      } else if (!gRewritingHeldNumber) {
        const auto tracking = raiseForScope(state.tracking);
        commitTypedValue(box, scene, controls->shownKind(kind));
      }
      return true;
    default:
      return false;
  }
}

bool onSliderMessage(int code, HWND slider, Scene* scene, JointKind kind) {
  // The Joint Value Setting dialog has the slider's numbers meanwhile.
  if (jointValueDialogRunning()) return false;
  const ChannelControls* controls = controlsOfSlider(windowSystem().controlId(slider));
  if (code == TB_THUMBTRACK && windowSystem().keyState(VK_CONTROL) < 0) {
    openJointValueDialog(scene, kind,
                         controls != nullptr ? controls->channel : Channel::none);
    return true;
  }
  switch (code) {
    case TB_PAGEUP:
    case TB_PAGEDOWN:
    case TB_THUMBTRACK:
      if (controls == nullptr) return false;
      followSlider(*controls, scene, controls->shownKind(kind));
      return true;
    case TB_ENDTRACK:
      endSliderMove(scene);
      return true;
    default:
      return false;
  }
}

void snapshotBoxValues(Scene& scene) {
  EditState& state = editState();
  // The boxes are read in this order.
  constexpr Channel kSnapshotOrder[] = {Channel::yaw, Channel::pitch, Channel::roll,
                                        Channel::joint};
  for (Channel channel : kSnapshotOrder) {
    const ChannelControls& controls = *controlsOf(channel);
    char text[kBoxTextSize];
    copyBoxText(controls.box, text);
    controls.fields().undoIn(state) = numberOfText(text);
  }
  // The Joint box shows its value in the joint kind's units.
  state.undoJointValue = valueOfBoxNumber(state.undoJointValue, panelJointKind(&scene));
}

}  // namespace jolvent
