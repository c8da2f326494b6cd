// The real DLL's Yaw slider dragged with real mouse input: Jolvent10.dll
// loaded beside this program through its exports, as a host loads it, into
// the stand-in host; the panel and its trackbar are the system's. The left
// button goes down on the thumb, then each of kMoves moves goes through
// SendInput, once everything the last one caused (its repaints included) has
// been delivered, and the time to the stand-in host's setRotation is taken; the
// button comes up over the panel (under Wine without a window manager a
// release over no window of the program is lost).
//
// Prints one table row per run; exits with 1 when a move never reached the
// joint. Windows only: ./run bench runs it under Wine on a virtual display.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/module_boundary.h"
#include "host/plugin_interface.h"
#include "panel/control_ids.h"
#include "standin_host/plugin_module.h"
#include "standin_host/standin_host.h"

namespace jolvent::bench {
namespace {

constexpr int kMoves = 200;
// Each move goes this far from the last and back: some fifteen slider units,
// so every move changes the slider's position.
constexpr int kStepPixels = 3;
// A move whose rotation has not come by then is lost.
constexpr DWORD kPatienceMs = 2000;
// Time for the system to settle after the button goes down or up.
constexpr DWORD kSettleMs = 100;
// 120 moves a second.
constexpr double kTargetMs = 8.0;
constexpr POINT kPanelCorner{200, 200};

double milliseconds() {
  static const double frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return static_cast<double>(value.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

// Delivers what arrives until done() says so or patience runs out; answers
// whether done() did.
template <class Done>
bool pumpUntil(Done done, DWORD patience) {
  const ULONGLONG end = GetTickCount64() + patience;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now),
                              QS_ALLINPUT);
  }
}

void settle() {
  pumpUntil([] { return false; }, kSettleMs);
}

// Delivers everything waiting, repaints included, so that a move is timed
// from an idle queue as a user's next move at 120 a second finds it.
void drain() {
  pumpUntil([] { return true; }, 0);
}

void sendMouse(POINT screen, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
}

std::string besideThisProgram(const char* name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  folder.resize(folder.find_last_of("\\/") + 1);
  return folder + name;
}

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The thumb's centre on the screen.
POINT thumbCentre(HWND slider) {
  RECT thumb{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(slider, &centre);
  return centre;
}

double percentile(const std::vector<double>& sorted, double fraction) {
  const auto at =
      static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

int run() {
  standin::StandInHost host;
  standin::PluginModule module(besideThisProgram("Jolvent10.dll"));
  module.exports().get_name(&PluginInterfaceId, 0, host.appInterface());
  auto* main = dynamic_cast<plugin_interface*>(module.create(PluginInterfaceId, 0));
  auto* attribute =
      dynamic_cast<attribute_interface*>(module.create(AttributeInterfaceId, 0));
  if (main == nullptr || attribute == nullptr) throw std::runtime_error("no components");
  host.notifier().attach(main);

  standin::StandInScene& scene = host.scene();
  standin::Shape& joint = scene.addBallJoint("neck");
  host.app().openScene();
  host.notifier().sceneOpened();
  scene.select({&joint});
  host.notifier().command();
  host.journal().setRecording(false);

  HWND panel = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&panel));
  if (panel == nullptr) throw std::runtime_error("the panel did not open");
  SetWindowPos(panel, nullptr, kPanelCorner.x, kPanelCorner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  HWND slider = GetDlgItem(panel, control::kYawSlider);
  settle();

  int rotations = 0;
  double rotatedAt = 0.0;
  scene.setJointChangedHook([&](standin::Shape&) {
    rotatedAt = milliseconds();
    ++rotations;
  });

  const POINT start = thumbCentre(slider);
  sendMouse(start, 0);
  sendMouse(start, MOUSEEVENTF_LEFTDOWN);
  settle();
  if (GetCapture() != slider)
    throw std::runtime_error("the thumb did not take the mouse");

  std::vector<double> times;
  int lost = 0;
  for (int move = 0; move < kMoves; ++move) {
    const POINT to{start.x + (move % 2 == 0 ? kStepPixels : 0), start.y};
    drain();
    const int before = rotations;
    const double sentAt = milliseconds();
    sendMouse(to, 0);
    if (pumpUntil([&] { return rotations > before; }, kPatienceMs)) {
      times.push_back(rotatedAt - sentAt);
    } else {
      ++lost;
    }
  }
  sendMouse({start.x, start.y}, MOUSEEVENTF_LEFTUP);
  settle();
  scene.setJointChangedHook(nullptr);

  host.notifier().detach(main);
  main->Release();
  attribute->Release();

  std::sort(times.begin(), times.end());
  if (times.empty()) {
    std::printf("No move reached the joint.\n");
    return 1;
  }
  std::printf(
      "Thumb moves under Wine: Jolvent10.dll's Yaw slider dragged with SendInput, %d "
      "moves of %d pixels, each timed from SendInput to the stand-in host's "
      "setRotation:\n\n",
      kMoves, kStepPixels);
  std::printf("| event | median ms | 95th percentile ms | slowest ms | moves timed |\n");
  std::printf("|---|--:|--:|--:|--:|\n");
  std::printf("| thumb move, real mouse input | %.2f | %.2f | %.2f | %zu of %d |\n",
              percentile(times, 0.5), percentile(times, 0.95), times.back(), times.size(),
              kMoves);
  const auto inTime = std::count_if(times.begin(), times.end(),
                                    [](double time) { return time < kTargetMs; });
  std::printf("\nThe target, under %.0f ms a move: %s (%td of %d moves).\n", kTargetMs,
              inTime == kMoves ? "met" : "missed", inTime, kMoves);
  if (lost != 0) {
    std::printf("%d moves never reached the joint.\n", lost);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace jolvent::bench

int main() {
  try {
    return jolvent::bench::run();
  } catch (const std::exception& error) {
    std::printf("thumb moves: %s\n", error.what());
    return 1;
  }
}
