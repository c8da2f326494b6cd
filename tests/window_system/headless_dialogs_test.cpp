// Dialogs of the headless window system: creation from templates, geometry
// and moves, modal runs with their scripted users, message boxes, timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window_system/headless_fixture.h"

namespace jolvent::test {
namespace {

using Dialogs = HeadlessTest;

// The model's dialog frame sizes, used to work out the expected window and client coordinates.
constexpr int kFrameX = HeadlessWindowSystem::kDialogFrameX;
constexpr int kFrameY = HeadlessWindowSystem::kDialogFrameY;

// A handle the model never created, used as an owner and for enable-state checks.
HWND outside() {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x51238));
}

// The init param 1234 arrives as WM_INITDIALOG's lParam. WM_INITDIALOG is the first message the
// dialog receives, and its wParam is the first tab stop. The dialog has 9 children: the 7 listed
// ids plus statics without ids. Asking for id -1 finds the first such static. An unregistered
// template id creates nothing, and the reported problem names that id.
TEST_F(Dialogs, CreationMakesEveryControlAndInitialisesBeforeAnswering) {
  HWND dialog = create(1234);
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered[0].message, WM_INITDIALOG);
  EXPECT_EQ(delivered[0].lParam, 1234);
  EXPECT_EQ(delivered[0].wParam,
            reinterpret_cast<WPARAM>(windows.item(dialog, kSelectionSlider)))
      << "the first tab stop";
  EXPECT_FALSE(windows.isVisible(dialog)) << "hidden without WS_VISIBLE";
  EXPECT_EQ(windows.text(dialog), "Test");

  for (int id :
       {kSelectionSlider, kPlainSlider, kBox, kOtherBox, IDOK, IDCANCEL, kCheckBox}) {
    HWND control = windows.dialogItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(windows.controlId(control), id);
  }
  EXPECT_EQ(windows.window(dialog)->children.size(), 9U) << "statics without ids too";
  EXPECT_EQ(windows.text(windows.item(dialog, -1)), "first");
  EXPECT_EQ(windows.dialogItem(dialog, 999), nullptr);
  EXPECT_EQ(windows.dialogItem(nullptr, IDOK), nullptr);

  EXPECT_EQ(windows.createDialog(nullptr, 555, nullptr, &proc, 0), nullptr);
  EXPECT_NE(windows.problems().find("555"), std::string::npos);
}

TEST_F(Dialogs, AnInitialisationAskingForFocusPutsItOnTheFirstTabStop) {
  answer = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
    // Answering nonzero to WM_INITDIALOG asks for the default focus, which goes to the first tab
    // stop.
    return message == WM_INITDIALOG ? 1 : 0;
  };
  HWND dialog = create();
  EXPECT_EQ(windows.focus(), windows.item(dialog, kSelectionSlider));
}

// Dialog units are scaled by the base units: x × kBaseUnitX / 4 and y × kBaseUnitY / 8. So the
// template's 100 × 40 client and its origin at (4, 8) become pixels this way. The window adds a
// frame on each side, and a frame plus the caption above the client. The slider's pixel position
// therefore starts at the client's corner.
TEST_F(Dialogs, TheWindowIsTheClientInDialogUnitsPlusTheCaptionedFrame) {
  const struct {
    DWORD style;
    DWORD exStyle;
    int captionHeight;
  } cases[] = {{0, WS_EX_TOOLWINDOW, HeadlessWindowSystem::kSmallCaptionHeight},
               {0, 0, HeadlessWindowSystem::kCaptionHeight}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.captionHeight);
    windows.addTemplate(dialogTemplate(entry.style, entry.exStyle));
    HWND dialog = create();
    const RECT r = windows.rect(dialog);
    const int clientWidth = 100 * HeadlessWindowSystem::kBaseUnitX / 4;
    const int clientHeight = 40 * HeadlessWindowSystem::kBaseUnitY / 8;
    EXPECT_EQ(r.right - r.left, clientWidth + 2 * kFrameX);
    EXPECT_EQ(r.bottom - r.top, clientHeight + kFrameY + entry.captionHeight + kFrameY);
    EXPECT_EQ(r.left, 4 * HeadlessWindowSystem::kBaseUnitX / 4);
    EXPECT_EQ(r.top, 8 * HeadlessWindowSystem::kBaseUnitY / 8);
    // A control sits in the client area.
    const RECT slider = windows.rect(windows.item(dialog, kSelectionSlider));
    EXPECT_EQ(slider.left, r.left + kFrameX + 10 * HeadlessWindowSystem::kBaseUnitX / 4);
    EXPECT_EQ(slider.top, r.top + kFrameY + entry.captionHeight);
  }
}

// The screen is 1280 × 1024, as the metrics test confirms. Centring uses integer division of the
// space left over.
TEST_F(Dialogs, DsCenterCentresTheWindowOnTheScreen) {
  windows.addTemplate(dialogTemplate(DS_CENTER, WS_EX_TOOLWINDOW));
  const RECT r = windows.rect(create());
  EXPECT_EQ(r.left, (1280 - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (1024 - (r.bottom - r.top)) / 2);
}

// Worked origins, with a 3 × 4 frame: the tool window moved to (100, 200) reports 103 and 200 + 4
// + 17 = 221; the captioned one reports 226. Moved to (-10, 5), the origin is -7, 26, and the
// negative x travels in the low word of lParam. A resize with SWP_NOMOVE ignores the given x and
// y, keeps the left edge and reports no move.
TEST_F(Dialogs, MovesReportTheClientOriginAndSizesDoNot) {
  const struct {
    const char* name;
    DWORD exStyle;
    UINT flags;
    int x, y, width, height;
    bool moved;
    int clientX, clientY;
  } cases[] = {
      // The frame is 3 wide and 4 high, the small caption 17 and the ordinary 22.
      {"tool window move", WS_EX_TOOLWINDOW, SWP_NOSIZE | SWP_NOZORDER, 100, 200, 0, 0,
       true, 103, 221},
      {"captioned move", 0, SWP_NOSIZE | SWP_NOZORDER, 100, 200, 0, 0, true, 103, 226},
      {"resize only", WS_EX_TOOLWINDOW, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, 500,
       500, 120, 25, false, 0, 0},
      {"off the left edge", WS_EX_TOOLWINDOW, SWP_NOSIZE, -10, 5, 0, 0, true, -7, 26},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    windows.addTemplate(dialogTemplate(0, entry.exStyle));
    HWND dialog = create();
    const RECT before = windows.rect(dialog);
    delivered.clear();
    EXPECT_TRUE(windows.setWindowPos(dialog, nullptr, entry.x, entry.y, entry.width,
                                     entry.height, entry.flags));
    const RECT after = windows.rect(dialog);
    if (entry.moved) {
      EXPECT_EQ(after.left, entry.x);
      EXPECT_EQ(after.top, entry.y);
      EXPECT_EQ(after.right - after.left, before.right - before.left);
      ASSERT_EQ(messages(), std::vector<UINT>{WM_MOVE});
      EXPECT_EQ(delivered[0].lParam, MAKELPARAM(static_cast<unsigned>(entry.clientX),
                                                static_cast<unsigned>(entry.clientY)));
    } else {
      EXPECT_EQ(after.left, before.left);
      EXPECT_EQ(after.right - after.left, entry.width);
      EXPECT_EQ(after.bottom - after.top, entry.height);
      EXPECT_TRUE(delivered.empty());
    }
  }
  // Moving to where it is already reports nothing.
  HWND dialog = create();
  const RECT r = windows.rect(dialog);
  delivered.clear();
  windows.moveWindow(dialog, r.left, r.top);
  EXPECT_TRUE(delivered.empty());
}

TEST_F(Dialogs, AMoveDuringInitialisationIsReportedAfterIt) {
  answer = [this](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      // A move asked for while WM_INITDIALOG is still being handled; its WM_MOVE must arrive after
      // WM_INITDIALOG, not during it.
      windows.setWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return 0;
  };
  create();
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_INITDIALOG, WM_MOVE}));
}

// The modal user runs while the dialog is up and clicks OK. The owner is disabled inside the run
// and enabled again after it. The dialog's endDialog value comes back from dialogBox, and the
// dialog is destroyed. The dialog sees: init, activation by the owner, the command, deactivation,
// destruction.
TEST_F(Dialogs, AModalRunDisablesTheOwnerAndHandsBackTheResult) {
  HWND owner = outside();
  HWND running = nullptr;
  bool ownerEnabledInside = true;
  windows.setModalUser([&](HWND dialog) {
    running = dialog;
    ownerEnabledInside = windows.isEnabled(owner);
    windows.sendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  answer = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    // Comparing wParam to IDOK alone works because BN_CLICKED is 0, so MAKEWPARAM(IDOK,
    // BN_CLICKED) equals IDOK.
    if (message == WM_COMMAND && wParam == IDOK) windows.endDialog(window, 5);
    return 0;
  };
  EXPECT_EQ(windows.dialogBox(nullptr, kTestDialog, owner, &proc, 77), 5);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(windows.isEnabled(owner));
  EXPECT_EQ(windows.window(running), nullptr) << "destroyed";
  EXPECT_EQ(windows.problems(), "");
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_INITDIALOG, WM_ACTIVATE, WM_COMMAND,
                                           WM_ACTIVATE, WM_DESTROY}));
  EXPECT_EQ(delivered[0].lParam, 77);
  EXPECT_EQ(delivered[1].wParam, WA_ACTIVE);
  EXPECT_EQ(delivered[1].lParam, reinterpret_cast<LPARAM>(owner));
  EXPECT_EQ(delivered[3].wParam, WA_INACTIVE);
  EXPECT_EQ(delivered[3].lParam, reinterpret_cast<LPARAM>(owner));
}

// A modal that no step ends is sent Cancel and reported as a problem. A dialog that does not end
// on Cancel is closed anyway, with -1. In every case the owner comes back enabled and no dialog is
// left open.
TEST_F(Dialogs, AModalLeftOpenIsCancelledAndReported) {
  const struct {
    const char* name;
    bool user;
    bool endsOnCancel;
    INT_PTR result;
  } cases[] = {
      {"no user", false, true, IDCANCEL},
      {"an idle user", true, true, IDCANCEL},
      {"a dialog deaf to Cancel", true, false, -1},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    HeadlessWindowSystem fresh;
    fresh.addTemplate(dialogTemplate(0, 0));
    if (entry.user) fresh.setModalUser([](HWND) {});
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_COMMAND && wParam == MAKEWPARAM(IDCANCEL, BN_CLICKED) &&
          entry.endsOnCancel) {
        fresh.endDialog(window, IDCANCEL);
      }
      return 0;
    };
    EXPECT_EQ(fresh.dialogBox(nullptr, kTestDialog, outside(), &proc, 0), entry.result);
    EXPECT_NE(fresh.problems(), "");
    EXPECT_TRUE(fresh.isEnabled(outside()));
    EXPECT_TRUE(fresh.dialogs().empty());
  }
}

// The first run opens a second modal owned by its own dialog. The first dialog is disabled while
// the second runs, and enabled again when the second returns 2. Only then does the first end, with
// 1.
TEST_F(Dialogs, ModalsNestAndEachOwnerComesBackEnabled) {
  HWND owner = outside();
  std::vector<HWND> seen;
  windows.setModalUser([&](HWND dialog) {
    seen.push_back(dialog);
    if (seen.size() == 1) {
      EXPECT_EQ(windows.dialogBox(nullptr, kTestDialog, dialog, &proc, 0), 2);
      EXPECT_TRUE(windows.isEnabled(dialog));
      windows.endDialog(dialog, 1);
    } else {
      EXPECT_FALSE(windows.isEnabled(seen[0]));
      windows.endDialog(dialog, 2);
    }
  });
  EXPECT_EQ(windows.dialogBox(nullptr, kTestDialog, owner, &proc, 0), 1);
  EXPECT_EQ(seen.size(), 2U);
  EXPECT_EQ(windows.problems(), "");
  EXPECT_TRUE(windows.isEnabled(owner));
}

// A message box over a modal first deactivates the dialog; its WM_ACTIVATE carries the box as a
// nonzero lParam. When the box closes, the dialog is activated again. The box's text, caption and
// type reach the message-box user, whose answer is what messageBox returns.
TEST_F(Dialogs, AMessageBoxOverAModalDeactivatesItMeanwhile) {
  HeadlessWindowSystem::MessageBoxRecord asked;
  windows.setMessageBoxUser([&](const HeadlessWindowSystem::MessageBoxRecord& box) {
    asked = box;
    return IDCANCEL;
  });
  int answered = 0;
  size_t before = 0;
  windows.setModalUser([&](HWND dialog) {
    before = delivered.size();
    EXPECT_FALSE(windows.isEnabled(outside()));
    answered = windows.messageBox(dialog, "text", "Error", MB_ICONINFORMATION);
    windows.endDialog(dialog, 1);
  });
  windows.dialogBox(nullptr, kTestDialog, outside(), &proc, 0);
  EXPECT_EQ(answered, IDCANCEL);
  EXPECT_EQ(asked.text, "text");
  EXPECT_EQ(asked.caption, "Error");
  EXPECT_EQ(asked.type, MB_ICONINFORMATION);
  ASSERT_GE(delivered.size(), before + 2);
  const Delivered& inactive = delivered[before];
  const Delivered& active = delivered[before + 1];
  EXPECT_EQ(inactive.message, WM_ACTIVATE);
  EXPECT_EQ(inactive.wParam, WA_INACTIVE);
  EXPECT_NE(inactive.lParam, 0) << "the box";
  EXPECT_EQ(active.message, WM_ACTIVATE);
  EXPECT_EQ(active.wParam, WA_ACTIVE);
  EXPECT_EQ(windows.messageBoxes().size(), 1U);

  HeadlessWindowSystem fresh;
  // With no message-box user set, a box answers IDOK and is reported as a problem.
  EXPECT_EQ(fresh.messageBox(nullptr, "x", "y", MB_OK), IDOK);
  EXPECT_NE(fresh.problems(), "") << "nobody answered";
}

// Periods of 100 and 250 over 500 fire at 100, 200, 250, 300, 400, and then both at 500, where id
// 1 comes before id 2. That gives 1, 1, 2, 1, 1, 1, 2.
TEST_F(Dialogs, TimersFireAtEachDuePeriodInTimeOrder) {
  HWND dialog = create();
  EXPECT_EQ(windows.setTimer(dialog, 1, 100), 1U);
  EXPECT_EQ(windows.setTimer(dialog, 2, 250), 2U);
  delivered.clear();
  windows.elapse(500);
  std::vector<WPARAM> ids;
  for (const Delivered& d : delivered) {
    EXPECT_EQ(d.message, WM_TIMER);
    ids.push_back(d.wParam);
  }
  EXPECT_EQ(ids, (std::vector<WPARAM>{1, 1, 2, 1, 1, 1, 2}));

  // Setting the same id again replaces it; a kill stops it.
  windows.elapse(50);
  // Resetting id 1 at 550 restarts its period from then, so the next firing is at 650: nothing
  // after 99 more, one after 1 more. A second kill of the same id answers false.
  windows.setTimer(dialog, 1, 100);
  EXPECT_TRUE(windows.killTimer(dialog, 2));
  EXPECT_FALSE(windows.killTimer(dialog, 2));
  delivered.clear();
  windows.elapse(99);
  EXPECT_TRUE(delivered.empty());
  windows.elapse(1);
  EXPECT_EQ(delivered.size(), 1U);

  // Too short a period runs at the minimum; destroying the window ends it.
  windows.setTimer(dialog, 3, 1);
  delivered.clear();
  windows.elapse(HeadlessWindowSystem::kMinimumTimerPeriod);
  EXPECT_EQ(messages(), std::vector<UINT>{WM_TIMER});
  windows.destroyWindow(dialog);
  delivered.clear();
  windows.elapse(1000);
  EXPECT_TRUE(delivered.empty());
}

// Destroying a dialog ends with its WM_DESTROY, removes its controls, and clears a focus held
// inside it. A second destroy answers false, and a destroyed control reads as not enabled.
TEST_F(Dialogs, DestroyingADialogTakesItsControlsAndTheFocusInside) {
  HWND dialog = create();
  HWND box = windows.item(dialog, kBox);
  windows.giveFocus(box);
  delivered.clear();
  EXPECT_TRUE(windows.destroyWindow(dialog));
  EXPECT_EQ(messages().back(), WM_DESTROY);
  EXPECT_EQ(windows.window(box), nullptr);
  EXPECT_EQ(windows.focus(), nullptr);
  EXPECT_FALSE(windows.destroyWindow(dialog));
  EXPECT_FALSE(windows.isEnabled(box)) << "a gone window is no window";
}

TEST_F(Dialogs, ShowingAndEnablingAnswerThePreviousState) {
  HWND dialog = create();
  // showWindow answers whether the window was visible before. A control counts as visible only
  // while its parent is, so hiding the dialog hides the box.
  EXPECT_FALSE(windows.showWindow(dialog, SW_SHOW));
  EXPECT_TRUE(windows.isVisible(dialog));
  EXPECT_TRUE(windows.isVisible(windows.item(dialog, kBox)));
  EXPECT_TRUE(windows.showWindow(dialog, SW_HIDE));
  EXPECT_FALSE(windows.isVisible(windows.item(dialog, kBox))) << "its parent is hidden";

  // Enable state is kept even for a handle the model did not create. Disabling answers false
  // because it was enabled; enabling again answers true.
  EXPECT_FALSE(windows.enableWindow(outside(), false));
  EXPECT_FALSE(windows.isEnabled(outside()));
  EXPECT_TRUE(windows.enableWindow(outside(), true));
}

TEST_F(Dialogs, KeysCursorAndMetricsAreWhatTheTestSet) {
  EXPECT_EQ(windows.keyState(VK_CONTROL), 0);
  // Holding a key makes keyState negative, and releasing it brings it back to 0.
  windows.setKeyDown(VK_CONTROL, true);
  EXPECT_LT(windows.keyState(VK_CONTROL), 0);
  windows.setKeyDown(VK_CONTROL, false);
  EXPECT_EQ(windows.keyState(VK_CONTROL), 0);

  // The cursor is clamped to the screen: x 2000 becomes 1279 and y -5 becomes 0.
  windows.setCursorPos(2000, -5);
  POINT point{};
  ASSERT_TRUE(windows.cursorPos(&point));
  EXPECT_EQ(point.x, 1279);
  EXPECT_EQ(point.y, 0);

  const struct {
    int index;
    int value;
  } metrics[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXDLGFRAME, 3},
                 {SM_CYDLGFRAME, 4},  {SM_CYCAPTION, 22},  {SM_CYSMCAPTION, 17}};
  // The model's fixed metrics, which the other tests' geometry is worked out from.
  for (const auto& entry : metrics) {
    EXPECT_EQ(windows.systemMetric(entry.index), entry.value) << entry.index;
  }
}

}  // namespace
}  // namespace jolvent::test
