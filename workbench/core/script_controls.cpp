/*
 * Holds the four channels in one constant table and answers from it: the table itself as a span, a
 * lookup by word, and the words joined for messages.
 */
#include "workbench/core/script_controls.h"

#include <algorithm>
#include <array>

namespace jolvent::workbench {

namespace {

constexpr std::array<PanelChannel, 4> kChannels = {{
    {"pitch", control::kPitchSlider, control::kPitchBox},
    {"yaw", control::kYawSlider, control::kYawBox},
    {"roll", control::kRollSlider, control::kRollBox},
    {"joint", control::kJointSlider, control::kJointBox},
}};

}  // namespace

std::span<const PanelChannel> panelChannels() {
  return kChannels;
}

const PanelChannel* panelChannelNamed(const std::string& word) {
  // The match is exact and case-sensitive, so "Pitch" names no channel.
  const auto found =
      std::find_if(kChannels.begin(), kChannels.end(),
                   [&word](const PanelChannel& c) { return word == c.word; });
  return found != kChannels.end() ? &*found : nullptr;
}

std::string panelChannelWords() {
  std::string words;
  for (const PanelChannel& channel : kChannels)
    words += (words.empty() ? "" : ", ") + std::string(channel.word);
  return words;
}

}  // namespace jolvent::workbench
