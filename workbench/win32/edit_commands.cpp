/*
 * Win32 glue that turns the person's input into undo steps. The message loop hands each message to
 * noteInput, which records whether keys went into one edit box or started a step of their own.
 * settle then passes that group to EditedDocument once nothing is held and no modal loop runs over
 * the main window or panel, and calls changed when a step formed. Undo and Redo settle first and
 * are refused under a modal loop. show puts the result in the title and the Edit menu. main_ must
 * have been given through showIn before any of this looks at the window.
 */
#include "workbench/win32/edit_commands.h"

#include <iterator>
#include <string>
#include <utility>

#include "workbench/win32/menu_ids.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

bool anyMouseButtonDown() {
  // GetKeyState is negative while the button is down, as of the message being handled.
  for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
    if (GetKeyState(button) < 0) return true;
  return false;
}

// A modal loop disables the window it runs over: the file dialogs and the
// workbench's message boxes the main window, the plug-in's dialog and
// message boxes the panel.
bool modalLoopOver(HWND main) {
  // Without a panel only the main window is checked.
  HWND panel = panelOf(main);
  return IsWindowEnabled(main) == FALSE ||
         (panel != nullptr && IsWindowEnabled(panel) == FALSE);
}

bool isEditBox(HWND window) {
  // A longer class name is cut to 15 characters, which can never equal the four-letter Edit.
  wchar_t name[16] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

HMENU buildEditMenu() {
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, kMenuUndo, L"&Undo\tCtrl+Z");
  AppendMenuW(edit, MF_STRING, kMenuRedo, L"&Redo\tCtrl+Y");
  return edit;
}

Accelerators::Accelerators() {
  ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'Z', kMenuUndo},
      {FVIRTKEY | FCONTROL, 'Y', kMenuRedo},
      {FVIRTKEY | FCONTROL | FSHIFT, 'Z', kMenuRedo},
      {FVIRTKEY | FCONTROL, 'S', kMenuSave},
  };
  // When the table cannot be made, table_ stays null: translate then declines every message, and
  // the destructor skips it.
  table_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

Accelerators::~Accelerators() {
  if (table_ != nullptr) DestroyAcceleratorTable(table_);
}

bool Accelerators::translate(HWND window, MSG& message) const {
  return table_ != nullptr && TranslateAcceleratorW(window, table_, &message) != 0;
}

DocumentEdits::DocumentEdits(Session& session, std::function<void()> changed)
    : edited_(session), changed_(std::move(changed)) {}

void DocumentEdits::noteInput(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_CHAR:
      // The box's own handle is the group, so keys into the same box extend one step, and keys
      // into another box or elsewhere start a new one.
      inputGroup_ =
          isEditBox(message.hwnd) ? reinterpret_cast<StepGroup>(message.hwnd) : kOwnStep;
      break;
    // Alt keys and any click, in a client area or on a frame, end the typing.
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      inputGroup_ = kOwnStep;
      break;
    default:
      break;
  }
}

void DocumentEdits::settle(bool force) {
  // force skips the at-rest checks.
  if (!force && (anyMouseButtonDown() || GetCapture() != nullptr || modalLoopOver(main_)))
    return;
  if (edited_.settle(inputGroup_)) changed_();
}

bool DocumentEdits::mayUndo() const {
  return !modalLoopOver(main_);
}

void DocumentEdits::undo() {
  if (!mayUndo()) return;
  // A change not yet settled becomes its own step first, so this undo takes that step back rather
  // than the one before it.
  settle(true);
  if (edited_.undo()) changed_();
}

void DocumentEdits::redo() {
  if (!mayUndo()) return;
  settle(true);
  if (edited_.redo()) changed_();
}

void DocumentEdits::show() {
  const std::string title = edited_.title();
  // The window text is set only when the title differs from the last one shown.
  if (title != shownTitle_) {
    SetWindowTextW(main_, wide(title).c_str());
    shownTitle_ = title;
  }
  HMENU menus = GetMenu(main_);
  // While a modal loop runs, both items are greyed, matching undo and redo refusing then.
  const bool may = mayUndo();
  EnableMenuItem(menus, kMenuUndo,
                 MF_BYCOMMAND | (may && edited_.canUndo() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menus, kMenuRedo,
                 MF_BYCOMMAND | (may && edited_.canRedo() ? MF_ENABLED : MF_GRAYED));
}

}  // namespace jolvent::workbench
