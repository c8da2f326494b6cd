// Opening, second half: the file read and planned in full, and only then the
// scene built from the plan; the pose of the document's nodes.
#include "workbench/gltf/gltf_document.h"

#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

#include "standin_host/standin_shape.h"
#include "workbench/gltf/gltf_decoded.h"
#include "workbench/gltf/gltf_files.h"
#include "workbench/gltf/gltf_geometry.h"
#include "workbench/gltf/gltf_json.h"
#include "workbench/gltf/gltf_nodes.h"

namespace jolvent::workbench {

namespace {

using gltf::PlannedKind;
using gltf::PlannedShape;
using standin::Shape;

// A live shape, or null for one the scene no longer has.
const Shape* liveShape(const standin::StandInScene& scene, ShapeHandle handle) {
  // A handle may outlive its shape; removed ones count as gone.
  const Shape* shape = scene.shapeWithHandle(handle);
  return shape != nullptr && !shape->isRemoved() ? shape : nullptr;
}

// A reading that failed: the error alone.
ReadDocument failed(std::string error) {
  ReadDocument result;
  result.error = std::move(error);
  return result;
}

// The shape of one planned, as its kind makes it, under parent.
Shape& makeShape(const PlannedShape& p, Shape* parent, standin::StandInScene& scene) {
  // Any kind outside the switch falls through to a plain part, as part does.
  switch (p.kind) {
    case PlannedKind::ballJoint:
      return scene.addBallJoint(p.name, parent, p.centre, p.rotation)
          .setDefaultRotation(p.defaultRotation)
          .setPartType(p.partType)
          .setRotatorJoint(p.rotator);
    case PlannedKind::valuedJoint:
      return scene
          .addValuedJoint(p.name, p.partType, p.value, p.minimum, p.maximum,
                          p.defaultValue, parent)
          .setCentre(p.centre)
          .setRotatorJoint(p.rotator);
    case PlannedKind::line: {
      Shape& line = scene.addLine(p.name, p.points, parent);
      if (p.colour) line.setColour(*p.colour);
      return line;
    }
    case PlannedKind::part:
      break;
  }
  return scene.addPart(p.name, parent);
}

}  // namespace

GltfDocument::GltfDocument() {
  // A minimal glTF document: an object with asset.version "2.0" and nothing else.
  container_.json = gltf::Json::object();
  container_.json["asset"] = gltf::Json{{"version", "2.0"}};
}

GltfDocument::GltfDocument(ReadDocument read, standin::StandInScene& scene,
                           JointMotions motions)
    : container_(std::move(read.container)),
      geometry_(std::move(read.geometry)),
      curves_(std::move(read.plan.curves)) {
  // Checked while planning; the tree is the file's until a save.
  gltf::nodeParents(container_.json, parents_);
  build(read.plan.shapes, scene, motions);
}

ReadDocument GltfDocument::read(const std::string& path) {
  gltf::Bytes bytes;
  const std::string reason = gltf::readFile(gltf::fsPath(path), bytes);
  if (!reason.empty()) return failed(path + ": cannot be read (" + reason + ")");
  // The document's own folder, whatever the working folder is while its
  // buffers are read.
  std::error_code ec;
  // The error code keeps absolute from throwing; parent_path is taken of whatever it answers.
  const std::filesystem::path folder =
      std::filesystem::absolute(gltf::fsPath(path), ec).parent_path();
  // The reader captures folder by reference and is used only within readBytes, while folder lives.
  // Each URI is read relative to the document's folder under the cap most.
  ReadDocument result = readBytes(bytes, [&folder](const std::string& relative,
                                                   std::uint64_t most, gltf::Bytes& out) {
    return gltf::readFile(folder / gltf::fsPath(relative), out, most);
  });
  // Errors from readBytes name only the fault, so the path is put in front here.
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

ReadDocument GltfDocument::readBytes(const gltf::Bytes& bytes,
                                     const gltf::UriReader& readUri) {
  gltf::Container container;
  std::string error;
  // Exceptions from readContainer become errors, like its returned reasons.
  try {
    error = gltf::readContainer(bytes, readUri, container);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) return failed(error);
  return adopt(std::move(container));
}

ReadDocument GltfDocument::adopt(gltf::Container container) {
  ReadDocument result;
  try {
    // One decoding for the whole open: each accessor once, under one cap.
    gltf::DecodedData decoded(container);
    // Planning comes first, and geometry is read only for the nodes the plan makes shapes of.
    result.error = gltf::planShapes(decoded, result.plan, result.warnings);
    if (result.ok()) {
      std::set<int> opened;
      for (const PlannedShape& shape : result.plan.shapes) opened.insert(shape.node);
      result.geometry = gltf::readGeometry(decoded, opened, result.warnings);
    }
  } catch (const std::exception& e) {
    // The library's own faults with a file it did not expect, and memory
    // it cannot have.
    result.error = e.what();
  }
  // Rebuilt through failed, so a partial plan, geometry and warnings are dropped with the error.
  if (!result.ok()) return failed(result.error);
  // The container moves only after decoded, which refers to it, has gone out of scope.
  result.container = std::move(container);
  return result;
}

void GltfDocument::build(const std::vector<PlannedShape>& plan,
                         standin::StandInScene& scene, JointMotions motions) {
  std::vector<Shape*> made;
  made.reserve(plan.size());
  for (const PlannedShape& p : plan) {
    // p.parent indexes made, so each parent must be planned before its children; -1 marks a root.
    Shape* parent = p.parent < 0 ? nullptr : made[static_cast<std::size_t>(p.parent)];
    Shape& shape = makeShape(p, parent, scene);
    // Only a shape that is a part takes the planned world matrix.
    if (shape.isPart()) shape.setWorldMatrix(p.world);
    for (const auto& [key, bytes] : p.streams) shape.putStream(key, bytes);
    // The planned motion is copied whole; with onEveryJoint every joint is then marked present as
    // well.
    shape.motion() = p.motion;
    if (motions == JointMotions::onEveryJoint && shape.isJoint())
      shape.motion().setPresent(true);
    // Recorded by handle; nodeOf answers from this map.
    nodeOfShape_[shape.handle()] = p.node;
    made.push_back(&shape);
  }
}

int GltfDocument::nodeOf(const Shape& shape) const {
  const auto found = nodeOfShape_.find(shape.handle());
  return found != nodeOfShape_.end() ? found->second : -1;
}

RotationCurve GltfDocument::curveOf(const Shape& shape) const {
  // A shape the file did not have gives -1. When no curve is stored under its node, curveOfKeys
  // gets null and makes a LINEAR curve.
  const auto read = curves_.find(nodeOf(shape));
  return curveOfKeys(shape.motion().keys(),
                     read != curves_.end() ? &read->second : nullptr);
}

NodeWorlds GltfDocument::nodeWorlds(const standin::StandInScene& scene) const {
  const gltf::Json& nodes = gltf::arrayOf(container_.json, "nodes");
  // Only live ball joints whose node lies inside the node list lend their rotation. Every other
  // node's local matrix is made with null, from the node alone.
  std::vector<const Shape*> jointOf(nodes.size(), nullptr);
  for (const auto& [handle, node] : nodeOfShape_) {
    const Shape* shape = liveShape(scene, handle);
    if (shape != nullptr && shape->isBallJoint() && node >= 0 &&
        static_cast<std::size_t>(node) < nodes.size()) {
      jointOf[static_cast<std::size_t>(node)] = shape;
    }
  }
  std::vector<Matrix4> locals;
  locals.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    locals.push_back(gltf::localMatrix(
        nodes[i], jointOf[i] != nullptr ? &jointOf[i]->rotation() : nullptr));
  }
  // When parents_ does not match the node count, every node answers the identity matrix.
  if (parents_.size() != nodes.size()) return NodeWorlds(nodes.size(), identityMatrix);
  return gltf::worldMatrices(locals, parents_);
}

std::string saveGltf(const standin::StandInScene& scene, const std::string& path) {
  // A fresh document has no nodes of a file, so each shape is saved as a new node.
  GltfDocument document;
  return document.save(scene, path);
}

OpenResult openGltf(standin::StandInScene& scene, const std::string& path) {
  // Checked before the file is read, so a scene holding shapes is refused and left untouched.
  if (!scene.shapesInOrder().empty()) {
    return {path + ": the scene to open into is not empty", {}};
  }
  ReadDocument read = GltfDocument::read(path);
  // The error and warnings are copied out before read is moved into the document. The document is
  // then discarded, and the shapes it made stay in the scene.
  const OpenResult result = read;
  if (result.ok()) GltfDocument(std::move(read), scene);
  return result;
}

}  // namespace jolvent::workbench
