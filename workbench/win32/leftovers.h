// What a session left in the workbench's own process once its windows and
// the plug-in are gone: windows of the thread that nobody destroyed, and
// timers that still tick.
#pragma once

#include <string>
#include <vector>

namespace jolvent::workbench {

// One line per window this thread still has ("class 'caption'"), hidden ones
// included; the system's own per-thread input windows are not counted.
std::vector<std::string> windowsLeft();

// Whether a timer message comes for the thread within milliseconds: a timer
// nobody killed. Nothing is dispatched: its procedure may be unloaded.
bool timerStillTicks(unsigned milliseconds);

}  // namespace jolvent::workbench
