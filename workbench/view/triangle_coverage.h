// Which pixels a triangle on the screen covers: those whose centres lie inside
// it. A centre exactly on an edge belongs to the triangle only when that edge
// is a top or a left one, so triangles that share an edge cover each pixel
// along it once, with neither gap nor overlap. Corners are snapped to a 256th
// of a pixel and the edges evaluated in integers, which makes the shared
// edge's test exact.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace jolvent::workbench {

struct ScreenVertex {
  float x = 0.0F;  // pixels, y down; the centre of pixel (0, 0) is (0.5, 0.5)
  float y = 0.0F;
  float nearness = 0.0F;  // 1 / depth, which is linear across the screen
};

inline constexpr int kSubpixelBits = 8;

// A corner snapped to the subpixel grid, once for every triangle it is in.
struct SnappedVertex {
  std::int64_t x = 0;
  std::int64_t y = 0;
  float nearness = 0.0F;
};

namespace coverage_detail {

inline constexpr std::int64_t kOne = std::int64_t{1} << kSubpixelBits;
inline constexpr std::int64_t kHalf = kOne / 2;

using Fixed = SnappedVertex;

// To the nearest, halves away from zero, as llround does; written out
// because some C libraries make llround a slow call.
inline std::int64_t toSubpixels(float pixels) {
  const float scaled = pixels * static_cast<float>(kOne);
  return static_cast<std::int64_t>(scaled + (scaled < 0.0F ? -0.5F : 0.5F));
}

// Twice the signed area of u, v, p, positive when p lies to the inside of u to
// v for a triangle wound as the coverage orders it.
inline std::int64_t edge(const Fixed& u, const Fixed& v, std::int64_t px,
                         std::int64_t py) {
  return (v.x - u.x) * (py - u.y) - (v.y - u.y) * (px - u.x);
}

// A centre on the edge u to v is inside for a top edge (level, going right in
// this winding) or a left one (going up).
inline std::int64_t bias(const Fixed& u, const Fixed& v) {
  const std::int64_t dx = v.x - u.x;
  const std::int64_t dy = v.y - u.y;
  return dy < 0 || (dy == 0 && dx > 0) ? 0 : -1;
}

// The first and last pixel whose centre lies in [low, high] (fixed point),
// within [0, size).
inline std::pair<int, int> pixelSpan(std::int64_t low, std::int64_t high, int size) {
  auto floorDiv = [](std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
  };
  const std::int64_t first = -floorDiv(-(low - kHalf), kOne);  // ceiling
  const std::int64_t last = floorDiv(high - kHalf, kOne);
  return {static_cast<int>(std::max<std::int64_t>(first, 0)),
          static_cast<int>(std::min<std::int64_t>(last, size - 1))};
}

}  // namespace coverage_detail

inline SnappedVertex snapped(const ScreenVertex& v) {
  return {coverage_detail::toSubpixels(v.x), coverage_detail::toSubpixels(v.y),
          v.nearness};
}

// Calls plot(x, y, nearness) for every covered pixel of a width by height
// picture, either winding, nearness interpolated at the pixel's centre.
// Corners must lie within a few thousand pixels of the picture.
template <class Plot>
void coverTriangle(SnappedVertex fa, SnappedVertex fb, SnappedVertex fc, int width,
                   int height, Plot&& plot) {
  using namespace coverage_detail;
  std::int64_t area = edge(fa, fb, fc.x, fc.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(fb, fc);
    area = -area;
  }
  const SnappedVertex& a = fa;
  const SnappedVertex& b = fb;
  const SnappedVertex& c = fc;
  const auto [left, right] =
      pixelSpan(std::min({fa.x, fb.x, fc.x}), std::max({fa.x, fb.x, fc.x}), width);
  const auto [top, bottom] =
      pixelSpan(std::min({fa.y, fb.y, fc.y}), std::max({fa.y, fb.y, fc.y}), height);
  if (left > right || top > bottom) return;

  // Each corner's weight is the edge across from it.
  const std::int64_t biasA = bias(fb, fc);
  const std::int64_t biasB = bias(fc, fa);
  const std::int64_t biasC = bias(fa, fb);
  const std::int64_t stepXA = -(fc.y - fb.y) * kOne;
  const std::int64_t stepXB = -(fa.y - fc.y) * kOne;
  const std::int64_t stepXC = -(fb.y - fa.y) * kOne;
  const std::int64_t stepYA = (fc.x - fb.x) * kOne;
  const std::int64_t stepYB = (fa.x - fc.x) * kOne;
  const std::int64_t stepYC = (fb.x - fa.x) * kOne;
  const double perArea = 1.0 / static_cast<double>(area);
  const auto nearnessStepX =
      static_cast<float>((static_cast<double>(stepXA) * a.nearness +
                          static_cast<double>(stepXB) * b.nearness +
                          static_cast<double>(stepXC) * c.nearness) *
                         perArea);

  const std::int64_t startX = left * kOne + kHalf;
  std::int64_t rowA = edge(fb, fc, startX, top * kOne + kHalf);
  std::int64_t rowB = edge(fc, fa, startX, top * kOne + kHalf);
  std::int64_t rowC = edge(fa, fb, startX, top * kOne + kHalf);
  for (int y = top; y <= bottom; ++y) {
    std::int64_t wa = rowA;
    std::int64_t wb = rowB;
    std::int64_t wc = rowC;
    auto nearness = static_cast<float>((static_cast<double>(wa) * a.nearness +
                                        static_cast<double>(wb) * b.nearness +
                                        static_cast<double>(wc) * c.nearness) *
                                       perArea);
    for (int x = left; x <= right; ++x) {
      if (((wa + biasA) | (wb + biasB) | (wc + biasC)) >= 0) plot(x, y, nearness);
      wa += stepXA;
      wb += stepXB;
      wc += stepXC;
      nearness += nearnessStepX;
    }
    rowA += stepYA;
    rowB += stepYB;
    rowC += stepYC;
  }
}

template <class Plot>
void coverTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                   int width, int height, Plot&& plot) {
  coverTriangle(snapped(a), snapped(b), snapped(c), width, height, plot);
}

}  // namespace jolvent::workbench
