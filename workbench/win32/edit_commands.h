// Undo and Redo in the workbench's windows: the Edit menu and the keys,
// and when the scene counts as settled after the person's input. The
// decisions are EditedDocument's; this is the Win32 glue. Private to the
// workbench executable.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "workbench/core/edited_document.h"
#include "workbench/core/undo_history.h"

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

// The document as the person edits it in the main window: what the person's
// input is about, when it has settled into a step, and the title and Edit
// menu that show the result.
class DocumentEdits {
public:
  // changed is called when settling, Undo or Redo changed what is shown.
  DocumentEdits(Session& session, std::function<void()> changed);

  // The window whose title and Edit menu show the document's state.
  void showIn(HWND main) { main_ = main; }

  EditedDocument& document() { return edited_; }
  const EditedDocument& document() const { return edited_; }

  // What the person's input is about, from each message the workbench's loop
  // takes: keys into a panel box are typing into it, which continues one
  // step until anything else (a click, a menu, a key elsewhere) comes.
  void noteInput(const MSG& message);

  // At rest, the person's input has settled: no mouse button is held,
  // nothing holds the mouse, no modal dialog runs over the main window or the
  // panel. Then a change of the scene since the last look is a step, or more
  // of the step of the typing before it. force settles now: the person has
  // begun another action, so the one before is over.
  void settle(bool force = false);

  // Runs a change of the scene that is no edit of the person's (a selection,
  // the sequence's position, a host notice): what was done before it is
  // settled first, and what it changed is not undone.
  template <class Change>
  void withoutEdit(Change&& change) {
    settle(true);
    change();
    edited_.follow();
  }

  // Edit > Undo and Redo, and their keys.
  void undo();
  void redo();

  // The title with the document's name and unsaved mark, and Undo and Redo
  // greyed when there is nothing to undo or redo.
  void show();

private:
  // Undo under a dialog the plug-in runs would change the scene beneath what
  // the dialog shows and is about to apply.
  bool mayUndo() const;

  EditedDocument edited_;
  std::function<void()> changed_;
  HWND main_ = nullptr;
  // The box the person's keys last went to, or kOwnStep after other input.
  StepGroup inputGroup_ = kOwnStep;
  std::string shownTitle_;
};

}  // namespace jolvent::workbench
