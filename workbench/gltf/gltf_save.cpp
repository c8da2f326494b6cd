// Saving: what the scene changed written into the document's nodes and its
// first animation, shapes the scene gained added as nodes, shapes it lost
// taken out, and the document encoded as .gltf or .glb.
#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>

#include "host/uuid_record.h"
#include "standin_host/standin_shape.h"
#include "standin_host/streams.h"
#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_base64.h"
#include "workbench/gltf/gltf_document.h"
#include "workbench/gltf/gltf_extras.h"
#include "workbench/gltf/gltf_files.h"
#include "workbench/gltf/gltf_finite.h"
#include "workbench/gltf/gltf_geometry.h"
#include "workbench/gltf/gltf_json.h"
#include "workbench/gltf/gltf_nodes.h"
#include "workbench/gltf/gltf_prune.h"

namespace jolvent::workbench {

namespace {

using gltf::Json;
using standin::MotionKey;
using standin::Shape;

constexpr int kLinesMode = 1;
// The name of the accessors a save writes the keys in, so that a later save
// knows them for its own.
constexpr const char* kKeysName = "jolvent keys";

// The document's JSON objects keep their members in a vector, in the file's
// order: adding a member moves the others, and a reference held to one
// dangles. The writer makes every member of the document's own object it
// may add before it holds any, and takes the empty ones out at the end.
constexpr const char* kRootArrays[] = {"scenes",    "nodes",     "meshes",
                                       "materials", "accessors", "bufferViews",
                                       "buffers",   "skins",     "animations"};

Json& arrayMember(Json& object, const char* key) {
  if (!object.contains(key) || !object[key].is_array()) object[key] = Json::array();
  return object[key];
}

bool sameBits(const Quaternion& a, const Quaternion& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool hasAttachedStream(const Shape& shape) {
  const auto streams = shape.allStreams();
  return std::any_of(streams.begin(), streams.end(),
                     [](const standin::StreamObject* s) { return s->isAttached(); });
}

Json vector3(const Vec3& v) {
  return Json::array({gltf::number(v.x), gltf::number(v.y), gltf::number(v.z)});
}

Json shapeExtras(const Shape& shape) {
  Json extras = Json::object();
  if (shape.isLine()) {
    extras["kind"] = "line";
  } else if (shape.isBallJoint()) {
    extras["kind"] = "ballJoint";
    extras["defaultRotation"] = gltf::gltfQuaternion(shape.defaultRotation());
    extras["centre"] = vector3(shape.centre());
    extras["partType"] = shape.partType();
    extras["rotator"] = shape.isRotatorJoint();
  } else if (shape.partType() != standin::kPlainPartType) {
    extras["kind"] = "valuedJoint";
    extras["value"] = gltf::number(shape.value());
    extras["default"] = gltf::number(shape.defaultValue());
    extras["minimum"] = gltf::number(shape.minimum());
    extras["maximum"] = gltf::number(shape.maximum());
    extras["partType"] = shape.partType();
    extras["rotator"] = shape.isRotatorJoint();
    extras["centre"] = vector3(shape.centre());
  } else {
    extras["kind"] = "part";
  }
  Json streams = Json::object();
  for (const standin::StreamObject* stream : shape.allStreams()) {
    if (!stream->isAttached()) continue;
    const auto& bytes = stream->bytes();
    streams[std::string(uuidText(stream->key()).view())] =
        gltf::base64Encode(bytes.data(), bytes.size());
  }
  if (!streams.empty()) extras["streams"] = std::move(streams);
  if (shape.motion().present())
    extras["motion"] = Json{{"enabled", shape.motion().enabled()}};
  return extras;
}

class SceneWriter {
public:
  SceneWriter(gltf::Container& container, std::map<ShapeHandle, int>& nodeOfShape,
              std::map<int, RotationCurve>& curves)
      : container_(container),
        json_(container.json),
        nodeOfShape_(nodeOfShape),
        curves_(curves) {}

  void write(const standin::StandInScene& scene) {
    if (!json_.contains("asset") || !json_["asset"].is_object())
      json_["asset"] = Json::object();
    json_["asset"]["version"] = "2.0";
    if (!json_["asset"].contains("generator"))
      json_["asset"]["generator"] = gltf::kGenerator;
    hadScenes_ = !gltf::arrayOf(json_, "scenes").empty();
    for (const char* key : kRootArrays) arrayMember(json_, key);

    dropLostShapes(scene);
    for (const Shape* shape : scene.shapesInOrder()) writeShape(*shape);
    writeMotion(scene);
    dropUnusedKeys();

    // The references are done with: members may come and go.
    if (!hadScenes_ && !json_["scenes"].empty()) json_["scene"] = 0;
    for (const char* key : kRootArrays) {
      if (json_[key].empty()) json_.erase(key);
    }
  }

private:
  // The nodes of shapes the scene no longer has (the plug-in's guide, say)
  // go; a joint a skin needs stays.
  void dropLostShapes(const standin::StandInScene& scene) {
    std::set<int> skinJoints;
    for (const Json& skin : json_["skins"]) {
      for (const Json& joint : gltf::arrayOf(skin, "joints")) {
        if (gltf::isNonNegative(joint)) skinJoints.insert(joint.get<int>());
      }
    }
    std::set<int> gone;
    for (auto entry = nodeOfShape_.begin(); entry != nodeOfShape_.end();) {
      const Shape* shape = scene.shapeWithHandle(entry->first);
      if (shape != nullptr && !shape->isRemoved()) {
        ++entry;
        continue;
      }
      if (skinJoints.count(entry->second) == 0) gone.insert(entry->second);
      entry = nodeOfShape_.erase(entry);
    }
    std::set<std::size_t> goneMeshes;
    for (int node : gone) {
      const Json* mesh =
          gltf::memberOf(json_["nodes"][static_cast<std::size_t>(node)], "mesh");
      if (mesh != nullptr && gltf::isNonNegative(*mesh))
        goneMeshes.insert(mesh->get<std::size_t>());
    }
    const std::vector<int> renumbered = gltf::removeNodes(json_, gone);
    // The meshes only those nodes used (the guide's lines) go too.
    gltf::dropMeshes(json_, goneMeshes);
    for (auto& entry : nodeOfShape_) {
      entry.second = renumbered[static_cast<std::size_t>(entry.second)];
    }
    std::map<int, RotationCurve> curves;
    for (auto& [node, curve] : curves_) {
      const int now = renumbered[static_cast<std::size_t>(node)];
      if (now >= 0) curves[now] = std::move(curve);
    }
    curves_ = std::move(curves);
  }

  int nodeOf(const Shape& shape) const {
    const auto found = nodeOfShape_.find(shape.handle());
    return found != nodeOfShape_.end() ? found->second : -1;
  }

  void writeShape(const Shape& shape) {
    int index = nodeOf(shape);
    const bool added = index < 0;
    if (added) index = addNode(shape);
    Json& node = json_["nodes"][static_cast<std::size_t>(index)];
    const Json* had = gltf::jolventExtras(node);
    const bool ours = had != nullptr;
    const std::vector<MotionKey>& keys = shape.motion().keys();
    const bool keyed = !keys.empty();
    const auto read = curves_.find(index);
    const bool keysKept =
        keyed && !added && read != curves_.end() && sameKeys(keys, read->second);
    // A keyed joint's node holds the pose its motion ends in, written when
    // its keys change and kept while they do not, so that moving the
    // timeline changes nothing saved; a joint the save adds, as it stands.
    if (shape.isBallJoint() && (!keyed || added)) {
      writeRotation(node, shape.rotation(), added);
    } else if (shape.isBallJoint() && !keysKept) {
      writeRotation(node, keys.back().rotation, added);
    }
    // What glTF has no word for: always in the workbench's own nodes; in a
    // node from elsewhere once the plug-in stored settings with it.
    if (added || ours || hasAttachedStream(shape)) {
      Json extras = shapeExtras(shape);
      if (keyed && !added && extras.contains("value")) {
        const Json* value =
            keysKept && had != nullptr ? gltf::memberOf(*had, "value") : nullptr;
        extras["value"] = value != nullptr ? *value : gltf::number(keys.back().value);
      }
      gltf::setJolventExtras(node, std::move(extras));
    }
  }

  // A joint the file had keeps its numbers until it is turned.
  static void writeRotation(Json& node, const Quaternion& rotation, bool added) {
    const Json& r = gltf::arrayOf(node, "rotation");
    const bool numbers =
        r.size() == 4 &&
        std::all_of(r.begin(), r.end(), [](const Json& n) { return n.is_number(); });
    const Quaternion had =
        numbers ? fromGltfRotation({r[0].get<double>(), r[1].get<double>(),
                                    r[2].get<double>(), r[3].get<double>()})
                : Quaternion{};
    const bool absent = !node.contains("rotation");
    if (!added && (numbers || absent) && sameBits(had, rotation)) return;
    node["rotation"] = gltf::gltfQuaternion(rotation);
  }

  int addNode(const Shape& shape) {
    Json node = Json::object();
    node["name"] = shape.name();
    const Shape* parent = shape.parent();
    const bool underRoot = parent == nullptr || parent->parent() == nullptr;
    if (shape.isBallJoint() || shape.partType() != standin::kPlainPartType) {
      // A joint stands at its centre's offset from its parent's.
      const Vec3 from = underRoot ? Vec3{} : parent->centre();
      const Vec3 offset{shape.centre().x - from.x, shape.centre().y - from.y,
                        shape.centre().z - from.z};
      if (offset.x != 0.0F || offset.y != 0.0F || offset.z != 0.0F) {
        node["translation"] = vector3(offset);
      }
    } else if (shape.isPart() && shape.transformation()) {
      Json matrix = Json::array();
      for (float value : shape.transformation()->m) matrix.push_back(gltf::number(value));
      node["matrix"] = std::move(matrix);
    }
    if (shape.isLine()) node["mesh"] = addLineMesh(shape);
    json_["nodes"].push_back(std::move(node));
    const int index = static_cast<int>(json_["nodes"].size() - 1);
    nodeOfShape_[shape.handle()] = index;
    if (underRoot) {
      sceneRoots().push_back(index);
    } else {
      Json& parentNode = json_["nodes"][static_cast<std::size_t>(nodeOf(*parent))];
      arrayMember(parentNode, "children").push_back(index);
    }
    return index;
  }

  // The roots of the scene the file opens with; a document without scenes
  // gets one, of the nodes that were roots.
  Json& sceneRoots() {
    Json& scenes = json_["scenes"];
    if (scenes.empty()) {
      const Json& nodes = json_["nodes"];
      std::vector<bool> child(nodes.size(), false);
      for (const Json& node : nodes) {
        for (const Json& c : gltf::arrayOf(node, "children")) {
          if (gltf::isIndexInto(c, nodes)) child[c.get<std::size_t>()] = true;
        }
      }
      // The node being added is one of them; its caller puts it in.
      Json roots = Json::array();
      for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (!child[i]) roots.push_back(i);
      }
      scenes.push_back(Json{{"nodes", std::move(roots)}});
    }
    const Json* chosen = gltf::memberOf(json_, "scene");
    const std::size_t scene = chosen != nullptr && gltf::isIndexInto(*chosen, scenes)
                                  ? chosen->get<std::size_t>()
                                  : 0;
    return arrayMember(scenes[scene], "nodes");
  }

  std::size_t addLineMesh(const Shape& line) {
    std::vector<float> positions;
    for (const Vec3& p : line.points())
      positions.insert(positions.end(), {p.x, p.y, p.z});
    // The points are a polyline: segment i joins point i and i + 1.
    std::vector<std::uint32_t> indices;
    const auto count = static_cast<std::uint32_t>(line.points().size());
    for (std::uint32_t i = 0; i + 1 < count; ++i)
      indices.insert(indices.end(), {i, i + 1});
    if (count == 1) indices = {0, 0};
    Json primitive = Json::object();
    primitive["mode"] = kLinesMode;
    primitive["attributes"] =
        Json{{"POSITION", gltf::addFloatAccessor(container_, positions, "VEC3", 3,
                                                 gltf::AccessorUse::vertices)}};
    if (!indices.empty())
      primitive["indices"] = gltf::addIndexAccessor(container_, indices);
    if (const auto& colour = line.colour()) {
      Json material = Json::object();
      material["name"] = line.name();
      material["pbrMetallicRoughness"] =
          Json{{"baseColorFactor",
                Json::array({gltf::number((*colour)[0]), gltf::number((*colour)[1]),
                             gltf::number((*colour)[2]), 1.0})}};
      json_["materials"].push_back(std::move(material));
      primitive["material"] = json_["materials"].size() - 1;
    }
    Json mesh = Json::object();
    mesh["name"] = line.name();
    mesh["primitives"] = Json::array({std::move(primitive)});
    json_["meshes"].push_back(std::move(mesh));
    return json_["meshes"].size() - 1;
  }

  // The keyed shapes in scene order, each with its node.
  using Keyed = std::vector<std::pair<int, const Shape*>>;

  // The first animation's rotation channels: those of joints whose keys
  // are as read stay as they are; the others are made anew from their keys,
  // in their interpolation. Its other channels stay as they are.
  void writeMotion(const standin::StandInScene& scene) {
    Keyed keyed;
    for (const Shape* shape : scene.shapesInOrder()) {
      if (!shape->motion().keys().empty()) keyed.emplace_back(nodeOf(*shape), shape);
    }
    const std::set<int> rewritten = chooseCurves(keyed);
    if (rewritten.empty() && keyed.empty()) return;
    Json& animation = firstAnimation();
    dropChannelsOf(rewritten, animation);
    Json tracks = Json::array();
    for (const auto& [node, shape] : keyed) {
      const RotationCurve& curve = curves_[node];
      if (rewritten.count(node) != 0)
        writeChannel(node, curve, animation["samplers"], animation["channels"]);
      if (curve.exact) tracks.push_back(exactTrack(node, curve));
    }
    finishAnimation(std::move(tracks));
  }

  // The curve each keyed node has from now on: as read while its keys are,
  // else made anew from them and exact. Answers the nodes whose rotation
  // channels are written anew: those whose keys changed, and those read
  // whose shapes lost their keys (whose channels go).
  std::set<int> chooseCurves(const Keyed& keyed) {
    std::set<int> rewritten;
    for (const auto& entry : curves_) rewritten.insert(entry.first);
    std::map<int, RotationCurve> written;
    for (const auto& [node, shape] : keyed) {
      const auto read = curves_.find(node);
      const bool same =
          read != curves_.end() && sameKeys(shape->motion().keys(), read->second);
      if (same) {
        written[node] = read->second;
        rewritten.erase(node);
      } else {
        written[node] = curveOfKeys(shape->motion().keys(),
                                    read != curves_.end() ? &read->second : nullptr);
        written[node].exact = true;
        rewritten.insert(node);
      }
    }
    curves_ = std::move(written);
    return rewritten;
  }

  // The first animation, made when there is none, with every member the
  // save writes made before any is held (as kRootArrays explains).
  Json& firstAnimation() {
    Json& animations = json_["animations"];
    if (animations.empty()) animations.push_back(Json{{"name", "motion"}});
    Json& animation = animations[0];
    if (!animation.is_object()) animation = Json::object();
    arrayMember(animation, "samplers");
    arrayMember(animation, "channels");
    if (!animation.contains("extras") || !animation["extras"].is_object())
      animation["extras"] = Json::object();
    return animation;
  }

  // Out go the rotation channels of the keys written anew, and the
  // samplers only they used.
  static void dropChannelsOf(const std::set<int>& rewritten, Json& animation) {
    Json& channels = animation["channels"];
    Json kept = Json::array();
    for (Json& channel : channels) {
      const Json& target = gltf::objectOf(channel, "target");
      const Json* node = gltf::memberOf(target, "node");
      const bool fromKeys = gltf::textOr(target, "path") == "rotation" &&
                            node != nullptr && gltf::isNonNegative(*node) &&
                            rewritten.count(node->get<int>()) != 0;
      if (!fromKeys) kept.push_back(std::move(channel));
    }
    const bool removed = kept.size() != channels.size();
    channels = std::move(kept);
    if (removed) gltf::pruneSamplers(animation["samplers"], channels);
  }

  // The exact positions and values of a curve's keys, which glTF's times and
  // rotations only approach.
  static Json exactTrack(int node, const RotationCurve& curve) {
    Json positions = Json::array();
    Json values = Json::array();
    for (const CurveKey& key : curve.keys) {
      positions.push_back(gltf::number(key.key.position));
      values.push_back(gltf::number(key.key.value));
    }
    return Json{{"node", node},
                {"positions", std::move(positions)},
                {"values", std::move(values)}};
  }

  // The exact tracks in the first animation's extras, or none; then, the
  // references done with, its empty extras go, and the animation itself
  // when no channel is left (an animation needs one).
  void finishAnimation(Json tracks) {
    Json& animations = json_["animations"];
    Json& animation = animations[0];
    Json& extras = animation["extras"];
    if (!tracks.empty()) {
      extras[gltf::kExtrasKey] = Json{{"framesPerSecond", gltf::number(kFramesPerSecond)},
                                      {"keys", std::move(tracks)}};
    } else {
      extras.erase(gltf::kExtrasKey);
    }
    const bool noChannels = animation["channels"].empty();
    if (animation["extras"].empty()) animation.erase("extras");
    if (noChannels) animations.erase(animations.begin());
  }

  // A rotation channel of node holding curve, and its sampler: a CUBICSPLINE
  // output holds each key's in-tangent, value and out-tangent.
  void writeChannel(int node, const RotationCurve& curve, Json& samplers,
                    Json& channels) {
    const bool cubic = curve.interpolation == Interpolation::cubicSpline;
    std::vector<float> times;
    std::vector<float> output;
    for (const CurveKey& key : curve.keys) {
      times.push_back(key.time);
      if (cubic) output.insert(output.end(), key.in.begin(), key.in.end());
      output.insert(output.end(), key.value.begin(), key.value.end());
      if (cubic) output.insert(output.end(), key.out.begin(), key.out.end());
    }
    Json sampler = Json::object();
    sampler["input"] = gltf::addFloatAccessor(container_, times, "SCALAR", 1,
                                              gltf::AccessorUse::other, kKeysName);
    sampler["output"] = gltf::addFloatAccessor(container_, output, "VEC4", 4,
                                               gltf::AccessorUse::other, kKeysName);
    sampler["interpolation"] = interpolationName(curve.interpolation);
    samplers.push_back(std::move(sampler));
    Json channel = Json::object();
    channel["sampler"] = samplers.size() - 1;
    channel["target"] = Json{{"node", node}, {"path", "rotation"}};
    channels.push_back(std::move(channel));
  }

  // The keys an earlier save wrote and no sampler uses any more go, with
  // the buffer views that held them, so that saving again and again does not
  // grow the file. Not where an extension might name what would be
  // renumbered.
  void dropUnusedKeys() {
    if (!gltf::extensionsNameNothingRenumbered(json_)) return;
    std::set<std::size_t> keyViews;
    for (const Json& accessor : json_["accessors"]) {
      if (gltf::textOr(accessor, "name") == kKeysName &&
          accessor.contains("bufferView") && gltf::isNonNegative(accessor["bufferView"]))
        keyViews.insert(accessor["bufferView"].get<std::size_t>());
    }
    const bool dropped =
        gltf::dropUnusedAccessors(json_, [](std::size_t, const Json& accessor) {
          return gltf::textOr(accessor, "name") == kKeysName;
        });
    if (!dropped) return;
    std::vector<bool> wasKeyView(json_["bufferViews"].size(), false);
    for (std::size_t view : keyViews) {
      if (view < wasKeyView.size()) wasKeyView[view] = true;
    }
    gltf::dropUnusedBufferViews(
        json_, [&](std::size_t view, const Json&) { return wasKeyView[view]; });
  }

  gltf::Container& container_;
  Json& json_;
  std::map<ShapeHandle, int>& nodeOfShape_;
  std::map<int, RotationCurve>& curves_;
  bool hadScenes_ = false;
};

// Why the reader would refuse the bytes a save is about to write, its
// binary file (named binName) beside them; "" when it opens them.
std::string refusedOnReading(const gltf::Bytes& file, const gltf::Bytes& bin,
                             const std::string& binName) {
  const OpenResult opened = GltfDocument::readBytes(
      file, [&](const std::string& relative, std::uint64_t most, gltf::Bytes& out) {
        if (relative != binName) return relative + " is not written by this save";
        if (bin.size() > most) return relative + " is larger than it may be";
        out = bin;
        return std::string();
      });
  return opened.error;
}

std::string notReopened(const std::string& path, const std::string& reason) {
  return path + ": not saved, the file would not open again (" + reason + ")";
}

}  // namespace

void GltfDocument::applyScene(const standin::StandInScene& scene,
                              gltf::Container& container,
                              std::map<ShapeHandle, int>& nodeOfShape,
                              std::map<int, RotationCurve>& curves) const {
  SceneWriter(container, nodeOfShape, curves).write(scene);
}

std::string GltfDocument::save(const standin::StandInScene& scene,
                               const std::string& path) {
  const std::string extension = gltf::lowerExtension(path);
  const bool binary = extension == ".glb";
  if (!binary && extension != ".gltf")
    return path + ": the name must end in .gltf or .glb";
  const std::string unwritable = gltf::unwritableNumber(scene);
  if (!unwritable.empty()) return path + ": not saved, " + unwritable;
  try {
    gltf::Container container = container_;
    std::map<ShapeHandle, int> nodeOfShape = nodeOfShape_;
    std::map<int, RotationCurve> curves = curves_;
    applyScene(scene, container, nodeOfShape, curves);
    if (binary) {
      const gltf::Bytes bytes = gltf::encodeGlb(container);
      const std::string refused = refusedOnReading(bytes, {}, "");
      if (!refused.empty()) return notReopened(path, refused);
      const std::string error =
          gltf::writeReplacing(path, std::string(bytes.begin(), bytes.end()));
      if (!error.empty()) return error;
    } else {
      const std::filesystem::path binPath = gltf::fsPath(path).replace_extension(".bin");
      const gltf::EncodedGltf encoded =
          gltf::encodeGltf(container, gltf::utf8Of(binPath.filename()));
      const std::string refused =
          refusedOnReading(gltf::Bytes(encoded.json.begin(), encoded.json.end()),
                           encoded.bin, gltf::utf8Of(binPath.filename()));
      if (!refused.empty()) return notReopened(path, refused);
      std::vector<std::pair<std::string, std::string>> files;
      if (!encoded.bin.empty()) {
        files.emplace_back(gltf::utf8Of(binPath),
                           std::string(encoded.bin.begin(), encoded.bin.end()));
      }
      files.emplace_back(path, encoded.json);
      const std::string error = gltf::writeAllReplacing(files);
      if (!error.empty()) return error;
    }
    // The document is now what was saved: later saves build on it, and the
    // meshes are found under their nodes' new numbers.
    container_ = std::move(container);
    nodeOfShape_ = std::move(nodeOfShape);
    curves_ = std::move(curves);
    gltf::nodeParents(container_.json, parents_);
    std::set<int> opened;
    for (const auto& entry : nodeOfShape_) opened.insert(entry.second);
    std::vector<std::string> ignored;
    geometry_ = gltf::readGeometry(container_, opened, ignored);
    return {};
  } catch (const std::exception& e) {
    return path + ": " + e.what();
  }
}

}  // namespace jolvent::workbench
