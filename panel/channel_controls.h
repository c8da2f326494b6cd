// Which slider and value box show each channel (its fields: editing/channels.h).
#pragma once

#include "editing/channels.h"
#include "panel/joint_kind.h"

namespace jolvent {

struct ChannelControls {
  Channel channel;
  int slider;
  int box;

  const ChannelFields& fields() const { return *fieldsOf(channel); }
  // The kind the channel is shown with: the angles always as angles.
  JointKind shownKind(JointKind jointKind) const {
    return fields().isJoint() ? jointKind : JointKind::angle;
  }
};

// The controls of a channel, of a slider (1001-1004) or of a box (1012-1015);
// null for none and any other id.
const ChannelControls* controlsOf(Channel channel);
const ChannelControls* controlsOfSlider(int slider);
const ChannelControls* controlsOfBox(int box);

}  // namespace jolvent
