#include "workbench/scripted/screen_capture.h"

#include <cstdint>
#include <vector>

#include "workbench/core/script.h"
#include "workbench/scripted/screen_layout.h"
#include "workbench/view/png_writer.h"
#include "workbench/win32/gdi_objects.h"
#include "workbench/win32/owned_windows.h"

namespace jolvent::workbench {

namespace {

// What the screen shows over area, as 8-bit RGB rows from the top.
std::vector<std::uint8_t> screenRgb(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const WindowDc screen(nullptr);
  HDC screenDc = screen.get();
  const MemoryDc memoryDc(screenDc);
  HDC memory = memoryDc.get();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const Bitmap bitmap(
      CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const SelectedObject bitmapSelected(memory, bitmap.get());
  BitBlt(memory, 0, 0, width, height, screenDc, area.left, area.top, SRCCOPY);
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgb[3 * i] = bgra[4 * i + 2];
    rgb[3 * i + 1] = bgra[4 * i + 1];
    rgb[3 * i + 2] = bgra[4 * i];
  }
  return rgb;
}

// Wine paints each window into a surface of its own and copies what changed
// to the display when the thread next waits for messages (or every 50 ms of
// a thread that never waits); a capture reads the display. So what the
// redraw before a capture painted last could be missing from it: the
// panel's last child, its Joint label, in about half the captures, while the
// panel's own surface always held it. A wait that returns at once puts every
// surface on the display first.
void waitForTheDisplay() {
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace

void screenshot(const MainWindow& window, const std::string& path) {
  HWND main = window.handles().main;
  restackOwnedWindows(main);
  RECT area;
  GetWindowRect(main, &area);
  for (HWND extra : visibleWindows()) {
    if (extra == main) continue;
    RedrawWindow(extra, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT more;
    GetWindowRect(extra, &more);
    UnionRect(&area, &area, &more);
  }
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&area, &area, &screen);
  waitForTheDisplay();
  const std::vector<std::uint8_t> rgb = screenRgb(area);
  if (!writePng(path, area.right - area.left, area.bottom - area.top, rgb))
    throw ScriptError("cannot write " + path);
  writeLayout(window, area, path.substr(0, path.size() - 4) + ".layout");
}

}  // namespace jolvent::workbench
