#include "workbench/scripted/screen_layout.h"

#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "workbench/core/script.h"
#include "workbench/core/script_controls.h"
#include "workbench/core/session.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"
#include "workbench/win32/gdi_objects.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/plugins_window.h"
#include "workbench/win32/viewport.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// How a text shows in a font: the face GDI chose for it, the characters it
// has no glyph for, and its width in pixels to the end of its ink.
struct TextRendering {
  std::string face;
  int missing = 0;
  int width = 0;
};

TextRendering renderingOf(HFONT font, const std::wstring& text) {
  const WindowDc screen(nullptr);
  HDC dc = screen.get();
  const SelectedObject fontSelected(dc,
                                    font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TextRendering rendering;
  // The family of the font GDI picked, rather than GetTextFace's face asked
  // for; Wine names a replaced face's font by the face it replaces.
  const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
  std::vector<std::uint8_t> metrics(size);
  if (size > 0 &&
      GetOutlineTextMetricsW(dc, size,
                             reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data())) > 0) {
    const auto* outline = reinterpret_cast<const OUTLINETEXTMETRICW*>(metrics.data());
    rendering.face = utf8(reinterpret_cast<const wchar_t*>(
        metrics.data() + reinterpret_cast<std::uintptr_t>(outline->otmpFamilyName)));
  } else {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    rendering.face = utf8(face);
  }
  const int length = static_cast<int>(text.size());
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (glyphs[i] == 0xFFFF && text[i] > L' ') ++rendering.missing;
  // Up to the last glyph's ink: its advance may end in a blank margin.
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  ABC last{};
  if (length > 0 && GetCharABCWidthsW(dc, text.back(), text.back(), &last) != FALSE &&
      last.abcC > 0)
    extent.cx -= last.abcC;
  rendering.width = extent.cx;
  return rendering;
}

void writeText(std::FILE* file, const std::string& where, HFONT font,
               const std::wstring& text, long room) {
  if (text.empty()) return;
  const TextRendering rendering = renderingOf(font, text);
  std::fprintf(file, "text %s %d %d %ld %s\n", where.c_str(), rendering.missing,
               rendering.width, room, rendering.face.c_str());
}

struct ChildTexts {
  std::FILE* file;
  std::string window;
  RECT area;  // the screenshot's, on the screen
  int index = 0;
};

// Whether a window of the workbench above the top-level window lies over
// the rectangle (on the screen), so that the picture shows it there.
bool coveredFromAbove(HWND topLevel, const RECT& place) {
  for (HWND above = GetWindow(topLevel, GW_HWNDPREV); above != nullptr;
       above = GetWindow(above, GW_HWNDPREV)) {
    DWORD process = 0;
    GetWindowThreadProcessId(above, &process);
    if (process != GetCurrentProcessId() || IsWindowVisible(above) == FALSE) continue;
    RECT over;
    RECT common;
    GetWindowRect(above, &over);
    if (IntersectRect(&common, &over, &place) != FALSE) return true;
  }
  return false;
}

// Where a label's text lies in the picture, when nothing lies over it.
void writeLabelPlace(const ChildTexts& texts, const std::string& where, HWND label) {
  RECT place;
  GetClientRect(label, &place);
  MapWindowPoints(label, nullptr, reinterpret_cast<POINT*>(&place), 2);
  if (coveredFromAbove(GetAncestor(label, GA_ROOT), place)) return;
  std::fprintf(texts.file, "label %s %ld %ld %ld %ld\n", where.c_str(),
               place.left - texts.area.left, place.top - texts.area.top,
               place.right - texts.area.left, place.bottom - texts.area.top);
}

// A label bounds its one-line text by its width; other controls are only
// checked for their glyphs.
BOOL CALLBACK writeChildText(HWND child, LPARAM parameter) {
  auto* texts = reinterpret_cast<ChildTexts*>(parameter);
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  const std::string cls = name;
  if (!IsWindowVisible(child) || (cls != "Static" && cls != "Button")) return TRUE;
  RECT client;
  GetClientRect(child, &client);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
  const std::wstring text = windowText(child);
  const bool label = cls == "Static" &&
                     (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) <= SS_RIGHT &&
                     text.find(L' ') == std::wstring::npos;
  const std::string where = texts->window + "." + std::to_string(texts->index++);
  writeText(texts->file, where, font, text, label ? client.right : -1);
  if (label && !text.empty()) writeLabelPlace(*texts, where, child);
  return TRUE;
}

void writeListTexts(std::FILE* file, const std::string& window, HWND list) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      writeText(file,
                window + ".list." + std::to_string(row) + "." + std::to_string(column),
                font, listViewCell(list, row, column), -1);
}

// Every text of the windows over the main window, and of its menus.
void writeTexts(std::FILE* file, HWND main, const RECT& area) {
  HWND panel = panelOf(main);
  HWND message = messageBoxOverPanel(main);
  for (HWND window : visibleWindows()) {
    if (window == main) continue;
    const char* name = window == panel                   ? "panel"
                       : window == message               ? "message"
                       : window == dialogOverPanel(main) ? "dialog"
                       : isPluginsWindow(window)         ? "plugins"
                                                         : "window";
    ChildTexts texts{file, name, area};
    EnumChildWindows(window, writeChildText, reinterpret_cast<LPARAM>(&texts));
    if (HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr))
      writeListTexts(file, texts.window, list);
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const Font menuFont(CreateFontIndirectW(&metrics.lfMenuFont));
  HMENU bar = GetMenu(main);
  for (int menu = 0; menu < GetMenuItemCount(bar); ++menu) {
    HMENU popup = GetSubMenu(bar, menu);
    for (int item = 0; item < GetMenuItemCount(popup); ++item) {
      wchar_t text[128] = {};
      GetMenuStringW(popup, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
      writeText(file, "menu." + std::to_string(menu) + "." + std::to_string(item),
                menuFont.get(), text, -1);
    }
  }
}
// Each panel slider's channel, its range, its box's number and its thumb's
// width, in the order of the sliders' ids.
void writeSliders(std::FILE* file, HWND panel, const RECT& area) {
  for (const PanelChannel& channel : panelChannels()) {
    HWND slider = GetDlgItem(panel, channel.slider);
    RECT place{};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&place));
    MapWindowPoints(slider, nullptr, reinterpret_cast<POINT*>(&place), 2);
    // Only the thumb's width: where it is, is for the picture to show.
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    wchar_t text[32] = {};
    GetDlgItemTextW(panel, channel.box, text, 32);
    std::fprintf(file, "slider %d %ld %ld %ld %ld %ld %g %ld\n", channel.slider,
                 (place.top + place.bottom) / 2 - area.top, place.left - area.left,
                 place.right - area.left,
                 static_cast<long>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0)),
                 static_cast<long>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0)),
                 std::wcstod(text, nullptr), thumb.right - thumb.left);
  }
}

// Where the selected joint is drawn, when one joint is selected.
void writeSelectedJoint(std::FILE* file, const MainWindow& window, const RECT& area) {
  Session& session = window.session();
  const std::vector<standin::Shape*>& selected = session.scene().selection();
  const Viewport& viewport = window.viewport();
  for (const DrawnJoint& joint : viewport.posed().skeleton.joints) {
    if (selected.size() != 1 || joint.shape != selected[0]) continue;
    const ScreenPoint at = viewport.project(joint.position);
    POINT screen{std::lround(at.x), std::lround(at.y)};
    ClientToScreen(viewport.handle(), &screen);
    std::fprintf(file, "joint %s %ld %ld\n", joint.shape->name().c_str(),
                 screen.x - area.left, screen.y - area.top);
  }
}

}  // namespace

void writeLayout(const MainWindow& window, const RECT& area, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw ScriptError("cannot write " + path);
  HWND main = window.handles().main;
  if (HWND panel = panelOf(main)) writeSliders(file, panel, area);
  writeSelectedJoint(file, window, area);
  HWND viewport = window.viewport().handle();
  RECT view;
  GetClientRect(viewport, &view);
  POINT corner{0, 0};
  ClientToScreen(viewport, &corner);
  std::fprintf(file, "viewport %ld %ld %ld %ld\n", corner.x - area.left,
               corner.y - area.top, corner.x + view.right - area.left,
               corner.y + view.bottom - area.top);
  std::fprintf(file, "meshes %zu\n", window.viewport().posed().meshes.size());
  std::fprintf(file, "codepage %u\n", GetACP());
  writeTexts(file, main, area);
  std::fclose(file);
}

}  // namespace jolvent::workbench
