#include "workbench/win32/edit_commands.h"

#include <iterator>
#include <string>

#include "workbench/win32/owned_windows.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

bool anyMouseButtonDown() {
  for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
    if (GetKeyState(button) < 0) return true;
  return false;
}

// A modal loop disables the window it runs over: the file dialogs and the
// workbench's message boxes the main window, the plug-in's dialog and
// message boxes the panel.
bool modalLoopOver(HWND main) {
  HWND panel = panelOf(main);
  return IsWindowEnabled(main) == FALSE ||
         (panel != nullptr && IsWindowEnabled(panel) == FALSE);
}

bool isEditBox(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return lstrcmpiW(name, L"Edit") == 0;
}

// Undo under a dialog the plug-in runs would change the scene beneath what
// the dialog shows and is about to apply.
bool mayUndo(const WorkbenchWindow::State& state) {
  return !modalLoopOver(state.main);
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
  table_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

Accelerators::~Accelerators() {
  if (table_ != nullptr) DestroyAcceleratorTable(table_);
}

bool Accelerators::translate(HWND window, MSG& message) const {
  return table_ != nullptr && TranslateAcceleratorW(window, table_, &message) != 0;
}

void noteInput(WorkbenchWindow::State& state, const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_CHAR:
      state.inputGroup =
          isEditBox(message.hwnd) ? reinterpret_cast<StepGroup>(message.hwnd) : kOwnStep;
      break;
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      state.inputGroup = kOwnStep;
      break;
    default:
      break;
  }
}

void settleEdits(WorkbenchWindow::State& state, bool force) {
  if (!state.edited) return;
  if (!force &&
      (anyMouseButtonDown() || GetCapture() != nullptr || modalLoopOver(state.main)))
    return;
  if (state.edited->settle(state.inputGroup)) state.dirty = true;
}

void undoEdit(WorkbenchWindow::State& state) {
  if (!mayUndo(state)) return;
  settleEdits(state, true);
  if (state.edited->undo()) state.dirty = true;
}

void redoEdit(WorkbenchWindow::State& state) {
  if (!mayUndo(state)) return;
  settleEdits(state, true);
  if (state.edited->redo()) state.dirty = true;
}

void showEditState(WorkbenchWindow::State& state) {
  if (!state.edited) return;
  const std::string title = state.edited->title();
  if (title != state.shownTitle) {
    SetWindowTextW(state.main, wide(title).c_str());
    state.shownTitle = title;
  }
  HMENU menus = GetMenu(state.main);
  const bool may = mayUndo(state);
  EnableMenuItem(
      menus, kMenuUndo,
      MF_BYCOMMAND | (may && state.edited->canUndo() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(
      menus, kMenuRedo,
      MF_BYCOMMAND | (may && state.edited->canRedo() ? MF_ENABLED : MF_GRAYED));
}

}  // namespace jolvent::workbench
