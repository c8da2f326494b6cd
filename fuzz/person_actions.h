// What the panel's fuzz targets make of their bytes: the joint the panel
// opens on, and one thing a person or the host does at a time.
#pragma once

#include <array>
#include <string>

#include "fuzz/fuzzed_input.h"
#include "fuzz/plugin_run.h"

namespace jolvent::fuzz {

// A joint of any kind in the host's scene: a ball joint at a rotation, or a
// valued joint of any partType with any value and limits.
standin::Shape& addJoint(standin::StandInScene& scene, FuzzedInput& input);

// A box text of up to limit characters: a number as people type them, or
// any bytes.
std::string boxText(FuzzedInput& input, std::size_t limit);

enum class Action {
  type,         // into one of the four boxes
  drag,         // one of the four sliders, anywhere on its channel
  pageStep,     // the same by a page
  undo,         // UNDO
  reset,        // RESET
  valueDialog,  // Ctrl-drag, the three texts, OK
  refresh,      // the host's refresh notice
  reselect,     // the host's active-shape notice for the same joint
  changed,      // the host turned the joint and says so
  count
};

// Does the action the input names next.
void act(PluginRun& run, standin::Shape& joint, FuzzedInput& input, Action action);

// The three texts of the Joint Value Setting dialog.
std::array<std::string, 3> dialogTexts(FuzzedInput& input);

}  // namespace jolvent::fuzz
