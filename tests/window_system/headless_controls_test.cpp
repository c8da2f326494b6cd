// The headless controls answer and notify as the real ones do where the panel
// depends on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window_system/headless_fixture.h"
#include "window_system/trackbar.h"

namespace jolvent::test {
namespace {

using Controls = HeadlessTest;

// The slider runs from -10 to 10 with a page of 4 and starts at 0. RIGHT and LEFT move it one
// line, NEXT and PRIOR one page, END and HOME to the ends. A key that cannot move the slider, such
// as DOWN at 10 or UP at -10, reports nothing, which the table marks with -1. Every key release
// reports TB_ENDTRACK, including after such a key.
TEST_F(Controls, KeysStepTheTrackbarAndReportEachStepThenTheEnd) {
  HWND dialog = create();
  HWND slider = windows.item(dialog, kSelectionSlider);
  windows.sendMessage(slider, TBM_SETRANGE, kRedraw, packTrackbarRange(-10, 10));
  windows.sendMessage(slider, TBM_SETPAGESIZE, 0, 4);
  // Cleared after the setup requests, so only the keys' reports are checked.
  delivered.clear();
  const struct {
    int key;
    int code;  // -1: none
    LRESULT position;
  } cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 1}, {VK_LEFT, TB_LINEUP, 0}, {VK_NEXT, TB_PAGEDOWN, 4},
      {VK_PRIOR, TB_PAGEUP, 0},   {VK_END, TB_BOTTOM, 10}, {VK_DOWN, -1, 10},
      {VK_HOME, TB_TOP, -10},     {VK_UP, -1, -10},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.key);
    delivered.clear();
    windows.sendMessage(slider, WM_KEYDOWN, static_cast<WPARAM>(entry.key), 0);
    EXPECT_EQ(windows.sendMessage(slider, TBM_GETPOS, 0, 0), entry.position);
    if (entry.code < 0) {
      EXPECT_TRUE(delivered.empty());
    } else {
      ASSERT_EQ(delivered.size(), 1U);
      // The notification goes to the dialog as WM_HSCROLL. Its wParam equals the scroll code
      // alone, with a zero high word, and its lParam is the slider's handle.
      EXPECT_EQ(delivered[0].message, WM_HSCROLL);
      EXPECT_EQ(delivered[0].wParam, static_cast<WPARAM>(entry.code));
      EXPECT_EQ(delivered[0].lParam, reinterpret_cast<LPARAM>(slider));
    }
    delivered.clear();
    windows.sendMessage(slider, WM_KEYUP, static_cast<WPARAM>(entry.key), 0);
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0].wParam, static_cast<WPARAM>(TB_ENDTRACK));
  }
}

// The text limit holds only for typing. An 8-character set succeeds under a limit of 3, and
// WM_GETTEXTLENGTH then answers 8. A set notifies whether or not the box has the focus. Setting
// the same text again still raises EN_UPDATE and EN_CHANGE.
TEST_F(Controls, ABoxNotifiesEveryTextSetFocusedOrNotAndTheLimitIsForTyping) {
  HWND dialog = create();
  HWND box = windows.item(dialog, kBox);
  windows.sendItemMessage(dialog, kBox, EM_LIMITTEXT, 3, 0);
  // Seen from inside the notification: the text is already there.
  std::string textAtChange;
  // Reads the box from inside the EN_CHANGE handler, to show that the new text is already stored
  // when the dialog is told.
  answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
      EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(box));
      char text[32];
      windows.itemText(window, LOWORD(wParam), text, sizeof text);
      textAtChange = text;
    }
    return 0;
  };
  delivered.clear();
  EXPECT_TRUE(windows.setItemText(dialog, kBox, "0.000000"));
  EXPECT_EQ(textAtChange, "0.000000");
  windows.giveFocus(box);
  windows.sendMessage(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0.000000"));
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{kBox, EN_UPDATE},
                                                          {kBox, EN_CHANGE},
                                                          {kBox, EN_SETFOCUS},
                                                          {kBox, EN_UPDATE},
                                                          {kBox, EN_CHANGE}}));
  EXPECT_EQ(windows.sendMessage(box, EM_GETLIMITTEXT, 0, 0), 3);
  EXPECT_EQ(windows.sendMessage(box, WM_GETTEXTLENGTH, 0, 0), 8);
}

// itemText writes at most size bytes, terminator included, and answers the characters copied. Room
// for 10 fits all 9 characters; room for 9 keeps 8; room for 1 leaves only the terminator. The
// buffer is prefilled with 'x' so that any byte written past the room shows at text[size].
TEST_F(Controls, TextIsReadIntoTheRoomThereIsAlwaysTerminated) {
  HWND dialog = create();
  windows.setItemText(dialog, kBox, "12.500000");
  const struct {
    int size;
    const char* text;
    int answer;
  } cases[] = {{32, "12.500000", 9},
               {10, "12.500000", 9},
               {9, "12.50000", 8},
               {4, "12.", 3},
               {1, "", 0}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.size);
    char text[33];
    std::fill(std::begin(text), std::end(text), 'x');
    EXPECT_EQ(windows.itemText(dialog, kBox, text, entry.size), entry.answer);
    EXPECT_STREQ(text, entry.text);
    EXPECT_EQ(text[entry.size], 'x') << "nothing written beyond the room";
  }
  char text[4] = "abc";
  // An unknown id answers 0 and still leaves an empty string in the buffer.
  EXPECT_EQ(windows.itemText(dialog, 999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

// setFocus answers the window that had the focus before. Each change tells the box losing the
// focus before the box gaining it. Focusing the box that already has the focus answers that box
// and notifies nothing. The focus can go to a handle the model did not create; the box losing it
// still reports, and focusedWindow reports the new handle.
TEST_F(Controls, FocusMovesNotifyTheBoxLosingItThenTheOneGainingIt) {
  HWND dialog = create();
  HWND box = windows.item(dialog, kBox);
  HWND other = windows.item(dialog, kOtherBox);
  // An HWND value that the model never created.
  auto* host = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xABC8));
  // The focus is cleared first, so the first setFocus answers nullptr.
  windows.setFocus(nullptr);
  delivered.clear();

  EXPECT_EQ(windows.setFocus(box), nullptr);
  EXPECT_EQ(windows.setFocus(other), box);
  EXPECT_EQ(windows.setFocus(other), other);  // no change, no notification
  EXPECT_EQ(windows.setFocus(host), other);   // a window the model never made
  EXPECT_EQ(windows.focusedWindow(), host);
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{kBox, EN_SETFOCUS},
                                                          {kBox, EN_KILLFOCUS},
                                                          {kOtherBox, EN_SETFOCUS},
                                                          {kOtherBox, EN_KILLFOCUS}}));

  // A disabled window cannot keep the focus.
  windows.setFocus(box);
  delivered.clear();
  // enableWindow answers whether the window was disabled before, false here. Disabling the focused
  // box takes the focus away, with its EN_KILLFOCUS.
  EXPECT_FALSE(windows.enableWindow(box, false));
  EXPECT_EQ(windows.focus(), nullptr);
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{kBox, EN_KILLFOCUS}}));
  EXPECT_TRUE(windows.enableWindow(box, true)) << "answers that it was disabled";
  EXPECT_TRUE(windows.isEnabled(box));
}

// A program's click clicks even a disabled button, as Win32's does; only an
// enabled one takes the focus, as the mouse pressed on it would give it.
TEST_F(Controls, ButtonsClickAndAnAutoCheckBoxTogglesFirstButOnlyEnabledOnesTakeFocus) {
  // A check box toggles before BN_CLICKED, so the dialog reading the check inside the notification
  // already sees the new state, e.g. checked going to unchecked. A disabled box still toggles. A
  // push button reads unchecked throughout.
  const struct {
    int button;
    bool enabled;
    LRESULT checkBefore;
    LRESULT checkSeen;  // by the dialog at BN_CLICKED
  } cases[] = {
      {IDOK, true, BST_UNCHECKED, BST_UNCHECKED},
      {kCheckBox, true, BST_UNCHECKED, BST_CHECKED},
      {kCheckBox, true, BST_CHECKED, BST_UNCHECKED},
      {kCheckBox, false, BST_UNCHECKED, BST_CHECKED},
      {IDCANCEL, false, BST_UNCHECKED, BST_UNCHECKED},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.button << (entry.enabled ? " on" : " off"));
    HWND dialog = create();
    HWND button = windows.item(dialog, entry.button);
    windows.sendMessage(button, BM_SETCHECK, static_cast<WPARAM>(entry.checkBefore), 0);
    windows.enableWindow(button, entry.enabled);
    // The focus is cleared first, so whatever holds it after the click was put there by the click.
    windows.giveFocus(nullptr);
    LRESULT seen = -1;
    // Inside the click's WM_COMMAND, reads the button's check state as the dialog sees it at that
    // moment.
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_COMMAND) {
        EXPECT_EQ(wParam, MAKEWPARAM(entry.button, BN_CLICKED));
        EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(button));
        seen = windows.sendItemMessage(window, entry.button, BM_GETCHECK, 0, 0);
      }
      return 0;
    };
    delivered.clear();
    windows.sendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(commands().size(), 1U);
    EXPECT_EQ(seen, entry.checkSeen);
    EXPECT_EQ(windows.focus(), entry.enabled ? button : nullptr);
    // The handler captures the loop's entry and button by reference, so it is cleared before those
    // go out of scope and before the next create() could call it.
    answer = nullptr;
  }
  // A push button keeps no check.
  HWND dialog = create();
  // A push button keeps no check: BM_SETCHECK leaves BM_GETCHECK answering BST_UNCHECKED.
  windows.sendItemMessage(dialog, IDOK, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(windows.sendItemMessage(dialog, IDOK, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
}  // namespace jolvent::test
