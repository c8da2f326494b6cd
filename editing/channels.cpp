/*
 * Maps each Channel to its members in EditState and AngleLimits through one fixed table. The same
 * table is used to take every angle as already applied.
 */
#include "editing/channels.h"

namespace jolvent {

namespace {

constexpr ChannelFields kChannels[] = {
    {Channel::pitch, &EditState::pitch, &EditState::appliedPitch, &EditState::undoPitch,
     &AngleLimits::pitchMin, &AngleLimits::pitchMax, &axisX},
    {Channel::yaw, &EditState::yaw, &EditState::appliedYaw, &EditState::undoYaw,
     &AngleLimits::yawMin, &AngleLimits::yawMax, &axisY},
    {Channel::roll, &EditState::roll, &EditState::appliedRoll, &EditState::undoRoll,
     &AngleLimits::rollMin, &AngleLimits::rollMax, &axisZ},
    {Channel::joint, &EditState::jointValue, nullptr, &EditState::undoJointValue,
     &AngleLimits::jointMin, &AngleLimits::jointMax, nullptr},
};

}  // namespace

// Linear search over the four entries. Channel::none has no entry, so it yields null.
const ChannelFields* fieldsOf(Channel channel) {
  for (const ChannelFields& fields : kChannels) {
    if (fields.channel == channel) return &fields;
  }
  return nullptr;
}

void settleAppliedAngles(EditState& state) {
  for (Channel channel : kAngleChannels) {
    // Never null here, because each of the three angle channels has a table entry.
    const ChannelFields& fields = *fieldsOf(channel);
    // With applied equal to value, the next turn composes no leftover change.
    state.*fields.applied = state.*fields.value;
  }
}

}  // namespace jolvent
