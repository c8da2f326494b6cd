// Turning the panel's numbers into changes of the scene.
#pragma once

#include "editing/channels.h"
#include "host/fwd.h"

namespace jolvent {

// Writes channel's value to the edited joint. A ball joint is turned by the
// change of the channel's angle since it was last applied, the increment
// composed on the left about the channel's axis, and its angles are stored
// with it; a valued joint (no ball joint edited) gets jointValue, whatever
// the channel. A stale joint handle, or no active shape, changes nothing.
void applySliderChange(Scene& scene, Channel channel);

// While the host records motion, puts the edited joint's rotation or value
// into the active shape's motion at the current position: a key exactly
// there is overwritten, otherwise a key is added.
void recordMotionKey(Scene& scene);

// Gives jointMin and jointMax to the active joint as its range.
void pushJointRange(Scene& scene);

}  // namespace jolvent
