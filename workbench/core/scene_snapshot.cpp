/*
 * Captures each joint of the scene, in scene order, as a JointSnapshot value and writes such
 * values back. snapshotOf is the one reader of a shape: takeSnapshot builds with it, and
 * restoreSnapshot calls it again to tell whether a live joint already matches, so only joints that
 * differ are written and reported. Streams are sorted by key as they are read, so two snapshots
 * compare equal whatever order the shape lists its streams in.
 */
#include "workbench/core/scene_snapshot.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "standin_host/standin_shape.h"
#include "standin_host/streams.h"

namespace jolvent::workbench {

namespace {

bool same(float a, float b) {
  // Comparing bit patterns makes a NaN equal to the same NaN and tells -0 from 0, where float ==
  // would do neither.
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same(const Quaternion& a, const Quaternion& b) {
  return same(a.w, b.w) && same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

bool same(const standin::MotionKey& a, const standin::MotionKey& b) {
  return same(a.position, b.position) && same(a.rotation, b.rotation) &&
         same(a.value, b.value);
}

bool keyBefore(const UuidRecord& a, const UuidRecord& b) {
  // Orders keys by their four words in turn; a later word decides only when all earlier ones are
  // equal.
  return std::tie(a.words[0], a.words[1], a.words[2], a.words[3]) <
         std::tie(b.words[0], b.words[1], b.words[2], b.words[3]);
}

JointSnapshot snapshotOf(standin::Shape& shape) {
  JointSnapshot joint;
  joint.shape = &shape;
  joint.rotation = shape.rotation();
  joint.value = shape.value();
  joint.minimum = shape.minimum();
  joint.maximum = shape.maximum();
  for (const standin::StreamObject* stream : shape.allStreams())
    if (stream->isAttached()) joint.streams.emplace_back(stream->key(), stream->bytes());
  std::sort(joint.streams.begin(), joint.streams.end(),
            [](const auto& a, const auto& b) { return keyBefore(a.first, b.first); });
  joint.keys = shape.motion().keys();
  return joint;
}

// The streams of the shape made to match the snapshot's: each one's bytes
// set, a missing one attached, one the snapshot lacks detached.
void restoreStreams(standin::Shape& shape, const JointSnapshot& joint) {
  for (const standin::StreamObject* stream : shape.allStreams()) {
    if (!stream->isAttached()) continue;
    const UuidRecord key = stream->key();
    const bool kept =
        std::any_of(joint.streams.begin(), joint.streams.end(),
                    [&](const auto& wanted) { return wanted.first == key; });
    if (!kept) shape.deleteStream(key);
  }
  for (const auto& [key, bytes] : joint.streams) {
    // A stream the shape already has gets the snapshot's bytes in place; otherwise putStream adds
    // it under that key.
    if (standin::StreamObject* stream = shape.stream(key))
      stream->bytes() = bytes;
    else
      shape.putStream(key, bytes);
  }
}

}  // namespace

bool operator==(const JointSnapshot& a, const JointSnapshot& b) {
  // std::equal given both ends answers false when the key lists differ in length; streams compare
  // pair by pair with the vector's ==, which relies on both sides having been sorted by
  // snapshotOf.
  return a.shape == b.shape && same(a.rotation, b.rotation) && same(a.value, b.value) &&
         same(a.minimum, b.minimum) && same(a.maximum, b.maximum) &&
         a.streams == b.streams &&
         std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                    [](const auto& x, const auto& y) { return same(x, y); });
}

SceneSnapshot takeSnapshot(const standin::StandInScene& scene) {
  SceneSnapshot snapshot;
  for (standin::Shape* shape : scene.shapesInOrder())
    if (shape->isJoint()) snapshot.joints.push_back(snapshotOf(*shape));
  return snapshot;
}

std::vector<standin::Shape*> restoreSnapshot(const SceneSnapshot& snapshot) {
  std::vector<standin::Shape*> changed;
  for (const JointSnapshot& joint : snapshot.joints) {
    standin::Shape& shape = *joint.shape;
    // A removed shape is left as it is, and a joint that already matches is neither written nor
    // reported, so restoring a snapshot just taken answers an empty list.
    if (shape.isRemoved() || snapshotOf(shape) == joint) continue;
    shape.setRotation(joint.rotation);
    shape.setValue(joint.value);
    shape.setMinimum(joint.minimum);
    shape.setMaximum(joint.maximum);
    restoreStreams(shape, joint);
    shape.motion().keys() = joint.keys;
    changed.push_back(&shape);
  }
  return changed;
}

}  // namespace jolvent::workbench
