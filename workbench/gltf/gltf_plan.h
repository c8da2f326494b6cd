// Opening, first half: what a document will make of the scene, worked out in
// full before the scene is touched. Private to the library.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/uuid_record.h"
#include "math/matrix4.h"
#include "math/quaternion.h"
#include "standin_host/standin_motion.h"
#include "standin_host/standin_shape.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_curve.h"

namespace jolvent::workbench::gltf {

enum class PlannedKind { part, ballJoint, valuedJoint, line };

// One shape to be made, worked out in full before the scene is touched.
struct PlannedShape {
  std::string name;
  int node = -1;    // the node it stands for
  int parent = -1;  // index into the plan, -1 for the root
  PlannedKind kind = PlannedKind::part;
  int partType = standin::kPlainPartType;
  Quaternion rotation;
  Quaternion defaultRotation;
  Vec3 centre;
  Matrix4 world = identityMatrix;  // where it stands at rest
  bool rotator = false;
  float value = 0.0F;
  float defaultValue = 0.0F;
  float minimum = 0.0F;
  float maximum = 0.0F;
  std::vector<Vec3> points;
  std::optional<standin::Rgb> colour;
  std::vector<std::pair<UuidRecord, std::vector<std::uint8_t>>> streams;
  standin::MotionTrack motion;
  bool ours = false;
};

struct Plan {
  std::vector<PlannedShape> shapes;  // parents before children
  // By node, the rotation channels of the first animation that became motion
  // keys, as read: a save gives back those whose keys are unchanged as they
  // were, and writes the others from the keys again.
  std::map<int, RotationCurve> curves;
};

// The shapes the document makes; "" or what is wrong with it. What the scene
// does not show is named in warnings, one each of a kind.
std::string planShapes(const Container& container, Plan& plan,
                       std::vector<std::string>& warnings);
// The same, decoding through (and counted by) an open's decoded data.
class DecodedData;
std::string planShapes(DecodedData& decoded, Plan& plan,
                       std::vector<std::string>& warnings);

}  // namespace jolvent::workbench::gltf
