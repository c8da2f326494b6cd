// The scenarios' headless user works through a modal dialog step by step.
#include "tests/scenarios/headless_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window_system/headless_fixture.h"

namespace jolvent::test {
namespace {

class Desktop : public HeadlessTest {
protected:
  // Installed before any test runs, so that every dialog the tests open answers this way:
  // "initial" in the box at WM_INITDIALOG. OK ends the dialog with 1 only when the box reads "5",
  // and otherwise puts up a message box. Cancel ends it with 0.
  Desktop() {
    // A dialog that wants "5" in its box and says so otherwise.
    answer = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) windows.setItemText(window, kBox, "initial");
      if (message == WM_COMMAND && wParam == MAKEWPARAM(IDOK, BN_CLICKED)) {
        char text[12];
        windows.itemText(window, kBox, text, sizeof text);
        if (std::string(text) == "5") {
          windows.endDialog(window, 1);
        } else {
          windows.messageBox(window, "enter 5", "Error", MB_ICONINFORMATION);
        }
      }
      if (message == WM_COMMAND && wParam == MAKEWPARAM(IDCANCEL, BN_CLICKED)) {
        windows.endDialog(window, 0);
      }
      return 0;
    };
  }

  // Runs the test template modally over owner. It returns only once a step or the desktop ends the
  // dialog.
  INT_PTR runModal() { return windows.dialogBox(nullptr, kTestDialog, owner, &proc, 0); }

  // A handle the model did not create, used only as the owner the modal disables and re-enables.
  HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7778));
  // Built on windows, which the base fixture constructs before this member.
  HeadlessDesktop desktop{windows};
};

// The script: type "x" and press OK, which brings up a message box; answer the box, type "5" and
// press OK, which ends the dialog with 1. The second argument lists the boxes whose texts are
// recorded when the modal appears: the box has "initial" and the other box is empty at that point.
// The take calls hand over what was recorded and empty it, which the last check relies on.
TEST_F(Desktop, TakesTheStepsInOrderAndRecordsWhatItSaw) {
  desktop.scriptModal({typeStep(kBox, "x"), pressStep(IDOK), answerMessageBoxStep(),
                       typeStep(kBox, "5"), pressStep(IDOK)},
                      {kBox, kOtherBox});
  EXPECT_EQ(runModal(), 1);
  EXPECT_EQ(desktop.problems(), "");
  const std::vector<ModalSeen> modals = desktop.takeModalsSeen();
  ASSERT_EQ(modals.size(), 1U);
  EXPECT_EQ(modals[0].caption, "Test");
  EXPECT_EQ(modals[0].texts, (std::vector<std::string>{"initial", ""}));
  const std::vector<MessageBoxSeen> boxes = desktop.takeMessageBoxesSeen();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].text, "enter 5");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].type, MB_ICONINFORMATION);
  EXPECT_TRUE(desktop.takeModalsSeen().empty()) << "taken";
}

// Each case gets its own window system and desktop, so one case's problems are not seen by the
// next. The scripts fail in different ways: it ends with the dialog still open; it presses OK
// while a message box is up; it answers a message box that never came; it names an id the dialog
// lacks. In every case the dialog must end cancelled, with 0 from the Cancel handler, and the
// desktop must have reported a problem.
TEST_F(Desktop, ReportsAScriptThatRunsOutOrDoesNotFit) {
  const struct {
    const char* name;
    std::vector<DialogStep> steps;
  } cases[] = {
      {"runs out", {typeStep(kBox, "x")}},
      {"a box it did not expect",
       {typeStep(kBox, "x"), pressStep(IDOK), pressStep(IDOK)}},
      {"a box that never comes", {answerMessageBoxStep()}},
      {"no such box", {typeStep(999, "x")}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    HeadlessWindowSystem fresh;
    fresh.addTemplate(dialogTemplate(0, 0));
    HeadlessDesktop user(fresh);
    user.scriptModal(entry.steps);
    // The fixture's handler is saved and restored around the case, because this one captures the
    // local fresh by reference.
    auto previous = answer;
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_COMMAND && wParam == MAKEWPARAM(IDOK, BN_CLICKED)) {
        fresh.messageBox(window, "enter 5", "Error", MB_ICONINFORMATION);
      }
      if (message == WM_COMMAND && wParam == MAKEWPARAM(IDCANCEL, BN_CLICKED)) {
        fresh.endDialog(window, 0);
      }
      return 0;
    };
    EXPECT_EQ(fresh.dialogBox(nullptr, kTestDialog, owner, &proc, 0), 0) << "cancelled";
    EXPECT_NE(user.problems(), "");
    answer = previous;
  }
}

// The desktop's panel is the tool-window dialog. None exists until create() opens one from the
// WS_EX_TOOLWINDOW template registered here.
TEST_F(Desktop, SeesThePanelAndActsOnItAsAUser) {
  windows.addTemplate(dialogTemplate(0, WS_EX_TOOLWINDOW));
  EXPECT_EQ(desktop.panel(), nullptr);
  HWND panel = create(0, owner);
  EXPECT_EQ(desktop.panel(), panel);
  EXPECT_EQ(desktop.text(panel), "Test");
  EXPECT_EQ(desktop.text(desktop.item(panel, kBox)), "initial");
  delivered.clear();
  // Moving through the desktop reaches the panel as a single WM_MOVE. Its lParam packs the client
  // origin: the corner plus the frame and the small caption.
  desktop.moveWindow(panel, 40, 50);
  EXPECT_EQ(desktop.rect(panel).left, 40);
  ASSERT_EQ(messages(), std::vector<UINT>{WM_MOVE});
  EXPECT_EQ(delivered[0].lParam,
            MAKELPARAM(40 + HeadlessWindowSystem::kDialogFrameX,
                       50 + HeadlessWindowSystem::kDialogFrameY +
                           HeadlessWindowSystem::kSmallCaptionHeight));

  // A held control key reads back negative from keyState, as GetKeyState reports a key that is
  // down.
  desktop.setControlKey(true);
  EXPECT_LT(windows.keyState(VK_CONTROL), 0);
  // Writing a value under a key, reading it back, then deleting the key leaves nothing to read:
  // std::nullopt.
  desktop.writeDword("Software\\KELMARO\\Jolvent10", "Pos", 7);
  EXPECT_EQ(desktop.readDword("Software\\KELMARO\\Jolvent10", "Pos"), 7U);
  desktop.deleteKey("Software\\KELMARO\\Jolvent10");
  EXPECT_EQ(desktop.readDword("Software\\KELMARO\\Jolvent10", "Pos"), std::nullopt);
  EXPECT_EQ(desktop.systemMetric(SM_CYSMCAPTION),
            HeadlessWindowSystem::kSmallCaptionHeight);
  EXPECT_EQ(desktop.problems(), "");
}

}  // namespace
}  // namespace jolvent::test
