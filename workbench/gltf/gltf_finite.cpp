/*
 * Finds the first number a save would write that is NaN or infinite, going shape by shape in the
 * scene's order. Which fields are checked depends on the kind of shape, and every kind of shape
 * also has its motion keys checked.
 */
#include "workbench/gltf/gltf_finite.h"

#include <cmath>
#include <initializer_list>

#include "standin_host/standin_shape.h"

namespace jolvent::workbench::gltf {

namespace {

// True for an empty list; false at the first NaN or infinity.
bool finite(std::initializer_list<float> values) {
  for (float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

bool finite(const Quaternion& q) {
  return finite({q.w, q.x, q.y, q.z});
}

bool finite(const Vec3& v) {
  return finite({v.x, v.y, v.z});
}

// The first field of the shape the save writes that is not finite, or null.
const char* unwritableField(const standin::Shape& shape) {
  // A shape that is neither a ball joint, a line nor a plain part carries a value and its range.
  const bool valued = !shape.isBallJoint() && !shape.isLine() &&
                      shape.partType() != standin::kPlainPartType;
  if (shape.isBallJoint()) {
    if (!finite(shape.rotation())) return "rotation";
    if (!finite(shape.defaultRotation())) return "default rotation";
    if (!finite(shape.centre())) return "centre";
  } else if (valued) {
    if (!finite({shape.value()})) return "value";
    if (!finite({shape.defaultValue()})) return "default value";
    if (!finite({shape.minimum()})) return "minimum";
    if (!finite({shape.maximum()})) return "maximum";
    if (!finite(shape.centre())) return "centre";
  } else if (shape.isLine()) {
    for (const Vec3& point : shape.points()) {
      if (!finite(point)) return "a point of its line";
    }
    // Only the colour's first three components are checked, and only when the shape has a colour.
    if (shape.colour() &&
        !finite({(*shape.colour())[0], (*shape.colour())[1], (*shape.colour())[2]})) {
      return "colour";
    }
  } else if (shape.transformation()) {
    // Any other shape is checked only when it has a transformation, one matrix value at a time.
    for (float value : shape.transformation()->m) {
      if (!std::isfinite(value)) return "transformation";
    }
  }
  // Motion keys are checked for every kind of shape, after the shape's own fields.
  for (const standin::MotionKey& key : shape.motion().keys()) {
    if (!finite({key.position})) return "a motion key's position";
    if (!finite(key.rotation)) return "a motion key's rotation";
    if (!finite({key.value})) return "a motion key's value";
  }
  return nullptr;
}

}  // namespace

std::string unwritableNumber(const standin::StandInScene& scene) {
  for (const standin::Shape* shape : scene.shapesInOrder()) {
    // Shapes after the first failing one are not looked at.
    if (const char* field = unwritableField(*shape))
      return "shape '" + shape->name() + "': " + field + " is not a finite number";
  }
  return {};
}

}  // namespace jolvent::workbench::gltf
