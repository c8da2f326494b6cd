/*
 * Drives the plug-in through one user or host event per call, on a session the constructor builds
 * and close() tears down. Every event bumps the one events_ counter and picks one of two values by
 * its low bit, so successive events of any kind alternate between the two entries of their table.
 */
#include "bench/event_session.h"

#include "host/module_boundary.h"
#include "panel/control_ids.h"
#include "plugin/discovery.h"
#include "window_system/headless_window_system.h"
#include "window_system/trackbar.h"

namespace jolvent::bench {

namespace {

// Frames with a key on both joints; the end of a drag records at either.
constexpr float kKeyedFrames[2] = {10.0F, 20.0F};
// Two places for each thing an event changes.
constexpr int kThumbPositions[2] = {30, 45};
constexpr const char* kTypedTexts[2] = {"20", "35"};
constexpr Quaternion kHostRotations[2] = {{0.96592583F, 0.0F, 0.25881905F, 0.0F},
                                          {0.8660254F, 0.5F, 0.0F, 0.0F}};

}  // namespace

// Steps in this order: components made and attached, joints built and keyed, recording on, then
// the scene opened, the first joint selected and the command sent, and only then the panel looked
// up among the dialogs.
EventSession::EventSession() : module_(HeadlessRegistry{}) {
  componentName(&PluginInterfaceId, 0, host_.appInterface());
  main_ = createLinkedComponent<plugin_interface>(PluginInterfaceId);
  attribute_ = createLinkedComponent<attribute_interface>(AttributeInterfaceId);
  host_.notifier().attach(main_.get());

  standin::StandInScene& scene = host_.scene();
  const char* names[2] = {"neck", "head"};
  for (int i = 0; i < 2; ++i) {
    // The joints sit ten units apart on y: the first at 0, the second at 10.
    standin::Shape& joint = scene.addBallJoint(
        names[i], nullptr, {0.0F, 10.0F * static_cast<float>(i), 0.0F});
    joint.motion().setPresent(true);
    for (float frame : kKeyedFrames) joint.motion().insertKey({frame, {}, 0.0F});
    joints_[i] = &joint;
  }
  host_.app().setRecordingMotion(true);
  scene.setSequencePosition(kKeyedFrames[0]);

  host_.app().openScene();
  host_.notifier().sceneOpened();
  scene.select({joints_[0]});
  host_.notifier().command();

  HeadlessWindowSystem& windows = module_.windows();
  // The panel is the last dialog that is not modal and has a window procedure; if none qualifies,
  // panel_ stays null.
  for (HWND dialog : windows.dialogs()) {
    const HeadlessWindowSystem::Window* window = windows.window(dialog);
    if (!window->modal && window->proc != nullptr) panel_ = dialog;
  }
  slider_ = item(control::kYawSlider);
  box_ = item(control::kPitchBox);
  // Turned off only after setup, so the setup's steps reach the journal and the events' do not.
  host_.journal().setRecording(false);
}

EventSession::~EventSession() {
  close();
}

HWND EventSession::item(int id) {
  return module_.windows().item(panel_, id);
}

void EventSession::scroll(int code, int position) {
  module_.windows().sendMessage(panel_, WM_HSCROLL, packTrackbarScroll(code, position),
                                reinterpret_cast<LPARAM>(slider_));
}

void EventSession::thumbTrack() {
  // The counter is bumped before masking: the first event picks index 1, the second index 0. The
  // trackbar is set before the scroll notice goes out with the same position.
  const int position = kThumbPositions[++events_ & 1U];
  module_.windows().sendMessage(slider_, TBM_SETPOS, TRUE, position);
  scroll(TB_THUMBTRACK, position);
}

void EventSession::typedCommit() {
  HeadlessWindowSystem& windows = module_.windows();
  // Focus moves only when the box lacks it.
  if (windows.focus() != box_) windows.giveFocus(box_);
  windows.sendMessage(box_, WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(kTypedTexts[++events_ & 1U]));
}

void EventSession::refresh() {
  joints_[0]->setRotation(kHostRotations[++events_ & 1U]);
  host_.notifier().refresh();
}

void EventSession::activeShapes() {
  host_.scene().select({joints_[++events_ & 1U]});
  host_.notifier().activeShapes();
}

void EventSession::endTracking() {
  host_.scene().setSequencePosition(kKeyedFrames[++events_ & 1U]);
  scroll(TB_ENDTRACK, 0);
}

std::string EventSession::close() {
  // A second call, the destructor's after an explicit close included, returns an empty string.
  if (!open_) return {};
  open_ = false;
  host_.notifier().detach(main_.get());
  main_.reset();
  attribute_.reset();
  module_.detach();
  std::string problems = host_.problems();
  const std::string windowProblems = module_.windows().problems();
  // The newline goes in only when both reports have text.
  if (!problems.empty() && !windowProblems.empty()) problems += '\n';
  return problems + windowProblems;
}

}  // namespace jolvent::bench
