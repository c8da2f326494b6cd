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
  const Shape* shape = scene.shapeWithHandle(handle);
  return shape != nullptr && !shape->isRemoved() ? shape : nullptr;
}

}  // namespace

GltfDocument::GltfDocument() {
  container_.json = gltf::Json::object();
  container_.json["asset"] = gltf::Json{{"version", "2.0"}};
}

OpenResult GltfDocument::read(const std::string& path) {
  OpenResult result;
  gltf::Bytes bytes;
  const std::string reason = gltf::readFile(gltf::fsPath(path), bytes);
  if (!reason.empty()) {
    result.error = path + ": cannot be read (" + reason + ")";
    return result;
  }
  // The document's own folder, whatever the working folder is while its
  // buffers are read.
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::absolute(gltf::fsPath(path), ec).parent_path();
  result = readBytes(bytes, [&folder](const std::string& relative, std::uint64_t most,
                                      gltf::Bytes& out) {
    return gltf::readFile(folder / gltf::fsPath(relative), out, most);
  });
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

OpenResult GltfDocument::readBytes(const gltf::Bytes& bytes,
                                   const gltf::UriReader& readUri) {
  gltf::Container container;
  std::string error;
  try {
    error = gltf::readContainer(bytes, readUri, container);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    *this = GltfDocument();
    return {error, {}};
  }
  return adopt(std::move(container));
}

OpenResult GltfDocument::adopt(gltf::Container container) {
  *this = GltfDocument();
  OpenResult result;
  try {
    // One decoding for the whole open: each accessor once, under one cap.
    gltf::DecodedData decoded(container);
    result.error = gltf::planShapes(decoded, plan_, result.warnings);
    if (result.ok()) {
      std::set<int> opened;
      for (const PlannedShape& shape : plan_.shapes) opened.insert(shape.node);
      geometry_ = gltf::readGeometry(decoded, opened, result.warnings);
    }
  } catch (const std::exception& e) {
    // The library's own faults with a file it did not expect, and memory
    // it cannot have.
    result.error = e.what();
  }
  if (!result.ok()) {
    *this = GltfDocument();
    result.warnings.clear();
    return result;
  }
  container_ = std::move(container);
  // Checked while planning; the tree is the file's until a save.
  gltf::nodeParents(container_.json, parents_);
  return result;
}

void GltfDocument::build(standin::StandInScene& scene) {
  std::vector<Shape*> made;
  made.reserve(plan_.shapes.size());
  for (const PlannedShape& p : plan_.shapes) {
    Shape* parent = p.parent < 0 ? nullptr : made[static_cast<std::size_t>(p.parent)];
    Shape* shape = nullptr;
    switch (p.kind) {
      case PlannedKind::part:
        shape = &scene.addPart(p.name, parent);
        break;
      case PlannedKind::ballJoint:
        shape = &scene.addBallJoint(p.name, parent, p.centre, p.rotation);
        shape->setDefaultRotation(p.defaultRotation)
            .setPartType(p.partType)
            .setRotatorJoint(p.rotator);
        break;
      case PlannedKind::valuedJoint:
        shape = &scene.addValuedJoint(p.name, p.partType, p.value, p.minimum, p.maximum,
                                      p.defaultValue, parent);
        shape->setCentre(p.centre).setRotatorJoint(p.rotator);
        break;
      case PlannedKind::line:
        shape = &scene.addLine(p.name, p.points, parent);
        if (p.colour) shape->setColour(*p.colour);
        break;
    }
    if (shape->isPart()) shape->setWorldMatrix(p.world);
    for (const auto& [key, bytes] : p.streams) shape->putStream(key, bytes);
    shape->motion() = p.motion;
    nodeOfShape_[shape->handle()] = p.node;
    made.push_back(shape);
  }
  curves_ = std::move(plan_.curves);
  plan_ = gltf::Plan{};
}

int GltfDocument::nodeOf(const Shape& shape) const {
  const auto found = nodeOfShape_.find(shape.handle());
  return found != nodeOfShape_.end() ? found->second : -1;
}

RotationCurve GltfDocument::curveOf(const Shape& shape) const {
  const auto read = curves_.find(nodeOf(shape));
  return curveOfKeys(shape.motion().keys(),
                     read != curves_.end() ? &read->second : nullptr);
}

NodeWorlds GltfDocument::nodeWorlds(const standin::StandInScene& scene) const {
  const gltf::Json& nodes = gltf::arrayOf(container_.json, "nodes");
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
  if (parents_.size() != nodes.size()) return NodeWorlds(nodes.size(), identityMatrix);
  return gltf::worldMatrices(locals, parents_);
}

std::string saveGltf(const standin::StandInScene& scene, const std::string& path) {
  GltfDocument document;
  return document.save(scene, path);
}

OpenResult openGltf(standin::StandInScene& scene, const std::string& path) {
  if (!scene.shapesInOrder().empty()) {
    return {path + ": the scene to open into is not empty", {}};
  }
  GltfDocument document;
  OpenResult result = document.read(path);
  if (result.ok()) document.build(scene);
  return result;
}

}  // namespace jolvent::workbench
