// The module's code linked into a native program rather than loaded: what
// loading and unloading Jolvent10 does, with the panel's windows in a
// headless model made from the module's own dialog definitions. The native
// scenarios and the benchmark run the plug-in so; the product has no part
// of it.
#pragma once

#include "host/host_ref.h"
#include "host/plugin_interface.h"
#include "window_system/headless_registry.h"
#include "window_system/headless_window_system.h"

namespace jolvent {

class LinkedModule {
public:
  // The module's state as at load and its windows in a new model, whose
  // registry starts as the user's; then the module's attach.
  explicit LinkedModule(const HeadlessRegistry& userRegistry);
  // Detaches, if not done yet.
  ~LinkedModule();
  LinkedModule(const LinkedModule&) = delete;
  LinkedModule& operator=(const LinkedModule&) = delete;

  HeadlessWindowSystem& windows() { return windows_; }

  // The module's detach; the model then stops being the module's window
  // system but stays, with what is left on its screen and in its registry.
  void detach();
  bool attached() const { return attached_; }

private:
  HeadlessWindowSystem windows_;
  bool attached_ = true;
};

// The linked module's first component of the interface (plugin_interface or
// attribute_interface), made through create_interface as a host makes it:
// the one reference the host owns, held; null when it makes none.
template <class Interface>
HostRef<Interface> createLinkedComponent(const GUID& id);

}  // namespace jolvent
