/*
 * Works out the joint kind of the host's first active shape and gives each kind its box and slider
 * scaling from a small table. Both kind readers give none for no shape, a shape that is not a
 * part, or a null part; they differ only in how the part is tested.
 */
#include "panel/joint_kind.h"

#include "host/scene.h"
#include "host/shape.h"

namespace jolvent {

namespace {

struct KindRow {
  JointKind kind;
  KindScale scale;
};

constexpr KindRow kNamedKinds[] = {
    {JointKind::rotator, {180.0F, 100.0F, false}},
    {JointKind::angle, {1.0F, 1.0F, true}},
    {JointKind::wholeUnit, {1.0F, 1.0F, false}},
};
// Every kind with no row, none among them, gets this scale.
constexpr KindScale kOtherKinds{1.0F, 100.0F, false};
static_assert(static_cast<int>(JointKind::angle) == kBallJointType);

JointKind partKind(part_class* part) {
  return part != nullptr ? jointKindOf(part->partType(0)) : JointKind::none;
}

}  // namespace

bool isValuedJointKind(JointKind kind) {
  return isValuedJointType(static_cast<int>(kind));
}

const KindScale& scaleOf(JointKind kind) {
  for (const KindRow& row : kNamedKinds) {
    if (row.kind == kind) return row.scale;
  }
  return kOtherKinds;
}

JointKind panelJointKind(Scene* scene) {
  if (scene == nullptr) return JointKind::none;
  shape_class* active = scene->activeShape(0, 0);
  if (active == nullptr || active->shapeType(0) != kShapeTypePart) return JointKind::none;
  return partKind(active->asPart(0));
}

JointKind refreshJointKind(Scene& scene) {
  shape_class* active = scene.activeShape(0, 0);
  if (active == nullptr || !active->isPart(0)) return JointKind::none;
  return partKind(active->asPart(0));
}

}  // namespace jolvent
