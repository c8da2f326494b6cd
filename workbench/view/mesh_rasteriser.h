// The viewport's meshes drawn in software into plain 32-bit pixels, the
// memory bitmap's own: a depth buffer, flat shading by a light at the eye, the
// near plane clipped, both sides of every triangle drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "math/vec3.h"
#include "workbench/view/camera.h"
#include "workbench/view/triangle_coverage.h"

namespace jolvent::workbench {

// Pixels as a 32-bit top-down bitmap holds them: rows from the top, each
// pixel 0x00RRGGBB.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

constexpr std::uint32_t packPixel(std::uint8_t red, std::uint8_t green,
                                  std::uint8_t blue) {
  return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// The colour a face of a linear RGB colour shows, lit by the light at the eye
// at lighting 0 (seen edge-on: the ambient light alone) to 1 (facing the eye),
// encoded for the screen (sRGB).
std::uint32_t shadedPixel(const std::array<float, 4>& colour, float lighting);

class MeshRasteriser {
public:
  // Starts a picture into target: every pixel the background, and nothing
  // drawn yet for a triangle to be hidden behind. The target's pixels must
  // stay there until the picture is done.
  void begin(PixelBuffer target, std::uint32_t background);
  // Draws the triangles (three indices into positions each, every index
  // below positions.size()) in colour, where they are nearer the eye than
  // what the picture shows already.
  void draw(const ViewTransform& view, const std::vector<Vec3>& positions,
            const std::vector<std::uint32_t>& triangles,
            const std::array<float, 4>& colour);

private:
  PixelBuffer target_;
  std::vector<float> nearness_;  // 1 / depth of what each pixel shows, 0 for nothing
  // Per position, for the draw under way: its place in the camera's frame,
  // on the screen, and the clip planes it lies outside.
  std::vector<ViewPoint> viewPoints_;
  std::vector<SnappedVertex> screen_;
  std::vector<std::uint8_t> outside_;
};

}  // namespace jolvent::workbench
