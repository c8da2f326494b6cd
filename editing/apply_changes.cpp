/*
 * Turns the panel's slider values into host calls on the edited joint and records them as motion
 * keys. applySliderChange branches on ballJointHandle. When it is zero, the active shape's joint
 * control gets jointValue. Otherwise the channel's angle change is composed into rotation by
 * turnByChange, sent to the ball joint, and its angles are stored in the joint's stream.
 * recordMotionKey writes that same rotation or value into the active motion, and pushJointRange
 * hands the Joint limits to the active shape's control.
 */
#include "editing/apply_changes.h"

#include "editing/channels.h"
#include "editing/edit_state.h"
#include "editing/settings_stream.h"
#include "host/host_app.h"
#include "host/host_ref.h"
#include "host/joint.h"
#include "host/motion.h"
#include "host/scene.h"
#include "host/shape.h"
#include "math/euler.h"

namespace jolvent {

namespace {

HostRef<JointControl> jointControlOf(shape_class& shape) {
  return HostRef<JointControl>::adopt(shape.jointControl(0));
}

void applyJointValue(Scene& scene, const EditState& state) {
  shape_class* active = scene.activeShape(0, 0);
  if (active == nullptr) return;
  HostRef<JointControl> control = jointControlOf(*active);
  if (control) control->setValue(state.jointValue, 0);
}

// Composes the change of an angle since it was last applied onto rotation.
// The joint value, or no channel, turns nothing: the rotation is only made
// whole again.
void turnByChange(EditState& state, const ChannelFields* fields) {
  if (fields == nullptr || fields->applied == nullptr) {
    state.rotation = applyAxisDelta(state.rotation, nullptr, 0.0F, 0.0F);
    return;
  }
  // applied is overwritten only after the turn, so the next call composes just the change since
  // this one. For example, applied 10 and current 25 turn by the step from 10 to 25 and leave
  // applied at 25.
  float& applied = state.*fields->applied;
  const float current = fields->valueIn(state);
  state.rotation = applyAxisDelta(state.rotation, fields->axis, current, applied);
  applied = current;
}

}  // namespace

void applySliderChange(Scene& scene, Channel channel) {
  EditState& state = editState();
  // Handle 0 means no ball joint is edited, so the channel is ignored and the active shape takes
  // jointValue.
  if (state.ballJointHandle == 0) {
    applyJointValue(scene, state);
    return;
  }
  shape_class* joint = scene.shapeByHandle(state.ballJointHandle, 0);
  // A handle that names no shape any more returns before turnByChange, so rotation and the applied
  // angles stay untouched.
  if (joint == nullptr) return;
  turnByChange(state, fieldsOf(channel));
  HostRef<JointControl> control = jointControlOf(*joint);
  if (control) control->setRotation(&state.rotation, 0);
  storeAngles(scene);
}

void recordMotionKey(Scene& scene) {
  const EditState& state = editState();
  auto container = HostRef<MotionContainer>::adopt(scene.motionContainer(0, 0));
  if (!container) return;
  auto motion = HostRef<Motion>::adopt(container->activeMotion(0));
  if (!motion || state.hostApp == nullptr || !state.hostApp->isRecordingMotion(0) ||
      !motion->motionEnabled(0)) {
    return;
  }

  const float position = motion->currentPosition(0);
  const int keys = motion->keyCount(0);
  // Keys are scanned in stored order and the scan stops at the first key past position, so it
  // relies on ascending key positions.
  for (int key = 0; key < keys; ++key) {
    const float keyPosition = motion->keyPosition(key, 0);
    if (position < keyPosition) break;
    // Only a key at exactly this position is the current one.
    if (keyPosition == position) {
      if (state.ballJointHandle != 0) {
        motion->setKeyRotation(key, &state.rotation, 0);
      } else {
        motion->setKeyValue(key, state.jointValue, 0);
      }
      return;
    }
  }
  // Reached when no key sits exactly at position.
  motion->addKey(position, 0);
}

void pushJointRange(Scene& scene) {
  shape_class* active = scene.activeShape(0, 0);
  if (active == nullptr) return;
  HostRef<JointControl> control = jointControlOf(*active);
  if (!control) return;
  const AngleLimits& limits = angleLimits();
  control->setMin(limits.jointMin, 0);
  control->setMax(limits.jointMax, 0);
}

}  // namespace jolvent
