// A character made in code to time the viewport with: a hundred ball joints
// in a tree (a spine, a head, two arms, two legs and a tail), in centimetres,
// and one skinned mesh of tubes around its bones, of about a hundred thousand
// triangles.
#pragma once

#include <vector>

#include "math/vec3.h"
#include "standin_host/standin_scene.h"
#include "workbench/gltf/geometry.h"

namespace jolvent::workbench {

struct SyntheticCharacter {
  // Node i of the geometry is joint i; a joint's parent comes before it.
  std::vector<standin::Shape*> joints;
  std::vector<int> parents;  // -1 for the root
  std::vector<Vec3> centres;
  Geometry geometry;
};

inline constexpr int kSyntheticJoints = 100;
// Each bone's tube: rings along it and sides around it, two triangles each.
inline constexpr int kTubeRings = 32;
inline constexpr int kTubeSides = 16;

// Adds the character's joints under a part of its own.
SyntheticCharacter addSyntheticCharacter(standin::StandInScene& scene);

// Every joint's world matrix for its rotation now: its rest centre turned by
// its own rotation and those above it, as the viewport's skeleton places it.
NodeWorlds posedWorlds(const SyntheticCharacter& character);

}  // namespace jolvent::workbench
