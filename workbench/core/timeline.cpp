/*
 * Blends rotations and evaluates a shape's keyed motion at a sequence position: evaluateMotion
 * finds the two keys around the position, then holds the earlier key, slerps between the two, or
 * hands the segment to cubicRotation, while the scalar value is blended linearly except when held.
 */
#include "workbench/core/timeline.h"

#include <cmath>

namespace jolvent::workbench {

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
  double bw = b.w, bx = b.x, by = b.y, bz = b.z;
  double cosine = static_cast<double>(a.w) * bw + static_cast<double>(a.x) * bx +
                  static_cast<double>(a.y) * by + static_cast<double>(a.z) * bz;
  // q and -q are the same rotation: go the short way round.
  if (cosine < 0.0) {
    cosine = -cosine;
    bw = -bw;
    bx = -bx;
    by = -by;
    bz = -bz;
  }
  double wa = 1.0 - t;
  double wb = t;
  // Above this cosine the sine is near zero and dividing by it would blow up, so the linear
  // weights stay. Example: identity to a 90° turn at t = 0.5 gives cosine 0.7071, angle π/4, both
  // weights sin(π/8)/sin(π/4) ≈ 0.541, which is the 45° turn.
  if (cosine < 0.9995) {
    const double angle = std::acos(cosine);
    const double sine = std::sin(angle);
    wa = std::sin((1.0 - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  const Quaternion blended{
      static_cast<float>(wa * a.w + wb * bw), static_cast<float>(wa * a.x + wb * bx),
      static_cast<float>(wa * a.y + wb * by), static_cast<float>(wa * a.z + wb * bz)};
  return quatNormalize(blended);
}

std::optional<Pose> evaluateMotion(const std::vector<standin::MotionKey>& keys,
                                   float position, const RotationCurve* curve) {
  if (keys.empty()) return std::nullopt;
  if (position <= keys.front().position)
    return Pose{keys.front().rotation, keys.front().value};
  if (position >= keys.back().position)
    return Pose{keys.back().rotation, keys.back().value};
  // Keys must be in ascending position. The loop stops at the first key at or after position,
  // which exists because position is below the last key's; from's position is then below to's, so
  // t never divides by zero. Example: keys at 0, 10, 20 and position 15 give next = 2 and t = 0.5.
  std::size_t next = 1;
  while (keys[next].position < position) ++next;
  const standin::MotionKey& from = keys[next - 1];
  const standin::MotionKey& to = keys[next];
  const float t = (position - from.position) / (to.position - from.position);
  const float value = from.value + (to.value - from.value) * t;
  // A curve whose key count differs from the motion's is ignored, and the segment is then slerped.
  const bool ofKeys = curve != nullptr && curve->keys.size() == keys.size();
  const Interpolation interpolation =
      ofKeys ? curve->interpolation : Interpolation::linear;
  switch (interpolation) {
    case Interpolation::step:
      return Pose{from.rotation, from.value};
    case Interpolation::cubicSpline:
      return Pose{cubicRotation(*curve, next - 1, t), value};
    case Interpolation::linear:
      break;
  }
  return Pose{slerp(from.rotation, to.rotation, t), value};
}

}  // namespace jolvent::workbench
