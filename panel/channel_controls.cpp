/*
 * Keeps one fixed table pairing each of the four channels with its slider and value box, and
 * answers lookups by channel, slider id or box id by scanning it in order; an id in no row gives
 * null.
 */
#include "panel/channel_controls.h"

#include "panel/control_ids.h"

namespace jolvent {

namespace {

constexpr ChannelControls kControls[] = {
    {Channel::pitch, control::kPitchSlider, control::kPitchBox},
    {Channel::yaw, control::kYawSlider, control::kYawBox},
    {Channel::roll, control::kRollSlider, control::kRollBox},
    {Channel::joint, control::kJointSlider, control::kJointBox},
};

// Returns the first matching row, so a shared id would resolve to the earlier one.
template <class Matches>
const ChannelControls* find(Matches matches) {
  for (const ChannelControls& controls : kControls) {
    if (matches(controls)) return &controls;
  }
  return nullptr;
}

}  // namespace

const ChannelControls* controlsOf(Channel channel) {
  return find([channel](const ChannelControls& c) { return c.channel == channel; });
}

const ChannelControls* controlsOfSlider(int slider) {
  return find([slider](const ChannelControls& c) { return c.slider == slider; });
}

const ChannelControls* controlsOfBox(int box) {
  return find([box](const ChannelControls& c) { return c.box == box; });
}

}  // namespace jolvent
