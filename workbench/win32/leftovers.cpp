/*
 * Finds what a session left behind. windowsLeft walks this thread's top-level windows with
 * EnumThreadWindows, skips the input method windows and describes each by class and caption.
 * timerStillTicks polls the queue for a WM_TIMER until the deadline, without removing it.
 */
#include "workbench/win32/leftovers.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// The input method's default window, which Windows and Wine give every
// thread with windows and take away with the thread.
bool isSystemsOwn(const wchar_t* className) {
  return std::wcscmp(className, L"IME") == 0 ||
         std::wcscmp(className, L"MSCTFIME UI") == 0;
}

BOOL CALLBACK noteWindow(HWND window, LPARAM lParam) {
  auto& left = *reinterpret_cast<std::vector<std::string>*>(lParam);
  // Names and captions longer than 255 characters are cut.
  wchar_t className[256] = L"";
  GetClassNameW(window, className, static_cast<int>(std::size(className)));
  if (isSystemsOwn(className)) return TRUE;
  wchar_t caption[256] = L"";
  GetWindowTextW(window, caption, static_cast<int>(std::size(caption)));
  left.push_back(utf8(className) + " '" + utf8(caption) + "'");
  return TRUE;
}

}  // namespace

std::vector<std::string> windowsLeft() {
  std::vector<std::string> left;
  EnumThreadWindows(GetCurrentThreadId(), noteWindow, reinterpret_cast<LPARAM>(&left));
  return left;
}

bool timerStillTicks(unsigned milliseconds) {
  // GetTickCount64 does not wrap, so the deadline compare holds.
  const ULONGLONG until = GetTickCount64() + milliseconds;
  MSG message;
  while (GetTickCount64() < until) {
    // PM_NOREMOVE leaves the message queued and undispatched; between looks the thread sleeps 5
    // ms.
    if (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE)
      return true;
    Sleep(5);
  }
  return false;
}

}  // namespace jolvent::workbench
