#include "workbench/view/skeleton_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "workbench/core/sample_figure.h"

namespace jolvent::workbench {
namespace {

constexpr Vec3 kZ{0, 0, 1};

const DrawnJoint& jointNamed(const SkeletonView& view, const char* name) {
  for (const DrawnJoint& joint : view.joints) {
    if (joint.shape->name() == name) return joint;
  }
  throw std::runtime_error(std::string("no joint ") + name);
}

void expectAt(const Vec3& actual, const Vec3& expected, const char* what = "") {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// The figure's joints stand where their nodes do: a quarter turn of the
// left shoulder about Z carries the elbow from beside it to above it.
TEST(SkeletonView, JointsStandWhereTheDocumentsNodesDoInThePose) {
  standin::StandInHost host;
  ReadDocument read = GltfDocument::adopt(sampleFigure());
  ASSERT_TRUE(read.ok());
  const GltfDocument document(std::move(read), host.scene());
  standin::Shape* shoulder = host.scene().findByName("shoulder_L");
  ASSERT_NE(shoulder, nullptr);

  SkeletonView view = viewOf(host.scene(), document);
  expectAt(jointNamed(view, "elbow_L").position, {45, 145, 0});
  EXPECT_EQ(
      view.joints[static_cast<std::size_t>(jointNamed(view, "elbow_L").parent)].shape,
      shoulder);

  shoulder->setRotation(applyAxisDelta({}, &kZ, 90, 0));
  view = viewOf(host.scene(), document);
  expectAt(jointNamed(view, "shoulder_L").position, {18, 145, 0});
  expectAt(jointNamed(view, "elbow_L").position, {18, 172, 0});
  expectAt(jointNamed(view, "knee_L").position, {10, 52, 0}, "another limb stays");
}

// Shapes of no node (the plug-in's guide is one) stand on their parents: a
// joint at its centre's offset, a part by its transformation, a line's
// points in its parent's space.
TEST(SkeletonView, ShapesOfNoNodeStandOnTheirParents) {
  standin::StandInHost host;
  standin::StandInScene& scene = host.scene();
  // A quarter turn about Z at the shoulder: what lay along X lies along Y.
  standin::Shape& shoulder =
      scene.addBallJoint("shoulder", nullptr, {1, 0, 0}, applyAxisDelta({}, &kZ, 90, 0));
  scene.addBallJoint("elbow", &shoulder, {3, 0, 0});
  standin::Shape& guide = scene.addPart("#Jolvent_Guide", &shoulder);
  Matrix4 back = identityMatrix;
  back.at(3, 0) = -1;  // the shoulder's place at rest, taken away
  guide.recordTransformation(back);
  scene.addLine("axis", {{1, 0, 0}, {2, 0, 0}}, &guide);
  scene.addLine("free", {{5, 5, 5}, {6, 5, 5}});

  const SkeletonView view = viewOf(scene, GltfDocument());
  ASSERT_EQ(view.joints.size(), 2U);
  expectAt(view.joints[1].position, {1, 2, 0});
  ASSERT_EQ(view.lines.size(), 2U);
  expectAt(view.lines[0].points[0], {1, 0, 0});
  expectAt(view.lines[0].points[1], {1, 1, 0}, "the guide turns with its joint");
  expectAt(view.lines[1].points[1], {6, 5, 5}, "a line under no joint stays put");
}

}  // namespace
}  // namespace jolvent::workbench
