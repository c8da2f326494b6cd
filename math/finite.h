// Numbers that are numbers. A NaN or an infinity can come from stored bytes
// or from the host; where one would be shown, composed or written back, the
// callers fall back to a sound value instead.
#pragma once

#include <cmath>

#include "math/quaternion.h"

namespace jolvent {

inline bool isFinite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
         std::isfinite(q.z);
}

inline float finiteOr(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

inline Quaternion finiteOr(const Quaternion& q, const Quaternion& fallback) {
  return isFinite(q) ? q : fallback;
}

}  // namespace jolvent
