#include "workbench/scripted/ui_automation.h"

#include <cstring>
#include <iterator>
#include <stdexcept>

#include "workbench/win32/owned_windows.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// The file dialog's file name box.
constexpr int kFileNameBox = 0x47C;

// The item whose data is data, searched from item and the items after it.
HTREEITEM treeItemFrom(HWND tree, HTREEITEM item, LPARAM data) {
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
    TVITEMW shown{};
    shown.mask = TVIF_PARAM;
    shown.hItem = item;
    TreeView_GetItem(tree, &shown);
    if (shown.lParam == data) return item;
    if (HTREEITEM found = treeItemFrom(tree, TreeView_GetChild(tree, item), data))
      return found;
  }
  return nullptr;
}

POINT centreOf(const RECT& place) {
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// The path as the file dialog takes it. Wine's dialog keeps what is typed
// in MAX_PATH characters (a longer path crashes it inside comdlg32), so a
// longer one is typed with its folder in the short form the system keeps
// for long names; the file's own name stays, as it may not exist yet.
// Wine's dialog then refuses the short folder ("Path does not exist"): the
// step fails by name instead of the workbench crashing.
std::wstring typedPath(const std::string& path) {
  const std::wstring whole = wide(path);
  if (whole.size() < MAX_PATH) return whole;
  const std::size_t slash = whole.find_last_of(L"\\/");
  if (slash == std::wstring::npos)
    throw std::runtime_error("the path " + path + " has no folder");
  const std::wstring folder = whole.substr(0, slash);
  const DWORD length = GetShortPathNameW(folder.c_str(), nullptr, 0);
  std::wstring shortFolder(length, L'\0');
  shortFolder.resize(GetShortPathNameW(folder.c_str(), shortFolder.data(), length));
  const std::wstring shorter = shortFolder + whole.substr(slash);
  if (length == 0 || shortFolder.empty() || shorter.size() >= MAX_PATH)
    throw std::runtime_error("the file dialog cannot take " + path +
                             ", even in short form");
  return shorter;
}

}  // namespace

POINT controlCentre(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  return centreOf(place);
}

bool showsAt(HWND window, POINT point) {
  return WindowFromPoint(point) == window;
}

bool isOfClass(HWND window, const wchar_t* className) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return lstrcmpiW(name, className) == 0;
}

POINT thumbOf(HWND slider) {
  RECT thumb{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT centre = centreOf(thumb);
  ClientToScreen(slider, &centre);
  return centre;
}

HTREEITEM treeItemWithData(HWND tree, LPARAM data) {
  return treeItemFrom(tree, TreeView_GetRoot(tree), data);
}

POINT treeItemCentre(HWND tree, HTREEITEM item) {
  TreeView_EnsureVisible(tree, item);
  RECT place{};
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  std::memcpy(&place, &item, sizeof item);
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&place));
  POINT screen = centreOf(place);
  ClientToScreen(tree, &screen);
  return screen;
}

std::optional<MenuItemPlace> findMenuItem(HWND window, UINT item) {
  HMENU bar = GetMenu(window);
  for (int menu = 0; menu < GetMenuItemCount(bar); ++menu) {
    HMENU popup = GetSubMenu(bar, menu);
    for (int index = 0; index < GetMenuItemCount(popup); ++index)
      if (GetMenuItemID(popup, index) == item)
        return MenuItemPlace{static_cast<UINT>(menu), popup, index};
  }
  return std::nullopt;
}

POINT menuCentre(HWND window, const MenuItemPlace& place) {
  RECT shown{};
  GetMenuItemRect(window, GetMenu(window), place.menu, &shown);
  return centreOf(shown);
}

std::optional<POINT> shownItemCentre(const MenuItemPlace& place) {
  RECT shown{};
  if (GetMenuItemRect(nullptr, place.popup, static_cast<UINT>(place.index), &shown) ==
      FALSE)
    return std::nullopt;
  return centreOf(shown);
}

std::optional<POINT> closeButtonOf(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  auto isClose = [window](int x, int y) {
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
  };
  for (int y = frame.top; y < frame.bottom && y < frame.top + 64; ++y)
    for (int right = frame.right - 1; right > frame.left; --right) {
      if (!isClose(right, y)) continue;
      int left = right;
      while (isClose(left - 1, y)) --left;
      int bottom = y;
      while (isClose(left, bottom + 1)) ++bottom;
      return POINT{(left + right) / 2, (y + bottom) / 2};
    }
  return std::nullopt;
}

std::optional<std::string> messageBoxText(HWND box) {
  HWND text = GetDlgItem(box, kMessageBoxTextId);
  if (text == nullptr) return std::nullopt;
  return utf8(windowText(text));
}

HWND fileDialogOver(HWND owner) {
  for (HWND window : ownedWindows(owner))
    if (GetDlgItem(window, kFileNameBox) != nullptr) return window;
  return nullptr;
}

void answerFileDialog(HWND dialog, const std::string& path) {
  SetDlgItemTextW(dialog, kFileNameBox, typedPath(path).c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::string wholePathOf(const std::string& path) {
  // Asked for its length first: a path may be as long as the system allows.
  const std::wstring given = wide(path);
  const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (length == 0) throw std::runtime_error("there is no whole path for " + path);
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
  return utf8(full);
}

}  // namespace jolvent::workbench
