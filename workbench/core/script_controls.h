// The panel's controls as the workbench names them: each channel's slider
// and value box by the word the panel shows beside them, and the panel's ids
// themselves. The workbench's one door to the panel's control ids.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "panel/control_ids.h"

namespace jolvent::workbench {

// A channel of the panel: its label in lower case, its slider and its box.
struct PanelChannel {
  const char* word;
  int slider;
  int box;
};

// The channels in the order of their sliders' ids.
std::span<const PanelChannel> panelChannels();

// The channel a word names, or null.
const PanelChannel* panelChannelNamed(const std::string& word);

// The words of every channel, "pitch, yaw, roll, joint", for messages.
std::string panelChannelWords();

}  // namespace jolvent::workbench
