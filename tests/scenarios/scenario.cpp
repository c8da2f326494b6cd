#include "tests/scenarios/scenario.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "window_system/trackbar.h"

namespace jolvent::test {

void PrintTo(const SliderState& state, std::ostream* out) {
  *out << "{position " << state.position << ", range " << state.minimum << ".."
       << state.maximum << ", selection " << state.selectionStart << ".."
       << state.selectionEnd << "}";
}

PanelScenario::PanelScenario() {
  // Deleting the key means each scenario starts without a panel position that an earlier one
  // stored.
  session.emplace(host);
  desktop().deleteKey(kPanelKey);
}

void PanelScenario::SetUp() {
  turn_ = sweep::nextTurn();
  switch (turn_.kind) {
    case sweep::Turn::Off:
      return;
    case sweep::Turn::Done:
      // GTEST_SKIP returns from SetUp, so this case never falls through to Record.
      GTEST_SKIP() << "every host call of this scenario has failed once";
    case sweep::Turn::Record:
      host.faults().setCounting(true);
      return;
    case sweep::Turn::Fail:
      host.faults().failOnCall(turn_.operation, turn_.call, turn_.describe());
      // Until settingAside_ is reset in TearDown, the body's failures on this thread go into
      // setAside_ instead of failing the test.
      settingAside_.emplace(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
          &setAside_);
      return;
  }
}

void PanelScenario::TearDown() {
  // The counting run hands its call counts to the sweep, which picks from them the calls later
  // turns fail.
  if (turn_.kind == sweep::Turn::Record) {
    sweep::recorded(host.faults().calls());
    host.faults().setCounting(false);
  }
  // Desktop problems are read while the session is still alive; host problems are read after the
  // session is reset, so problems left by unloading count too.
  if (turn_.kind != sweep::Turn::Fail) {
    EXPECT_EQ(desktop().problems(), "");
    session.reset();
    EXPECT_EQ(host.problems(), "") << host.journal().text();
    return;
  }
  // The reporter goes first, so every check from here on fails the test as usual.
  settingAside_.reset();
  SCOPED_TRACE(turn_.describe());
  checkAfterFailure();
  session.reset();
  EXPECT_EQ(host.problems(), "");
}

void PanelScenario::checkAfterFailure() {
  const std::deque<std::string>& thrown = host.faults().thrown();
  const bool came =
      std::find(thrown.begin(), thrown.end(), turn_.describe()) != thrown.end();
  // A late call the counting run made in answer to a message of the system's
  // own may not come again: noted, and the run checked all the same.
  if (!came && desktop().messagesFollowRealTime()) {
    sweep::notReached();
  } else {
    EXPECT_TRUE(came) << "the call never came";
  }
  host.faults().clear();
  // A session whose loading failed: the host's call of an export had the
  // failure. A new one is loaded to go on.
  const bool loadingFailed = !session;
  // A new session has no panel until the scene notice, which openScene sends.
  if (loadingFailed) {
    session.emplace(host);
    openScene();
  }
  bool reachedTheTest = false;
  std::string setAside;
  // A set-aside message that mentions "exception" is taken as the host failure having reached the
  // body's checks.
  for (int i = 0; i < setAside_.size(); ++i) {
    const std::string message = setAside_.GetTestPartResult(i).message();
    reachedTheTest = reachedTheTest || message.find("exception") != std::string::npos;
    setAside += message + "\n";
  }
  // A failure inside a notice or the command goes back to the host that
  // called; the panel's window procedures end their message with it.
  if (reachedTheTest && !loadingFailed) {
    EXPECT_GT(host.notifier().failuresPassedOn(), 0)
        << "the failure reached the test, but not through a notice:\n"
        << setAside;
    // The sweep's failure, or one the scenario itself arms.
    EXPECT_NE(
        std::find(thrown.begin(), thrown.end(), host.notifier().lastFailurePassedOn()),
        thrown.end())
        << setAside;
  }
  // Problems already on the desktop are the baseline; using the panel must add none.
  const std::string leftOnTheDesktop = desktop().problems();
  useThePanel();
  EXPECT_EQ(desktop().problems(), leftOnTheDesktop);
}

void PanelScenario::useThePanel() {
  // After an unload there is no plug-in left to use.
  if (!session->loaded()) return;
  if (!host.app().sceneOpen()) host.app().openScene();
  if (panel() == nullptr) host.notifier().sceneOpened();
  ASSERT_NE(panel(), nullptr) << "no panel after the scene notice";

  standin::Shape& probe = scene().addBallJoint("fault-probe");
  scene().select({&probe});
  // A shown panel only needs the selection notice; a hidden one is shown by the command.
  if (desktop().visible(panel())) {
    host.notifier().activeShapes();
  } else {
    command();
  }
  ASSERT_TRUE(desktop().visible(panel()));
  const std::vector<standin::Shape*> all = guides();
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [&probe](const standin::Shape* guide) {
                            return guide->parent() == &probe;
                          }),
            1)
      << "one guide at the joint selected\n"
      << scene().describeTree();

  // Towards the middle of the yaw limits, which the slider marks.
  const SliderState yaw = slider(ids::kYawSlider);
  // The step points towards the middle of the selection: with a selection of -360..360 and
  // position 10, the middle is 0, so step is -2 and the drag goes to 8; at position 0 the test 0 <
  // 0 fails, so step is also -2.
  const int step = yaw.position < (yaw.selectionStart + yaw.selectionEnd) / 2 ? 2 : -2;
  const Quaternion before = probe.rotation();
  drag(ids::kYawSlider, {yaw.position + step});
  EXPECT_NE(components(probe.rotation()), components(before))
      << "the drag turns the joint";
  std::vector<float> stored = storedFloats(probe);
  ASSERT_EQ(stored.size(), 9U) << "the drag stores the angles";
  // Index 6 of the nine stored floats holds the yaw angle.
  EXPECT_EQ(stored[6], static_cast<float>(yaw.position + step));

  type(ids::kYawBox, std::to_string(yaw.position + 2 * step));
  stored = storedFloats(probe);
  ASSERT_EQ(stored.size(), 9U);
  EXPECT_EQ(stored[6], static_cast<float>(yaw.position + 2 * step))
      << "the typed yaw is applied";

  // The host turns the joint: its stored angles follow.
  probe.setRotation({0.9848077F, 0, 0.1736482F, 0});
  host.notifier().shapesChanged({&probe});
  // Only a difference from the typed values is required, not particular angles.
  EXPECT_NE(storedFloats(probe), stored) << "a change by the host is stored";
}

void PanelScenario::openScene() {
  host.app().openScene();
  host.notifier().sceneOpened();
}

void PanelScenario::select(const std::vector<standin::Shape*>& shapes) {
  scene().select(shapes);
  host.notifier().activeShapes();
}

void PanelScenario::openPanelOn(const std::vector<standin::Shape*>& shapes) {
  openScene();
  scene().select(shapes);
  command();
}

// The position is read back after TBM_SETPOS, so each notice carries the position the trackbar
// actually accepted within its range, not the one asked for.
void PanelScenario::drag(int slider, const std::vector<int>& positions, int endTracks) {
  HWND trackbar = item(slider);
  const auto sender = reinterpret_cast<LPARAM>(trackbar);
  desktop().setFocus(trackbar);
  int last = 0;
  for (int position : positions) {
    desktop().send(trackbar, TBM_SETPOS, TRUE, position);
    last = static_cast<int>(desktop().send(trackbar, TBM_GETPOS, 0, 0));
    desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBTRACK, last), sender);
  }
  desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBPOSITION, last), sender);
  for (int i = 0; i < endTracks; ++i) {
    desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(TB_ENDTRACK, 0), sender);
  }
}

// The page-step notice carries 0 as its position; the panel has to read the trackbar's position,
// which TBM_SETPOS set just before.
void PanelScenario::scroll(int slider, int code, int position) {
  HWND trackbar = item(slider);
  const auto sender = reinterpret_cast<LPARAM>(trackbar);
  desktop().setFocus(trackbar);
  desktop().send(trackbar, TBM_SETPOS, TRUE, position);
  desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(code, 0), sender);
  desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(TB_ENDTRACK, 0), sender);
}

void PanelScenario::key(int slider, int virtualKey) {
  HWND trackbar = item(slider);
  desktop().setFocus(trackbar);
  desktop().pressKey(trackbar, virtualKey);
}

// text must live until the send returns, since WM_SETTEXT passes only its pointer.
void PanelScenario::type(int box, const std::string& text) {
  HWND edit = item(box);
  desktop().setFocus(edit);
  desktop().send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PanelScenario::press(int button) {
  // The mouse does nothing to a disabled button.
  if (enabled(button)) desktop().send(item(button), BM_CLICK, 0, 0);
}

// The dialog's answers are scripted before the thumb moves, because the dialog opens inside the
// send and the send does not return until it closes.
void PanelScenario::ctrlDrag(int slider, std::vector<DialogStep> steps) {
  desktop().scriptModal(std::move(steps), {ids::kMin, ids::kCur, ids::kMax});
  desktop().setControlKey(true);
  HWND trackbar = item(slider);
  const int position = static_cast<int>(desktop().send(trackbar, TBM_GETPOS, 0, 0));
  desktop().send(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBTRACK, position),
                 reinterpret_cast<LPARAM>(trackbar));
  desktop().setControlKey(false);
}

SliderState PanelScenario::slider(int id) {
  HWND trackbar = item(id);
  auto ask = [&](UINT message) {
    return static_cast<int>(desktop().send(trackbar, message, 0, 0));
  };
  // The messages are asked in the order of SliderState's fields.
  return {ask(TBM_GETPOS), ask(TBM_GETRANGEMIN), ask(TBM_GETRANGEMAX),
          ask(TBM_GETSELSTART), ask(TBM_GETSELEND)};
}

std::string PanelScenario::enabledStates(const std::vector<int>& controls) {
  std::string states;
  // For example, an enabled control followed by a disabled one gives "10".
  for (int id : controls) states += enabled(id) ? '1' : '0';
  return states;
}

std::vector<float> PanelScenario::storedFloats(const standin::Shape& joint) {
  // A joint without a settings stream gives an empty vector, which allFinite counts as finite.
  const standin::StreamObject* stream = joint.stream(kSettingsKey);
  return stream != nullptr ? stream->floats() : std::vector<float>{};
}

}  // namespace jolvent::test
