// Keys a character again as the workbench does, for Blender to compare:
//
//     rekey_character IN.gltf BEFORE.gltf AFTER.gltf
//
// IN is the foreign character. BEFORE is it with J_Spine's rotation made a
// CUBICSPLINE channel (tangents of its own at every key) and J_Arm_L given a
// STEP channel, written as it is. AFTER is BEFORE opened in the workbench's
// document, a key recorded on each of the two joints (J_Spine at frame 25,
// after its last; J_Arm_L at 15, between two), and saved. Up to the first
// new key, and at every old one, Blender must show AFTER as it shows BEFORE.
// (Blender 3.4's importer reads a CUBICSPLINE channel's values and gives
// them automatic Bezier handles, its tangents unread: it sees the keys kept
// and the curve through them; the tangents are checked bit for bit in
// tests/workbench/gltf_keys_test.cpp.)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_document.h"
#include "workbench/gltf/gltf_files.h"

namespace {

using namespace jolvent;
using namespace jolvent::workbench;
using gltf::Json;

int fail(const std::string& what) {
  std::fprintf(stderr, "rekey_character: %s\n", what.c_str());
  return 1;
}

int nodeNamed(const Json& json, const std::string& name) {
  const Json& nodes = json["nodes"];
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].value("name", "") == name) return static_cast<int>(i);
  }
  return -1;
}

// The sampler of node's rotation channel in the first animation.
Json* rotationSampler(Json& json, int node) {
  Json& animation = json["animations"][0];
  for (const Json& channel : animation["channels"]) {
    if (channel["target"]["node"] == node && channel["target"]["path"] == "rotation")
      return &animation["samplers"][channel["sampler"].get<std::size_t>()];
  }
  return nullptr;
}

// J_Spine's keys as CUBICSPLINE, each with tangents that bend the path away
// from the straight one, and a STEP channel on J_Arm_L at the same times.
std::string reshape(gltf::Container& container) {
  Json& json = container.json;
  const int spine = nodeNamed(json, "J_Spine");
  const int arm = nodeNamed(json, "J_Arm_L");
  Json* sampler = spine < 0 ? nullptr : rotationSampler(json, spine);
  if (sampler == nullptr || arm < 0) return "no J_Spine rotation channel or no J_Arm_L";
  gltf::AccessorValues values;
  if (std::string problem = gltf::readAccessor(container, (*sampler)["output"], values);
      !problem.empty())
    return problem;
  const std::vector<std::vector<float>> tangents{
      {0.6F, 0.0F, 0.3F, 0.0F}, {-0.4F, 0.5F, 0.0F, 0.1F}, {0.0F, -0.6F, 0.2F, 0.0F}};
  std::vector<float> cubic;
  for (std::size_t k = 0; k < values.count; ++k) {
    const std::vector<float>& t = tangents[k % tangents.size()];
    cubic.insert(cubic.end(), t.begin(), t.end());
    cubic.insert(cubic.end(), values.values.begin() + static_cast<long>(k * 4),
                 values.values.begin() + static_cast<long>(k * 4 + 4));
    cubic.insert(cubic.end(), t.begin(), t.end());
  }
  const Json input = (*sampler)["input"];
  (*sampler)["output"] =
      gltf::addFloatAccessor(container, cubic, "VEC4", 4, gltf::AccessorUse::other);
  (*sampler)["interpolation"] = "CUBICSPLINE";

  // glTF's turns about Z of -80, -50 and -110 degrees, at J_Spine's times.
  const std::vector<float> arms{0, 0, -0.64278761F, 0.76604444F,
                                0, 0, -0.42261826F, 0.90630779F,
                                0, 0, -0.81915204F, 0.57357644F};
  Json& animation = container.json["animations"][0];
  animation["samplers"].push_back(
      Json{{"input", input},
           {"output",
            gltf::addFloatAccessor(container, arms, "VEC4", 4, gltf::AccessorUse::other)},
           {"interpolation", "STEP"}});
  animation["channels"].push_back(
      Json{{"sampler", animation["samplers"].size() - 1},
           {"target", Json{{"node", arm}, {"path", "rotation"}}}});
  return {};
}

std::string writeGltf(const gltf::Container& container, const std::string& path) {
  const std::filesystem::path bin = gltf::fsPath(path).replace_extension(".bin");
  const gltf::EncodedGltf encoded =
      gltf::encodeGltf(container, gltf::utf8Of(bin.filename()));
  std::string error = gltf::writeReplacing(
      gltf::utf8Of(bin), std::string(encoded.bin.begin(), encoded.bin.end()));
  if (error.empty()) error = gltf::writeReplacing(path, encoded.json);
  return error;
}

// A key recorded on the joint at frame, the joint turned about Z by degrees.
std::string record(standin::StandInScene& scene, const char* name, float frame,
                   float degrees) {
  standin::Shape* joint = scene.findByName(name);
  if (joint == nullptr || joint->motion().keys().empty())
    return std::string(name) + " has no keys";
  const Vec3 z{0, 0, 1};
  joint->motion().insertKey(
      {frame, applyAxisDelta(joint->motion().keys().back().rotation, &z, degrees, 0), 0});
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: rekey_character IN.gltf BEFORE.gltf AFTER.gltf");
  const std::filesystem::path folder = gltf::fsPath(argv[1]).parent_path();
  gltf::Bytes bytes;
  if (std::string problem = gltf::readFile(gltf::fsPath(argv[1]), bytes);
      !problem.empty())
    return fail(problem);
  gltf::Container container;
  std::string problem = gltf::readContainer(
      bytes,
      [&](const std::string& relative, std::uint64_t most, gltf::Bytes& out) {
        return gltf::readFile(folder / gltf::fsPath(relative), out, most);
      },
      container);
  if (problem.empty()) problem = reshape(container);
  if (problem.empty()) problem = writeGltf(container, argv[2]);
  if (!problem.empty()) return fail(problem);

  standin::StandInHost host;
  ReadDocument opened = GltfDocument::adopt(container);
  if (!opened.ok()) return fail(opened.error);
  GltfDocument document(std::move(opened), host.scene());
  problem = record(host.scene(), "J_Spine", 25, 40);
  if (problem.empty()) problem = record(host.scene(), "J_Arm_L", 15, 25);
  if (problem.empty()) problem = document.save(host.scene(), argv[3]);
  return problem.empty() ? 0 : fail(problem);
}
