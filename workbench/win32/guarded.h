// No exception may unwind through the system's frames back to the message
// loop: a window procedure's handler runs guarded.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace jolvent::workbench {

// Runs handle; a failure is told, after whatever must come first (a picture
// that failed is no longer asked for, or its message box would be painted
// over by the next failure), and the message answered as handled.
template <class Handle, class Before, class Tell>
LRESULT guarded(Handle handle, Before before, Tell tell) {
  std::string failure;
  try {
    return handle();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (const char* text) {
    // The host's own failures are texts.
    failure = text != nullptr ? text : "an unknown failure";
  } catch (...) {
    failure = "an unknown failure";
  }
  before();
  tell(failure);
  return 0;
}

}  // namespace jolvent::workbench
