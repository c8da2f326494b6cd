// A joint's rotation keys in glTF's own terms: the interpolation its channel
// has, and each key's time, value and (for CUBICSPLINE) tangents as the file
// holds them. The scene's motion track holds only position, rotation and
// value; the document keeps the rest, so that a save gives back what it read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "math/quaternion.h"
#include "standin_host/standin_motion.h"

namespace jolvent::workbench {

enum class Interpolation { linear, step, cubicSpline };

// glTF's name of it, and the interpolation a name gives (none when unknown).
const char* interpolationName(Interpolation interpolation);
std::optional<Interpolation> interpolationNamed(const std::string& name);

// A rotation as a file holds it: x, y, z, w, on column vectors.
using GltfQuat = std::array<float, 4>;

struct CurveKey {
  standin::MotionKey key;  // as the scene holds it
  float time = 0.0F;       // seconds
  GltfQuat value{};
  GltfQuat in{};  // tangents, per second; CUBICSPLINE only
  GltfQuat out{};
};

struct RotationCurve {
  Interpolation interpolation = Interpolation::linear;
  std::vector<CurveKey> keys;  // ascending time
  // The workbench's exact positions and values stand beside the channel.
  bool exact = false;
};

// Whether keys are the curve's keys exactly, bit for bit.
bool sameKeys(const std::vector<standin::MotionKey>& keys, const RotationCurve& curve);

// The curve keys make, in the interpolation of read (LINEAR without one).
// A key read holds unchanged (position, rotation and value bit for bit)
// keeps its time, value and tangents as read. Any other key gets its time
// from its position and its value from its rotation, and, in a CUBICSPLINE
// curve, Catmull-Rom tangents: the difference of its neighbours' values over
// the time between them (one-sided at the ends, zero for a lone key), each
// neighbour's sign first aligned to the key. That curve passes through the new
// key with the slope its neighbours give it, as an animator's spline does;
// zero tangents would stop the motion at every new key. Its value's sign is
// aligned to the key before it, so that the spline takes the short way.
RotationCurve curveOfKeys(const std::vector<standin::MotionKey>& keys,
                          const RotationCurve* read);

// A CUBICSPLINE curve's rotation between key `from` and the next, t of the
// way in time (0..1): glTF's Hermite spline of the two keys' values and
// tangents, normalised.
Quaternion cubicRotation(const RotationCurve& curve, std::size_t from, float t);

}  // namespace jolvent::workbench
