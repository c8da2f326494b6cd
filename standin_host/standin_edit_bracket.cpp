/*
 * Checks how the plug-in uses the edit bracket. Each controller call is entered unreserved, then
 * its window must be the host's own and still held, and then EditBracket updates its counters and
 * log. canBeginEdit sets beginPermitted_ from the configured answer, beginEdit uses up that
 * permission and opens the bracket, and endEdit closes it. Violations are recorded, but the state
 * change still happens.
 */
#include "standin_host/standin_edit_bracket.h"

#include "standin_host/text.h"

namespace jolvent::standin {

void EditControllerObject::checkWindow(const char* operation, const EditWindow* window) {
  // Compares by address, so only the bracket's own window passes; a foreign window skips the held
  // check.
  if (window != &bracket_.window()) {
    context_.protocol.violation(std::string(operation) +
                                ": not the edit window the host handed out");
    return;
  }
  bracket_.checkWindowHeld(context_, operation);
}

void EditControllerObject::endEdit(EditWindow* window) {
  context_.enterUnreserved("EditController::endEdit", "");
  checkWindow("EditController::endEdit", window);
  bracket_.end(context_);
}

void EditControllerObject::beginEdit(EditWindow* window) {
  context_.enterUnreserved("EditController::beginEdit", "");
  checkWindow("EditController::beginEdit", window);
  bracket_.begin(context_);
}

bool EditControllerObject::canBeginEdit(EditWindow* window) {
  context_.enterUnreserved("EditController::canBeginEdit", "");
  checkWindow("EditController::canBeginEdit", window);
  return bracket_.answerCanBeginEdit();
}

EditController* EditViewObject::editController(Reserved reserved) {
  // The view is reached through the window, so using it after the window's last release is
  // reported.
  bracket_.checkWindowHeld(context_, "EditView::editController");
  context_.enter("EditView::editController", "", reserved);
  return &controller_;
}

EditWindowObject::EditWindowObject(HostContext& context, EditViewObject& editView)
    : Counted(context, "EditWindow", "") {
  // Stand-ins for the host's own pointers: a plug-in that reads one of them
  // instead of the view gets something that is not an EditView.
  hostData[0] = this;
  hostData[1] = this;
  view = &editView;
}

// Members are built in declaration order (controller, view, then window), and each takes a
// reference to the one before it, so that field order in the header must be kept.
EditBracket::EditBracket(HostContext& context)
    : controller_(context, *this),
      view_(context, *this, controller_),
      window_(context, view_) {}

void EditBracket::checkWindowHeld(HostContext& context, const char* operation) const {
  if (window_.callable()) return;
  context.protocol.violation(
      concat({operation, ": the edit window's last reference was released"}));
}

bool EditBracket::answerCanBeginEdit() {
  ++canBeginEditCalls_;
  // Permission reflects only the latest answer: a false after a true withdraws it.
  beginPermitted_ = canBeginEditAnswer_;
  log_.push_back(canBeginEditAnswer_ ? "canBeginEdit true" : "canBeginEdit false");
  return canBeginEditAnswer_;
}

void EditBracket::begin(HostContext& context) {
  ++beginCount_;
  log_.push_back("beginEdit");
  if (open_) {
    context.protocol.violation("EditController::beginEdit: a bracket is already open");
  } else if (!beginPermitted_) {
    context.protocol.violation(
        "EditController::beginEdit: canBeginEdit did not answer true just before");
  }
  // Every beginEdit uses up the permission, even a rejected one, and the bracket opens regardless.
  beginPermitted_ = false;
  open_ = true;
}

void EditBracket::end(HostContext& context) {
  ++endCount_;
  log_.push_back("endEdit");
  if (!open_) context.protocol.violation("EditController::endEdit: no bracket is open");
  // Cleared even after a stray endEdit, so the next beginEdit is judged afresh.
  open_ = false;
}

}  // namespace jolvent::standin
