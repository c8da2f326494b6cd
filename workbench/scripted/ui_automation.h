// Finding one's way about windows as a person's eyes do: where a control,
// a slider's thumb, a tree's item, a menu's item or a close button is on the
// screen, whether a window shows there, and the system's file dialog. What
// to do there is synthetic_input's. Failures throw std::runtime_error.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace jolvent::workbench {

// The middle of a window, on the screen.
POINT controlCentre(HWND control);
// Whether a click at point (on the screen) lands on window, no other
// window covering it there.
bool showsAt(HWND window, POINT point);
// Whether window is of the class, as GetClassName names it, in any case.
bool isOfClass(HWND window, const wchar_t* className);

// The centre of a slider's thumb, on the screen.
POINT thumbOf(HWND slider);

// The tree's item whose data is data, or null.
HTREEITEM treeItemWithData(HWND tree, LPARAM data);
// The middle of the item's text, on the screen, once scrolled into view.
POINT treeItemCentre(HWND tree, HTREEITEM item);

// Where an item of a window's menu bar is: the bar's menu that holds it.
struct MenuItemPlace {
  UINT menu;    // its menu's position in the bar
  HMENU popup;  // that menu
  int index;    // the item's position in it
};
std::optional<MenuItemPlace> findMenuItem(HWND window, UINT item);
// The middle of the bar's menu, on the screen.
POINT menuCentre(HWND window, const MenuItemPlace& place);
// The middle of the item while its menu is shown; nothing while it is not.
std::optional<POINT> shownItemCentre(const MenuItemPlace& place);

// The middle of the window's close button, found as the window itself tells
// where it is.
std::optional<POINT> closeButtonOf(HWND window);

// The text of a message box; nothing when the window has none.
std::optional<std::string> messageBoxText(HWND box);

// The system's file dialog owned by owner, or null.
HWND fileDialogOver(HWND owner);
// Types path into the file dialog's name box and clicks OK.
void answerFileDialog(HWND dialog, const std::string& path);
// The whole path of path, as long as the system allows.
std::string wholePathOf(const std::string& path);

}  // namespace jolvent::workbench
