/*
 * Carries out UNDO and RESET on the edited joint. The constructor decides once between the ball
 * joint named by ballJointHandle and the active shape, and adopts that shape's joint control. undo
 * and reset write to the host, update EditState and record in restored_ what they changed. store,
 * called afterwards, writes angles to the joint's stream only when a ball joint was restored.
 */
#include "editing/joint_restore.h"

#include "editing/channels.h"
#include "editing/edit_state.h"
#include "editing/settings_stream.h"
#include "host/joint.h"
#include "host/scene.h"
#include "host/shape.h"
#include "math/finite.h"

namespace jolvent {

namespace {

// A zero handle falls back to the active shape. A stale handle yields null and thus an empty
// control.
shape_class* editedShape(Scene& scene, ShapeHandle ballJoint) {
  return ballJoint != 0 ? scene.shapeByHandle(ballJoint, 0) : scene.activeShape(0, 0);
}

HostRef<JointControl> controlOf(shape_class* shape) {
  return HostRef<JointControl>::adopt(shape != nullptr ? shape->jointControl(0)
                                                       : nullptr);
}

// Each angle back to its UNDO target, taken as applied: the next drag turns
// the restored rotation by its own step only.
void anglesToUndoTargets(EditState& state) {
  for (Channel channel : kAngleChannels) {
    const ChannelFields& fields = *fieldsOf(channel);
    fields.valueIn(state) = fields.undoIn(state);
  }
  settleAppliedAngles(state);
}

// The angles of a joint at its default rotation, taken as applied.
void anglesToZero(EditState& state) {
  for (Channel channel : kAngleChannels) fieldsOf(channel)->valueIn(state) = 0.0F;
  settleAppliedAngles(state);
}

}  // namespace

JointRestore::JointRestore(Scene& scene)
    : scene_(scene),
      ballJoint_(editState().ballJointHandle != 0),
      control_(controlOf(editedShape(scene, editState().ballJointHandle))) {}

JointRestore::~JointRestore() = default;

Restored JointRestore::undo() {
  // Without a control, neither the host nor EditState is touched and restored_ keeps its earlier
  // value.
  if (!control_) return Restored::nothing;
  EditState& state = editState();
  if (ballJoint_) {
    control_->setRotation(&state.undoRotation, 0);
    state.rotation = state.undoRotation;
    anglesToUndoTargets(state);
    return restored_ = Restored::angles;
  }
  control_->setValue(state.undoJointValue, 0);
  state.jointValue = state.undoJointValue;
  return restored_ = Restored::jointValue;
}

Restored JointRestore::reset() {
  if (!control_) return Restored::nothing;
  EditState& state = editState();
  if (ballJoint_) {
    control_->defaultRotation(&state.rotation, 0);
    // A default rotation that is not finite becomes the default Quaternion before it is copied to
    // undoRotation and sent back to the host.
    state.rotation = finiteOr(state.rotation, Quaternion{});
    state.undoRotation = state.rotation;
    control_->setRotation(&state.rotation, 0);
    anglesToZero(state);
    return restored_ = Restored::angles;
  }
  // A default value that is not finite becomes 0 before it reaches the host.
  state.jointValue = finiteOr(control_->defaultValue(0), 0.0F);
  control_->setValue(state.jointValue, 0);
  return restored_ = Restored::jointValue;
}

void JointRestore::store() {
  if (restored_ == Restored::angles) storeAngles(scene_);
}

}  // namespace jolvent
