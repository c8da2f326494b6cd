#include "workbench/core/edited_document.h"

#include <vector>

namespace jolvent::workbench {

namespace {

constexpr const char* kUntitled = "Untitled";
constexpr const char* kApplication = "Jolvent workbench";
// Before the name while there are unsaved changes.
constexpr const char* kUnsavedMark = "*";

}  // namespace

EditedDocument::EditedDocument(Session& session)
    : session_(session), history_(takeSnapshot(session.scene())) {}

std::string EditedDocument::name() const {
  if (path_.empty()) return kUntitled;
  const std::size_t slash = path_.find_last_of("/\\");
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string EditedDocument::title() const {
  return (modified() ? kUnsavedMark : "") + name() + " - " + kApplication;
}

void EditedDocument::opened(const std::string& path) {
  path_ = path;
  history_.reset(takeSnapshot(session_.scene()));
}

void EditedDocument::saved(const std::string& path) {
  path_ = path;
  history_.markSaved();
}

bool EditedDocument::settle(StepGroup group) {
  return history_.record(takeSnapshot(session_.scene()), group);
}

void EditedDocument::follow() {
  history_.follow(takeSnapshot(session_.scene()));
}

bool EditedDocument::undo() {
  const SceneSnapshot* before = history_.undo();
  if (before == nullptr) return false;
  restore(*before);
  return true;
}

bool EditedDocument::redo() {
  const SceneSnapshot* after = history_.redo();
  if (after == nullptr) return false;
  restore(*after);
  return true;
}

void EditedDocument::restore(const SceneSnapshot& state) {
  const std::vector<standin::Shape*> changed = restoreSnapshot(state);
  if (!changed.empty()) {
    session_.host().notifier().shapesChanged(changed);
    // The plug-in answers the notice by storing each ball joint's angles as
    // it reads them off the rotation, which need not be the angles the step
    // had (the sliders' own, or another Euler solution): those go back, and
    // the refresh shows them.
    restoreSnapshot(state);
  }
  session_.refresh();
  // Whatever the plug-in did in answer is no step of the person's.
  follow();
}

bool mayDropDocument(bool modified, const std::function<UnsavedAnswer()>& ask,
                     const std::function<bool()>& save) {
  if (!modified) return true;
  switch (ask()) {
    case UnsavedAnswer::save:
      return save();
    case UnsavedAnswer::discard:
      return true;
    case UnsavedAnswer::cancel:
      return false;
  }
  return false;
}

}  // namespace jolvent::workbench
