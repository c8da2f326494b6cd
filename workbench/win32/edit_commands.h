// Undo and Redo in the workbench's windows: the Edit menu and the keys,
// and when the scene counts as settled after the person's input. The
// decisions are EditedDocument's; this is the Win32 glue. Private to the
// workbench executable.
#pragma once

#include <windows.h>

#include "workbench/win32/window_state.h"

namespace jolvent::workbench {

// The Edit menu: Undo (Ctrl+Z) and Redo (Ctrl+Y).
HMENU buildEditMenu();

// The keys of the menus' commands, wherever the keyboard focus is: Ctrl+Z,
// Ctrl+Y (and Ctrl+Shift+Z), Ctrl+S.
class Accelerators {
public:
  Accelerators();
  ~Accelerators();
  Accelerators(const Accelerators&) = delete;
  Accelerators& operator=(const Accelerators&) = delete;

  // True when message was one of the keys and its command went to window.
  bool translate(HWND window, MSG& message) const;

private:
  HACCEL table_;
};

// What the person's input is about, from each message the workbench's loop
// takes: keys into a panel box are typing into it, which continues one step
// until anything else (a click, a menu, a key elsewhere) comes.
void noteInput(WorkbenchWindow::State& state, const MSG& message);

// At rest, the person's input has settled: no mouse button is held, nothing
// holds the mouse, no modal dialog runs over the main window or the panel.
// Then a change of the scene since the last look is a step, or more of the
// step of the typing before it. force settles now: the person has begun
// another action, so the one before is over.
void settleEdits(WorkbenchWindow::State& state, bool force = false);

// Runs a change of the scene that is no edit of the person's (a selection,
// the sequence's position, a host notice): what was done before it is
// settled first, and what it changed is not undone.
template <class Change>
void withoutEdit(WorkbenchWindow::State& state, Change&& change) {
  settleEdits(state, true);
  change();
  state.edited->follow();
}

// Edit > Undo and Redo, and their keys.
void undoEdit(WorkbenchWindow::State& state);
void redoEdit(WorkbenchWindow::State& state);

// The title with the document's name and unsaved mark, and Undo and Redo
// greyed when there is nothing to undo or redo.
void showEditState(WorkbenchWindow::State& state);

}  // namespace jolvent::workbench
