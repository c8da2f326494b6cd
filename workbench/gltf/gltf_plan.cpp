// Opening, first half: the document read into a plan of shapes, with what
// it holds that the scene does not show named in warnings, once a kind.
#include "workbench/gltf/gltf_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_base64.h"
#include "workbench/gltf/gltf_decoded.h"
#include "workbench/gltf/gltf_extras.h"
#include "workbench/gltf/gltf_json.h"
#include "workbench/gltf/gltf_nodes.h"
#include "workbench/gltf/gltf_rotation.h"
#include "workbench/gltf/gltf_size.h"

namespace jolvent::workbench::gltf {

namespace {

using standin::MotionKey;

// Deeper than any figure's node tree goes; the scene's own walks (the host's,
// the plug-in's, the workbench's tree view) may go down a level a call.
constexpr std::size_t kMaxNodeDepth = 1000;

// A number the scene keeps as a float: finite, and finite as a float.
bool fitsFloat(double value) {
  // A double such as 1e39 is finite but overflows a float, and NaN fails isfinite, so both are
  // refused.
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

bool finiteMatrix(const Matrix4& m) {
  return std::all_of(std::begin(m.m), std::end(m.m),
                     [](float v) { return std::isfinite(v); });
}

// Extensions a file may require that change nothing the workbench reads or
// writes: what they change is carried as it is. Draco-compressed meshes are
// carried but not drawn.
bool carriable(const std::string& extension) {
  // Besides these names, any extension starting with KHR_materials_ is accepted by the prefix test
  // below.
  static const char* const kCarried[] = {
      "KHR_texture_transform", "KHR_texture_basisu",         "EXT_texture_webp",
      "KHR_mesh_quantization", "KHR_draco_mesh_compression", "KHR_lights_punctual",
      "KHR_materials_variants"};
  if (extension.rfind("KHR_materials_", 0) == 0) return true;
  return std::find(std::begin(kCarried), std::end(kCarried), extension) !=
         std::end(kCarried);
}

// Reads a document into a plan in stages: required extensions, the parent of each node, transform
// numbers, skin joints, rest worlds, the chosen scene's roots, a depth-first plan of shapes,
// carried objects and the first animation. error_ holds the first failure, and each stage runs
// only while it is empty. Carried kinds are counted in carried_ and become warnings only when the
// whole read succeeds.
class Reader {
public:
  // The reader keeps references to decoded, plan and warnings, so they must outlive it; nodes_
  // refers to the document's nodes array or to arrayOf's static empty array.
  Reader(DecodedData& decoded, Plan& plan, std::vector<std::string>& warnings)
      : decoded_(decoded),
        container_(decoded.container()),
        json_(container_.json),
        nodes_(arrayOf(json_, "nodes")),
        plan_(plan),
        warnings_(warnings) {}

  std::string read() {
    checkExtensions();
    // Parents must pass before world matrices are computed, since worldMatrices climbs parent
    // links until it meets a root.
    if (error_.empty()) error_ = nodeParents(json_, parents_);
    if (error_.empty()) checkTransforms();
    if (error_.empty()) readSkins();
    if (!error_.empty()) return error_;
    std::vector<Matrix4> locals;
    locals.reserve(nodes_.size());
    // Rest pose: each node's transform as the file gives it, with no rotation passed in.
    for (const Json& node : nodes_) locals.push_back(localMatrix(node));
    restWorlds_ = worldMatrices(locals, parents_);
    const std::vector<int> roots = sceneRoots();
    // sceneRoots reports failure through error_ and returns no roots, so the error is checked
    // before anything is visited.
    if (!error_.empty()) return error_;
    visitAll(roots);
    if (!error_.empty()) return error_;
    // planOf_ holds each visited node once, and every visited node is a valid index, so its size
    // never exceeds the node count.
    const std::size_t unopened = nodes_.size() - planOf_.size();
    if (unopened > 0) {
      carried(std::to_string(unopened) + " node(s) in no scene that is opened");
    }
    noteCarriedObjects();
    readAnimations();
    if (!error_.empty()) return error_;
    // carried_ is ordered by text, so warnings come out sorted; "camera" counted 3 times gives
    // "camera (3 times): carried, not shown".
    for (const auto& [what, count] : carried_) {
      warnings_.push_back(what +
                          (count > 1 ? " (" + std::to_string(count) + " times)" : "") +
                          ": carried, not shown");
    }
    return {};
  }

private:
  // Gives "node 4 'arm'", or just "node 4" when the node has no name.
  std::string nodeName(std::size_t index) const {
    const Json& node = nodes_[index];
    const std::string name = textOr(node, "name");
    return "node " + std::to_string(index) + (name.empty() ? "" : " '" + name + "'");
  }

  // Only the first failure is kept; later ones are dropped, so a stage may fail again without
  // checking.
  void fail(const std::string& text) {
    if (error_.empty()) error_ = text;
  }
  // One warning a kind, counted.
  void carried(const std::string& what) { ++carried_[what]; }

  // Any required extension that is not carriable fails the read; each named extension that is used
  // is counted once as a carried kind, and entries that are not names are skipped.
  void checkExtensions() {
    for (const Json& name : arrayOf(json_, "extensionsRequired")) {
      if (!name.is_string()) return fail("extensionsRequired holds something not a name");
      if (!carriable(name.get<std::string>())) {
        return fail("it requires the extension " + name.get<std::string>() +
                    ", which the workbench cannot carry");
      }
    }
    for (const Json& name : arrayOf(json_, "extensionsUsed")) {
      if (name.is_string()) carried("extension " + name.get<std::string>());
    }
  }

  // Every number of a node's transform is one the scene can hold.
  void checkTransforms() {
    for (std::size_t i = 0; i < nodes_.size() && error_.empty(); ++i) {
      for (const char* field : {"matrix", "rotation", "scale", "translation"}) {
        const Json* numbers = memberOf(nodes_[i], field);
        // Entries that are not numbers are not checked here; localMatrix then ignores the whole
        // member, since it needs every entry to be a number.
        if (numbers == nullptr || !numbers->is_array()) continue;
        for (const Json& n : *numbers) {
          if (n.is_number() && !fitsFloat(n.get<double>())) {
            return fail(nodeName(i) + ": " + field + " is not a finite number");
          }
        }
      }
    }
  }

  // Joints from every skin go into one set, so a node named by several skins, or twice in one, is
  // stored once; each index is checked before it is read as an int.
  void readSkins() {
    const Json& skins = arrayOf(json_, "skins");
    for (std::size_t s = 0; s < skins.size(); ++s) {
      const Json& skin = skins[s];
      if (!skin.is_object() || !skin.contains("joints") || !skin["joints"].is_array()) {
        return fail("skin " + std::to_string(s) + " has no joints");
      }
      for (const Json& joint : skin["joints"]) {
        if (!isIndexInto(joint, nodes_)) {
          return fail("skin " + std::to_string(s) + " names a node that does not exist");
        }
        skinJoints_.insert(joint.get<int>());
      }
    }
  }

  // With no scenes, every parentless node is a root, in index order. Otherwise the scene member
  // chooses the scene, or scene 0 when it is absent, and the other scenes are counted as one
  // carried kind.
  std::vector<int> sceneRoots() {
    std::vector<int> roots;
    const Json& scenes = arrayOf(json_, "scenes");
    if (scenes.empty()) {
      for (std::size_t i = 0; i < parents_.size(); ++i) {
        if (parents_[i] < 0) roots.push_back(static_cast<int>(i));
      }
      return roots;
    }
    std::uint64_t chosen = 0;
    if (json_.contains("scene")) {
      if (!isIndexInto(json_["scene"], scenes)) {
        fail("the default scene " + json_["scene"].dump() + " does not exist");
        return {};
      }
      chosen = json_["scene"].get<std::uint64_t>();
    }
    if (scenes.size() > 1) carried(std::to_string(scenes.size() - 1) + " other scene(s)");
    const Json& scene = scenes[static_cast<std::size_t>(chosen)];
    for (const Json& node : arrayOf(scene, "nodes")) {
      if (!isIndexInto(node, nodes_)) {
        fail("scene " + std::to_string(chosen) + " names a node that does not exist");
        return {};
      }
      // A child listed as a root would be planned twice, once under its parent and once at the
      // top.
      if (parents_[node.get<std::size_t>()] >= 0) {
        fail(nodeName(node.get<std::size_t>()) + " is a scene's root and a child");
        return {};
      }
      roots.push_back(node.get<int>());
    }
    return roots;
  }

  // Depth first, parents before children, in the file's order, without
  // recursion however deep the tree.
  void visitAll(const std::vector<int>& roots) {
    // parentPlan is the plan index of the parent's shape, -1 for a root; depth is 1 at a root.
    struct Pending {
      int node;
      int parentPlan;
      std::size_t depth;
    };
    std::vector<Pending> pending;
    // A stack pops the last pushed item first, so roots and children are pushed in reverse to come
    // out in file order: roots [2,5] push 5, then 2, and 2 is popped first.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
      pending.push_back({*root, -1, 1});
    while (!pending.empty() && error_.empty()) {
      const Pending next = pending.back();
      const int index = next.node;
      pending.pop_back();
      // Children were checked by nodeParents and roots against parents, so a second visit here
      // comes from a scene listing the same root twice.
      if (planOf_.count(index) != 0) {
        return fail(nodeName(static_cast<std::size_t>(index)) +
                    " is reached twice in the node tree");
      }
      // A chain of 1001 nodes from its root fails at its last node.
      if (next.depth > kMaxNodeDepth) {
        return fail(nodeName(static_cast<std::size_t>(index)) +
                    " lies deeper than the node tree may go (" +
                    std::to_string(kMaxNodeDepth) + " levels)");
      }
      // The plan index is the shape's position in plan_.shapes, and a parent is always pushed
      // before its children, so a parent's plan index is always lower than its child's.
      const int planIndex = static_cast<int>(plan_.shapes.size());
      planOf_[index] = planIndex;
      plan_.shapes.push_back(planShape(static_cast<std::size_t>(index), next.parentPlan));
      const Json& children = arrayOf(nodes_[static_cast<std::size_t>(index)], "children");
      // planForeign makes a line only of a node without children, but a line of ours may have
      // children, so this is checked once the shape is planned.
      if (!children.empty() &&
          plan_.shapes[static_cast<std::size_t>(planIndex)].kind == PlannedKind::line) {
        return fail(nodeName(static_cast<std::size_t>(index)) +
                    " is a line but has children");
      }
      // get<int> on children is sound here because nodeParents checked every child index against
      // the node count.
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        pending.push_back({child->get<int>(), planIndex, next.depth + 1});
      }
    }
  }

  PlannedShape planShape(std::size_t index, int parentPlan) {
    const Json& node = nodes_[index];
    PlannedShape shape;
    shape.node = static_cast<int>(index);
    shape.name = textOr(node, "name");
    // An unnamed node 7 is named "node7".
    if (shape.name.empty()) shape.name = "node" + std::to_string(index);
    shape.parent = parentPlan;
    shape.world = restWorlds_[index];
    // Each number may fit a float while their products do not: scales of 1e30 on a parent and its
    // child give 1e60, infinite as a float.
    if (!finiteMatrix(shape.world)) {
      fail(nodeName(index) + ": its place in the world is not a finite number");
      return shape;
    }
    // The world translation is the default centre; readCentre may replace it for joints of ours.
    shape.centre = {shape.world.at(3, 0), shape.world.at(3, 1), shape.world.at(3, 2)};
    if (node.contains("camera")) carried("camera");
    if (node.contains("weights")) carried("morph target weights");
    // Nodes with workbench extras are read by their own kind; every other node is judged by its
    // skin joints and its mesh.
    if (const Json* extras = jolventExtras(node)) {
      shape.ours = true;
      planOwn(index, node, *extras, shape);
    } else {
      planForeign(index, node, shape);
    }
    return shape;
  }

  // Gives a rotation only for an array of exactly four numbers.
  std::optional<Quaternion> nodeRotation(const Json& node) const {
    const auto r = node.find("rotation");
    if (r == node.end() || !r->is_array() || r->size() != 4) return std::nullopt;
    for (const Json& n : *r) {
      if (!n.is_number()) return std::nullopt;
    }
    return fromGltfRotation({(*r)[0].get<double>(), (*r)[1].get<double>(),
                             (*r)[2].get<double>(), (*r)[3].get<double>()});
  }

  // Reads the kind and its members, then streams and motion; ExtrasReader writes its failures into
  // error_, so each failure reaches the same first-error rule. After an unknown kind, streams and
  // motion are not read; when reading the kind itself already failed, the first error stands and
  // reading goes on.
  void planOwn(std::size_t index, const Json& node, const Json& extras,
               PlannedShape& shape) {
    ExtrasReader read(extras, nodeName(index) + ": extras." + kExtrasKey, error_);
    if (!extras.is_object()) return read.fail("is not an object");
    const std::string kind = read.text("kind");
    if (kind == "ballJoint") {
      shape.kind = PlannedKind::ballJoint;
      // A node without a usable rotation gets a default-constructed Quaternion.
      shape.rotation = nodeRotation(node).value_or(Quaternion{});
      const auto d = read.numberArray("defaultRotation", 4);
      // Without four numbers, defaultRotation keeps PlannedShape's default.
      if (d.size() == 4)
        shape.defaultRotation = fromGltfRotation({d[0], d[1], d[2], d[3]});
      readCentre(read, shape);
      shape.partType = read.integer("partType", standin::kBallJointPartType);
      shape.rotator = read.boolean("rotator", false);
    } else if (kind == "valuedJoint") {
      shape.kind = PlannedKind::valuedJoint;
      shape.value = read.number("value");
      shape.defaultValue = read.number("default");
      shape.minimum = read.number("minimum");
      shape.maximum = read.number("maximum");
      // Equal limits are allowed; only a minimum above the maximum is refused.
      if (shape.minimum > shape.maximum) read.fail("minimum is above maximum");
      shape.partType = read.integer("partType", 0);
      shape.rotator = read.boolean("rotator", false, false);
      readCentre(read, shape);
    } else if (kind == "line") {
      shape.kind = PlannedKind::line;
      // A line of ours without a mesh has no points; with one, every problem in its positions
      // fails the read.
      if (node.contains("mesh")) readLine(index, node, shape, true);
    } else if (kind == "part") {
      shape.kind = PlannedKind::part;
    } else if (error_.empty()) {
      return read.fail("kind '" + kind + "' is not known");
    }

    if (const Json* streams = read.member("streams", false)) {
      if (!streams->is_object()) return read.fail("streams is not an object");
      for (const auto& [key, text] : streams->items()) {
        // Each key must be UUID text and each value base64; ids are compared after parsing, not as
        // text, so two keys that parse to one id are refused.
        if (!isUuidText(key)) return read.fail("stream key '" + key + "' is not a UUID");
        Bytes bytes;
        if (!text.is_string() || !base64Decode(text.get<std::string>(), bytes)) {
          return read.fail("stream " + key + " is not base64");
        }
        const UuidRecord id = parseUuidText(key.c_str());
        const bool twice = std::any_of(shape.streams.begin(), shape.streams.end(),
                                       [&](const auto& s) { return s.first == id; });
        if (twice) return read.fail("stream " + key + " is given twice");
        shape.streams.emplace_back(id, std::move(bytes));
      }
    }
    // Motion marks the shape as animated, enabled unless the member says otherwise; its keys come
    // later from the first animation.
    if (const Json* motion = read.member("motion", false)) {
      ExtrasReader motionRead(*motion, nodeName(index) + ": extras.jolvent.motion",
                              error_);
      shape.motion.setPresent(true);
      shape.motion.setEnabled(motionRead.boolean("enabled", true));
    }
  }

  // A joint's centre as the plug-in was given it, kept exactly; older
  // documents kept it here and gave the node no translation.
  static void readCentre(ExtrasReader& read, PlannedShape& shape) {
    // The centre replaces the world-derived one only when all three numbers are given.
    const auto c = read.numberArray("centre", 3, false);
    if (c.size() == 3) {
      shape.centre = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                      static_cast<float>(c[2])};
    }
  }

  // A node named as a skin joint becomes a ball joint whose current rotation is also its default,
  // unless it has a matrix. A mesh whose primitives all draw lines (mode 1; a missing mode reads
  // as 4) makes a line, but only of a node that is neither a joint nor a parent.
  void planForeign(std::size_t index, const Json& node, PlannedShape& shape) {
    const bool joint = skinJoints_.count(static_cast<int>(index)) != 0;
    // The joint keeps PlannedShape's default kind and is counted as carried, not as an error.
    if (joint && node.contains("matrix")) {
      // A matrix is not for a node that is turned: the joint stays as it is.
      carried("a joint given by a matrix, which is not edited");
    } else if (joint) {
      shape.kind = PlannedKind::ballJoint;
      shape.partType = standin::kBallJointPartType;
      shape.rotation = nodeRotation(node).value_or(Quaternion{});
      shape.defaultRotation = shape.rotation;
    }
    if (!node.contains("mesh")) return;
    const Json& meshes = arrayOf(json_, "meshes");
    if (!isIndexInto(node["mesh"], meshes)) {
      return fail(nodeName(index) + ": its mesh does not exist");
    }
    const Json& primitives =
        arrayOf(meshes[node["mesh"].get<std::size_t>()], "primitives");
    const bool lines =
        !primitives.empty() &&
        std::all_of(primitives.begin(), primitives.end(),
                    [](const Json& p) { return integerOr(p, "mode", 4) == 1; });
    if (lines && !joint && arrayOf(node, "children").empty()) {
      shape.kind = PlannedKind::line;
      readLine(index, node, shape, false);
    }
  }

  // Positions of every primitive are appended into one list of points. For a node of ours any
  // problem fails the read; for another node the primitive is skipped, and counted unless its
  // positions are decoded with other than three components.
  void readLine(std::size_t index, const Json& node, PlannedShape& shape, bool ours) {
    const Json& meshes = arrayOf(json_, "meshes");
    if (!isIndexInto(node["mesh"], meshes)) {
      return fail(nodeName(index) + ": its mesh does not exist");
    }
    const Json& materials = arrayOf(json_, "materials");
    for (const Json& primitive :
         arrayOf(meshes[node["mesh"].get<std::size_t>()], "primitives")) {
      if (!primitive.is_object() || !primitive.contains("attributes") ||
          !primitive["attributes"].contains("POSITION")) {
        carried("a line without positions");
        continue;
      }
      DecodedData::Values decoded;
      const std::string problem =
          decoded_.accessor(primitive["attributes"]["POSITION"], decoded);
      if (problem.empty() && decoded->components != 3) {
        if (ours) return fail(nodeName(index) + ": its line's positions are not 3D");
        continue;
      }
      if (!problem.empty()) {
        if (ours) return fail(nodeName(index) + ": " + problem);
        carried("a line whose points cannot be read");
        continue;
      }
      const AccessorValues& values = *decoded;
      if (!std::all_of(values.values.begin(), values.values.end(),
                       [](float v) { return std::isfinite(v); })) {
        if (ours)
          return fail(nodeName(index) + ": its line's points are not finite numbers");
        carried("a line whose points are not finite numbers");
        continue;
      }
      // Each line that shares the points keeps a copy of its own.
      decoded_.charge(
          Size(values.values.size() / 3, "points").times(Size(sizeof(Vec3), "a point")));
      // The i + 2 bound reads whole triples only, so a trailing partial triple is never read past
      // the end.
      for (std::size_t i = 0; i + 2 < values.values.size(); i += 3) {
        shape.points.push_back(
            {values.values[i], values.values[i + 1], values.values[i + 2]});
      }
      // The first primitive whose material gives a colour wins, since later ones see shape.colour
      // already set. Only the first three channels are needed, and each must be a number that fits
      // a float; alpha is ignored.
      if (primitive.contains("material") &&
          isIndexInto(primitive["material"], materials) && !shape.colour) {
        const Json& material = materials[primitive["material"].get<std::size_t>()];
        const Json& factor =
            arrayOf(objectOf(material, "pbrMetallicRoughness"), "baseColorFactor");
        const auto channel = [&](std::size_t c) {
          return factor[c].is_number() && fitsFloat(factor[c].get<double>());
        };
        if (factor.size() >= 3 && channel(0) && channel(1) && channel(2)) {
          shape.colour = standin::Rgb{factor[0].get<float>(), factor[1].get<float>(),
                                      factor[2].get<float>()};
        }
      }
    }
  }

  // Each material with any texture counts once toward one kind; images are one kind whose text
  // holds their number.
  void noteCarriedObjects() {
    const Json& materials = arrayOf(json_, "materials");
    for (const Json& material : materials) {
      const Json& pbr = objectOf(material, "pbrMetallicRoughness");
      if (pbr.contains("baseColorTexture") || material.contains("normalTexture") ||
          material.contains("occlusionTexture") || material.contains("emissiveTexture") ||
          pbr.contains("metallicRoughnessTexture")) {
        carried("a material's textures");
      }
    }
    if (!arrayOf(json_, "images").empty()) {
      // images is known to be an array here, as arrayOf did not give the empty one.
      carried(std::to_string(json_["images"].size()) + " image(s)");
    }
  }

  // Only the first animation is read. The workbench's own extras give exact positions and values
  // by node; each rotation channel then adds keys to its node's curve; last, each curve is sorted
  // and handed to the plan.
  void readAnimations() {
    const Json& animations = arrayOf(json_, "animations");
    if (animations.empty()) return;
    if (animations.size() > 1) {
      carried(std::to_string(animations.size() - 1) +
              " animation(s) after the first, which is the one edited");
    }
    const Json& animation = animations[0];
    if (!animation.is_object()) return fail("animation 0 is not an object");
    // Exact key positions and values of the workbench's own files, by node.
    std::map<int, std::pair<std::vector<double>, std::vector<double>>> exact;
    // A track without a node reads as node -1, which no channel targets.
    if (const Json* extras = jolventExtras(animation)) {
      ExtrasReader read(*extras, "animation 0: extras.jolvent", error_);
      const Json* keys = read.member("keys", true);
      if (keys != nullptr && !keys->is_array()) read.fail("keys is not an array");
      for (std::size_t k = 0; keys != nullptr && keys->is_array() && k < keys->size();
           ++k) {
        ExtrasReader track((*keys)[k],
                           "animation 0: extras.jolvent.keys[" + std::to_string(k) + "]",
                           error_);
        const int node = track.integer("node", -1);
        // A second track for a node is refused but still overwrites the first; the error stops the
        // read once the tracks are read.
        if (exact.count(node) != 0)
          track.fail("node " + std::to_string(node) + " has keys twice");
        exact[node] = {track.numberArray("positions", std::nullopt),
                       track.numberArray("values", std::nullopt)};
      }
      if (!error_.empty()) return;
    }
    const Json& channels = arrayOf(animation, "channels");
    for (std::size_t c = 0; c < channels.size() && error_.empty(); ++c) {
      readChannel(animation, "animation 0 channel " + std::to_string(c), channels[c],
                  exact);
    }
    // curvesOf_ is ordered by plan index, while plan_.curves is keyed by node index.
    for (auto& [planIndex, curve] : curvesOf_) {
      curve.keys = sortedKeys(std::move(curve.keys));
      PlannedShape& shape = plan_.shapes[static_cast<std::size_t>(planIndex)];
      for (const CurveKey& key : curve.keys) shape.motion.keys().push_back(key.key);
      plan_.curves[shape.node] = std::move(curve);
    }
  }

  // Keys in ascending position, a later key in the file taking the place of
  // an earlier one at the same position, as inserting them one by one would,
  // in O(N log N) however many there are.
  static std::vector<CurveKey> sortedKeys(std::vector<CurveKey> keys) {
    // A stable sort keeps file order among equal positions, so keeping the last of each run makes
    // a later key win: positions 5, 2, 5' sort to 2, 5, 5' and keep 2, 5'.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) {
      return a.key.position < b.key.position;
    });
    std::vector<CurveKey> kept;
    kept.reserve(keys.size());
    for (const CurveKey& key : keys) {
      if (!kept.empty() && kept.back().key.position == key.key.position) {
        kept.back() = key;
      } else {
        kept.push_back(key);
      }
    }
    return kept;
  }

  void readChannel(
      const Json& animation, const std::string& where, const Json& channel,
      const std::map<int, std::pair<std::vector<double>, std::vector<double>>>& exact) {
    if (!channel.is_object() || !channel.contains("target") ||
        !channel["target"].is_object()) {
      return fail(where + " has no target");
    }
    const Json& target = channel["target"];
    // A channel without a node is counted as carried, not refused; one naming a missing node is
    // refused.
    if (!target.contains("node")) return carried("an animation channel without a node");
    if (!isIndexInto(target["node"], nodes_))
      return fail(where + ": its node does not exist");
    const int node = target["node"].get<int>();
    const auto planned = planOf_.find(node);
    const std::string path = textOr(target, "path");
    if (planned == planOf_.end()) return carried("keys of a node that is not opened");
    PlannedShape& shape = plan_.shapes[static_cast<std::size_t>(planned->second)];
    const Json& samplers = arrayOf(animation, "samplers");
    if (!channel.contains("sampler") || !isIndexInto(channel["sampler"], samplers)) {
      return fail(where + ": its sampler does not exist");
    }
    const Json& sampler = samplers[channel["sampler"].get<std::size_t>()];
    const std::string name = textOr(sampler, "interpolation", "LINEAR");
    // Only rotation is read; other paths count by name, such as "translation keys".
    if (path != "rotation") return carried(path + " keys");
    if (shape.kind != PlannedKind::ballJoint && shape.kind != PlannedKind::valuedJoint) {
      return carried("rotation keys of a node that is not a joint");
    }
    const std::optional<Interpolation> interpolation = interpolationNamed(name);
    if (!interpolation) return carried(name + " rotation keys");
    // CUBICSPLINE output gives an in-tangent, a value and an out-tangent for each time, so 10
    // times need 30 rotations.
    const std::size_t perKey = *interpolation == Interpolation::cubicSpline ? 3 : 1;
    // Shared and counted like every other accessor: many channels may name
    // one accessor of a great many keys.
    DecodedData::Values input;
    DecodedData::Values output;
    const Json* inputIndex = memberOf(sampler, "input");
    const Json* outputIndex = memberOf(sampler, "output");
    // The output accessor is decoded only after the input succeeds.
    std::string problem = inputIndex != nullptr && outputIndex != nullptr
                              ? decoded_.accessor(*inputIndex, input)
                              : "it has no input or output";
    if (problem.empty()) problem = decoded_.accessor(*outputIndex, output);
    if (problem.empty() && (input->components != 1 || output->components != 4)) {
      problem = "its keys are not times and rotations";
    }
    if (!problem.empty()) {
      if (shape.ours) return fail(where + ": " + problem);
      return carried("rotation keys that cannot be read");
    }
    const AccessorValues& times = *input;
    const AccessorValues& rotations = *output;
    // Both tests are needed: cubic with 10 times and 31 rotations gives 31 / 3 = 10, but 31 % 3 =
    // 1, so it fails.
    if (rotations.count / perKey != times.count || rotations.count % perKey != 0) {
      return fail(where + ": it has " + std::to_string(times.count) + " times but " +
                  std::to_string(rotations.count) + " rotations for " + name);
    }
    const auto own = exact.find(node);
    // Exact positions and values replace the computed ones key by key, so there must be one of
    // each for every time.
    if (own != exact.end() && (own->second.first.size() != times.count ||
                               own->second.second.size() != times.count)) {
      return fail(where + ": its exact positions or values do not match its keys");
    }
    decoded_.charge(
        Size(times.count, "keys").times(Size(sizeof(CurveKey), "a key's size")));
    RotationCurve& curve = curvesOf_[planned->second];
    // The curve keeps the interpolation of the first channel that gives its node keys; exact
    // follows the last such channel.
    if (curve.keys.empty()) curve.interpolation = *interpolation;
    curve.exact = own != exact.end();
    for (std::size_t k = 0; k < times.count && error_.empty(); ++k) {
      CurveKey key = curveKey(where, k, times.values[k],
                              &rotations.values[k * perKey * 4], *interpolation);
      if (own != exact.end()) {
        key.key.position = static_cast<float>(own->second.first[k]);
        key.key.value = static_cast<float>(own->second.second[k]);
      }
      // Written as a negated range test, this also refuses a NaN position, since every comparison
      // with NaN is false.
      if (!(key.key.position >= 0.0F && key.key.position <= kLastFrame)) {
        return fail(where + ": key " + std::to_string(k) + " at " +
                    std::to_string(key.time) +
                    " s lies outside the timeline (frames 0 to " +
                    std::to_string(static_cast<long>(kLastFrame)) + ")");
      }
      curve.keys.push_back(key);
    }
    shape.motion.setPresent(true);
  }

  // Key k of a channel: its time, its value and, for CUBICSPLINE, the
  // tangents around it (in-tangent, value, out-tangent in the output).
  CurveKey curveKey(const std::string& where, std::size_t k, float time,
                    const float* output, Interpolation interpolation) {
    CurveKey key;
    const bool cubic = interpolation == Interpolation::cubicSpline;
    // A cubic key's twelve floats are in-tangent 0 to 3, value 4 to 7 and out-tangent 8 to 11; key
    // k starts at k × 12 in the rotations.
    const float* value = cubic ? output + 4 : output;
    const auto finite = [](const float* q) {
      return std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]) &&
             std::isfinite(q[3]);
    };
    // A failed key comes back default-constructed; the caller's loop stops at the next key once
    // error_ is set.
    if (!std::isfinite(time) || !finite(value) ||
        (cubic && (!finite(output) || !finite(output + 8)))) {
      fail(where + ": key " + std::to_string(k) + " is not a finite number");
      return key;
    }
    key.time = time;
    key.value = {value[0], value[1], value[2], value[3]};
    if (cubic) {
      key.in = {output[0], output[1], output[2], output[3]};
      key.out = {output[8], output[9], output[10], output[11]};
    }
    // A time of 1.5 s becomes the frame 1.5 × kFramesPerSecond, which the caller checks against
    // the timeline.
    key.key.position = time * kFramesPerSecond;
    key.key.rotation = fromGltfRotation({value[0], value[1], value[2], value[3]});
    return key;
  }

  DecodedData& decoded_;
  const Container& container_;
  const Json& json_;
  const Json& nodes_;
  Plan& plan_;
  std::vector<std::string>& warnings_;
  std::string error_;
  std::vector<int> parents_;
  NodeWorlds restWorlds_;
  std::set<int> skinJoints_;
  // Also marks which nodes have been visited, for the twice-reached check and the count of
  // unopened nodes.
  std::map<int, int> planOf_;              // node index to plan index
  std::map<int, RotationCurve> curvesOf_;  // by plan index, as read
  std::map<std::string, int> carried_;
};

}  // namespace

// The plan is emptied before the read and again after a failure, so a failed read never leaves
// part of a plan.
std::string planShapes(DecodedData& decoded, Plan& plan,
                       std::vector<std::string>& warnings) {
  plan = Plan{};
  const std::string error = Reader(decoded, plan, warnings).read();
  if (!error.empty()) plan = Plan{};
  return error;
}

// Decodes through a DecodedData of its own that lasts only for this call.
std::string planShapes(const Container& container, Plan& plan,
                       std::vector<std::string>& warnings) {
  DecodedData decoded(container);
  return planShapes(decoded, plan, warnings);
}

}  // namespace jolvent::workbench::gltf
