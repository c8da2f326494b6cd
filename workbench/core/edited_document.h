// The open document as the person edits it: its file, whether it has changes
// not saved, and Undo and Redo of the person's changes to the scene. The
// window says when the scene has settled after the person's input; restoring
// a step tells the plug-in as a host does.
#pragma once

#include <functional>
#include <string>

#include "workbench/core/scene_snapshot.h"
#include "workbench/core/session.h"
#include "workbench/core/undo_history.h"

namespace jolvent::workbench {

class EditedDocument {
public:
  // The session's document as it is now, with no file yet.
  explicit EditedDocument(Session& session);

  // The file the document was last opened from or saved to; "" before.
  const std::string& path() const { return path_; }
  // The file's name, or "Untitled".
  std::string name() const;
  // The main window's title: the name, marked while changes are unsaved.
  std::string title() const;
  bool modified() const { return history_.modified(); }

  // The session's scene now holds the document read from path.
  void opened(const std::string& path);
  // The document was written to path as the scene is now.
  void saved(const std::string& path);

  // The scene has settled after the person's input: a step when it changed,
  // or more of the step of the same group. Answers whether Undo or Redo
  // changed.
  bool settle(StepGroup group = kOwnStep);
  // The scene moved without an edit of the person's (the sequence's position,
  // a selection): that is no step, and Undo goes back from here.
  void follow();

  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  std::size_t undoSteps() const { return history_.undoSteps(); }
  std::size_t redoSteps() const { return history_.redoSteps(); }
  // The scene set back to the step before (after), and the plug-in told as a
  // host tells it: a shape-change notice naming the joints that changed, then
  // a refresh. Neither is a step. False when there is nothing to undo (redo).
  bool undo();
  bool redo();

private:
  void restore(const SceneSnapshot& state);

  Session& session_;
  std::string path_;
  UndoHistory<SceneSnapshot> history_;
};

// What the person answers when work would be lost.
enum class UnsavedAnswer { save, discard, cancel };

// Whether an action that drops the document (closing, opening another) may go
// on: at once without unsaved changes; else as the person answers ask, and
// after a Save only when save says it worked.
bool mayDropDocument(bool modified, const std::function<UnsavedAnswer()>& ask,
                     const std::function<bool()>& save);

}  // namespace jolvent::workbench
