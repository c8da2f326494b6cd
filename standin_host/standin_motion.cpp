/*
 * Keeps each shape's motion keys and shows them to the plug-in through the Motion and
 * MotionContainer operations. MotionTrack holds a shape's keys in ascending position. MotionObject
 * reads and edits that track in place through shape_.motion(), so tests see exactly what the
 * plug-in changed. Each operation first calls enter with its name and a journal text. It then
 * checks its arguments: a bad key index, a NaN position or a null rotation records a protocol
 * violation and leaves the keys as they were, with no throw. MotionContainerObject finds the
 * scene's active shape and hands out that shape's own MotionObject.
 */
#include "standin_host/standin_motion.h"

#include <cmath>
#include <string>

#include "standin_host/standin_scene.h"
#include "standin_host/standin_shape.h"
#include "standin_host/text.h"

namespace jolvent::standin {

// The scan stops at the first key whose position is not below the new one. With keys at 0, 10 and
// 20, a key at 15 stops at index 2 and is inserted there; a key at 10 stops at index 1 and
// replaces it. Either way the returned index is where the key now sits.
int MotionTrack::insertKey(const MotionKey& key) {
  std::size_t at = 0;
  while (at < keys_.size() && keys_[at].position < key.position) ++at;
  if (at < keys_.size() && keys_[at].position == key.position) {
    keys_[at] = key;
  } else {
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
  }
  return static_cast<int>(at);
}

MotionObject::MotionObject(HostContext& context, Shape& shape)
    : Counted(context, "Motion", shape.name()), shape_(shape) {}

// Both ends are checked before the cast to size_t, so a negative index is reported as itself
// instead of wrapping to a huge index.
MotionKey* MotionObject::keyAt(const char* operation, int key) {
  auto& keys = shape_.motion().keys();
  if (key < 0 || static_cast<std::size_t>(key) >= keys.size()) {
    context_.protocol.violation(std::string(operation) + ": key " + std::to_string(key) +
                                " of " + std::to_string(keys.size()));
    return nullptr;
  }
  return &keys[static_cast<std::size_t>(key)];
}

void MotionObject::setKeyValue(int key, float value, Reserved reserved) {
  enter(
      "Motion::setKeyValue",
      [&] {
        return shape_.name() + " " + std::to_string(key) + " " + formatNumber(value);
      },
      reserved);
  // With a bad index the call is still journaled, a violation is recorded and the value is
  // dropped.
  if (MotionKey* found = keyAt("Motion::setKeyValue", key)) found->value = value;
}

float MotionObject::currentPosition(Reserved reserved) {
  enter("Motion::currentPosition", shape_.name(), reserved);
  // The answer is the scene-wide sequence position, not anything stored on this shape's track.
  return shape_.scene().sequencePosition();
}

int MotionObject::keyCount(Reserved reserved) {
  enter("Motion::keyCount", shape_.name(), reserved);
  return static_cast<int>(shape_.motion().keys().size());
}

float MotionObject::keyPosition(int key, Reserved reserved) {
  enter(
      "Motion::keyPosition", [&] { return shape_.name() + " " + std::to_string(key); },
      reserved);
  const MotionKey* found = keyAt("Motion::keyPosition", key);
  // A bad index answers 0 after the violation, so callers get a number either way.
  return found != nullptr ? found->position : 0.0F;
}

void MotionObject::addKey(float position, Reserved reserved) {
  enter(
      "Motion::addKey", [&] { return shape_.name() + " " + formatNumber(position); },
      reserved);
  // The guard is needed because every comparison with NaN is false. insertKey would stop at index
  // 0, never match, and insert the key at the front, breaking the ascending order.
  if (std::isnan(position)) {
    context_.protocol.violation("Motion::addKey: position is not a number");
    return;
  }
  // The key copies the shape's current rotation and value. A key already at exactly this position
  // is overwritten, not duplicated.
  shape_.motion().insertKey({position, shape_.rotation(), shape_.value()});
}

void MotionObject::setKeyRotation(int key, const Quaternion* rotation,
                                  Reserved reserved) {
  enter(
      "Motion::setKeyRotation",
      [&] {
        // The journal text spells a null rotation as "(null)", because the entry is written before
        // the null check below.
        return shape_.name() + " " + std::to_string(key) + " " +
               (rotation != nullptr ? formatQuaternion(*rotation) : "(null)");
      },
      reserved);
  if (rotation == nullptr) {
    context_.protocol.violation("Motion::setKeyRotation: null rotation");
    return;
  }
  if (MotionKey* found = keyAt("Motion::setKeyRotation", key))
    found->rotation = *rotation;
}

bool MotionObject::motionEnabled(Reserved reserved) {
  enter("Motion::motionEnabled", shape_.name(), reserved);
  return shape_.motion().enabled();
}

MotionContainerObject::MotionContainerObject(HostContext& context, StandInScene& scene)
    : Counted(context, "MotionContainer", ""), scene_(scene) {}

Motion* MotionContainerObject::activeMotion(Reserved reserved) {
  enter("MotionContainer::activeMotion", "", reserved);
  Shape* shape = scene_.activeShapeModel();
  // Answers null when there is no active shape, including when setEmptySelection asks for null, or
  // when the active shape's track is marked absent.
  if (shape == nullptr || !shape->motion().present()) return nullptr;
  return shape->motionObject().handOut();
}

}  // namespace jolvent::standin
