// The rasteriser against a ray cast through every pixel's centre, in double
// precision: the triangle a ray meets first, in front of the near plane, is
// the one whose shade the pixel shows.
#include "workbench/view/mesh_rasteriser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace jolvent::workbench {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::uint32_t kBackground = 0x00202428U;

// Looking down -Z from z = 10 at the origin: x right, y up.
Camera straightCamera() {
  Camera camera;
  camera.target = {0, 0, 0};
  camera.yaw = 0;
  camera.pitch = 0;
  camera.distance = 10;
  camera.reach = 4;  // the near plane 0.04 from the eye
  return camera;
}

struct Triangle {
  Vec3 a, b, c;
  std::array<float, 4> colour;
};

struct Picture {
  // Pixels start at 0, not the background, so only begin can make the background appear.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);

  std::uint32_t at(int x, int y) const {
    // Rows run top to bottom, kWidth pixels each.
    return pixels[static_cast<std::size_t>(y * kWidth + x)];
  }
};

// One draw per triangle, in the order given.
Picture rasterise(const Camera& camera, const std::vector<Triangle>& triangles) {
  Picture picture;
  MeshRasteriser rasteriser;
  // begin takes the buffer with its size and the background colour; each picture must start with
  // it.
  rasteriser.begin({picture.pixels.data(), kWidth, kHeight}, kBackground);
  const ViewTransform view = viewTransform(camera, kWidth, kHeight);
  for (const Triangle& t : triangles)
    rasteriser.draw(view, {t.a, t.b, t.c}, {0, 1, 2}, t.colour);
  return picture;
}

// triangle indexes the scene's vector; depth is the ray's t, which equals view depth.
struct Hit {
  std::size_t triangle;
  double depth;
};

struct D3 {
  double x, y, z;
};
D3 minus(D3 a, D3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 cross(D3 a, D3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(D3 a, D3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Points go into the same view space the rasteriser uses, with depth as the third axis, so the ray
// cast and the pictures share one transform.
D3 inView(const ViewTransform& view, const Vec3& p) {
  const ViewPoint v = toView(view, p);
  return {v.x, v.y, v.depth};
}

// The first triangle the ray from the eye through the picture point (sx, sy)
// meets at a depth past the near plane.
std::optional<Hit> castRay(const ViewTransform& view,
                           const std::vector<Triangle>& triangles, double sx, double sy) {
  // The ray leaves the eye at the view origin; screen y grows downward, so it is flipped, and
  // dividing by focal with a depth of 1 makes a point at depth d sit at d times this direction.
  const D3 direction{(sx - view.centreX) / view.focal, (view.centreY - sy) / view.focal,
                     1};
  std::optional<Hit> first;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const D3 a = inView(view, triangles[i].a);
    const D3 e1 = minus(inView(view, triangles[i].b), a);
    const D3 e2 = minus(inView(view, triangles[i].c), a);
    // The ray-triangle test of Möller and Trumbore: u and v locate the hit within the triangle, t
    // along the ray.
    const D3 p = cross(direction, e2);
    const double determinant = dot(e1, p);
    // A determinant near 0 means the ray runs along the triangle's plane; that triangle is passed
    // over.
    if (std::abs(determinant) < 1e-12) continue;
    const D3 s = minus(D3{0, 0, 0}, a);
    const double u = dot(s, p) / determinant;
    const D3 q = cross(s, e1);
    const double v = dot(direction, q) / determinant;
    const double t = dot(e2, q) / determinant;  // the depth: direction's is 1
    // Hits outside the triangle, behind the eye or nearer than the near plane are not what the
    // pixel may show.
    if (u < 0 || v < 0 || u + v > 1 || t < view.nearDepth) continue;
    // The nearest hit wins whatever the draw order; on an exact tie the earlier triangle keeps the
    // pixel.
    if (!first || t < first->depth) first = Hit{i, t};
  }
  return first;
}

// The lighting of a face by a light at the eye, in double precision.
float referenceLighting(const ViewTransform& view, const Triangle& t) {
  // The light sits at the eye, so the lighting is the cosine between the face normal and the line
  // from the eye to the face's middle.
  const D3 a = inView(view, t.a);
  const D3 b = inView(view, t.b);
  const D3 c = inView(view, t.c);
  const D3 normal = cross(minus(b, a), minus(c, a));
  // The sum of the corners is three times the centroid; the factor cancels in the normalisation
  // below.
  const D3 sight{a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
  // The absolute value lights both windings alike; a face square to the line of sight gets 1.
  return static_cast<float>(std::abs(dot(normal, sight)) /
                            std::sqrt(dot(normal, normal) * dot(sight, sight)));
}

bool closeColours(std::uint32_t a, std::uint32_t b) {
  // Only blue, green and red are compared, each within 1, which allows for single-precision
  // rounding.
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFFU);
    const int cb = static_cast<int>((b >> shift) & 0xFFU);
    if (std::abs(ca - cb) > 1) return false;
  }
  return true;
}

// Every pixel whose ray and four rays a twentieth of a pixel around it agree
// shows what they meet; the others lie on an edge or where two faces cross.
void expectAsRayCast(const Camera& camera, const std::vector<Triangle>& triangles,
                     const std::string& name) {
  const Picture picture = rasterise(camera, triangles);
  const ViewTransform view = viewTransform(camera, kWidth, kHeight);
  int decided = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      const std::optional<Hit> hit = castRay(view, triangles, cx, cy);
      bool clear = true;
      // Four rays a twentieth of a pixel around the centre; if any meets another triangle, or hits
      // where the centre misses, the pixel is on an edge or a crossing and is not judged.
      for (const auto& [dx, dy] :
           {std::pair{0.05, 0.0}, {-0.05, 0.0}, {0.0, 0.05}, {0.0, -0.05}}) {
        const std::optional<Hit> near = castRay(view, triangles, cx + dx, cy + dy);
        if (near.has_value() != hit.has_value() ||
            (hit && near->triangle != hit->triangle))
          clear = false;
      }
      if (!clear) continue;
      ++decided;
      const std::string where =
          name + ": pixel " + std::to_string(x) + "," + std::to_string(y);
      // A miss must show exactly the background, with no tolerance.
      if (!hit) {
        ASSERT_EQ(picture.at(x, y), kBackground) << where;
        continue;
      }
      const Triangle& t = triangles[hit->triangle];
      // The expected shade goes through shadedPixel with the double-precision lighting, so this
      // test judges which face wins and how it is lit, while encoding is tested on its own below.
      const std::uint32_t expected = shadedPixel(t.colour, referenceLighting(view, t));
      ASSERT_TRUE(closeColours(picture.at(x, y), expected))
          << where << " shows " << std::hex << picture.at(x, y) << ", not " << expected
          << " of triangle " << std::dec << hit->triangle;
    }
  // More than half of the 3072 pixels must be judged, so skipping edges cannot hide a wrong
  // picture.
  EXPECT_GT(decided, kWidth * kHeight / 2) << name;
}

constexpr std::array<float, 4> kRed{1, 0, 0, 1};
constexpr std::array<float, 4> kGreen{0, 1, 0, 1};
constexpr std::array<float, 4> kBlue{0.2F, 0.3F, 1, 1};
constexpr std::array<float, 4> kGrey{0.6F, 0.6F, 0.6F, 1};

TEST(MeshRasteriser, ShowsWhatARayThroughEachPixelMeetsFirst) {
  struct Scene {
    const char* name;
    std::vector<Triangle> triangles;
  };
  // The eye is at z 10 and the near plane at 9.96; the scenes cover both windings, draw order both
  // ways, faces crossing in the middle, faces cut by the near plane with corners at 9.99 between
  // it and the eye, a face wholly behind the eye, and one far past every side of the screen.
  const std::vector<Scene> scenes{
      {"one triangle facing the eye", {{{-3, -2, 0}, {3, -2, 0}, {0, 3, 0}, kRed}}},
      {"one triangle wound the other way", {{{-3, -2, 0}, {0, 3, 0}, {3, -2, 0}, kRed}}},
      {"one turned away from the eye", {{{-3, -2, -2}, {3, -2, 2}, {0, 3, 0}, kGreen}}},
      {"the nearer of two drawn first",
       {{{-2, -2, 2}, {3, -1, 2}, {0, 3, 2}, kRed},
        {{-3, -3, -1}, {2, -2, -1}, {1, 3, -1}, kGreen}}},
      {"the nearer of two drawn last",
       {{{-3, -3, -1}, {2, -2, -1}, {1, 3, -1}, kGreen},
        {{-2, -2, 2}, {3, -1, 2}, {0, 3, 2}, kRed}}},
      {"two faces crossing each other",
       {{{-4, -3, -2}, {4, -3, 2}, {0, 3, 0}, kRed},
        {{-4, -3, 2}, {4, -3, -2}, {0, 3, 0}, kBlue}}},
      {"a floor running from beyond the target to behind the eye",
       {{{-30, -1, -20}, {30, -1, -20}, {0, -1, 60}, kGrey}}},
      {"a face whose near corners are nearer than the near plane",
       {{{-1, -1, 9.99F}, {1, -1, 9.99F}, {0, 1, 8}, kBlue}}},
      {"a face reaching nearer than the near plane on the line of sight",
       {{{0, 0, 9.99F}, {-1, -1, 5}, {1, -1, 5}, kRed}}},
      {"a triangle wholly behind the eye",
       {{{-3, -2, 11}, {3, -2, 11}, {0, 3, 12}, kRed}}},
      {"a triangle reaching far past every side",
       {{{-500, -400, -1}, {500, -400, -1}, {0, 900, -1}, kGreen}}},
  };
  for (const Scene& scene : scenes)
    expectAsRayCast(straightCamera(), scene.triangles, scene.name);
}

TEST(MeshRasteriser, ShowsWhatARayMeetsInAHeapOfTrianglesFromAnySide) {
  // A fixed seed makes every heap the same on each run.
  std::mt19937 engine(11U);
  auto uniform = [&](float low, float high) {
    // uniform steps from low towards high in 100000 even steps, never reaching high.
    return low + (high - low) * static_cast<float>(engine() % 100000U) / 100000.0F;
  };
  for (int round = 0; round < 8; ++round) {
    std::vector<Triangle> triangles;
    for (int i = 0; i < 12; ++i) {
      // Middles reach z 9.5 and corners stray 3 further, so some triangles pass the eye or cross
      // the near plane.
      const Vec3 middle{uniform(-4, 4), uniform(-3, 3), uniform(-6, 9.5F)};
      auto corner = [&] {
        return Vec3{middle.x + uniform(-3, 3), middle.y + uniform(-3, 3),
                    middle.z + uniform(-3, 3)};
      };
      triangles.push_back({corner(),
                           corner(),
                           corner(),
                           {uniform(0, 1), uniform(0, 1), uniform(0, 1), 1}});
    }
    Camera camera = straightCamera();
    // Random yaw and pitch view each heap from a different side.
    camera.yaw = uniform(-3, 3);
    camera.pitch = uniform(-1.4F, 1.4F);
    expectAsRayCast(camera, triangles, "heap " + std::to_string(round));
  }
}

TEST(MeshRasteriser, AFaceIsLitByALightAtTheEyeOnEitherSide) {
  const Camera camera = straightCamera();
  const Vec3 a{-3, -2, 0};
  const Vec3 b{3, -2, 0};
  const Vec3 c{0, 3, 0};
  const Picture front = rasterise(camera, {{a, b, c, kRed}});
  // The same face wound the other way must be drawn and lit the same.
  const Picture back = rasterise(camera, {{a, c, b, kRed}});
  // Tilted about the vertical through its middle: less light reaches it.
  const Picture tilted = rasterise(camera, {{{-3, -2, -2}, {3, -2, 2}, {0, 3, 0}, kRed}});
  const int x = kWidth / 2;
  const int y = kHeight / 2;
  EXPECT_EQ(front.at(x, y), back.at(x, y));
  EXPECT_EQ(front.at(x, y) & 0x00FFFFU, 0U) << "a red face shows no green or blue";
  EXPECT_GT(front.at(x, y) >> 16, tilted.at(x, y) >> 16);
  // Even tilted, the face is lit above black.
  EXPECT_GT(tilted.at(x, y) >> 16, 0U);
}

TEST(MeshRasteriser, ColoursAreLitThenEncodedForTheScreen) {
  struct Case {
    std::array<float, 4> colour;
    float lighting;
    std::uint32_t pixel;
  };
  // The last case shows components clamped to 0..1 before encoding, with NaN taken as 0.
  const Case cases[] = {
      {{1, 1, 1, 1}, 1, 0x00FFFFFFU},
      {{1, 0, 0, 1}, 1, 0x00FF0000U},
      {{0, 0, 1, 1}, 1, 0x000000FFU},
      {{0.5F, 0.5F, 0.5F, 1}, 1, 0x00BCBCBCU},  // sRGB of linear 0.5 is 188
      {{1, 1, 1, 1}, 0, 0x00898989U},           // the ambient quarter: 137
      {{2, -1, std::nanf(""), 1}, 1, 0x00FF0000U},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shadedPixel(c.colour, c.lighting), c.pixel)
        << c.colour[0] << " " << c.colour[1] << " " << c.colour[2] << " at "
        << c.lighting;
}

TEST(MeshRasteriser, EachPictureStartsFromTheBackground) {
  // The buffer is filled with a colour the test never draws, so a pixel begin misses shows up.
  std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x12345678U);
  MeshRasteriser rasteriser;
  const ViewTransform view = viewTransform(straightCamera(), kWidth, kHeight);
  rasteriser.begin({pixels.data(), kWidth, kHeight}, kBackground);
  // This face, at z 5, is nearer than the next picture's face at z -5.
  rasteriser.draw(view, {{-3, -2, 5}, {3, -2, 5}, {0, 3, 5}}, {0, 1, 2}, kRed);
  // The next picture: a face farther away than the last one's is drawn.
  rasteriser.begin({pixels.data(), kWidth, kHeight}, kBackground);
  EXPECT_EQ(pixels[0], kBackground);
  rasteriser.draw(view, {{-3, -2, -5}, {3, -2, -5}, {0, 3, -5}}, {0, 1, 2}, kGreen);
  // If depths carried over from the first picture, the green face would stay hidden; the centre
  // pixel must show no red and must not be the background.
  EXPECT_EQ(
      pixels[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)] & 0xFF0000U,
      0U);
  EXPECT_NE(pixels[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)],
            kBackground);
}

TEST(MeshRasteriser, ACornerWithoutAPlaceOnTheScreenLeavesOnlyItsOwnTrianglesUndrawn) {
  const Camera camera = straightCamera();
  const Triangle drawn{{-3, -2, 0}, {3, -2, 0}, {0, 3, 0}, kRed};
  const Picture alone = rasterise(camera, {drawn});
  const float nan = std::nanf("");
  const float inf = INFINITY;
  // The broken triangle comes first, so skipping it must leave nothing that changes the good one
  // drawn after it.
  for (const Vec3& corner : {Vec3{nan, 0, 0}, Vec3{0, inf, 0}, Vec3{0, 0, -inf}}) {
    SCOPED_TRACE(std::to_string(corner.x) + " " + std::to_string(corner.y) + " " +
                 std::to_string(corner.z));
    const Picture picture =
        rasterise(camera, {{{-1, -1, 1}, {1, -1, 1}, corner, kGreen}, drawn});
    EXPECT_EQ(picture.pixels, alone.pixels);
  }
  // Corners so far out that cutting the triangle at the screen's edges
  // overflows: drawn or not, the picture holds only the two faces' shades.
  for (const Vec3& corner : {Vec3{3e38F, 1e38F, 0}, Vec3{-3e38F, 0, 3e38F}}) {
    const Picture picture =
        rasterise(camera, {{{-1, -1, 1}, {1, -1, 1}, corner, kGreen}, drawn});
    for (std::uint32_t pixel : picture.pixels) {
      // Each pixel must be the background, red alone or green alone; any mix would show stray
      // writes.
      EXPECT_TRUE(pixel == kBackground || (pixel & 0x00FFFFU) == 0 ||
                  (pixel & 0xFF00FFU) == 0)
          << std::hex << pixel;
    }
  }
}

}  // namespace
}  // namespace jolvent::workbench
