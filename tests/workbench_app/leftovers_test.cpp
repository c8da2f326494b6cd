// What a session leaves in the workbench's process, on the real window
// system: windows nobody destroyed, hidden ones too, and timers still set.
#include "workbench/win32/leftovers.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace jolvent::workbench {
namespace {

TEST(Leftovers, AWindowLeftIsNamedHiddenOrNot) {
  ASSERT_THAT(windowsLeft(), testing::IsEmpty());
  HWND window = CreateWindowExW(0, L"STATIC", L"forgotten", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_THAT(windowsLeft(), testing::ElementsAre(testing::HasSubstr("'forgotten'")));
  DestroyWindow(window);
  EXPECT_THAT(windowsLeft(), testing::IsEmpty());
}

TEST(Leftovers, ATimerStillSetTicks) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
  ASSERT_NE(timer, 0U);
  EXPECT_TRUE(timerStillTicks(250));
  KillTimer(nullptr, timer);
  // A tick already posted goes with the timer.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) != FALSE) {
  }
  EXPECT_FALSE(timerStillTicks(100));
}

}  // namespace
}  // namespace jolvent::workbench
