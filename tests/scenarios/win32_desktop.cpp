/*
 * Implements the test desktop on the real windows of the current thread. Dialogs are found by
 * class, owner and caption, and text passes between the tests' code-page-932 strings and the wide
 * Windows calls. The constructor makes this object the active desktop and reroutes the module's
 * SetTimer and KillTimer imports, so window timers without a callback go into timers_ and fire
 * only when elapse moves now_ forward. scriptModal starts a thread timer that calls actOnModal
 * while a modal loop runs; each tick records the panel's owned dialog, answers a message box or
 * performs one scripted step by posting. problems() collects what went wrong, and the take methods
 * hand over what was recorded.
 */
#include "tests/scenarios/win32_desktop.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/scenarios/module_imports_win32.h"

namespace jolvent::test {

namespace {

// The desktop that the timer hooks and scriptTick forward to. The constructor sets it and the
// destructor clears it, so later calls go to the system timers or do nothing.
Win32Desktop* gActive = nullptr;

// The scripted user looks at the screen this often while a modal loop runs.
constexpr UINT kScriptTick = 20;
// Ticks without anything left to do before an open dialog is given up.
constexpr int kPatienceTicks = 25;
// The static that holds a message box's text.
constexpr int kMessageBoxText = 0xFFFF;
// The static that holds a message box's icon, in Wine's template.
constexpr int kMessageBoxIcon = 0x0440;

// Two passes: the first call measures the size including the terminator, and the second fills the
// buffer. A size of 0 (failure) or 1 (terminator only) gives an empty string.
std::string narrow(const wchar_t* wide) {
  const int size = WideCharToMultiByte(932, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(932, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

// The measured size counts the terminator, which the final resize removes.
std::wstring widen(const std::string& cp932) {
  const int size = MultiByteToWideChar(932, 0, cp932.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(932, 0, cp932.c_str(), -1, wide.data(), size);
  wide.resize(static_cast<std::size_t>(size - 1));
  return wide;
}

// Text longer than 511 characters is cut off.
std::string windowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return narrow(text);
}

// "#32770" is the system dialog class, which both template dialogs and message boxes use.
bool isDialogClass(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0;
}

struct Search {
  HWND owner;
  const wchar_t* caption;
  HWND found;
};

// EnumThreadWindows callback. Returning TRUE keeps the search going and FALSE stops it at the
// first match. A null owner or caption means that criterion is not checked.
BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!isDialogClass(window)) return TRUE;
  if (search->owner != nullptr && GetWindow(window, GW_OWNER) != search->owner)
    return TRUE;
  if (search->caption != nullptr) {
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (std::wcscmp(caption, search->caption) != 0) return TRUE;
  }
  search->found = window;
  return FALSE;
}

// Fires on the system's clock, every kScriptTick ms, while a modal loop dispatches messages.
void CALLBACK scriptTick(HWND, UINT, UINT_PTR, DWORD) {
  if (gActive != nullptr) gActive->actOnModal();
}

// The module's window timers, on the desktop's clock. Thread timers (no
// window) stay the system's.
UINT_PTR(WINAPI* gSystemSetTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = nullptr;
BOOL(WINAPI* gSystemKillTimer)(HWND, UINT_PTR) = nullptr;

// A call with no window, a callback, or no active desktop goes to the system. Otherwise the timer
// joins timers_ and the id is returned, as SetTimer does for a window timer.
UINT_PTR WINAPI moduleSetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC proc) {
  if (window == nullptr || proc != nullptr || gActive == nullptr)
    return gSystemSetTimer(window, id, period, proc);
  return gActive->startTimer(window, id, period);
}

// Returns FALSE when the window and id pair is not in timers_.
BOOL WINAPI moduleKillTimer(HWND window, UINT_PTR id) {
  if (window == nullptr || gActive == nullptr) return gSystemKillTimer(window, id);
  return gActive->stopTimer(window, id) ? TRUE : FALSE;
}

}  // namespace

// redirectImport returns the previous import address, which is kept for passing calls through. If
// the module is missing, both pointers stay null.
Win32Desktop::Win32Desktop() {
  gActive = this;
  // The module is loaded before its desktop is made.
  HMODULE module = GetModuleHandleW(L"Jolvent10.dll");
  if (module == nullptr) {
    problems_ += "the module is not loaded: its timers run on the system's clock\n";
    return;
  }
  gSystemSetTimer = reinterpret_cast<decltype(gSystemSetTimer)>(redirectImport(
      module, "user32.dll", "SetTimer", reinterpret_cast<void*>(moduleSetTimer)));
  gSystemKillTimer = reinterpret_cast<decltype(gSystemKillTimer)>(redirectImport(
      module, "user32.dll", "KillTimer", reinterpret_cast<void*>(moduleKillTimer)));
  if (gSystemSetTimer == nullptr || gSystemKillTimer == nullptr)
    problems_ += "the module imports no SetTimer or KillTimer from user32.dll\n";
}

// Releases Ctrl so that a pressed state does not outlive the desktop in the thread's key state.
Win32Desktop::~Win32Desktop() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  setControlKey(false);
  gActive = nullptr;
}

// Matches the first dialog of the thread captioned "Jolvent", with any owner, or returns nullptr.
HWND Win32Desktop::panel() {
  Search search{nullptr, L"Jolvent", nullptr};
  EnumThreadWindows(GetCurrentThreadId(), matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Win32Desktop::item(HWND dialog, int id) {
  return GetDlgItem(dialog, id);
}

// For WM_SETTEXT, lParam is read as a code-page-932 string. The converted copy lives until the
// synchronous SendMessageW returns.
LRESULT Win32Desktop::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    const std::wstring wide = widen(reinterpret_cast<const char*>(lParam));
    return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  return SendMessageW(window, message, wParam, lParam);
}

void Win32Desktop::setFocus(HWND window) {
  SetFocus(window);
}
HWND Win32Desktop::focus() {
  return GetFocus();
}
// The messages are sent directly, not queued, so TranslateMessage never sees them and produces no
// WM_CHAR.
void Win32Desktop::pressKey(HWND window, int virtualKey) {
  SendMessageW(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
  SendMessageW(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0xC0000001);
}
std::string Win32Desktop::text(HWND window) {
  return windowText(window);
}
bool Win32Desktop::enabled(HWND window) {
  return IsWindowEnabled(window) != FALSE;
}
bool Win32Desktop::visible(HWND window) {
  return IsWindowVisible(window) != FALSE;
}

RECT Win32Desktop::rect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void Win32Desktop::moveWindow(HWND window, int x, int y) {
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Desktop::setCursor(int x, int y) {
  SetCursorPos(x, y);
}

// A keyboard SendInput of Ctrl is not seen without a window manager; the
// thread's key state is.
void Win32Desktop::setControlKey(bool down) {
  // Read, change, write back, so every other key keeps its state. The high bit marks a key as
  // down.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

void Win32Desktop::pumpMessages() {
  MSG message;
  // Drains the thread's queue without waiting.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Starting an existing window and id pair again replaces its period, due time and order. Example:
// a period of 5 at now_ 100 becomes 10, due at 110.
UINT_PTR Win32Desktop::startTimer(HWND window, UINT_PTR id, UINT period) {
  if (IsWindow(window) == FALSE) return 0;
  // Shorter periods run at USER_TIMER_MINIMUM, as the system's do.
  period = std::max<UINT>(period, 10);
  // timerOrder_ breaks ties between equal due times in start order.
  timers_[{window, id}] = Timer{period, now_ + period, timerOrder_++};
  return id;
}

bool Win32Desktop::stopTimer(HWND window, UINT_PTR id) {
  return timers_.erase({window, id}) == 1;
}

// Every period that falls due is delivered in time order, as the thread's
// message loop would dispatch it, with the queue emptied between them.
void Win32Desktop::elapse(int milliseconds) {
  // A negative time counts as 0. Example: A every 30 and B every 50, both started at 0 in that
  // order; elapse(100) delivers A30, B50, A60, A90, B100 and leaves A due at 120.
  const long long until = now_ + std::max(0, milliseconds);
  for (;;) {
    pumpMessages();
    auto first = timers_.end();
    for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
      if (timer->second.due > until) continue;
      if (first == timers_.end() || timer->second.due < first->second.due ||
          (timer->second.due == first->second.due &&
           timer->second.order < first->second.order))
        first = timer;
    }
    if (first == timers_.end()) break;
    // Copied out, because erasing or a handler's KillTimer invalidates first.
    const auto [window, id] = first->first;
    now_ = first->second.due;
    // Rescheduled before dispatch, so a handler that restarts or stops this timer leaves its own
    // state. Nothing touches first after SendMessageW.
    first->second.due += first->second.period;
    // A destroyed window's timers go with it.
    if (IsWindow(window) == FALSE) {
      timers_.erase(first);
      continue;
    }
    SendMessageW(window, WM_TIMER, id, 0);
  }
  // The clock ends at until even when the last delivery was earlier.
  now_ = until;
}

void Win32Desktop::scriptModal(std::vector<DialogStep> steps,
                               std::vector<int> watchModalItems) {
  steps_ = std::move(steps);
  watched_ = std::move(watchModalItems);
  nextStep_ = 0;
  modal_ = nullptr;
  idleTicks_ = 0;
  // The thread timer is started once and kept across scripts until the destructor.
  if (timer_ == 0) timer_ = SetTimer(nullptr, 0, kScriptTick, scriptTick);
}

HWND Win32Desktop::findOwnedDialog(HWND owner) {
  if (owner == nullptr) return nullptr;
  Search search{owner, nullptr, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Acts once per tick, and only by posting, so that nothing runs inside the
// dialog's own handling of a message.
void Win32Desktop::actOnModal() {
  // The modal dialog is the one owned by the panel. A message box owned by that dialog is handled
  // before any step.
  HWND dialog = findOwnedDialog(panel());
  if (dialog == nullptr) return;
  // A new dialog is recorded once, with the texts of the watched items as they were at first
  // sight.
  if (dialog != modal_) {
    modal_ = dialog;
    ModalSeen seen{windowText(dialog), {}};
    for (int id : watched_) seen.texts.push_back(windowText(GetDlgItem(dialog, id)));
    modalsSeen_.push_back(std::move(seen));
  }
  HWND box = findOwnedDialog(dialog);
  const bool stepsLeft = nextStep_ < steps_.size();
  if (box != nullptr) {
    // A box that no step expects is still recorded and dismissed with IDOK, and the mismatch is
    // noted.
    if (!stepsLeft || steps_[nextStep_].kind != DialogStep::AnswerMessageBox) {
      problems_ += "a message box \"" + windowText(GetDlgItem(box, kMessageBoxText)) +
                   "\" came where the script had no answer for it\n";
    } else {
      ++nextStep_;
    }
    MessageBoxSeen seen{windowText(GetDlgItem(box, kMessageBoxText)), windowText(box), 0};
    const auto icon = reinterpret_cast<HICON>(
        SendDlgItemMessageW(box, kMessageBoxIcon, STM_GETICON, 0, 0));
    const HICON information =
        LoadIconW(nullptr, MAKEINTRESOURCEW(32516));  // IDI_INFORMATION
    // Only the information icon is detected; with any other icon, type stays 0.
    if (icon != nullptr && icon == information) seen.type |= MB_ICONINFORMATION;
    messageBoxesSeen_.push_back(std::move(seen));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return;
  }
  // Gives up after kPatienceTicks idle ticks, about 500 ms nominally. Marking every step used
  // keeps problems() from also reporting a dialog that never opened.
  if (!stepsLeft || steps_[nextStep_].kind == DialogStep::AnswerMessageBox) {
    if (++idleTicks_ < kPatienceTicks) return;
    problems_ += stepsLeft ? "the dialog showed no message box the script expected\n"
                           : "the dialog stayed open after the script's last step\n";
    nextStep_ = steps_.size();
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  idleTicks_ = 0;
  const DialogStep& step = steps_[nextStep_++];
  if (step.kind == DialogStep::Type) {
    SetDlgItemTextW(dialog, step.item, widen(step.text).c_str());
  } else if (step.kind == DialogStep::Look) {
    const std::function<void()> look = step.look;
    if (look) look();
  } else if (step.kind == DialogStep::PanelScroll) {
    HWND owner = panel();
    PostMessageW(owner, WM_HSCROLL, MAKEWPARAM(step.code, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(owner, step.item)));
  } else {
    // Every remaining kind is a button click on step.item.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.item, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.item)));
  }
}

std::vector<ModalSeen> Win32Desktop::takeModalsSeen() {
  return std::move(modalsSeen_);
}

std::vector<MessageBoxSeen> Win32Desktop::takeMessageBoxesSeen() {
  return std::move(messageBoxesSeen_);
}

std::string Win32Desktop::problems() {
  std::string all = problems_;
  // Steps still left mean the dialog, or the step's turn, never came.
  if (nextStep_ < steps_.size()) all += "the script's modal dialog never opened\n";
  return all;
}

void Win32Desktop::deleteKey(const char* path) {
  // Removes the key with all its subkeys. A failure is ignored.
  RegDeleteTreeA(HKEY_CURRENT_USER, path);
}

std::optional<DWORD> Win32Desktop::readDword(const char* path, const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  // RRF_RT_REG_DWORD makes a value of another type fail, which gives nullopt like a missing key or
  // value.
  if (RegGetValueA(HKEY_CURRENT_USER, path, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

void Win32Desktop::writeDword(const char* path, const char* name, DWORD value) {
  // Creates the key when it does not exist yet.
  RegSetKeyValueA(HKEY_CURRENT_USER, path, name, REG_DWORD, &value, sizeof value);
}

int Win32Desktop::systemMetric(int index) {
  return GetSystemMetrics(index);
}

}  // namespace jolvent::test
