#include "workbench/view/mesh_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace jolvent::workbench {

namespace {

// What a face seen edge-on still shows of its colour.
constexpr float kAmbient = 0.25F;
// Pixels past each side of the picture where triangles are cut, so that
// their corners stay small numbers for the coverage's integers.
constexpr float kGuardBand = 64.0F;
// Linear light in this many steps to the screen's encoding.
constexpr int kEncodingSteps = 4096;

// The planes a triangle is cut at, as bits: the near plane, then the guard
// band's left, right, top and bottom.
constexpr int kClipPlanes = 5;

struct Planes {
  float nearDepth;
  float focal;
  float left;    // centreX + guard
  float right;   // width + guard - centreX
  float top;     // centreY + guard
  float bottom;  // height + guard - centreY

  // How far inside plane p the point is; negative outside.
  float inside(int p, const ViewPoint& v) const {
    switch (p) {
      case 0:
        return v.depth - nearDepth;
      case 1:
        return focal * v.x + left * v.depth;
      case 2:
        return right * v.depth - focal * v.x;
      case 3:
        return top * v.depth - focal * v.y;
      default:
        return focal * v.y + bottom * v.depth;
    }
  }

  std::uint8_t outside(const ViewPoint& v) const {
    std::uint8_t bits = 0;
    for (int p = 0; p < kClipPlanes; ++p)
      if (!(inside(p, v) >= 0.0F)) bits = static_cast<std::uint8_t>(bits | (1U << p));
    return bits;
  }
};

// A point in the camera's frame that has a place on the screen: a position
// that is not finite, or one beyond what the view's arithmetic holds, has
// none, and its triangles are not drawn (the screen's integers cannot take
// it).
bool placeable(const ViewPoint& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.depth);
}
// The outside bits of a position without a place, beyond every plane's bit.
constexpr std::uint8_t kUnplaced = 0x80;
static_assert(kClipPlanes < 8);

Planes planesOf(const ViewTransform& view, int width, int height) {
  return {view.nearDepth,
          view.focal,
          view.centreX + kGuardBand,
          static_cast<float>(width) + kGuardBand - view.centreX,
          view.centreY + kGuardBand,
          static_cast<float>(height) + kGuardBand - view.centreY};
}

// A corner the near plane cut may lie a rounding error before it.
SnappedVertex screenVertex(const ViewTransform& view, const ViewPoint& v) {
  const ScreenPoint s = perspective(view, v);
  return snapped({s.x, s.y, 1.0F / v.depth});
}

// The face's lighting by a light at the eye: the cosine between its normal
// and the line from the eye to its middle, either side alike.
float lightingOf(const ViewPoint& a, const ViewPoint& b, const ViewPoint& c) {
  const Vec3 ab{b.x - a.x, b.y - a.y, b.depth - a.depth};
  const Vec3 ac{c.x - a.x, c.y - a.y, c.depth - a.depth};
  const Vec3 normal = vecCross(ab, ac);
  const Vec3 sight{a.x + b.x + c.x, a.y + b.y + c.y, a.depth + b.depth + c.depth};
  const float lengths = std::sqrt(vecDot(normal, normal) * vecDot(sight, sight));
  if (!(lengths > 0.0F)) return 0.0F;
  return std::min(std::abs(vecDot(normal, sight)) / lengths, 1.0F);
}

const std::array<std::uint8_t, kEncodingSteps + 1>& screenEncoding() {
  static const std::array<std::uint8_t, kEncodingSteps + 1> table = [] {
    std::array<std::uint8_t, kEncodingSteps + 1> steps{};
    for (int i = 0; i <= kEncodingSteps; ++i) {
      const double linear = static_cast<double>(i) / kEncodingSteps;
      const double encoded = linear <= 0.0031308
                                 ? 12.92 * linear
                                 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
      steps[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
    }
    return steps;
  }();
  return table;
}

// The polygon left of a triangle once it is cut at every plane it crosses:
// up to one corner more per plane.
struct Polygon {
  std::array<ViewPoint, 3 + kClipPlanes> corners;
  int count = 0;
};

Polygon clipped(const Planes& planes, std::uint8_t crossed, const ViewPoint& a,
                const ViewPoint& b, const ViewPoint& c) {
  Polygon polygon;
  polygon.corners[0] = a;
  polygon.corners[1] = b;
  polygon.corners[2] = c;
  polygon.count = 3;
  for (int p = 0; p < kClipPlanes && polygon.count > 0; ++p) {
    if ((crossed & (1U << p)) == 0) continue;
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
      const ViewPoint& from = polygon.corners[static_cast<std::size_t>(i)];
      const ViewPoint& to =
          polygon.corners[static_cast<std::size_t>((i + 1) % polygon.count)];
      const float fromInside = planes.inside(p, from);
      const float toInside = planes.inside(p, to);
      if (fromInside >= 0.0F) kept.corners[static_cast<std::size_t>(kept.count++)] = from;
      if ((fromInside >= 0.0F) != (toInside >= 0.0F)) {
        const float t = fromInside / (fromInside - toInside);
        kept.corners[static_cast<std::size_t>(kept.count++)] = {
            from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
            from.depth + t * (to.depth - from.depth)};
      }
    }
    polygon = kept;
  }
  return polygon;
}

}  // namespace

std::uint32_t shadedPixel(const std::array<float, 4>& colour, float lighting) {
  const float light = kAmbient + (1.0F - kAmbient) * std::clamp(lighting, 0.0F, 1.0F);
  const auto& encoding = screenEncoding();
  auto channel = [&](float c) {
    const float lit = c * light;
    if (!(lit > 0.0F)) return encoding[0];  // not a number too
    // Rounded by hand: some C libraries make lround a slow call.
    return encoding[static_cast<std::size_t>(std::min(lit, 1.0F) * kEncodingSteps +
                                             0.5F)];
  };
  return packPixel(channel(colour[0]), channel(colour[1]), channel(colour[2]));
}

void MeshRasteriser::begin(PixelBuffer target, std::uint32_t background) {
  target_ = target;
  const auto count =
      static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height);
  std::fill(target.pixels, target.pixels + count, background);
  nearness_.assign(count, 0.0F);
}

void MeshRasteriser::draw(const ViewTransform& view, const std::vector<Vec3>& positions,
                          const std::vector<std::uint32_t>& triangles,
                          const std::array<float, 4>& colour) {
  const int width = target_.width;
  const int height = target_.height;
  const Planes planes = planesOf(view, width, height);
  const std::size_t count = positions.size();
  viewPoints_.resize(count);
  screen_.resize(count);
  outside_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    viewPoints_[i] = toView(view, positions[i]);
    if (!placeable(viewPoints_[i])) {
      outside_[i] = kUnplaced;
      continue;
    }
    outside_[i] = planes.outside(viewPoints_[i]);
    if (outside_[i] == 0) screen_[i] = screenVertex(view, viewPoints_[i]);
  }

  std::uint32_t* pixels = target_.pixels;
  float* nearness = nearness_.data();
  std::uint32_t shade = 0;
  auto plot = [&](int x, int y, float z) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x);
    if (z > nearness[at]) {
      nearness[at] = z;
      pixels[at] = shade;
    }
  };
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const std::uint32_t ia = triangles[t];
    const std::uint32_t ib = triangles[t + 1];
    const std::uint32_t ic = triangles[t + 2];
    const std::uint8_t outA = outside_[ia];
    const std::uint8_t outB = outside_[ib];
    const std::uint8_t outC = outside_[ic];
    if (((outA | outB | outC) & kUnplaced) != 0) continue;
    if ((outA & outB & outC) != 0) continue;  // wholly beyond one plane
    const ViewPoint& a = viewPoints_[ia];
    const ViewPoint& b = viewPoints_[ib];
    const ViewPoint& c = viewPoints_[ic];
    shade = shadedPixel(colour, lightingOf(a, b, c));
    const std::uint8_t crossed = outA | outB | outC;
    if (crossed == 0) {
      coverTriangle(screen_[ia], screen_[ib], screen_[ic], width, height, plot);
      continue;
    }
    const Polygon polygon = clipped(planes, crossed, a, b, c);
    if (polygon.count < 3) continue;
    // Corners far enough out overflow the cut's arithmetic.
    if (!std::all_of(polygon.corners.begin(), polygon.corners.begin() + polygon.count,
                     placeable))
      continue;
    const SnappedVertex first = screenVertex(view, polygon.corners[0]);
    for (int i = 1; i + 1 < polygon.count; ++i)
      coverTriangle(first,
                    screenVertex(view, polygon.corners[static_cast<std::size_t>(i)]),
                    screenVertex(view, polygon.corners[static_cast<std::size_t>(i + 1)]),
                    width, height, plot);
  }
}

}  // namespace jolvent::workbench
