#include "workbench/bench/synthetic_character.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "math/affine.h"
#include "math/matrix4.h"

namespace jolvent::workbench {

namespace {

// A chain of joints from a joint already made (-1: from the root), each
// spacing away from the last in direction.
struct Limb {
  const char* name;
  // from indexes the joints already made, 0 being the root: the spine takes joints 1 to 12, so the
  // head starts from the spine's top and the arms from 10 (spine_9), and the arms become joints 17
  // to 36 and 37 to 56.
  int from;
  Vec3 direction;
  int count;
  float spacing;
};

// 1 + 12 + 4 + 2 x 20 + 2 x 20 + 3 = 100 joints.
constexpr Limb kLimbs[] = {
    {"spine", 0, {0, 1, 0}, 12, 5.0F},     {"head", 12, {0, 1, 0}, 4, 5.0F},
    {"arm_L", 10, {1, 0, 0}, 20, 3.0F},    {"arm_R", 10, {-1, 0, 0}, 20, 3.0F},
    {"leg_L", 0, {0.1F, -1, 0}, 20, 4.3F}, {"leg_R", 0, {-0.1F, -1, 0}, 20, 4.3F},
    {"tail", 0, {0, -0.3F, -1}, 3, 6.0F},
};
constexpr Vec3 kRootCentre{0, 90, 0};
constexpr float kTubeRadius = 3.5F;
constexpr float kTwoPi = 6.2831853F;

Vec3 along(const Vec3& from, const Vec3& direction, float distance) {
  Vec3 unit = direction;
  vecNormalize(unit);
  return {from.x + unit.x * distance, from.y + unit.y * distance,
          from.z + unit.z * distance};
}

// A tube from the parent's centre to the child's: its positions blend from
// the parent to the child along it, with a share of the grandparent and the
// root, so that every position has four joints.
struct Tubes {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> triangles;
  Weighting weighting;
};

void addTube(const SyntheticCharacter& character, int child, Tubes& mesh) {
  // child is at least 1, so it always has a parent; the grandparent is -1 only when the parent is
  // the root.
  const int parent = character.parents[static_cast<std::size_t>(child)];
  const int grandparent = character.parents[static_cast<std::size_t>(parent)];
  const Vec3 a = character.centres[static_cast<std::size_t>(parent)];
  const Vec3 b = character.centres[static_cast<std::size_t>(child)];
  Vec3 axis{b.x - a.x, b.y - a.y, b.z - a.z};
  vecNormalize(axis);
  // Crosses with Y unless the bone is nearly vertical (|y| of 0.9 or more), where X is used so the
  // cross product does not shrink toward zero; side and other are then unit length and
  // perpendicular to the bone and to each other.
  Vec3 side = vecCross(axis, std::abs(axis.y) < 0.9F ? Vec3{0, 1, 0} : Vec3{1, 0, 0});
  vecNormalize(side);
  const Vec3 other = vecCross(axis, side);
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (int ring = 0; ring <= kTubeRings; ++ring) {
    const float t = static_cast<float>(ring) / kTubeRings;
    const Vec3 middle{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                      a.z + (b.z - a.z) * t};
    for (int s = 0; s < kTubeSides; ++s) {
      const float angle = kTwoPi * static_cast<float>(s) / kTubeSides;
      const float c = std::cos(angle) * kTubeRadius;
      const float n = std::sin(angle) * kTubeRadius;
      mesh.positions.push_back({middle.x + side.x * c + other.x * n,
                                middle.y + side.y * c + other.y * n,
                                middle.z + side.z * c + other.z * n});
      // Weights sum to 1: 0.7 passes from parent to child along t, 0.2 goes to the grandparent
      // (the parent again when there is none) and 0.1 to joint 0, the root; at t = 0.5 that is
      // 0.35, 0.35, 0.2 and 0.1.
      mesh.weighting.joints.push_back(
          {static_cast<std::uint16_t>(parent), static_cast<std::uint16_t>(child),
           static_cast<std::uint16_t>(grandparent < 0 ? parent : grandparent), 0});
      mesh.weighting.weights.push_back({0.7F * (1 - t), 0.7F * t, 0.2F, 0.1F});
    }
  }
  for (int ring = 0; ring < kTubeRings; ++ring)
    for (int s = 0; s < kTubeSides; ++s) {
      const auto at = [&](int r, int k) {
        // k % kTubeSides wraps the last side's neighbour back to side 0, closing the ring.
        return first + static_cast<std::uint32_t>(r * kTubeSides + (k % kTubeSides));
      };
      mesh.triangles.insert(mesh.triangles.end(),
                            {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1),
                             at(ring, s), at(ring + 1, s + 1), at(ring, s + 1)});
    }
}

Matrix4 translation(const Vec3& by) {
  Matrix4 m = identityMatrix;
  m.at(3, 0) = by.x;
  m.at(3, 1) = by.y;
  m.at(3, 2) = by.z;
  return m;
}

}  // namespace

SyntheticCharacter addSyntheticCharacter(standin::StandInScene& scene) {
  SyntheticCharacter character;
  standin::Shape& body = scene.addPart("creature");
  // joints, parents and centres grow together, so one index names a joint in all three.
  character.joints.push_back(&scene.addBallJoint("root", &body, kRootCentre));
  character.parents.push_back(-1);
  character.centres.push_back(kRootCentre);
  for (const Limb& limb : kLimbs) {
    int last = limb.from;
    for (int i = 0; i < limb.count; ++i) {
      const Vec3 centre = along(character.centres[static_cast<std::size_t>(last)],
                                limb.direction, limb.spacing);
      character.joints.push_back(
          &scene.addBallJoint(std::string(limb.name) + "_" + std::to_string(i),
                              character.joints[static_cast<std::size_t>(last)], centre));
      character.parents.push_back(last);
      character.centres.push_back(centre);
      // The limb's next joint hangs from the one just made; each parent index is thus smaller than
      // its child's, which lets posedWorlds work in index order.
      last = static_cast<int>(character.joints.size()) - 1;
    }
  }
  // The skin binds each joint's rest centre: its inverse bind matrix moves
  // the centre to the origin.
  SkinGeometry skin;
  for (std::size_t j = 0; j < character.joints.size(); ++j) {
    // Skin joint j is joint j, so the weights' joint numbers index these matrices directly.
    skin.jointNodes.push_back(static_cast<int>(j));
    const Vec3& c = character.centres[j];
    skin.inverseBindMatrices.push_back(translation({-c.x, -c.y, -c.z}));
  }
  character.geometry.skins.push_back(skin);
  MeshGeometry mesh;
  mesh.node = 0;
  mesh.skin = 0;
  mesh.colour = {0.8F, 0.45F, 0.3F, 1.0F};
  Tubes tubes;
  // Joint 0 gets no tube; each other joint gets the tube from its parent's centre to its own.
  for (std::size_t j = 1; j < character.joints.size(); ++j)
    addTube(character, static_cast<int>(j), tubes);
  mesh.positions = std::move(tubes.positions);
  mesh.triangles = std::move(tubes.triangles);
  mesh.weighting = std::move(tubes.weighting);
  character.geometry.meshes.push_back(std::move(mesh));
  return character;
}

NodeWorlds posedWorlds(const SyntheticCharacter& character) {
  // Each joint's turn (its own, then those above) and posed centre.
  NodeWorlds worlds(character.joints.size());
  std::vector<Matrix4> turns(character.joints.size());
  std::vector<Vec3> posed(character.joints.size());
  for (std::size_t j = 0; j < character.joints.size(); ++j) {
    const Matrix4 own = quatToMatrix(character.joints[j]->rotation());
    const int parent = character.parents[j];
    if (parent < 0) {
      turns[j] = own;
      posed[j] = character.centres[j];
    } else {
      const auto p = static_cast<std::size_t>(parent);
      const Vec3& rest = character.centres[j];
      const Vec3 offset{rest.x - character.centres[p].x, rest.y - character.centres[p].y,
                        rest.z - character.centres[p].z};
      // The offset is turned by the parent's accumulated turn, not the joint's own, so a joint's
      // own rotation moves only what hangs below it: turning arm_L_0 leaves its centre where
      // spine_9 puts it and swings arm_L_1 onward.
      const Vec3 turned = transformPoint(offset, turns[p]);
      turns[j] = affineProduct(own, turns[p]);
      posed[j] = {posed[p].x + turned.x, posed[p].y + turned.y, posed[p].z + turned.z};
    }
    // Combines the accumulated turn with a move to the posed centre; after the inverse bind takes
    // the rest centre to the origin, a bound position is turned about its joint and carried to
    // where that joint now stands.
    worlds[j] = affineProduct(turns[j], translation(posed[j]));
  }
  return worlds;
}

}  // namespace jolvent::workbench
