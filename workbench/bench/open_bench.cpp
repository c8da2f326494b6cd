// jolvent_open_bench [--runs N]
// Times opening a skinned character as the workbench opens a file: a GLB of
// a hundred joints and about a hundred thousand triangles (tubes around its
// bones, each vertex shared between its bone and the one above), written to
// a file once, then read, checked, planned and made into the stand-in
// scene N times. Prints the median, the fastest and the slowest open.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "standin_host/standin_host.h"
#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {
namespace {

using gltf::Json;

// Ten chains of ten joints give the hundred joints; each bone's tube has 27 rings of 20 positions
// (540) and 26 x 20 x 2 = 1040 triangles, so 54,000 positions and 104,000 triangles in all.
constexpr int kChains = 10;
constexpr int kJointsPerChain = 10;
constexpr float kBoneLength = 10.0F;
constexpr float kRadius = 2.0F;
// Each bone's tube: rings along it and sides around it, two triangles each.
constexpr int kRings = 26;
constexpr int kSides = 20;
// Used unless the arguments are exactly --runs N.
constexpr int kDefaultRuns = 7;

using Clock = std::chrono::steady_clock;

// The built container with the counts it was made with, printed beside the triangle count read
// back.
struct Character {
  gltf::Container container;
  std::size_t triangles = 0;
  std::size_t joints = 0;
};

// Chains fanning out from the origin, each a line of joints; the skin's
// joints in node order, the rest pose unturned.
Character makeCharacter() {
  Character made;
  gltf::Container& c = made.container;
  c.json = Json{{"asset", Json{{"version", "2.0"}, {"generator", "open bench"}}}};
  Json nodes = Json::array();
  nodes.push_back(Json{{"name", "root"}, {"children", Json::array()}});
  std::vector<std::array<float, 3>> centres;
  std::vector<float> inverseBind;
  Json joints = Json::array();
  std::vector<float> positions;
  std::vector<std::uint16_t> jointNumbers;
  std::vector<float> weights;
  std::vector<std::uint32_t> triangles;
  for (int chain = 0; chain < kChains; ++chain) {
    // Chains are spaced evenly around Z: chain 3 points at 108 degrees.
    const float angle = 6.2831853F * static_cast<float>(chain) / kChains;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    for (int link = 0; link < kJointsPerChain; ++link) {
      // Joints count from 0 and nodes from 1, since node 0 is the root: joint 12 is node 13.
      const auto joint = static_cast<std::uint16_t>(centres.size());
      const std::size_t node = nodes.size();
      const float along = kBoneLength * static_cast<float>(link);
      centres.push_back({dx * along, dy * along, 0.0F});
      Json entry = Json{{"name", "j" + std::to_string(joint)}};
      // A chain's first joint sits at the origin with no translation; each later one is a bone
      // length further along the chain's direction from its parent.
      if (link > 0)
        entry["translation"] = Json::array({dx * kBoneLength, dy * kBoneLength, 0.0});
      nodes.push_back(entry);
      // A chain's first joint hangs from the root, each later one from the node pushed just before
      // it, the previous joint of the same chain.
      nodes[link == 0 ? 0 : node - 1]["children"].push_back(node);
      joints.push_back(node);
      // An identity (entries 0, 5, 10 and 15 set); entries 12 and 13, the translation in glTF's
      // column-major layout, then take the negated centre so the bind moves the joint's rest
      // centre to the origin, and z stays 0 since every centre lies in that plane.
      for (int i = 0; i < 16; ++i) inverseBind.push_back(i % 5 == 0 ? 1.0F : 0.0F);
      inverseBind[inverseBind.size() - 4] = -centres.back()[0];
      inverseBind[inverseBind.size() - 3] = -centres.back()[1];
      // A tube from this joint to the next place along the chain.
      const auto first = static_cast<std::uint32_t>(positions.size() / 3);
      // The second joint of each position: the previous joint of the chain, or the joint itself at
      // a chain's start, where both weights land on one joint.
      const std::uint16_t above =
          link > 0 ? static_cast<std::uint16_t>(joint - 1) : joint;
      for (int ring = 0; ring <= kRings; ++ring) {
        const float t = static_cast<float>(ring) / kRings;
        for (int side = 0; side < kSides; ++side) {
          const float around = 6.2831853F * static_cast<float>(side) / kSides;
          const float offset = kRadius * std::cos(around);
          // Each ring circles the chain's direction: the cosine runs across it in the plane along
          // (-dy, dx) and the sine goes into z.
          positions.insert(positions.end(),
                           {centres.back()[0] + dx * kBoneLength * t - dy * offset,
                            centres.back()[1] + dy * kBoneLength * t + dx * offset,
                            kRadius * std::sin(around)});
          jointNumbers.insert(jointNumbers.end(), {joint, above, 0, 0});
          // Weights sum to 1: half this joint's and half the one above at t = 0, 0.75 and 0.25 at
          // t = 0.5, wholly this joint's at t = 1.
          weights.insert(weights.end(), {0.5F + 0.5F * t, 0.5F - 0.5F * t, 0.0F, 0.0F});
        }
      }
      for (int ring = 0; ring < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
          // Each quad joins a side and the next (19 wraps to 0) on this ring and the next ring,
          // kSides positions on, as two triangles.
          const std::uint32_t a =
              first + static_cast<std::uint32_t>(ring * kSides + side);
          const std::uint32_t b =
              first + static_cast<std::uint32_t>(ring * kSides + (side + 1) % kSides);
          triangles.insert(triangles.end(),
                           {a, b, a + kSides, b, b + kSides, a + kSides});
        }
      }
    }
  }
  // The skinned mesh's node comes last, index 101 after the root and the hundred joints; the scene
  // lists only the root and this node.
  nodes.push_back(Json{{"name", "body"}, {"mesh", 0}, {"skin", 0}});
  c.json["nodes"] = std::move(nodes);
  c.json["scenes"] =
      Json::array({Json{{"nodes", Json::array({0, c.json["nodes"].size() - 1})}}});
  c.json["scene"] = 0;
  Json attributes = Json::object();
  // The mesh and skin refer to their data by what each accessor call returns.
  attributes["POSITION"] =
      gltf::addFloatAccessor(c, positions, "VEC3", 3, gltf::AccessorUse::vertices);
  attributes["JOINTS_0"] = gltf::addJointAccessor(c, jointNumbers);
  attributes["WEIGHTS_0"] =
      gltf::addFloatAccessor(c, weights, "VEC4", 4, gltf::AccessorUse::vertices);
  c.json["meshes"] = Json::array(
      {Json{{"primitives",
             Json::array({Json{{"attributes", std::move(attributes)},
                               {"indices", gltf::addIndexAccessor(c, triangles)}}})}}});
  c.json["skins"] = Json::array(
      {Json{{"joints", std::move(joints)},
            {"inverseBindMatrices", gltf::addFloatAccessor(c, inverseBind, "MAT4", 16,
                                                           gltf::AccessorUse::other)}}});
  made.triangles = triangles.size() / 3;
  made.joints = centres.size();
  return made;
}

double millisecondsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

int run(int runs) {
  // Made and encoded once, outside the timed loop; only opening is timed.
  const Character character = makeCharacter();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "jolvent_open_bench.glb";
  {
    const gltf::Bytes bytes = gltf::encodeGlb(character.container);
    // A failed open or a short write ends the bench with status 1 before any run.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr ||
        std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::fclose(file);
  }
  std::vector<double> times;
  std::size_t drawnTriangles = 0;
  for (int i = 0; i < runs; ++i) {
    standin::StandInHost host;
    const Clock::time_point start = Clock::now();
    ReadDocument opened = GltfDocument::read(path.string());
    if (!opened.ok()) {
      std::fprintf(stderr, "%s\n", opened.error.c_str());
      return 1;
    }
    const GltfDocument document(std::move(opened), host.scene());
    times.push_back(millisecondsSince(start));
    // Counted after the time is taken, so it costs no time, and kept from the last run as a check
    // against the triangles made.
    drawnTriangles = 0;
    for (const MeshGeometry& mesh : document.geometry().meshes)
      drawnTriangles += mesh.triangles->size() / 3;
  }
  std::filesystem::remove(path);
  // Sorted so that index size / 2 is the median of an odd count, or the upper middle of an even
  // one: 7 runs give index 3.
  std::sort(times.begin(), times.end());
  std::printf(
      "open a skinned character of %zu triangles and %zu joints (%zu read), %d runs\n",
      character.triangles, character.joints, drawnTriangles, runs);
  std::printf("| open | median %.1f ms | fastest %.1f ms | slowest %.1f ms |\n",
              times[times.size() / 2], times.front(), times.back());
  return 0;
}

}  // namespace
}  // namespace jolvent::workbench

int main(int argc, char** argv) {
  int runs = jolvent::workbench::kDefaultRuns;
  // A zero, negative or unreadable N becomes 1 run, which also keeps times from being empty.
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
    runs = std::max(1, std::atoi(argv[2]));
  return jolvent::workbench::run(runs);
}
