/*
 * Opens and closes the host's edit bracket through the edit window's view controller.
 * editBracketOpen records a successful open, so that closeEditBracket acts only then.
 */
#include "editing/edit_bracket.h"

#include "editing/edit_state.h"
#include "host/edit_bracket.h"
#include "host/host_app.h"

namespace jolvent {

HostRef<EditWindow> hostEditWindow() {
  HostApp* app = editState().hostApp;
  return HostRef<EditWindow>::adopt(app != nullptr ? app->editWindow(0) : nullptr);
}

EditController* editControllerOf(EditWindow& window) {
  return window.view != nullptr ? window.view->editController(0) : nullptr;
}

void openEditBracket(EditWindow& window) {
  EditController* controller = editControllerOf(window);
  if (controller == nullptr || !controller->canBeginEdit(&window)) return;
  controller->beginEdit(&window);
  // Only a bracket the host opened is closed later.
  editState().editBracketOpen = true;
}

void closeEditBracket() {
  EditState& state = editState();
  if (!state.editBracketOpen) return;
  // The window is looked up afresh here rather than kept from the open.
  HostRef<EditWindow> window = hostEditWindow();
  EditController* controller = window ? editControllerOf(*window) : nullptr;
  if (controller != nullptr) controller->endEdit(window.get());
  // Cleared even when no controller was found, so a later close does not try again.
  state.editBracketOpen = false;
}

}  // namespace jolvent
