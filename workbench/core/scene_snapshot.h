// What a person edits in the scene, as a value to compare and go back to:
// each joint's rotation, value, limits, attached streams and motion keys.
// The shapes the plug-in makes for itself (the guide's part and lines) are
// not the person's work and are left out, as are plain parts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/uuid_record.h"
#include "math/quaternion.h"
#include "standin_host/standin_motion.h"
#include "standin_host/standin_scene.h"

namespace jolvent::workbench {

struct JointSnapshot {
  standin::Shape* shape = nullptr;
  Quaternion rotation;
  float value = 0.0F;
  float minimum = 0.0F;
  float maximum = 0.0F;
  // The attached streams' bytes, in key order.
  std::vector<std::pair<UuidRecord, std::vector<std::uint8_t>>> streams;
  std::vector<standin::MotionKey> keys;
};

// Numbers are compared bit for bit: a NaN is itself, and -0 is not 0, as a
// saved file would tell them apart.
bool operator==(const JointSnapshot& a, const JointSnapshot& b);

struct SceneSnapshot {
  std::vector<JointSnapshot> joints;  // in scene order

  friend bool operator==(const SceneSnapshot&, const SceneSnapshot&) = default;
};

SceneSnapshot takeSnapshot(const standin::StandInScene& scene);

// Sets every joint of the snapshot still in the scene back to what it holds,
// streams attached or detached to match; answers the joints that changed, in
// the snapshot's order. Nothing is told to the plug-in.
std::vector<standin::Shape*> restoreSnapshot(const SceneSnapshot& snapshot);

}  // namespace jolvent::workbench
