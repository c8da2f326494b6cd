/*
 * Checks that the pose poseScene returns matches, bit for bit, what nodeWorlds, viewOf,
 * posedMeshes and boundsOf each give when called on their own. The scene is the sample figure,
 * plus a line with no parent and two joints turned about z, so the pose differs from rest.
 * Comparison is by memcmp, so a flipped sign of zero or a last-bit rounding difference counts as a
 * mismatch.
 */
#include "workbench/view/posed_scene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "workbench/core/sample_figure.h"

namespace jolvent::workbench {
namespace {

// Raw bytes are compared rather than using ==, so 0 and -0 differ and a NaN equals itself when its
// bits match.
bool sameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const Matrix4& a, const Matrix4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The pose made once is, to the bit, what each use worked out for itself:
// the node matrices, the skeleton, the skinned meshes and their bounds.
TEST(PosedScene, IsWhatEachUseWorkedOutForItself) {
  standin::StandInHost host;
  const GltfDocument document(GltfDocument::adopt(sampleFigure()), host.scene());
  // A line given no parent; the skeleton is later expected to hold exactly this one line.
  host.scene().addLine("free", {{5, 5, 5}, {6, 5, 5}});
  const Vec3 z{0, 0, 1};
  // Turning shoulder_L and knee_R moves every node below them, so an error in passing parent
  // matrices down would show in the worlds, joints and skinned positions.
  host.scene().findByName("shoulder_L")->setRotation(applyAxisDelta({}, &z, 30, 0));
  host.scene().findByName("knee_R")->setRotation(applyAxisDelta({}, &z, -45, 0));

  const PosedScene posed = poseScene(host.scene(), document);
  // These reference worlds also feed posedMeshes below, so the meshes are checked against the same
  // matrices.
  const NodeWorlds worlds = document.nodeWorlds(host.scene());
  ASSERT_EQ(posed.worlds.size(), worlds.size());
  for (std::size_t i = 0; i < worlds.size(); ++i)
    EXPECT_TRUE(sameBits(posed.worlds[i], worlds[i])) << "node " << i;

  const SkeletonView skeleton = viewOf(host.scene(), document);
  ASSERT_EQ(posed.skeleton.joints.size(), skeleton.joints.size());
  for (std::size_t i = 0; i < skeleton.joints.size(); ++i) {
    EXPECT_EQ(posed.skeleton.joints[i].shape, skeleton.joints[i].shape);
    EXPECT_EQ(posed.skeleton.joints[i].parent, skeleton.joints[i].parent);
    EXPECT_TRUE(sameBits(posed.skeleton.joints[i].position, skeleton.joints[i].position));
  }
  ASSERT_EQ(posed.skeleton.lines.size(), 1U);
  EXPECT_TRUE(sameBits(posed.skeleton.lines[0].points[1], skeleton.lines[0].points[1]));

  const std::vector<PosedMesh> meshes = posedMeshes(document.geometry(), worlds);
  ASSERT_EQ(posed.meshes.size(), meshes.size());
  // Without this, an empty mesh list would let the loop pass with nothing checked.
  ASSERT_FALSE(meshes.empty());
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    EXPECT_EQ(posed.meshes[m].mesh, meshes[m].mesh);
    ASSERT_EQ(posed.meshes[m].positions.size(), meshes[m].positions.size());
    for (std::size_t i = 0; i < meshes[m].positions.size(); ++i)
      EXPECT_TRUE(sameBits(posed.meshes[m].positions[i], meshes[m].positions[i]));
  }

  // The expected bounds come from the separately posed meshes and skeleton; posed.bounds must be
  // non-empty and equal in both corners.
  const Bounds bounds = boundsOf(meshes, skeleton);
  EXPECT_FALSE(posed.bounds.empty);
  EXPECT_TRUE(sameBits(posed.bounds.low, bounds.low));
  EXPECT_TRUE(sameBits(posed.bounds.high, bounds.high));
}

}  // namespace
}  // namespace jolvent::workbench
