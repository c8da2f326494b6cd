#include "editing/settings_stream.h"

#include <cmath>

#include "editing/edit_state.h"
#include "host/host_ref.h"
#include "host/joint.h"
#include "host/scene.h"
#include "host/shape.h"
#include "host/stream.h"
#include "math/euler.h"
#include "math/finite.h"
#include "platform/scope_exit.h"

namespace jolvent {

namespace {

HostRef<Stream> findStream(shape_class& shape) {
  return HostRef<Stream>::adopt(shape.getStream(kJointSettingsKey, 0));
}

HostRef<Stream> createStream(shape_class& shape) {
  return HostRef<Stream>::adopt(shape.createStream(
      kJointSettingsKey, &StreamCreationId, &StreamCreationId, &StreamCreationId, 0));
}

shape_class* editedJoint(Scene& scene) {
  return scene.shapeByHandle(editState().ballJointHandle, 0);
}

void writeFloats(Stream& stream, int position, std::initializer_list<float> values) {
  stream.seek(position, 0);
  for (float value : values) stream.writeFloat(&value, 0);
}

void writeLimits(Stream& stream) {
  const AngleLimits& limits = angleLimits();
  writeFloats(stream, 0,
              {limits.pitchMin, limits.pitchMax, limits.yawMin, limits.yawMax,
               limits.rollMin, limits.rollMax});
}

// A new stream holding the current limits. One whose limits could not all be
// written is taken away again: left behind, its missing limits would read as
// 0 and pin the joint at the next refresh.
HostRef<Stream> createWithLimits(shape_class& joint) {
  HostRef<Stream> stream = createStream(joint);
  if (!stream) return stream;
  UnlessCompleted takeAway([&] {
    stream.reset();
    joint.deleteStream(kJointSettingsKey, 0);
  });
  writeLimits(*stream);
  takeAway.complete();
  return stream;
}

}  // namespace

void readStoredLimits(Scene& scene) {
  AngleLimits& limits = angleLimits();
  shape_class* joint = editedJoint(scene);
  HostRef<Stream> stream = joint != nullptr ? findStream(*joint) : HostRef<Stream>();
  if (!stream) {
    limits.resetAngles();
    return;
  }
  stream->seek(0, 0);
  // A limit that is no number reads as if it had never been stored.
  const struct {
    float* limit;
    float absent;
  } stored[] = {{&limits.pitchMin, kAngleRangeMin}, {&limits.pitchMax, kAngleRangeMax},
                {&limits.yawMin, kAngleRangeMin},   {&limits.yawMax, kAngleRangeMax},
                {&limits.rollMin, kAngleRangeMin},  {&limits.rollMax, kAngleRangeMax}};
  for (const auto& entry : stored) {
    stream->readFloat(entry.limit, 0);
    *entry.limit = finiteOr(*entry.limit, entry.absent);
  }
}

void readStoredAngles(Scene& scene) {
  shape_class* joint = editedJoint(scene);
  if (joint == nullptr) return;
  HostRef<Stream> stream = findStream(*joint);
  if (!stream || stream->size(0) <= kStoredAnglesOffset) return;
  stream->seek(kStoredAnglesOffset, 0);
  EditState& state = editState();
  // A stream too short to hold all three leaves the others as they are: a
  // host's read past the end need not touch its target.
  float angles[3] = {state.yaw, state.pitch, state.roll};
  for (float& angle : angles) stream->readFloat(&angle, 0);
  // The three are one record: with any of them no number, none is stored.
  for (float angle : angles) {
    if (!std::isfinite(angle)) return;
  }
  state.yaw = angles[0];
  state.pitch = angles[1];
  state.roll = angles[2];
}

void storeLimits(Scene& scene) {
  shape_class* joint = editedJoint(scene);
  if (joint == nullptr) return;
  HostRef<Stream> stream = findStream(*joint);
  if (!stream) {
    createWithLimits(*joint);
    return;
  }
  writeLimits(*stream);
}

void storeAngles(Scene& scene) {
  shape_class* joint = editedJoint(scene);
  if (joint == nullptr) return;
  HostRef<Stream> stream = findStream(*joint);
  if (!stream) {
    stream = createWithLimits(*joint);
    if (!stream) return;
  }
  const EditState& state = editState();
  writeFloats(*stream, kStoredAnglesOffset, {state.yaw, state.pitch, state.roll});
}

void storeShapeAngles(shape_class& shape) {
  HostRef<Stream> stream = findStream(shape);
  if (!stream) return;
  HostRef<BallJointFrame> frame = HostRef<BallJointFrame>::adopt(shape.ballJointFrame(0));
  if (!frame) return;
  Quaternion rotation;
  frame->jointRotation(&rotation, 0);
  // No angles are made up for a rotation that is no rotation.
  if (!isFinite(rotation)) return;
  const EulerDegrees angles = quatToEulerDegrees(rotation);
  writeFloats(*stream, kStoredAnglesOffset, {angles.yaw, angles.pitch, angles.roll});
}

bool deleteJointSettings(shape_class& shape) {
  HostRef<Stream> stream = findStream(shape);
  if (!stream) return false;
  shape.deleteStream(kJointSettingsKey, 0);
  angleLimits().resetAngles();
  return true;
}

}  // namespace jolvent
