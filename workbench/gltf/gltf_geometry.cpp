/*
 * Turns the mesh primitives of a set of opened glTF nodes into drawable geometry: positions,
 * triangle lists and a base colour, and for skinned meshes normalised joint weights with each
 * skin's joint nodes and inverse bind matrices. GeometryReader walks the opened nodes twice in the
 * same order. The first pass only claims accessors and charges DecodedData for the bytes that
 * building will take; the second pass decodes and builds. Pieces built from the same accessors are
 * made once, cached together with any problem, and shared by later primitives. A primitive that
 * cannot be built is left out, and each reason for leaving one out becomes one summed warning.
 */
#include "workbench/gltf/gltf_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_decoded.h"
#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

namespace {

// These are glTF primitive modes. A primitive without a mode is read as 4, triangles, and any mode
// other than these three is not drawn.
constexpr std::int64_t kTriangles = 4;
constexpr std::int64_t kTriangleStrip = 5;
constexpr std::int64_t kTriangleFan = 6;

// False on any NaN or infinity; true for an empty vector.
bool allFinite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(),
                     [](float v) { return std::isfinite(v); });
}

// What is made of one set of accessors, or why it cannot be: made once and
// shared by every primitive that names the same ones.
template <class T>
struct Made {
  // A failure is cached like a success, so it is reported again for every primitive that shares
  // its key, and value is then left unset.
  std::string problem;  // "" when made
  Shared<T> value;
};

// The accessors a primitive's pieces are made of, each -1 when it has none
// and -2 when it names one that does not exist.
struct PrimitiveKeys {
  // Each key is an accessor index as keyOf gives it.
  std::int64_t positions = -1;
  // Positions are part of the key because, without indices, the order runs from 0 to the position
  // count, so the same mode over other positions is a different set.
  std::tuple<std::int64_t, std::int64_t, std::int64_t>
      triangles;  // indices, mode, positions
  // The skin is part of the key because the skin's joint count decides which joints are kept.
  std::tuple<std::int64_t, std::int64_t, std::int64_t>
      weighting;  // joints, weights, skin
};

class GeometryReader {
public:
  GeometryReader(DecodedData& decoded, std::vector<std::string>& warnings)
      : decoded_(decoded), json_(decoded.container().json), warnings_(warnings) {}

  // The reader is for one use only, since the geometry is moved out at the end.
  Geometry read(const std::set<int>& openedNodes) {
    // What every primitive takes is counted before any is read: a document
    // that asks for more than its cap is refused untouched.
    forEachMesh(openedNodes, [this](int, const Json* skin, const Json& primitives) {
      // A skin's inverse bind matrices are claimed here for every node that names the skin; skinOf
      // reads them in the second pass.
      if (skin != nullptr) claimSkin(*skin);
      for (const Json& primitive : primitives) charge(primitive, skin);
    });
    forEachMesh(openedNodes,
                [this](int node, const Json* skinIndex, const Json& primitives) {
                  // The skin is resolved once per node, before its primitives, so every primitive
                  // of the node shares the skin's place, or -1.
                  const int skin = skinIndex != nullptr ? skinOf(*skinIndex) : -1;
                  for (const Json& primitive : primitives)
                    addPrimitive(node, skin, skinIndex, primitive);
                });
    // Each distinct reason becomes one warning. For example, three meshes without positions give
    // "a mesh without positions (3 times): carried, not drawn".
    for (const auto& [what, count] : unread_) {
      warnings_.push_back(what +
                          (count > 1 ? " (" + std::to_string(count) + " times)" : "") +
                          ": carried, not drawn");
    }
    return std::move(geometry_);
  }

private:
  // Each opened node with a mesh: its index, its skin's index if it has one,
  // and its mesh's primitives.
  template <class Visit>
  void forEachMesh(const std::set<int>& openedNodes, Visit visit) const {
    const Json& nodes = arrayOf(json_, "nodes");
    const Json& meshes = arrayOf(json_, "meshes");
    for (int index : openedNodes) {
      // Opened indices outside nodes, and nodes whose mesh index is not valid, are skipped with no
      // warning. Because the set is ordered, both passes visit the same nodes in the same
      // sequence.
      if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) continue;
      const Json& node = nodes[static_cast<std::size_t>(index)];
      const Json* mesh = memberOf(node, "mesh");
      if (mesh == nullptr || !isIndexInto(*mesh, meshes)) continue;
      visit(index, memberOf(node, "skin"),
            arrayOf(meshes[mesh->get<std::size_t>()], "primitives"));
    }
  }

  void unread(const std::string& what) { ++unread_[what]; }

  static bool drawn(const Json& primitive) {
    const std::int64_t mode = integerOr(primitive, "mode", kTriangles);
    return mode == kTriangles || mode == kTriangleStrip || mode == kTriangleFan;
  }

  // Gives -1 when the index is absent, -2 when it lies outside the array, and otherwise the index
  // itself.
  std::int64_t keyOf(const Json* index, const Json& array) const {
    if (index == nullptr) return -1;
    return isIndexInto(*index, array) ? index->get<std::int64_t>() : -2;
  }

  PrimitiveKeys keysOf(const Json& primitive, const Json* skin) const {
    const Json& accessors = arrayOf(json_, "accessors");
    const Json& attributes = objectOf(primitive, "attributes");
    PrimitiveKeys keys;
    keys.positions = keyOf(memberOf(attributes, "POSITION"), accessors);
    keys.triangles = {keyOf(memberOf(primitive, "indices"), accessors),
                      integerOr(primitive, "mode", kTriangles), keys.positions};
    keys.weighting = {keyOf(memberOf(attributes, "JOINTS_0"), accessors),
                      keyOf(memberOf(attributes, "WEIGHTS_0"), accessors),
                      keyOf(skin, arrayOf(json_, "skins"))};
    return keys;
  }

  void claimSkin(const Json& index) {
    const Json& skins = arrayOf(json_, "skins");
    if (!isIndexInto(index, skins)) return;
    if (const Json* matrices =
            memberOf(skins[index.get<std::size_t>()], "inverseBindMatrices")) {
      decoded_.claim(*matrices);
    }
  }

  // Counts a primitive's accessors and what is made of them: once for each
  // set of accessors its positions, the order of its vertices, its triangles
  // and a skinned one's joints and weights; and for every primitive the copy
  // of its positions the viewport poses.
  void charge(const Json& primitive, const Json* skin) {
    // Undrawn primitives are skipped here just as addPrimitive skips them, so only primitives the
    // second pass can build are charged.
    if (!drawn(primitive)) return;
    const Json& attributes = objectOf(primitive, "attributes");
    const Json* position = memberOf(attributes, "POSITION");
    if (position == nullptr) return;
    const PrimitiveKeys keys = keysOf(primitive, skin);
    // The element count that claim gives for the positions accessor is what the other costs are
    // multiplied by.
    const Size positions(decoded_.claim(*position), "positions");
    const Size vertex(sizeof(Vec3), "a position");
    // Every primitive pays for its own posed copy, positions times sizeof(Vec3). Only the first
    // primitive with these positions pays that amount again, for the shared decoded copy.
    Size bytes = positions.times(vertex);
    if (chargedPositions_.insert(keys.positions).second)
      bytes = bytes.plus(positions.times(vertex));
    if (chargedTriangles_.insert(keys.triangles).second) {
      const Json* indices = memberOf(primitive, "indices");
      const Size order =
          indices != nullptr ? Size(decoded_.claim(*indices), "indices") : positions;
      // In a list, each index is one 4-byte corner. A strip or fan makes up to one triangle of
      // three corners per index, so 12 bytes. For example, 300 fan indices cost 300 × 4 for the
      // order plus 300 × 12, 4800 bytes in all.
      const bool list = std::get<1>(keys.triangles) == kTriangles;
      bytes = bytes.plus(order.times(Size(sizeof(std::uint32_t), "an index")))
                  .plus(order.times(Size(list ? 4 : 12, "a triangle's corner")));
    }
    const Json* joints = memberOf(attributes, "JOINTS_0");
    const Json* weights = memberOf(attributes, "WEIGHTS_0");
    // A weighting is charged only where the second pass could build one: on a node with a skin
    // whose primitive has both attributes.
    if (skin != nullptr && joints != nullptr && weights != nullptr &&
        chargedWeightings_.insert(keys.weighting).second) {
      decoded_.claim(*joints);
      decoded_.claim(*weights);
      // Per vertex this is the four joints as read (16 bytes), the four 16-bit joints kept (8
      // bytes) and four weights (16 bytes), 40 bytes in all; so 1000 positions charge 40000 bytes.
      constexpr std::size_t kWeighting = 4 * sizeof(std::uint32_t) +
                                         sizeof(std::array<std::uint16_t, 4>) +
                                         sizeof(std::array<float, 4>);
      bytes = bytes.plus(positions.times(Size(kWeighting, "a weighting")));
    }
    decoded_.charge(bytes);
  }

  // The skin's place in the geometry, read at its first use; -1 when it
  // cannot be read.
  int skinOf(const Json& index) {
    const Json& skins = arrayOf(json_, "skins");
    // An index outside skins is not cached, so it warns again at each node that names it.
    if (!isIndexInto(index, skins)) {
      unread("a skin that does not exist");
      return -1;
    }
    const auto file = index.get<std::size_t>();
    const auto known = skinPlace_.find(file);
    // A skin read before, or found unreadable before, is answered from the cache without a second
    // warning.
    if (known != skinPlace_.end()) return known->second;
    const Json& skin = skins[file];
    const Json& nodes = arrayOf(json_, "nodes");
    SkinGeometry read;
    for (const Json& joint : arrayOf(skin, "joints")) {
      if (!isIndexInto(joint, nodes)) {
        unread("a skin whose joints are not nodes");
        // One joint that is not a node makes the whole skin unusable, and its meshes are then
        // drawn unskinned.
        return skinPlace_[file] = -1;
      }
      read.jointNodes.push_back(joint.get<int>());
    }
    read.inverseBindMatrices.assign(read.jointNodes.size(), identityMatrix);
    // Without inverse bind matrices each is the identity.
    if (const Json* matrices = memberOf(skin, "inverseBindMatrices")) {
      DecodedData::Values values;
      const std::string problem = decoded_.accessor(*matrices, values);
      // The matrices need 16 floats each and at least one matrix per joint. Extra matrices are
      // ignored, and a NaN in any value refuses the whole skin.
      if (!problem.empty() || values->components != 16 ||
          values->values.size() < read.jointNodes.size() * 16 ||
          !allFinite(values->values)) {
        unread("a skin whose inverse bind matrices cannot be read");
        return skinPlace_[file] = -1;
      }
      // Matrix j is the 16 values starting at j × 16, copied in their stored order.
      for (std::size_t j = 0; j < read.jointNodes.size(); ++j) {
        std::copy_n(values->values.begin() + static_cast<std::ptrdiff_t>(j * 16), 16,
                    read.inverseBindMatrices[j].m);
      }
    }
    geometry_.skins.push_back(std::move(read));
    // Skins take their places in the order they are first used, not in the file's order.
    const int place = static_cast<int>(geometry_.skins.size() - 1);
    skinPlace_[file] = place;
    return place;
  }

  void addPrimitive(int node, int skin, const Json* skinIndex, const Json& primitive) {
    if (!drawn(primitive)) return;
    const Json& attributes = objectOf(primitive, "attributes");
    const Json* position = memberOf(attributes, "POSITION");
    // Primitives with an undrawn mode are dropped without a warning; a missing POSITION is dropped
    // with one.
    if (position == nullptr) return unread("a mesh without positions");
    const PrimitiveKeys keys = keysOf(primitive, skinIndex);
    // These references stay valid as later entries are added, since std::map never moves its
    // elements.
    const Made<std::vector<Vec3>>& positions = positionsOf(*position, keys);
    if (!positions.problem.empty()) return unread(positions.problem);
    const Made<std::vector<std::uint32_t>>& triangles =
        trianglesOf(primitive, keys, positions.value->size());
    if (!triangles.problem.empty()) return unread(triangles.problem);
    MeshGeometry mesh;
    mesh.node = node;
    mesh.positions = positions.value;
    mesh.triangles = triangles.value;
    mesh.colour = colourOf(primitive);
    const Json* joints = memberOf(attributes, "JOINTS_0");
    const Json* weights = memberOf(attributes, "WEIGHTS_0");
    // A skinned mesh without joints or weights is drawn unskinned.
    if (skin >= 0 && joints != nullptr && weights != nullptr) {
      const Made<Weighting>& weighting =
          weightingOf(*joints, *weights, skin, keys, positions.value->size());
      // A weighting that fails drops the whole primitive, not just its skinning.
      if (!weighting.problem.empty()) return unread(weighting.problem);
      mesh.skin = skin;
      mesh.weighting = weighting.value;
    }
    geometry_.meshes.push_back(std::move(mesh));
  }

  const Made<std::vector<Vec3>>& positionsOf(const Json& index,
                                             const PrimitiveKeys& keys) {
    // The cache entry is made before the attempt, so a failure is remembered and repeated for
    // every primitive with the same key.
    auto [slot, first] = positions_.try_emplace(keys.positions);
    Made<std::vector<Vec3>>& made = slot->second;
    if (!first) return made;
    DecodedData::Values values;
    // An accessor with anything other than three components per element is refused as positions.
    if (!decoded_.accessor(index, values).empty() || values->components != 3) {
      made.problem = "a mesh whose positions cannot be read";
    } else if (!allFinite(values->values)) {
      made.problem = "a mesh whose positions are not finite numbers";
    } else {
      const std::vector<float>& xyz = values->values;
      std::vector<Vec3> points(xyz.size() / 3);
      for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
      made.value = std::move(points);
    }
    return made;
  }

  const Made<std::vector<std::uint32_t>>& trianglesOf(const Json& primitive,
                                                      const PrimitiveKeys& keys,
                                                      std::size_t positions) {
    auto [slot, first] = triangles_.try_emplace(keys.triangles);
    Made<std::vector<std::uint32_t>>& made = slot->second;
    if (!first) return made;
    std::vector<std::uint32_t> order;
    if (const Json* indices = memberOf(primitive, "indices")) {
      if (!integers(*indices, 1, order)) {
        made.problem = "a mesh whose indices cannot be read";
        return made;
      }
    } else {
      // Without indices, every position in turn is a corner: 0, 1, 2, and so on.
      order.resize(positions);
      for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    }
    // The order is checked before strips and fans are expanded, since expanding only reuses its
    // entries.
    if (std::any_of(order.begin(), order.end(),
                    [&](std::uint32_t i) { return i >= positions; })) {
      made.problem = "a mesh whose indices go beyond its positions";
      return made;
    }
    made.value = triangles(order, std::get<1>(keys.triangles));
    return made;
  }

  // An accessor of whole numbers, components each; false when it is not one.
  bool integers(const Json& index, int components, std::vector<std::uint32_t>& out) {
    DecodedData::Values values;
    // Decoding, the component count and the whole-number check must all succeed.
    return decoded_.accessor(index, values).empty() && values->components == components &&
           wholeNumbersOf(*values, index, out).empty();
  }

  static std::vector<std::uint32_t> triangles(const std::vector<std::uint32_t>& order,
                                              std::int64_t mode) {
    // A list keeps whole triangles only: 8 indices give 6, which is two triangles, and 2 indices
    // give none.
    if (mode == kTriangles) {
      std::vector<std::uint32_t> list(
          order.begin(),
          order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3 * 3));
      return list;
    }
    std::vector<std::uint32_t> list;
    // Strips and fans with fewer than three entries give no triangles.
    for (std::size_t i = 2; i < order.size(); ++i) {
      if (mode == kTriangleFan) {
        // In a fan, the order 0,1,2,3 gives the triangles (0,1,2) and (0,2,3).
        list.insert(list.end(), {order[0], order[i - 1], order[i]});
      } else if (i % 2 == 0) {
        list.insert(list.end(), {order[i - 2], order[i - 1], order[i]});
      } else {
        list.insert(list.end(), {order[i - 1], order[i - 2], order[i]});
      }
    }
    return list;
  }

  std::array<float, 4> colourOf(const Json& primitive) const {
    // The colour is white and opaque unless the material's baseColorFactor says otherwise.
    std::array<float, 4> colour{1.0F, 1.0F, 1.0F, 1.0F};
    const Json& materials = arrayOf(json_, "materials");
    const Json* material = memberOf(primitive, "material");
    if (material == nullptr || !isIndexInto(*material, materials)) return colour;
    const Json& factor =
        arrayOf(objectOf(materials[material->get<std::size_t>()], "pbrMetallicRoughness"),
                "baseColorFactor");
    for (std::size_t c = 0; c < 4 && c < factor.size(); ++c) {
      // Each component is taken on its own, so a short or partly invalid factor changes only the
      // components it does give.
      if (factor[c].is_number() && std::isfinite(factor[c].get<float>()))
        colour[c] = factor[c].get<float>();
    }
    return colour;
  }

  // JOINTS_0 and WEIGHTS_0, each vertex's weights brought to a sum of 1.
  const Made<Weighting>& weightingOf(const Json& joints, const Json& weights, int skin,
                                     const PrimitiveKeys& keys, std::size_t count) {
    auto [slot, first] = weightings_.try_emplace(keys.weighting);
    Made<Weighting>& made = slot->second;
    if (!first) return made;
    std::vector<std::uint32_t> jointValues;
    DecodedData::Values weightValues;
    // Both accessors must hold exactly four values per position; any other count refuses the
    // weighting.
    if (!integers(joints, 4, jointValues) ||
        !decoded_.accessor(weights, weightValues).empty() ||
        weightValues->components != 4 || jointValues.size() != count * 4 ||
        weightValues->values.size() != count * 4) {
      made.problem = "a skinned mesh whose joints or weights cannot be read";
      return made;
    }
    const std::size_t jointCount =
        geometry_.skins[static_cast<std::size_t>(skin)].jointNodes.size();
    Weighting read;
    read.joints.resize(count);
    read.weights.resize(count);
    for (std::size_t v = 0; v < count; ++v) {
      float sum = 0.0F;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::uint32_t joint = jointValues[v * 4 + k];
        float weight = weightValues->values[v * 4 + k];
        // A joint beyond the skin's joints, a weight of zero or less, and NaN or infinity all
        // become weight 0, and such a slot's joint is stored as 0.
        if (joint >= jointCount || !(weight > 0.0F) || !std::isfinite(weight))
          weight = 0.0F;
        read.joints[v][k] = static_cast<std::uint16_t>(joint < jointCount ? joint : 0);
        read.weights[v][k] = weight;
        sum += weight;
      }
      // Weights are normalised per vertex; for example, weights 2, 2, 0, 0 become 0.5, 0.5, 0, 0.
      for (float& weight : read.weights[v]) weight = sum > 0.0F ? weight / sum : 0.0F;
      // A vertex with no usable weight then follows its first slot's joint fully, which is joint 0
      // if that slot's joint was out of range.
      if (!(sum > 0.0F)) read.weights[v][0] = 1.0F;
    }
    made.value = std::move(read);
    return made;
  }

  using TriangleKey = decltype(PrimitiveKeys::triangles);
  using WeightingKey = decltype(PrimitiveKeys::weighting);

  DecodedData& decoded_;
  const Json& json_;
  std::vector<std::string>& warnings_;
  Geometry geometry_;
  // Maps a skin's index in the file to its place in geometry_.skins, or to -1 once that skin has
  // proved unreadable.
  std::map<std::size_t, int> skinPlace_;
  std::map<std::string, int> unread_;
  // What each set of accessors made, and which sets have been counted.
  std::map<std::int64_t, Made<std::vector<Vec3>>> positions_;
  std::map<TriangleKey, Made<std::vector<std::uint32_t>>> triangles_;
  std::map<WeightingKey, Made<Weighting>> weightings_;
  // These sets are kept apart from the made maps because charging runs over every primitive before
  // anything is made.
  std::set<std::int64_t> chargedPositions_;
  std::set<TriangleKey> chargedTriangles_;
  std::set<WeightingKey> chargedWeightings_;
};

}  // namespace

Geometry readGeometry(DecodedData& decoded, const std::set<int>& openedNodes,
                      std::vector<std::string>& warnings) {
  // The reader lives for this one call.
  return GeometryReader(decoded, warnings).read(openedNodes);
}

Geometry readGeometry(const Container& container, const std::set<int>& openedNodes,
                      std::vector<std::string>& warnings) {
  // A DecodedData is made just for this call.
  DecodedData decoded(container);
  return readGeometry(decoded, openedNodes, warnings);
}

}  // namespace jolvent::workbench::gltf
