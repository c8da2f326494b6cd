// Natively: the module's code linked in, its windows in the headless model.
#include "host/module_boundary.h"
#include "plugin/discovery.h"
#include "plugin/linked_module.h"
#include "tests/scenarios/headless_desktop.h"
#include "tests/scenarios/plugin_session.h"

namespace jolvent::test {

namespace {
// The user's registry outlives the module, as the real one does: what one
// session stores, the next reads.
HeadlessRegistry& userRegistry() {
  static HeadlessRegistry registry;
  return registry;
}
}  // namespace

struct PluginSession::Module {
  LinkedModule linked{userRegistry()};

  ~Module() { detach(); }
  void detach() {
    if (!linked.attached()) return;
    linked.detach();
    userRegistry() = linked.windows().registry();
  }
};

namespace {
unknown_interface* create(const GUID& id) {
  unknown_interface* object = nullptr;
  createComponent(&id, 0, &object);
  return object;
}
}  // namespace

PluginSession::PluginSession(standin::StandInHost& host)
    : host_(host),
      module_(std::make_unique<Module>()),
      desktop_(std::make_unique<HeadlessDesktop>(module_->linked.windows())) {
  componentName(&PluginInterfaceId, 0, host_.appInterface());
  main_ = dynamic_cast<plugin_interface*>(create(PluginInterfaceId));
  attribute_ = dynamic_cast<attribute_interface*>(create(AttributeInterfaceId));
  host_.notifier().attach(main_);
}

const char* PluginSession::attributeName() {
  return componentName(&AttributeInterfaceId, 0, host_.appInterface());
}

// The model outlives the module's detach, so that what is left on its screen
// stays observable; it goes with the session.
void PluginSession::unload() {
  if (!module_->linked.attached()) return;
  host_.notifier().detach(main_);
  main_->Release();
  attribute_->Release();
  module_->detach();
}

bool PluginSession::loaded() const {
  return module_->linked.attached();
}

PluginSession::~PluginSession() {
  unload();
  desktop_.reset();
}

}  // namespace jolvent::test
