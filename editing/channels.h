// The four values the panel's sliders edit, and where each lives in the
// editing model: its value, the part of it already applied, its axis, its
// UNDO target and its limits. Everything that acts on "the channel" reads
// its fields from this one table.
#pragma once

#include "editing/edit_state.h"
#include "math/vec3.h"

namespace jolvent {

// Three angles of a ball joint and the value of a single-valued joint.
enum class Channel { none, pitch, yaw, roll, joint };

struct ChannelFields {
  Channel channel;
  float EditState::*value;
  // The part of the angle already folded into rotation; null for the joint value.
  float EditState::*applied;
  // What UNDO puts back.
  float EditState::*undo;
  float AngleLimits::*lower;
  float AngleLimits::*upper;
  // The fixed axis a change of the angle turns the joint about; null for the
  // joint value.
  const Vec3* axis;

  float& valueIn(EditState& state) const { return state.*value; }
  float& undoIn(EditState& state) const { return state.*undo; }
  float& lowerIn(AngleLimits& limits) const { return limits.*lower; }
  float& upperIn(AngleLimits& limits) const { return limits.*upper; }
  float lowerIn(const AngleLimits& limits) const { return limits.*lower; }
  float upperIn(const AngleLimits& limits) const { return limits.*upper; }
  bool isJoint() const { return channel == Channel::joint; }
};

// The three angle channels in the order the panel shows them.
inline constexpr Channel kAngleChannels[3] = {Channel::pitch, Channel::yaw,
                                              Channel::roll};

// The fields of a channel; null for Channel::none.
const ChannelFields* fieldsOf(Channel channel);

// Each angle taken as wholly applied: the next change of a slider turns the
// joint by its own step only.
void settleAppliedAngles(EditState& state);

}  // namespace jolvent
