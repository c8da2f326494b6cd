// The script's steps as the workbench's windows do them. Private to the
// workbench executable.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "workbench/core/script.h"
#include "workbench/core/session.h"
#include "workbench/win32/main_window.h"

namespace jolvent::workbench {

// Ticks that let the windows take in input before the next step.
inline constexpr int kSettleTicks = 3;

// What the steps of a run share with the player that plays them.
struct StepRun {
  // Where the steps write what they make.
  std::string outDir;
  // What a step does on later ticks, once the windows it opened are there
  // (a menu, a file dialog); each answers the ticks to wait after it.
  std::deque<std::function<int()>> followUps;
  // What the last File > Open or Save did, as the window told it.
  std::optional<DocumentResult> lastDocument;
};

// Does one step; answers how many ticks to let pass before the next. What
// the step does on later ticks it leaves in run.followUps.
int performStep(MainWindow& window, StepRun& run, const ScriptStep& step);

}  // namespace jolvent::workbench
