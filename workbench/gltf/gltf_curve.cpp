// A joint's rotation keys in glTF's own terms, and the spline between them.
#include "workbench/gltf/gltf_curve.h"

#include <cmath>
#include <cstring>

#include "workbench/gltf/gltf_rotation.h"

namespace jolvent::workbench {

namespace {

// Compares the raw bytes of position, rotation and value, so a float that compares equal but
// differs in bits, such as -0.0 against 0.0, counts as a changed key.
bool sameKey(const standin::MotionKey& a, const standin::MotionKey& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
         std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

double dot(const GltfQuat& a, const GltfQuat& b) {
  double sum = 0.0;
  // Summed in double, where each product of two floats is exact; a positive result puts q and
  // towards in the same half of the sphere.
  for (std::size_t i = 0; i < 4; ++i) sum += static_cast<double>(a[i]) * b[i];
  return sum;
}

// q or -q, the same rotation, whichever lies on the side of towards.
GltfQuat alignedTo(const GltfQuat& q, const GltfQuat& towards) {
  // A dot of exactly zero keeps q as it is.
  if (dot(q, towards) >= 0.0) return q;
  return {-q[0], -q[1], -q[2], -q[3]};
}

// (to - from) / seconds, zero when no time lies between them.
GltfQuat slope(const GltfQuat& from, const GltfQuat& to, float seconds) {
  GltfQuat result{};
  // Written as !(seconds > 0) so zero, negative and NaN spans all give the zero slope.
  if (!(seconds > 0.0F)) return result;
  for (std::size_t i = 0; i < 4; ++i) result[i] = (to[i] - from[i]) / seconds;
  return result;
}

// Catmull-Rom: the slope through the key's neighbours.
GltfQuat neighbourTangent(const std::vector<CurveKey>& keys, std::size_t k) {
  const CurveKey& key = keys[k];
  // Example: keys at 0, 1 and 2 seconds give the middle one (v2 - v0) / 2. The last key stands in
  // for its own after, giving (v - vprev) / (t - tprev). A lone key gets from == to, a zero span
  // and so a zero tangent.
  const bool hasBefore = k > 0;
  const bool hasAfter = k + 1 < keys.size();
  const GltfQuat before = hasBefore ? alignedTo(keys[k - 1].value, key.value) : key.value;
  const GltfQuat after = hasAfter ? alignedTo(keys[k + 1].value, key.value) : key.value;
  const float from = hasBefore ? keys[k - 1].time : key.time;
  const float to = hasAfter ? keys[k + 1].time : key.time;
  return slope(before, after, to - from);
}

}  // namespace

// Linear breaks out, so any value outside the three also names LINEAR.
const char* interpolationName(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::step:
      return "STEP";
    case Interpolation::cubicSpline:
      return "CUBICSPLINE";
    case Interpolation::linear:
      break;
  }
  return "LINEAR";
}

std::optional<Interpolation> interpolationNamed(const std::string& name) {
  if (name == "LINEAR") return Interpolation::linear;
  if (name == "STEP") return Interpolation::step;
  if (name == "CUBICSPLINE") return Interpolation::cubicSpline;
  return std::nullopt;
}

bool sameKeys(const std::vector<standin::MotionKey>& keys, const RotationCurve& curve) {
  if (keys.size() != curve.keys.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!sameKey(keys[i], curve.keys[i].key)) return false;
  }
  return true;
}

RotationCurve curveOfKeys(const std::vector<standin::MotionKey>& keys,
                          const RotationCurve* read) {
  RotationCurve curve;
  // Without a read curve the default LINEAR stands and no tangents are made.
  if (read != nullptr) curve.interpolation = read->interpolation;
  const bool cubic = curve.interpolation == Interpolation::cubicSpline;
  std::vector<std::size_t> fresh;
  std::size_t r = 0;
  for (const standin::MotionKey& key : keys) {
    // Both are in ascending position: the read key at this position, if any.
    while (read != nullptr && r < read->keys.size() &&
           read->keys[r].key.position < key.position)
      ++r;
    // r only moves forward, so the merge takes one pass. A read key at this position that differs
    // in any bit is not reused, and the key is made afresh.
    if (read != nullptr && r < read->keys.size() && sameKey(read->keys[r].key, key)) {
      curve.keys.push_back(read->keys[r]);
      continue;
    }
    CurveKey made;
    made.key = key;
    // Were kFramesPerSecond 24, position 48 would give 2.0 seconds.
    made.time = key.position / kFramesPerSecond;
    const GltfRotation g = toGltfRotation(key.rotation);
    made.value = {static_cast<float>(g.x), static_cast<float>(g.y),
                  static_cast<float>(g.z), static_cast<float>(g.w)};
    // Only a CUBICSPLINE curve flips signs; its first key keeps the sign toGltfRotation gives it.
    if (cubic && !curve.keys.empty())
      made.value = alignedTo(made.value, curve.keys.back().value);
    // Tangents wait until every key is placed, since a fresh key's tangent needs the key after it;
    // kept keys keep their read tangents.
    fresh.push_back(curve.keys.size());
    curve.keys.push_back(made);
  }
  if (cubic) {
    for (std::size_t k : fresh) {
      curve.keys[k].in = neighbourTangent(curve.keys, k);
      // In and out are equal, so the spline has no corner at a fresh key.
      curve.keys[k].out = curve.keys[k].in;
    }
  }
  return curve;
}

// keys[from + 1] must exist. Tangents are per second while s runs 0..1, so each is scaled by the
// span. At t = 0 only h00 is 1 and the answer is a's value; at t = 1 only h01 is 1 and it is b's.
Quaternion cubicRotation(const RotationCurve& curve, std::size_t from, float t) {
  const CurveKey& a = curve.keys[from];
  const CurveKey& b = curve.keys[from + 1];
  const double span = static_cast<double>(b.time) - a.time;
  const double s = t;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
  const double h10 = s3 - 2.0 * s2 + s;
  const double h01 = -2.0 * s3 + 3.0 * s2;
  const double h11 = s3 - s2;
  double q[4];
  double length = 0.0;
  for (std::size_t i = 0; i < 4; ++i) {
    q[i] = h00 * a.value[i] + h10 * span * a.out[i] + h01 * b.value[i] +
           h11 * span * b.in[i];
    length += q[i] * q[i];
  }
  length = std::sqrt(length);
  // A zero, NaN or infinite length cannot be normalised, so key a's scene rotation is answered.
  if (!(length > 0.0) || !std::isfinite(length)) return a.key.rotation;
  return fromGltfRotation({q[0] / length, q[1] / length, q[2] / length, q[3] / length});
}

}  // namespace jolvent::workbench
