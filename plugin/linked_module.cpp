#include "plugin/linked_module.h"

#include "editing/edit_state.h"
#include "panel/dialog_templates.h"
#include "panel/panel_state.h"
#include "plugin/module_lifetime.h"

namespace jolvent {

LinkedModule::LinkedModule(const HeadlessRegistry& userRegistry) {
  windows_.registry() = userRegistry;
  windows_.addTemplate(kPanelDialogTemplate);
  windows_.addTemplate(kJointValueDialogTemplate);
  setWindowSystem(&windows_);
  resetEditingState();
  resetPanelState();
  onProcessAttach(nullptr);
}

LinkedModule::~LinkedModule() {
  detach();
}

void LinkedModule::detach() {
  if (!attached_) return;
  attached_ = false;
  onProcessDetach();
  setWindowSystem(nullptr);
}

}  // namespace jolvent
