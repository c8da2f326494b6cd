/*
 * Walks the scene's shape tree depth first with an explicit stack and gives each shape a world
 * matrix: its document node's matrix when it has one, otherwise its own matrix on its parent's
 * world. Joints are recorded with their world translation and the index of the nearest joint above
 * them. Lines with two or more points are moved into world space.
 */
#include "workbench/view/skeleton_view.h"

#include <utility>

#include "math/affine.h"
#include "math/matrix4.h"

namespace jolvent::workbench {

namespace {

// A shape of no node, on its parent.
Matrix4 ownMatrix(const standin::Shape& shape) {
  if (shape.isJoint()) {
    Matrix4 m = quatToMatrix(shape.rotation());
    const standin::Shape* parent = shape.parent();
    // A joint whose parent has no parent of its own takes its offset from the origin rather than
    // from that parent's centre.
    const Vec3 from =
        parent != nullptr && parent->parent() != nullptr ? parent->centre() : Vec3{};
    // The offset goes in row 3, which is the translation row for points multiplied on the left.
    m.at(3, 0) = shape.centre().x - from.x;
    m.at(3, 1) = shape.centre().y - from.y;
    m.at(3, 2) = shape.centre().z - from.z;
    return m;
  }
  if (shape.isPart() && shape.transformation()) return *shape.transformation();
  return identityMatrix;
}

struct Visit {
  const standin::Shape* shape;
  Matrix4 parentWorld;
  int parentJoint;
};

}  // namespace

SkeletonView viewOf(const standin::StandInScene& scene, const GltfDocument& document) {
  return viewOf(scene, document, document.nodeWorlds(scene));
}

SkeletonView viewOf(const standin::StandInScene& scene, const GltfDocument& document,
                    const NodeWorlds& worlds) {
  SkeletonView view;
  // Depth first in scene order, without recursion however deep the tree.
  std::vector<Visit> pending;
  const auto& roots = scene.root().children();
  // Pushed in reverse so that the stack pops them in scene order.
  for (auto child = roots.rbegin(); child != roots.rend(); ++child)
    pending.push_back({*child, identityMatrix, -1});
  while (!pending.empty()) {
    const Visit visit = pending.back();
    pending.pop_back();
    const standin::Shape& shape = *visit.shape;
    const int node = document.nodeOf(shape);
    // A node index outside worlds is treated the same as having no node.
    const Matrix4 world = node >= 0 && static_cast<std::size_t>(node) < worlds.size()
                              ? worlds[static_cast<std::size_t>(node)]
                              : matrixProduct(ownMatrix(shape), visit.parentWorld);
    int joint = visit.parentJoint;
    if (shape.isJoint()) {
      view.joints.push_back({const_cast<standin::Shape*>(&shape),
                             {world.at(3, 0), world.at(3, 1), world.at(3, 2)},
                             visit.parentJoint});
      // Children of this joint take its index as their parent joint.
      joint = static_cast<int>(view.joints.size()) - 1;
    } else if (shape.isLine() && shape.points().size() >= 2) {
      DrawnLine line;
      for (const Vec3& point : shape.points())
        line.points.push_back(transformPoint(point, world));
      if (shape.colour()) line.colour = *shape.colour();
      view.lines.push_back(std::move(line));
    }
    const auto& children = shape.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back({*child, world, joint});
  }
  return view;
}

}  // namespace jolvent::workbench
