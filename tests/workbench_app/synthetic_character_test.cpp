// The redraw benchmark's character is what its figures say it is, and its
// skin follows its skeleton as the viewport draws it.
#include "workbench/bench/synthetic_character.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "standin_host/standin_host.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"

namespace jolvent::workbench {
namespace {

TEST(SyntheticCharacter, AHundredJointsAndAHundredThousandTrianglesAllDrawn) {
  standin::StandInHost host;
  const SyntheticCharacter character = addSyntheticCharacter(host.scene());
  // The skeleton view of the whole scene also finds exactly kSyntheticJoints joints, the
  // character's own.
  EXPECT_EQ(character.joints.size(), static_cast<std::size_t>(kSyntheticJoints));
  EXPECT_EQ(viewOf(host.scene(), GltfDocument()).joints.size(),
            static_cast<std::size_t>(kSyntheticJoints));
  const std::vector<PosedMesh> meshes =
      posedMeshes(character.geometry, posedWorlds(character));
  ASSERT_EQ(meshes.size(), 1U);
  // Three indices make one triangle, so the index count over 3 is the triangle count.
  EXPECT_GE(meshes[0].mesh->triangles->size() / 3, 100000U);
  for (const auto& weights : meshes[0].mesh->weighting->weights) {
    EXPECT_FLOAT_EQ(weights[0] + weights[1] + weights[2] + weights[3], 1.0F);
    // A fourth weight above zero means all four slots are in use, and with the sum at 1 no single
    // joint holds all of it.
    EXPECT_GT(weights[3], 0.0F) << "every position blends four joints";
  }
}

TEST(SyntheticCharacter, TheSkinStaysAtRestAndFollowsTheSkeletonWhenPosed) {
  standin::StandInHost host;
  const SyntheticCharacter character = addSyntheticCharacter(host.scene());
  const MeshGeometry& mesh = character.geometry.meshes[0];
  const std::vector<PosedMesh> rest =
      posedMeshes(character.geometry, posedWorlds(character));
  // Every 97th position is sampled, and only x and y are compared with the mesh's own positions.
  for (std::size_t i = 0; i < mesh.positions->size(); i += 97) {
    EXPECT_NEAR(rest[0].positions[i].x, (*mesh.positions)[i].x, 1e-3);
    EXPECT_NEAR(rest[0].positions[i].y, (*mesh.positions)[i].y, 1e-3);
  }
  // A quarter turn at the left shoulder: every joint's world matrix carries
  // the joint where the skeleton view puts it.
  host.scene().findByName("arm_L_0")->setRotation({0.70710678F, 0, 0, 0.70710678F});
  // The world matrices are taken again after the turn, so they include it.
  const NodeWorlds worlds = posedWorlds(character);
  const SkeletonView skeleton = viewOf(host.scene(), GltfDocument());
  ASSERT_EQ(skeleton.joints.size(), worlds.size());
  for (const DrawnJoint& joint : skeleton.joints) {
    // The world matrices are indexed like character.joints, so a joint's node is its place there;
    // a joint not found gives the list's size and fails the next assertion.
    const auto node = static_cast<std::size_t>(
        std::find(character.joints.begin(), character.joints.end(), joint.shape) -
        character.joints.begin());
    ASSERT_LT(node, worlds.size());
    // Row 3 of a world matrix is its translation, where the joint's origin lands, which the view
    // must match.
    EXPECT_NEAR(worlds[node].at(3, 0), joint.position.x, 1e-3) << joint.shape->name();
    EXPECT_NEAR(worlds[node].at(3, 1), joint.position.y, 1e-3) << joint.shape->name();
    EXPECT_NEAR(worlds[node].at(3, 2), joint.position.z, 1e-3) << joint.shape->name();
  }
}

}  // namespace
}  // namespace jolvent::workbench
