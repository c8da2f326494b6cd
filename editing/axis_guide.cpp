#include "editing/axis_guide.h"

#include <array>
#include <cstring>

#include "editing/edit_state.h"
#include "host/host_ref.h"
#include "host/joint.h"
#include "host/scene.h"
#include "host/shape.h"
#include "math/matrix4.h"
#include "platform/scope_exit.h"

namespace jolvent {

namespace {

struct GuideLine {
  const char* name;
  float Vec3::*axis;  // the coordinate the line runs along
  float colour[3];
};

// Yaw first: the order the lines are made in.
constexpr std::array<GuideLine, 3> kGuideLines{{
    {kYawLineName, &Vec3::y, {0.0F, 1.0F, 0.0F}},
    {kPitchLineName, &Vec3::x, {1.0F, 0.0F, 0.0F}},
    {kRollLineName, &Vec3::z, {0.0F, 0.0F, 1.0F}},
}};

void appendPoint(Scene& scene, const Vec3& point) {
  scene.appendPoint(&point, &point, &point, &point, &point, 0);
}

// Takes shape out of the scene with removingGuide raised, and tells its
// former parent.
void takeOut(shape_class& shape) {
  shape_class* parent = shape.parent(0);
  const auto removing = raiseForScope(editState().removingGuide);
  shape.remove(0);
  if (parent != nullptr) parent->updateParent(0);
}

// The three lines into the open part; lineOpen tells whether one is begun
// and not yet ended.
void buildLines(Scene& scene, const Vec3& centre, float length, bool& lineOpen) {
  std::array<HostRef<line_class>, kGuideLines.size()> lines;
  for (std::size_t i = 0; i < kGuideLines.size(); ++i) {
    const GuideLine& guideLine = kGuideLines[i];
    LineBuilder* lineBuilder = scene.beginLine(guideLine.name, 0, 0);
    lineOpen = true;
    lines[i] = HostRef<line_class>::adopt(
        lineBuilder != nullptr ? lineBuilder->lineShape(0) : nullptr);
    Vec3 end = centre;
    end.*guideLine.axis += length;
    appendPoint(scene, centre);
    appendPoint(scene, end);
    if (lines[i]) lines[i]->setLineColor(guideLine.colour, 0);
    scene.endLine(0);
    lineOpen = false;
  }
}  // the three lines are released together, before the part is closed

}  // namespace

void buildAxisGuide(Scene& scene) {
  const ShapeHandle handle = editState().ballJointHandle;
  if (handle == 0 || !scene.isValidHandle(handle, 0)) return;
  const float length = scene.guideScale(0) * kGuideLengthPerScale;
  shape_class* joint = scene.shapeByHandle(handle, 0);
  if (joint == nullptr) return;
  part_class* jointPart = joint->asPart(0);
  if (jointPart == nullptr) return;
  Matrix4 world;
  jointPart->worldMatrix(&world, 0);

  auto frame = HostRef<BallJointFrame>::adopt(joint->ballJointFrame(0));
  if (!frame) return;
  Vec3 centre;
  frame->jointCentre(&centre, 0);

  scene.setCreationParent(joint->insideTarget(0), 0);
  PartBuilder* partBuilder = scene.beginPart(kGuidePartName, 0);
  HostRef<part_class> part;
  bool lineOpen = false;
  // A host call failing midway would leave the line and part open, and a part
  // without the guide's form that no later removal takes: both are closed and
  // the part, when the host handed it out, taken away.
  UnlessCompleted unfinished([&] {
    if (lineOpen) scene.endLine(0);
    scene.endPart(0);
    if (part) takeOut(*part);
  });
  part = HostRef<part_class>::adopt(partBuilder != nullptr ? partBuilder->partShape(0)
                                                           : nullptr);
  if (part) part->setPartOption(0, 0);
  buildLines(scene, centre, length, lineOpen);
  scene.endPart(0);
  unfinished.complete();

  const Matrix4 placement = matrixInverse(world);
  if (part) part->setTransformation(&placement, 0);
  part.reset();
  scene.updateViews(0);
}

bool hasGuideName(shape_class& shape) {
  const char* name = shape.name(0);
  return name != nullptr && std::strcmp(name, kGuidePartName) == 0;
}

// What the host lets the plug-in ask decides the check. The part must be a
// plain part, and each line name's first shape in scene order a non-part
// whose parent is this part (by handle, the shape's one stable name). The
// host offers no way to list a part's children or to read a line's colour,
// so further children and the lines' colours cannot be checked.
bool hasGuideForm(Scene& scene, shape_class& shape) {
  part_class* part = partOrNull(&shape);
  if (part == nullptr || shape.isBallJoint(0) || shape.isRotatorJoint(0)) return false;
  const int type = part->partType(0);
  if (type == kBallJointType || isValuedJointType(type)) return false;
  const ShapeHandle handle = shape.handle(0);
  for (const GuideLine& guideLine : kGuideLines) {
    bool flag = false;
    shape_class* line = scene.findShapeByName(guideLine.name, &flag);
    if (line == nullptr || line->shapeType(0) == kShapeTypePart) return false;
    shape_class* holder = line->parent(0);
    if (holder == nullptr || holder->handle(0) != handle) return false;
  }
  return true;
}

bool isAxisGuide(Scene& scene, shape_class& shape) {
  return hasGuideName(shape) && hasGuideForm(scene, shape);
}

namespace {

// The first shape named like the guide is the guide when it has the form; a
// person's shape of that name before it hides the guide from the search by
// name, and the guide's yaw line then leads to it.
shape_class* findAxisGuide(Scene& scene) {
  bool flag = false;
  shape_class* named = scene.findShapeByName(kGuidePartName, &flag);
  if (named == nullptr) return nullptr;
  if (hasGuideForm(scene, *named)) return named;
  flag = false;
  shape_class* yaw = scene.findShapeByName(kYawLineName, &flag);
  shape_class* holder = yaw != nullptr ? yaw->parent(0) : nullptr;
  if (holder == nullptr || holder == named) return nullptr;
  return isAxisGuide(scene, *holder) ? holder : nullptr;
}

}  // namespace

void removeAxisGuide(Scene& scene) {
  shape_class* guide = findAxisGuide(scene);
  if (guide != nullptr) takeOut(*guide);
}

}  // namespace jolvent
