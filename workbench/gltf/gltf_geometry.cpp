#include "workbench/gltf/gltf_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

namespace {

constexpr std::int64_t kTriangles = 4;
constexpr std::int64_t kTriangleStrip = 5;
constexpr std::int64_t kTriangleFan = 6;

bool allFinite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(),
                     [](float v) { return std::isfinite(v); });
}

class GeometryReader {
public:
  GeometryReader(const Container& container, std::vector<std::string>& warnings)
      : container_(container), json_(container.json), warnings_(warnings) {}

  Geometry read(const std::set<int>& openedNodes) {
    const Json& nodes = arrayOf(json_, "nodes");
    const Json& meshes = arrayOf(json_, "meshes");
    for (int index : openedNodes) {
      const Json& node = nodes[static_cast<std::size_t>(index)];
      const Json* mesh = memberOf(node, "mesh");
      if (mesh == nullptr || !isIndexInto(*mesh, meshes)) continue;
      int skin = -1;
      if (const Json* skinIndex = memberOf(node, "skin")) skin = skinOf(*skinIndex);
      for (const Json& primitive :
           arrayOf(meshes[mesh->get<std::size_t>()], "primitives")) {
        addPrimitive(index, skin, primitive);
      }
    }
    for (const auto& [what, count] : unread_) {
      warnings_.push_back(what +
                          (count > 1 ? " (" + std::to_string(count) + " times)" : "") +
                          ": carried, not drawn");
    }
    return std::move(geometry_);
  }

private:
  void unread(const std::string& what) { ++unread_[what]; }

  // The skin's place in the geometry, read at its first use; -1 when it
  // cannot be read.
  int skinOf(const Json& index) {
    const Json& skins = arrayOf(json_, "skins");
    if (!isIndexInto(index, skins)) {
      unread("a skin that does not exist");
      return -1;
    }
    const auto file = index.get<int>();
    const auto known = skinPlace_.find(file);
    if (known != skinPlace_.end()) return known->second;
    const Json& skin = skins[static_cast<std::size_t>(file)];
    SkinGeometry read;
    for (const Json& joint : arrayOf(skin, "joints"))
      read.jointNodes.push_back(joint.get<int>());
    read.inverseBindMatrices.assign(read.jointNodes.size(), identityMatrix);
    // Without inverse bind matrices each is the identity.
    if (const Json* matrices = memberOf(skin, "inverseBindMatrices")) {
      AccessorValues values;
      const std::string problem = readAccessor(container_, *matrices, values);
      if (!problem.empty() || values.components != 16 ||
          values.count < read.jointNodes.size() || !allFinite(values.values)) {
        unread("a skin whose inverse bind matrices cannot be read");
        skinPlace_[file] = -1;
        return -1;
      }
      for (std::size_t j = 0; j < read.jointNodes.size(); ++j) {
        std::copy_n(values.values.begin() + static_cast<std::ptrdiff_t>(j * 16), 16,
                    read.inverseBindMatrices[j].m);
      }
    }
    geometry_.skins.push_back(std::move(read));
    const int place = static_cast<int>(geometry_.skins.size() - 1);
    skinPlace_[file] = place;
    return place;
  }

  void addPrimitive(int node, int skin, const Json& primitive) {
    const std::int64_t mode = integerOr(primitive, "mode", kTriangles);
    if (mode != kTriangles && mode != kTriangleStrip && mode != kTriangleFan) return;
    const Json& attributes = objectOf(primitive, "attributes");
    const Json* position = memberOf(attributes, "POSITION");
    if (position == nullptr) return unread("a mesh without positions");
    MeshGeometry mesh;
    mesh.node = node;
    AccessorValues positions;
    if (!readAccessor(container_, *position, positions).empty() ||
        positions.components != 3) {
      return unread("a mesh whose positions cannot be read");
    }
    if (!allFinite(positions.values))
      return unread("a mesh whose positions are not finite numbers");
    mesh.positions.resize(positions.count);
    for (std::size_t i = 0; i < positions.count; ++i) {
      mesh.positions[i] = {positions.values[3 * i], positions.values[3 * i + 1],
                           positions.values[3 * i + 2]};
    }
    std::vector<std::uint32_t> order;
    if (const Json* indices = memberOf(primitive, "indices")) {
      int components = 0;
      if (!readIntegers(container_, *indices, order, components).empty() ||
          components != 1) {
        return unread("a mesh whose indices cannot be read");
      }
    } else {
      order.resize(positions.count);
      for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    }
    if (std::any_of(order.begin(), order.end(),
                    [&](std::uint32_t i) { return i >= positions.count; })) {
      return unread("a mesh whose indices go beyond its positions");
    }
    mesh.triangles = triangles(order, mode);
    mesh.colour = colourOf(primitive);
    if (skin >= 0 && !readWeights(attributes, skin, mesh)) return;
    geometry_.meshes.push_back(std::move(mesh));
  }

  static std::vector<std::uint32_t> triangles(const std::vector<std::uint32_t>& order,
                                              std::int64_t mode) {
    if (mode == kTriangles) {
      std::vector<std::uint32_t> list(
          order.begin(),
          order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3 * 3));
      return list;
    }
    std::vector<std::uint32_t> list;
    for (std::size_t i = 2; i < order.size(); ++i) {
      if (mode == kTriangleFan) {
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
    std::array<float, 4> colour{1.0F, 1.0F, 1.0F, 1.0F};
    const Json& materials = arrayOf(json_, "materials");
    const Json* material = memberOf(primitive, "material");
    if (material == nullptr || !isIndexInto(*material, materials)) return colour;
    const Json& factor =
        arrayOf(objectOf(materials[material->get<std::size_t>()], "pbrMetallicRoughness"),
                "baseColorFactor");
    for (std::size_t c = 0; c < 4 && c < factor.size(); ++c) {
      if (factor[c].is_number() && std::isfinite(factor[c].get<float>()))
        colour[c] = factor[c].get<float>();
    }
    return colour;
  }

  // JOINTS_0 and WEIGHTS_0, each vertex's weights brought to a sum of 1.
  bool readWeights(const Json& attributes, int skin, MeshGeometry& mesh) {
    const Json* joints = memberOf(attributes, "JOINTS_0");
    const Json* weights = memberOf(attributes, "WEIGHTS_0");
    if (joints == nullptr || weights == nullptr) return true;  // drawn unskinned
    std::vector<std::uint32_t> jointValues;
    int jointComponents = 0;
    AccessorValues weightValues;
    if (!readIntegers(container_, *joints, jointValues, jointComponents).empty() ||
        !readAccessor(container_, *weights, weightValues).empty() ||
        jointComponents != 4 || weightValues.components != 4 ||
        jointValues.size() != mesh.positions.size() * 4 ||
        weightValues.count != mesh.positions.size()) {
      unread("a skinned mesh whose joints or weights cannot be read");
      return false;
    }
    const std::size_t jointCount =
        geometry_.skins[static_cast<std::size_t>(skin)].jointNodes.size();
    mesh.skin = skin;
    mesh.joints.resize(mesh.positions.size());
    mesh.weights.resize(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
      float sum = 0.0F;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::uint32_t joint = jointValues[v * 4 + k];
        float weight = weightValues.values[v * 4 + k];
        if (joint >= jointCount || !(weight > 0.0F) || !std::isfinite(weight))
          weight = 0.0F;
        mesh.joints[v][k] = static_cast<std::uint16_t>(joint < jointCount ? joint : 0);
        mesh.weights[v][k] = weight;
        sum += weight;
      }
      for (float& weight : mesh.weights[v]) weight = sum > 0.0F ? weight / sum : 0.0F;
      if (!(sum > 0.0F)) mesh.weights[v][0] = 1.0F;
    }
    return true;
  }

  const Container& container_;
  const Json& json_;
  std::vector<std::string>& warnings_;
  Geometry geometry_;
  std::map<int, int> skinPlace_;
  std::map<std::string, int> unread_;
};

}  // namespace

Geometry readGeometry(const Container& container, const std::set<int>& openedNodes,
                      std::vector<std::string>& warnings) {
  return GeometryReader(container, warnings).read(openedNodes);
}

}  // namespace jolvent::workbench::gltf
