#include "workbench/view/triangle_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace jolvent::workbench {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 40;

struct Counts {
  std::vector<int> at = std::vector<int>(kWidth * kHeight, 0);
  bool outside = false;  // a pixel plotted off the picture

  void add(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    coverTriangle(a, b, c, kWidth, kHeight, [this](int x, int y, float) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        outside = true;
      else
        ++at[static_cast<std::size_t>(y * kWidth + x)];
    });
  }
};

// Whether (x, y) lies inside the convex polygon by more than margin pixels,
// or outside it by more than margin, in double precision; 0 when too near an
// edge to say.
int sideOf(const std::vector<ScreenVertex>& polygon, double x, double y, double margin) {
  bool inside = true;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const ScreenVertex& u = polygon[i];
    const ScreenVertex& v = polygon[(i + 1) % polygon.size()];
    const double dx = v.x - u.x;
    const double dy = v.y - u.y;
    const double distance = (dx * (y - u.y) - dy * (x - u.x)) / std::hypot(dx, dy);
    if (std::abs(distance) < margin) return 0;
    if (distance < 0) inside = false;
  }
  return inside ? 1 : -1;
}

// A convex polygon cut into triangles in two ways: a fan from a corner, and
// a fan from a point inside. The triangles share their edges, on the
// picture's pixel centres too where the corners lie on them: every pixel
// inside is covered once, none twice, none outside.
TEST(TriangleCoverage, TrianglesSharingEdgesCoverEachPixelOnce) {
  std::mt19937 engine(7U);
  auto coordinate = [&](float size, bool onCentres) {
    const auto value = static_cast<float>(engine() % 1000U) / 1000.0F * size;
    return onCentres ? std::floor(value) + 0.5F : value;
  };
  for (int round = 0; round < 60; ++round) {
    const bool onCentres = round % 3 == 0;
    // A regular polygon, squashed and moved, with its corners on pixel
    // centres every third round so that edges run through centres.
    const int sides = 3 + round % 6;
    const float cx = coordinate(kWidth, false);
    const float cy = coordinate(kHeight, false);
    std::vector<ScreenVertex> polygon;
    for (int i = 0; i < sides; ++i) {
      const double angle = 6.2831853 * i / sides + round;
      float x = cx + 30.0F * static_cast<float>(std::cos(angle));
      float y = cy + 18.0F * static_cast<float>(std::sin(angle));
      if (onCentres) {
        x = std::floor(x) + 0.5F;
        y = std::floor(y) + 0.5F;
      }
      polygon.push_back({x, y, 1.0F});
    }
    Counts fromCorner;
    Counts fromInside;
    ScreenVertex middle{0, 0, 1};
    for (const ScreenVertex& v : polygon) {
      middle.x += v.x / static_cast<float>(sides);
      middle.y += v.y / static_cast<float>(sides);
    }
    for (int i = 0; i < sides; ++i) {
      const ScreenVertex& u = polygon[static_cast<std::size_t>(i)];
      const ScreenVertex& v = polygon[static_cast<std::size_t>((i + 1) % sides)];
      if (i > 0 && i + 1 < sides) fromCorner.add(polygon[0], u, v);
      // Every other triangle wound the other way: both sides count.
      if (i % 2 == 0)
        fromInside.add(middle, u, v);
      else
        fromInside.add(middle, v, u);
    }
    for (const Counts* counts : {&fromCorner, &fromInside}) {
      ASSERT_FALSE(counts->outside);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const int count = counts->at[static_cast<std::size_t>(y * kWidth + x)];
          const std::string where = "round " + std::to_string(round) + " pixel " +
                                    std::to_string(x) + "," + std::to_string(y);
          ASSERT_LE(count, 1) << where;
          const int side = sideOf(polygon, x + 0.5, y + 0.5, 0.01);
          if (side != 0) {
            ASSERT_EQ(count, side > 0 ? 1 : 0) << where;
          }
        }
    }
  }
}

// Two triangles making a square with its corners on pixel centres: the
// centres on its edges go to the square's top and left edges only, as they
// would to the square's neighbours' bottom and right.
TEST(TriangleCoverage, ACentreOnAnEdgeGoesToTheTopAndLeftEdges) {
  Counts counts;
  const ScreenVertex a{10.5F, 5.5F, 1};
  const ScreenVertex b{20.5F, 5.5F, 1};
  const ScreenVertex c{20.5F, 15.5F, 1};
  const ScreenVertex d{10.5F, 15.5F, 1};
  counts.add(a, b, c);
  counts.add(a, c, d);
  int total = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int count = counts.at[static_cast<std::size_t>(y * kWidth + x)];
      total += count;
      const bool wanted = x >= 10 && x < 20 && y >= 5 && y < 15;
      EXPECT_EQ(count, wanted ? 1 : 0) << x << "," << y;
    }
  EXPECT_EQ(total, 100);
}

TEST(TriangleCoverage, NearnessIsInterpolatedAtEachPixelsCentre) {
  const ScreenVertex a{3.2F, 2.7F, 0.5F};
  const ScreenVertex b{40.9F, 9.1F, 0.1F};
  const ScreenVertex c{12.4F, 37.3F, 0.9F};
  const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  int plotted = 0;
  coverTriangle(a, c, b, kWidth, kHeight, [&](int x, int y, float nearness) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double wb = ((px - a.x) * (c.y - a.y) - (py - a.y) * (c.x - a.x)) / area;
    const double wc = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / area;
    const double expected =
        (1 - wb - wc) * a.nearness + wb * b.nearness + wc * c.nearness;
    // The corners snap to a 256th of a pixel.
    EXPECT_NEAR(nearness, expected, 2e-4) << x << "," << y;
    ++plotted;
  });
  EXPECT_GT(plotted, 400);
}

TEST(TriangleCoverage, NothingForATriangleOfNoAreaOrOffThePicture) {
  struct Case {
    const char* name;
    ScreenVertex a, b, c;
  };
  const Case cases[] = {
      {"a line", {1, 1, 1}, {30, 20, 1}, {15.5F, 10.5F, 1}},
      {"a point", {5, 5, 1}, {5, 5, 1}, {5, 5, 1}},
      {"left of the picture", {-90, 1, 1}, {-40, 30, 1}, {-60, 2, 1}},
      {"below the picture", {1, 300, 1}, {30, 200, 1}, {20, 41, 1}},
      {"between two centres", {5.6F, 5.6F, 1}, {6.4F, 5.6F, 1}, {6, 6.4F, 1}},
  };
  for (const Case& c : cases) {
    Counts counts;
    counts.add(c.a, c.b, c.c);
    EXPECT_FALSE(counts.outside) << c.name;
    for (int count : counts.at) ASSERT_EQ(count, 0) << c.name;
  }
}

}  // namespace
}  // namespace jolvent::workbench
