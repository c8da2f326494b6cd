// jolvent_redraw_bench [--frames N] [--picture PATH]
// Times the workbench viewport's redraw while a slider is dragged: a joint of
// a synthetic skinned character (about 100,000 triangles, 100 joints) turns a
// little each frame, and the viewport is drawn again as the workbench draws
// it, in a window of the workbench viewport's size. Each figure is the
// median, the 90th percentile and the slowest frame after a warm-up:
//   pose     the node matrices, the skinning and the skeleton's places
//   picture  the rasterised meshes, the skeleton drawn over them and the
//            BitBlt into the window
//   redraw   the window's whole WM_PAINT (pose and picture)
//   shown    redraw, then until Wine has put the window on the display
// --picture writes what the screen showed of the last frame as PNG.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "standin_host/standin_host.h"
#include "workbench/bench/synthetic_character.h"
#include "workbench/view/camera.h"
#include "workbench/view/framing.h"
#include "workbench/view/png_writer.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"
#include "workbench/win32/gdi_objects.h"
#include "workbench/win32/viewport_canvas.h"

namespace jolvent::workbench {
namespace {

// The workbench viewport's size in its 1000 by 700 window.
constexpr int kViewportWidth = 800;
constexpr int kViewportHeight = 606;
constexpr int kWarmUpFrames = 10;
constexpr int kDefaultFrames = 300;
constexpr float kDegreesPerFrame = 1.0F;
const wchar_t kClass[] = L"JolventRedrawBench";

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Bench {
  standin::StandInHost host;
  // A document of nothing: the joints stand where their centres put them.
  GltfDocument document;
  SyntheticCharacter character;
  standin::Shape* dragged = nullptr;
  Camera camera;
  ViewportCanvas canvas;
  double pose = 0;
  double picture = 0;
};

Bench* bench = nullptr;

// As the workbench's viewport paints: the pose read, then the picture.
void paint(HWND window) {
  const PaintDc dc(window);
  RECT area;
  GetClientRect(window, &area);
  const Clock::time_point start = Clock::now();
  const std::vector<PosedMesh> meshes =
      posedMeshes(bench->character.geometry, posedWorlds(bench->character));
  const SkeletonView skeleton = viewOf(bench->host.scene(), bench->document);
  const Clock::time_point posed = Clock::now();
  bench->canvas.paint(dc.get(), area.right, area.bottom, bench->camera,
                      {meshes, skeleton, bench->host.scene().selection()});
  const Clock::time_point drawn = Clock::now();
  bench->pose = millisecondsBetween(start, posed);
  bench->picture = millisecondsBetween(posed, drawn);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Wine copies a window's surface to the display when the thread waits for
// messages; a wait that returns at once makes it do so now.
void waitForTheDisplay() {
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

struct Figures {
  std::vector<double> samples;

  void add(double milliseconds) { samples.push_back(milliseconds); }
  double at(double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(
        std::lround(fraction * static_cast<double>(samples.size() - 1)));
    return samples[index];
  }
};

std::string processorName() {
  char name[128] = {};
  DWORD size = sizeof name;
  if (RegGetValueA(
          HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
          "ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
    return "(unknown processor)";
  return name;
}

bool writePicture(HWND window, const std::string& path) {
  RECT area;
  GetClientRect(window, &area);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const WindowDc screen(nullptr);
  const MemoryDc memory(screen.get());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const Bitmap bitmap(
      CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const SelectedObject selected(memory.get(), bitmap.get());
  BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgb[3 * i] = bgra[4 * i + 2];
    rgb[3 * i + 1] = bgra[4 * i + 1];
    rgb[3 * i + 2] = bgra[4 * i];
  }
  return writePng(path, width, height, rgb);
}

int run(int frames, const std::string& picturePath) {
  Bench state;
  bench = &state;
  state.character = addSyntheticCharacter(state.host.scene());
  state.dragged = state.host.scene().findByName("arm_L_0");
  state.host.scene().select({state.dragged});

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  RECT outer{0, 0, kViewportWidth, kViewportHeight};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowExW(0, kClass, L"Viewport redraw", WS_OVERLAPPEDWINDOW, 0, 0,
                                outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  pumpMessages();

  RECT area;
  GetClientRect(window, &area);
  state.camera =
      framed(state.camera,
             boundsOf(posedMeshes(state.character.geometry, posedWorlds(state.character)),
                      viewOf(state.host.scene(), state.document)),
             area.right, area.bottom);

  std::size_t triangles = 0;
  std::size_t positions = 0;
  for (const MeshGeometry& mesh : state.character.geometry.meshes) {
    triangles += mesh.triangles->size() / 3;
    positions += mesh.positions->size();
  }
  std::printf("Viewport redraw while a slider is dragged, under Wine\n");
  std::printf(
      "  %zu triangles, %zu positions with 4 joints each, %zu joints; %ld x %ld "
      "pixels\n",
      triangles, positions, state.character.joints.size(), area.right, area.bottom);
  std::printf("  %s, %d frames after %d to warm up\n", processorName().c_str(), frames,
              kWarmUpFrames);

  Figures pose;
  Figures picture;
  Figures redraw;
  Figures shown;
  for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
    // The slider's drag: the joint turns about Z by a degree more.
    const float half = 0.5F * kDegreesPerFrame * static_cast<float>(frame) * 0.017453293F;
    state.dragged->setRotation({std::cos(half), 0, 0, -std::sin(half)});
    const Clock::time_point start = Clock::now();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    const Clock::time_point painted = Clock::now();
    waitForTheDisplay();
    const Clock::time_point onDisplay = Clock::now();
    pumpMessages();
    if (frame < kWarmUpFrames) continue;
    pose.add(state.pose);
    picture.add(state.picture);
    redraw.add(millisecondsBetween(start, painted));
    shown.add(millisecondsBetween(start, onDisplay));
  }

  std::printf("\n  %-8s %10s %10s %10s\n", "ms", "median", "90th", "slowest");
  const std::pair<const char*, Figures*> rows[] = {
      {"pose", &pose}, {"picture", &picture}, {"redraw", &redraw}, {"shown", &shown}};
  for (const auto& [name, figures] : rows)
    std::printf("  %-8s %10.2f %10.2f %10.2f\n", name, figures->at(0.5), figures->at(0.9),
                figures->at(1.0));

  int status = 0;
  if (!picturePath.empty() && !writePicture(window, picturePath)) {
    std::fprintf(stderr, "cannot write %s\n", picturePath.c_str());
    status = 1;
  }
  DestroyWindow(window);
  bench = nullptr;
  return status;
}

}  // namespace
}  // namespace jolvent::workbench

int main(int argc, char** argv) {
  int frames = jolvent::workbench::kDefaultFrames;
  std::string picture;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--picture" && i + 1 < argc) {
      picture = argv[++i];
    } else {
      std::fprintf(stderr, "usage: jolvent_redraw_bench [--frames N] [--picture PATH]\n");
      return 2;
    }
  }
  return jolvent::workbench::run(frames, picture);
}
