/*
 * Takes entries out of a glTF document's core arrays and rewrites every index that names one of
 * the entries that stay. Each forEach*Reference template visits every place the core schema names
 * one kind of object (accessor, buffer view, mesh, material), handing the visitor the index in
 * place. dropUnused uses such a visitor twice: once to mark the entries still named, then, after
 * compacting the array, again to rewrite the indices. removeNodes renumbers node references before
 * it compacts the nodes array. dropMeshes drops meshes first, then accessors and materials, then
 * buffer views, so each step sees the references left by the one before.
 */
#include "workbench/gltf/gltf_prune.h"

#include <string>

#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

namespace {

// Keeps the entries of a list of node numbers that stay, renumbered.
void renumberList(Json& list, const std::vector<int>& renumbered) {
  // A member that is not an array is left as it is.
  if (!list.is_array()) return;
  Json kept = Json::array();
  for (const Json& index : list) {
    // An entry that is not an index in range, or whose node is gone, is dropped. For example, with
    // renumbered {0, -1, 1}, the list [2, 1, 5] becomes [1].
    if (isNonNegative(index) && index.get<std::size_t>() < renumbered.size() &&
        renumbered[index.get<std::size_t>()] >= 0)
      kept.push_back(renumbered[index.get<std::size_t>()]);
  }
  list = std::move(kept);
}

// Extensions that name no accessor and no buffer view.
bool namesNoAccessorOrView(const std::string& extension) {
  // rfind with position 0 is a prefix test, so every KHR_materials_ extension matches.
  return extension.rfind("KHR_materials_", 0) == 0 ||
         extension == "KHR_texture_transform" || extension == "KHR_lights_punctual" ||
         extension == "KHR_texture_basisu" || extension == "EXT_texture_webp" ||
         extension == "KHR_mesh_quantization";
}

// Every place the core of glTF names an accessor, a number to renumber.
template <class Visit>
void forEachAccessorReference(Json& json, Visit visit) {
  // Visits vertex attributes, indices, morph targets, skins' inverse bind matrices and animation
  // samplers' input and output.
  for (Json& mesh : json["meshes"]) {
    if (!mesh.contains("primitives") || !mesh["primitives"].is_array()) continue;
    for (Json& primitive : mesh["primitives"]) {
      if (primitive.contains("attributes") && primitive["attributes"].is_object()) {
        for (auto& [name, index] : primitive["attributes"].items()) visit(index);
      }
      if (primitive.contains("indices")) visit(primitive["indices"]);
      if (!primitive.contains("targets") || !primitive["targets"].is_array()) continue;
      for (Json& target : primitive["targets"]) {
        if (!target.is_object()) continue;
        for (auto& [name, index] : target.items()) visit(index);
      }
    }
  }
  for (Json& skin : json["skins"]) {
    if (skin.contains("inverseBindMatrices")) visit(skin["inverseBindMatrices"]);
  }
  for (Json& animation : json["animations"]) {
    if (!animation.contains("samplers") || !animation["samplers"].is_array()) continue;
    for (Json& sampler : animation["samplers"]) {
      if (sampler.contains("input")) visit(sampler["input"]);
      if (sampler.contains("output")) visit(sampler["output"]);
    }
  }
}

// Every place the core of glTF names a buffer view.
template <class Visit>
void forEachViewReference(Json& json, Visit visit) {
  for (Json& accessor : json["accessors"]) {
    if (accessor.contains("bufferView")) visit(accessor["bufferView"]);
    if (!accessor.contains("sparse") || !accessor["sparse"].is_object()) continue;
    // The sparse indices and values each name their own buffer view.
    for (const char* part : {"indices", "values"}) {
      Json& sparse = accessor["sparse"];
      if (sparse.contains(part) && sparse[part].contains("bufferView"))
        visit(sparse[part]["bufferView"]);
    }
  }
  // Images may be absent, while the other arrays visited here are expected to exist.
  if (!json.contains("images")) return;
  for (Json& image : json["images"]) {
    if (image.contains("bufferView")) visit(image["bufferView"]);
  }
}

// Every place the core of glTF names a mesh, and a material.
template <class Visit>
void forEachMeshReference(Json& json, Visit visit) {
  for (Json& node : json["nodes"]) {
    if (node.contains("mesh")) visit(node["mesh"]);
  }
}

// Materials are named only by mesh primitives.
template <class Visit>
void forEachMaterialReference(Json& json, Visit visit) {
  for (Json& mesh : json["meshes"]) {
    if (!mesh.contains("primitives") || !mesh["primitives"].is_array()) continue;
    for (Json& primitive : mesh["primitives"]) {
      if (primitive.contains("material")) visit(primitive["material"]);
    }
  }
}

// Drops the entries of array no reference uses among those drop allows,
// renumbering the references. Answers whether any went.
template <class ForEachReference>
bool dropUnused(Json& json, Json& array, ForEachReference forEachReference,
                const Drop& drop) {
  std::vector<bool> used(array.size(), false);
  forEachReference(json, [&](const Json& index) {
    // References that are not in range mark nothing.
    if (isIndexInto(index, array)) used[index.get<std::size_t>()] = true;
  });
  std::vector<int> renumbered(array.size(), -1);
  Json kept = Json::array();
  for (std::size_t i = 0; i < array.size(); ++i) {
    // An entry stays when something names it or when drop refuses it. With three entries, entry 1
    // unnamed and drop allowing it, renumbered is {0, -1, 1}.
    if (!used[i] && drop(i, array[i])) continue;
    renumbered[i] = static_cast<int>(kept.size());
    kept.push_back(std::move(array[i]));
  }
  // The entries were moved into kept, so kept must replace the array even when nothing went. Then
  // no reference needs rewriting.
  if (kept.size() == array.size()) {
    array = std::move(kept);
    return false;
  }
  array = std::move(kept);
  // A dropped entry was named by nothing, so no reference maps to -1. Indices out of range are
  // left untouched.
  forEachReference(json, [&](Json& index) {
    if (isNonNegative(index) && index.get<std::size_t>() < renumbered.size())
      index = renumbered[index.get<std::size_t>()];
  });
  return true;
}

// Every place the core of glTF names a node, renumbered; a list drops the
// nodes gone, and a single reference to one goes.
void renumberNodeReferences(Json& json, const std::vector<int>& renumbered) {
  // This is still the uncompacted array, so mapped checks its range against the old node count,
  // the same length as renumbered.
  const Json& nodes = json["nodes"];
  const auto mapped = [&](const Json& index) {
    return isIndexInto(index, nodes) ? renumbered[index.get<std::size_t>()] : -1;
  };
  // An empty list is no list in glTF.
  for (Json& node : json["nodes"]) {
    if (!node.contains("children")) continue;
    renumberList(node["children"], renumbered);
    if (node["children"].empty()) node.erase("children");
  }
  for (Json& scene : json["scenes"]) {
    if (!scene.contains("nodes")) continue;
    renumberList(scene["nodes"], renumbered);
    if (scene["nodes"].empty()) scene.erase("nodes");
  }
  for (Json& skin : json["skins"]) {
    if (skin.contains("joints")) renumberList(skin["joints"], renumbered);
    if (!skin.contains("skeleton")) continue;
    // A skeleton naming a gone node, or an invalid one, is erased.
    const int skeleton = mapped(skin["skeleton"]);
    if (skeleton >= 0) {
      skin["skeleton"] = skeleton;
    } else {
      skin.erase("skeleton");
    }
  }
  for (Json& animation : json["animations"]) {
    if (!animation.contains("channels") || !animation["channels"].is_array()) continue;
    Json kept = Json::array();
    for (Json& channel : animation["channels"]) {
      if (channel.contains("target") && channel["target"].contains("node")) {
        const int node = mapped(channel["target"]["node"]);
        // A channel aimed at a gone node is dropped. A channel with no target node is kept as it
        // is.
        if (node < 0) continue;
        channel["target"]["node"] = node;
      }
      kept.push_back(std::move(channel));
    }
    animation["channels"] = std::move(kept);
  }
}

}  // namespace

std::vector<int> removeNodes(Json& json, const std::set<int>& gone) {
  Json& nodes = json["nodes"];
  std::vector<int> renumbered(nodes.size(), -1);
  int next = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Numbers in gone that match no node have no effect.
    if (gone.count(static_cast<int>(i)) == 0) renumbered[i] = next++;
  }
  // With nothing gone the identity map comes back and the document is unchanged.
  if (gone.empty()) return renumbered;
  // References are rewritten before the nodes are compacted, while the old numbering still indexes
  // json["nodes"].
  renumberNodeReferences(json, renumbered);
  Json remaining = Json::array();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (renumbered[i] >= 0) remaining.push_back(std::move(nodes[i]));
  }
  nodes = std::move(remaining);
  return renumbered;
}

void pruneSamplers(Json& samplers, Json& channels) {
  std::vector<int> renumbered(samplers.size(), -1);
  for (const Json& channel : channels) {
    const Json* sampler = memberOf(channel, "sampler");
    if (sampler != nullptr && isIndexInto(*sampler, samplers))
      renumbered[sampler->get<std::size_t>()] = 0;
  }
  Json kept = Json::array();
  for (std::size_t i = 0; i < samplers.size(); ++i) {
    if (renumbered[i] < 0) continue;
    // For example, samplers [a, b, c] with only c used become [c], and renumbered is {-1, -1, 0}.
    renumbered[i] = static_cast<int>(kept.size());
    kept.push_back(std::move(samplers[i]));
  }
  samplers = std::move(kept);
  for (Json& channel : channels) {
    const Json* sampler = memberOf(channel, "sampler");
    // A channel whose sampler number is invalid keeps it unchanged.
    if (sampler != nullptr && isNonNegative(*sampler) &&
        sampler->get<std::size_t>() < renumbered.size())
      channel["sampler"] = renumbered[sampler->get<std::size_t>()];
  }
}

bool extensionsNameNothingRenumbered(const Json& json) {
  // An absent or empty extensionsUsed answers true; a non-string entry answers false.
  for (const Json& extension : arrayOf(json, "extensionsUsed")) {
    if (!extension.is_string() || !namesNoAccessorOrView(extension.get<std::string>()))
      return false;
  }
  return true;
}

void dropMeshes(Json& json, const std::set<std::size_t>& meshes) {
  // Nothing goes when an extension might hold an accessor or view index that renumbering would
  // leave stale.
  if (meshes.empty() || !extensionsNameNothingRenumbered(json)) return;
  std::set<std::size_t> accessors;
  std::set<std::size_t> materials;
  for (std::size_t mesh : meshes) {
    if (mesh >= json["meshes"].size()) continue;
    // A one-mesh document lets the reference visitors collect only that mesh's accessors and
    // materials. These are only candidates, because dropUnused keeps any that are still named
    // elsewhere.
    Json one = Json::object();
    one["meshes"] = Json::array({json["meshes"][mesh]});
    one["skins"] = Json::array();
    one["animations"] = Json::array();
    forEachAccessorReference(one, [&](const Json& index) {
      if (isNonNegative(index)) accessors.insert(index.get<std::size_t>());
    });
    forEachMaterialReference(one, [&](const Json& index) {
      if (isNonNegative(index)) materials.insert(index.get<std::size_t>());
    });
  }
  std::set<std::size_t> views;
  for (std::size_t accessor : accessors) {
    if (accessor >= json["accessors"].size()) continue;
    // Views are collected only through accessors that the mesh names directly.
    const Json* view = memberOf(json["accessors"][accessor], "bufferView");
    if (view != nullptr && isNonNegative(*view)) views.insert(view->get<std::size_t>());
  }
  const auto among = [](const std::set<std::size_t>& set) {
    return [&set](std::size_t i, const Json&) { return set.count(i) != 0; };
  };
  // Meshes must go first: afterwards their accessors and materials count as unused, and after the
  // accessors go, so do their views.
  dropUnused(
      json, json["meshes"],
      [](Json& all, auto visit) { forEachMeshReference(all, visit); }, among(meshes));
  dropUnused(
      json, json["accessors"],
      [](Json& all, auto visit) { forEachAccessorReference(all, visit); },
      among(accessors));
  dropUnused(
      json, json["materials"],
      [](Json& all, auto visit) { forEachMaterialReference(all, visit); },
      among(materials));
  dropUnused(
      json, json["bufferViews"],
      [](Json& all, auto visit) { forEachViewReference(all, visit); }, among(views));
}

// The drop predicate limits which unnamed accessors may go; the return value tells the caller
// whether buffer views may now be unnamed too.
bool dropUnusedAccessors(Json& json, const Drop& drop) {
  return dropUnused(
      json, json["accessors"],
      [](Json& all, auto visit) { forEachAccessorReference(all, visit); }, drop);
}

bool dropUnusedBufferViews(Json& json, const Drop& drop) {
  return dropUnused(
      json, json["bufferViews"],
      [](Json& all, auto visit) { forEachViewReference(all, visit); }, drop);
}

}  // namespace jolvent::workbench::gltf
