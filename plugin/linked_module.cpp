/*
 * Sets the linked module up as a load would: a headless window model holding both dialog templates
 * becomes the window system, editing and panel state are reset, then process attach runs.
 * createLinkedComponent keeps a created object only when it has the requested interface.
 */
#include "plugin/linked_module.h"

#include "editing/edit_state.h"
#include "host/module_boundary.h"
#include "panel/dialog_templates.h"
#include "panel/panel_state.h"
#include "plugin/discovery.h"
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
  // attached_ makes detach run only once, whether it is called directly, by the destructor, or by
  // both.
  if (!attached_) return;
  attached_ = false;
  onProcessDetach();
  setWindowSystem(nullptr);
}

template <class Interface>
HostRef<Interface> createLinkedComponent(const GUID& id) {
  unknown_interface* object = nullptr;
  createComponent(&id, 0, &object);
  auto* component = dynamic_cast<Interface*>(object);
  // An object of another interface is no component of this one: let it go.
  if (component == nullptr && object != nullptr) object->Release();
  return HostRef<Interface>::adopt(component);
}

template HostRef<plugin_interface> createLinkedComponent(const GUID&);
template HostRef<attribute_interface> createLinkedComponent(const GUID&);

}  // namespace jolvent
