// The DLL unloaded as a host unloads it, with the panel shown and AutoShade's
// roll-up timer running on the system's own clock (the panel scenarios run
// timers on the desktop's virtual one): the window and its timer go with the
// module, and the host's message loop runs on without calling into it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "host/module_boundary.h"
#include "standin_host/plugin_module.h"
#include "standin_host/standin_host.h"
#include "tests/common/module_path.h"

namespace jolvent::standin {
namespace {

constexpr int kAutoShadeBox = 1016;

// The host's message loop, for this long; answers how many timer messages
// for window it dispatched.
int runMessageLoop(DWORD milliseconds, HWND window) {
  int ticks = 0;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_TIMER && message.hwnd == window) ++ticks;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return ticks;
}

BOOL CALLBACK collect(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

std::vector<HWND> threadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  std::sort(windows.begin(), windows.end());
  return windows;
}

TEST(Unloading, WithThePanelShownAndAutoShadeRunningLeavesNoWindowAndNoTimer) {
  StandInHost host;
  Shape& joint = host.scene().addBallJoint("neck");
  host.scene().select({&joint});
  host.scene().mainWindowHandle();  // the host's window is there before the module
  const std::vector<HWND> hostWindows = threadWindows();

  std::optional<PluginModule> module(std::in_place, test::modulePath());
  module->exports().get_name(&PluginInterfaceId, 0, host.appInterface());
  auto* main = dynamic_cast<plugin_interface*>(module->create(PluginInterfaceId, 0));
  ASSERT_NE(main, nullptr);
  host.notifier().attach(main);
  host.notifier().sceneOpened();
  host.notifier().command();

  const std::vector<HWND> now = threadWindows();
  std::vector<HWND> panels;
  std::set_difference(now.begin(), now.end(), hostWindows.begin(), hostWindows.end(),
                      std::back_inserter(panels));
  ASSERT_EQ(panels.size(), 1U) << "the panel is the module's one window";
  HWND panel = panels[0];
  ASSERT_TRUE(IsWindowVisible(panel));

  // AutoShade on: its timer ticks on the system's clock.
  SendMessageW(GetDlgItem(panel, kAutoShadeBox), BM_CLICK, 0, 0);
  ASSERT_EQ(IsDlgButtonChecked(panel, kAutoShadeBox), BST_CHECKED);
  ASSERT_GE(runMessageLoop(350, panel), 2) << "the roll-up timer runs";

  host.notifier().detach(main);
  main->Release();
  module.reset();

  EXPECT_EQ(GetModuleHandleW(L"Jolvent10.dll"), nullptr) << "the module is unloaded";
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_EQ(threadWindows(), hostWindows) << "no window of the module is left";
  // A timer left running would now call into code that is gone.
  EXPECT_EQ(runMessageLoop(350, panel), 0) << "no timer is left on the panel";
  EXPECT_EQ(host.problems(), "");
}

}  // namespace
}  // namespace jolvent::standin
