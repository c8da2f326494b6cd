// Documents made to break a reader: each is refused with the file's name and
// what is wrong, or opens with what it could not show named once, without a
// crash, a hang or an allocation its bytes do not back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "standin_host/standin_host.h"
#include "tests/common/temp_folder.h"
#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_base64.h"
#include "workbench/gltf/gltf_document.h"

namespace {

using jolvent::standin::StandInHost;
using jolvent::workbench::GltfDocument;
using jolvent::workbench::openGltf;
using jolvent::workbench::OpenResult;
using jolvent::workbench::ReadDocument;
using jolvent::workbench::saveGltf;
using testing::HasSubstr;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
namespace gltf = jolvent::workbench::gltf;

using jolvent::test::TempFolder;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string word(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

// A .glb of json and bin whose lengths are given as they are to be told.
std::string glb(const std::string& json, std::uint32_t jsonLength, const std::string& bin,
                std::uint32_t binLength) {
  std::string body = word(jsonLength) + "JSON" + json;
  if (!bin.empty()) body += word(binLength) + std::string("BIN\0", 4) + bin;
  return "glTF" + word(2) + word(static_cast<std::uint32_t>(12 + body.size())) + body;
}

std::string base64(const std::vector<float>& values) {
  return "data:application/octet-stream;base64," +
         gltf::base64Encode(reinterpret_cast<const std::uint8_t*>(values.data()),
                            values.size() * sizeof(float));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A minimal document with one joint node and room for damage.
Json joint() {
  return Json::parse(R"({
    "asset": {"version": "2.0"},
    "nodes": [{"name": "jaw", "rotation": [0, 0, 0, 1]}],
    "skins": [{"joints": [0]}]
  })");
}

// A valued joint of the workbench's own.
Json valued(const Json& changes) {
  Json json = Json::parse(R"({
    "asset": {"version": "2.0"},
    "nodes": [{"name": "blink", "extras": {"jolvent": {
      "kind": "valuedJoint", "value": 0.5, "default": 0, "minimum": 0, "maximum": 1,
      "partType": 3, "rotator": false, "centre": [0, 0, 0]}}}]
  })");
  for (const auto& [key, value] : changes.items())
    json["nodes"][0]["extras"]["jolvent"][key] = value;
  return json;
}

// One joint keyed by times and rotations given as floats.
Json keyed(const std::vector<float>& times, const std::vector<float>& rotations) {
  Json json = joint();
  std::vector<float> bytes = times;
  bytes.insert(bytes.end(), rotations.begin(), rotations.end());
  json["buffers"] =
      Json::array({{{"byteLength", bytes.size() * 4}, {"uri", base64(bytes)}}});
  json["bufferViews"] = Json::array({{{"buffer", 0}, {"byteLength", times.size() * 4}},
                                     {{"buffer", 0},
                                      {"byteOffset", times.size() * 4},
                                      {"byteLength", rotations.size() * 4}}});
  json["accessors"] = Json::array({{{"bufferView", 0},
                                    {"componentType", 5126},
                                    {"count", times.size()},
                                    {"type", "SCALAR"}},
                                   {{"bufferView", 1},
                                    {"componentType", 5126},
                                    {"count", rotations.size() / 4},
                                    {"type", "VEC4"}}});
  json["animations"] = Json::array(
      {{{"samplers", Json::array({{{"input", 0}, {"output", 1}}})},
        {"channels", Json::array({{{"sampler", 0},
                                   {"target", {{"node", 0}, {"path", "rotation"}}}}})}}});
  return json;
}

// A file with four bytes of buffer, one view and accessor into it, changed.
Json withAccessor(const Json& view, const Json& accessor) {
  Json json = Json::parse(R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 4, "uri": "data:application/octet-stream;base64,AAAAAA=="}]})");
  json["bufferViews"] = Json::array({view});
  json["accessors"] = Json::array({accessor});
  json["nodes"] = Json::array({{{"mesh", 0}}});
  json["meshes"] =
      Json::array({{{"primitives",
                     Json::array({{{"attributes", {{"POSITION", 0}}}, {"mode", 1}}})}}});
  return json;
}

std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += "0";
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// A joint whose mesh has no primitives and whose skin's inverse bind
// matrices are an accessor of count MAT4s of nothing: count x 16 wraps to 0
// at 2^60.
Json skinOfNothing(std::uint64_t count) {
  Json json = joint();
  json["nodes"][0]["mesh"] = 0;
  json["nodes"][0]["skin"] = 0;
  json["meshes"] = Json::array({{{"primitives", Json::array()}}});
  json["skins"][0]["inverseBindMatrices"] = 0;
  json["accessors"] =
      Json::array({{{"componentType", 5126}, {"count", count}, {"type", "MAT4"}}});
  return json;
}

// A mesh whose positions are count VEC3s of nothing but one, set by a sparse
// part at index 5: count x 3 wraps to 1 at (2^65 + 1) / 3.
Json sparseOverNothing(std::uint64_t count) {
  // The index in the first byte, the element's three floats after.
  std::vector<float> bytes = {0.0F, 1.0F, 2.0F, 3.0F};
  const std::uint8_t index = 5;
  std::memcpy(bytes.data(), &index, 1);
  Json json = Json::parse(R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
    "bufferViews": [{"buffer": 0, "byteLength": 1},
                    {"buffer": 0, "byteOffset": 4, "byteLength": 12}]})");
  json["buffers"] = Json::array({{{"byteLength", 16}, {"uri", base64(bytes)}}});
  json["accessors"] =
      Json::array({{{"componentType", 5126},
                    {"count", count},
                    {"type", "VEC3"},
                    {"sparse",
                     {{"count", 1},
                      {"indices", {{"bufferView", 0}, {"componentType", 5121}}},
                      {"values", {{"bufferView", 1}}}}}}});
  return json;
}

// A line of the workbench's own whose points are count VEC3s of nothing.
Json ownLineOfNothing(std::uint64_t count) {
  Json json = Json::parse(R"({"asset": {"version": "2.0"},
    "nodes": [{"name": "guide", "mesh": 0, "extras": {"jolvent": {"kind": "line"}}}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "mode": 1}]}]})");
  json["accessors"] =
      Json::array({{{"componentType", 5126}, {"count", count}, {"type", "VEC3"}}});
  return json;
}

// Images in files beside the document, which has no buffers (or, with
// buffers, no buffer views) for them to go into. Its root holds a power of
// two members, so that the one added next moves every member.
Json imagesInFiles(int images, bool withBuffer) {
  Json json = Json::parse(R"({"asset": {"version": "2.0"}})");
  if (withBuffer) {
    json["buffers"] = Json::array({{{"byteLength", 4}, {"uri", base64({1.0F})}}});
    json["extras"] = Json::object();
  }
  json["images"] = Json::array();
  for (int i = 0; i < images; ++i)
    json["images"].push_back({{"uri", "image" + std::to_string(i) + ".png"}});
  return json;
}

const std::string kPng("\x89PNG\r\n\x1a\n", 8);

// One mesh of primitives, each of whose positions is the same accessor of
// count VEC3s of nothing.
Json sharedNothing(int primitives, std::uint64_t count) {
  Json json = Json::parse(R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}]})");
  json["accessors"] =
      Json::array({{{"componentType", 5126}, {"count", count}, {"type", "VEC3"}}});
  Json list = Json::array();
  for (int i = 0; i < primitives; ++i)
    list.push_back({{"attributes", {{"POSITION", 0}}}});
  json["meshes"] = Json::array({{{"primitives", list}}});
  return json;
}

// A skin's joint whose rotation channels all use one sampler of count keys
// of nothing.
Json sharedKeysOfNothing(int channels, std::uint64_t count) {
  Json json = Json::parse(R"({"asset": {"version": "2.0"},
    "nodes": [{"name": "joint"}], "skins": [{"joints": [0]}]})");
  json["accessors"] =
      Json::array({{{"componentType", 5126}, {"count", count}, {"type", "SCALAR"}},
                   {{"componentType", 5126}, {"count", count}, {"type", "VEC4"}}});
  Json list = Json::array();
  for (int i = 0; i < channels; ++i)
    list.push_back({{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}});
  json["animations"] = Json::array(
      {{{"samplers", Json::array({{{"input", 0}, {"output", 1}}})}, {"channels", list}}});
  return json;
}

Json withAsset(const Json& asset) {
  Json json = Json::parse(R"({"nodes": [{"name": "a"}]})");
  json["asset"] = asset;
  return json;
}

// Each hostile document, as the bytes of scene.gltf or scene.glb and the
// files beside it, and what the error must say ("" when it opens, and then
// what a warning must say, if anything).
struct Hostile {
  const char* name;
  const char* file;
  std::string bytes;
  std::map<std::string, std::string> beside;
  const char* error;
  const char* warning = "";
};

std::vector<Hostile> hostileDocuments() {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::string json = R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4}]})";
  const std::string asset = R"({"asset":{"version":"2.0"},)";
  Json bin4 = Json::parse(R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 4, "uri": "scene.bin"}]})");
  Json deepChain = Json::parse(R"({"asset": {"version": "2.0"}})");
  deepChain["nodes"] = Json::array();
  for (int i = 0; i < 100000; ++i) {
    Json node = {{"name", "n" + std::to_string(i)}};
    if (i + 1 < 100000) node["children"] = Json::array({i + 1});
    deepChain["nodes"].push_back(std::move(node));
  }
  Json bigParts = joint();
  bigParts["nodes"][0]["scale"] = Json::array({1e30, 1e30, 1e30});
  bigParts["nodes"][0]["children"] = Json::array({1});
  bigParts["nodes"].push_back({{"name", "far"}, {"translation", {1e30, 0, 0}}});
  Json twiceKeyed = keyed({0.0F}, {0, 0, 0, 1});
  twiceKeyed["animations"][0]["extras"]["jolvent"]["keys"] =
      Json::array({{{"node", 0}, {"positions", {0}}, {"values", {0}}},
                   {{"node", 0}, {"positions", {0}}, {"values", {0}}}});
  Json streamsTwice = valued(Json::object());
  streamsTwice["nodes"][0]["extras"]["jolvent"]["streams"] = {
      {"2d1e5c6a-1b0e-4f3a-9c7d-0a1b2c3d4e5f", "AAAA"},
      {"2D1E5C6A-1B0E-4F3A-9C7D-0A1B2C3D4E5F", "AAAA"}};
  Json hugeChild = joint();
  hugeChild["nodes"][0]["children"] = Json::array({most});
  Json hugeMesh = joint();
  hugeMesh["nodes"][0]["mesh"] = most;
  Json hugePartType = valued({{"partType", most}});

  return {
      // GLB chunk lengths that lie.
      {"a glb chunk longer than the file",
       "scene.glb",
       glb(json, 0xFFFFFFF0U, "", 0),
       {},
       "chunk 0 claims 4294967280 bytes"},
      {"a glb binary chunk longer than the file",
       "scene.glb",
       glb(json + "   ", static_cast<std::uint32_t>(json.size() + 3), "abcd", 400),
       {},
       "chunk 1 claims 400 bytes"},
      {"a glb buffer longer than its chunk",
       "scene.glb",
       glb(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4000}]})",
           static_cast<std::uint32_t>(std::strlen(
               R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4000}]})")),
           "abcd", 4),
       {},
       "buffer 0 is 4000 bytes, the binary chunk 4"},
      // Offsets and lengths whose sums overflow; counts beyond their buffer.
      {"a view whose offset and length overflow",
       "scene.gltf",
       withAccessor(
           {{"buffer", 0}, {"byteOffset", most - 1}, {"byteLength", 4}},
           {{"bufferView", 0}, {"componentType", 5126}, {"count", 1}, {"type", "SCALAR"}})
           .dump(),
       {},
       "buffer view 0 reaches beyond its buffer"},
      {"an accessor whose offset overflows",
       "scene.gltf",
       withAccessor({{"buffer", 0}, {"byteLength", 4}}, {{"bufferView", 0},
                                                         {"byteOffset", most - 2},
                                                         {"componentType", 5126},
                                                         {"count", 1},
                                                         {"type", "VEC3"}})
           .dump(),
       {},
       "",
       "a line whose points cannot be read"},
      {"an accessor counting more than its view holds",
       "scene.gltf",
       withAccessor({{"buffer", 0}, {"byteLength", 4}, {"byteStride", 4}},
                    {{"bufferView", 0},
                     {"componentType", 5126},
                     {"count", most / 2},
                     {"type", "VEC3"}})
           .dump(),
       {},
       "",
       "a line whose points cannot be read"},
      {"an accessor of nothing asking for a billion numbers",
       "scene.gltf",
       withAccessor({{"buffer", 0}, {"byteLength", 4}},
                    {{"componentType", 5126}, {"count", 1U << 28}, {"type", "VEC3"}})
           .dump(),
       {},
       "",
       "a line whose points cannot be read"},
      {"a component type beyond an int",
       "scene.gltf",
       withAccessor({{"buffer", 0}, {"byteLength", 4}},
                    {{"bufferView", 0},
                     {"componentType", (std::uint64_t{1} << 32) + 5126},
                     {"count", 1},
                     {"type", "SCALAR"}})
           .dump(),
       {},
       "",
       "a line whose points cannot be read"},
      // Buffers in files: the wrong size, or not beside the document.
      {"a .bin shorter than its buffer",
       "scene.gltf",
       bin4.dump(),
       {{"scene.bin", "abc"}},
       "buffer 0 is 4 bytes, its file 3"},
      // Refused by its size alone: a huge file is never read.
      {"a .bin longer than its buffer",
       "scene.gltf",
       bin4.dump(),
       {{"scene.bin", "abcdefgh"}},
       "scene.bin: it is 8 bytes, more than the 4 expected"},
      {"a .bin that is a folder",
       "scene.gltf",
       bin4.dump(),
       {{"scene.bin/", ""}},
       "it is a folder"},
      {"a buffer up the tree, escaped slash",
       "scene.gltf",
       asset + R"("buffers":[{"byteLength":4,"uri":"..%2Fscene.bin"}]})",
       {},
       "does not name a file beside"},
      {"a buffer up the tree through a folder",
       "scene.gltf",
       asset + R"("buffers":[{"byteLength":4,"uri":"sub/%2e%2e/%2E%2E/x.bin"}]})",
       {},
       "does not name a file beside"},
      {"a buffer up the tree, backslashes",
       "scene.gltf",
       asset + R"("buffers":[{"byteLength":4,"uri":"..\\x.bin"}]})",
       {},
       "does not name a file beside"},
      {"a buffer on a drive",
       "scene.gltf",
       asset + R"("buffers":[{"byteLength":4,"uri":"C:x.bin"}]})",
       {},
       "does not name a file beside"},
      // Nesting beyond any real file.
      {"extras nested a hundred thousand deep",
       "scene.gltf",
       asset + R"("extras":)" + nested("[", "]", 100000) + "}",
       {},
       "its JSON nests deeper than 64 levels"},
      {"extensions nested as objects",
       "scene.gltf",
       asset + R"("extensions":)" + nested(R"({"a":)", "}", 65) + "}",
       {},
       "nests deeper than 64 levels"},
      {"a node chain a hundred thousand deep",
       "scene.gltf",
       deepChain.dump(),
       {},
       "node 1000 'n1000' lies deeper than the node tree may go (1000 levels)"},
      // Numbers that are not finite where they matter.
      {"a number beyond a double",
       "scene.gltf",
       asset + R"("nodes":[{"translation":[1e400,0,0]}]})",
       {},
       "number overflow parsing '1e400'"},
      {"a rotation beyond a float",
       "scene.gltf",
       [] {
         Json j = joint();
         j["nodes"][0]["rotation"] = Json::array({1e300, 0, 0, 1});
         return j.dump();
       }(),
       {},
       "node 0 'jaw': rotation is not a finite number"},
      {"a place that overflows down the tree",
       "scene.gltf",
       bigParts.dump(),
       {},
       "node 1 'far': its place in the world is not a finite number"},
      {"a key time that is NaN",
       "scene.gltf",
       keyed({kNaN}, {0, 0, 0, 1}).dump(),
       {},
       "animation 0 channel 0: key 0 is not a finite number"},
      {"a key rotation that is infinite",
       "scene.gltf",
       keyed({0.0F}, {0, std::numeric_limits<float>::infinity(), 0, 1}).dump(),
       {},
       "key 0 is not a finite number"},
      {"a joint value beyond a float",
       "scene.gltf",
       valued({{"value", 1e39}}).dump(),
       {},
       "extras.jolvent: value is not a finite float"},
      {"a limit beyond a float",
       "scene.gltf",
       valued({{"maximum", -1e300}}).dump(),
       {},
       "maximum is not a finite float"},
      {"a centre beyond a float",
       "scene.gltf",
       valued({{"centre", {0, 1e39, 0}}}).dump(),
       {},
       "centre holds something other than numbers"},
      {"a minimum above its maximum",
       "scene.gltf",
       valued({{"minimum", 2}, {"maximum", 1}}).dump(),
       {},
       "node 0 'blink': extras.jolvent: minimum is above maximum"},
      // Integers too large for their index; keys given twice.
      {"a child beyond every index",
       "scene.gltf",
       hugeChild.dump(),
       {},
       "has a child 18446744073709551615 that does not exist"},
      {"a mesh beyond every index",
       "scene.gltf",
       hugeMesh.dump(),
       {},
       "its mesh does not exist"},
      {"a part type beyond an int",
       "scene.gltf",
       hugePartType.dump(),
       {},
       "partType is not a whole number"},
      {"a key given twice in one object",
       "scene.gltf",
       asset + R"("nodes":[{"name":"a","name":"b"}]})",
       {},
       "its JSON gives the key 'name' twice in one object"},
      {"a stream given twice", "scene.gltf", streamsTwice.dump(), {}, "is given twice"},
      // Sizes that wrap 64 bits: refused where they are worked out, so no
      // loop goes by a count its numbers do not back.
      {"a skin whose inverse bind matrices' count x components wraps",
       "scene.gltf",
       skinOfNothing(std::uint64_t{1} << 60).dump(),
       {},
       "",
       "a skin whose inverse bind matrices cannot be read"},
      {"a sparse accessor whose count x components wraps",
       "scene.gltf",
       sparseOverNothing(12297829382473034411U).dump(),
       {},
       "",
       "a mesh whose positions cannot be read"},
      {"a line of ours whose count x components wraps",
       "scene.gltf",
       ownLineOfNothing(12297829382473034411U).dump(),
       {},
       "node 0 'guide': accessor 0: count x components overflows"},
      // Buffers and views made for images in files, where the document had
      // none: the document's root grows while the images are read.
      {"an image in a file and no buffers",
       "scene.gltf",
       imagesInFiles(1, false).dump(),
       {{"image0.png", kPng}},
       "",
       "1 image(s)"},
      {"images in files and no buffer views",
       "scene.gltf",
       imagesInFiles(2, true).dump(),
       {{"image0.png", kPng}, {"image1.png", kPng}},
       "",
       "2 image(s)"},
      // One accessor of 2^24 - 1 zeros, shared by two hundred primitives:
      // decoded and made into positions once, but the copy the viewport
      // poses of each primitive is still beyond the cap, and refused before
      // anything is.
      {"an accessor of nothing shared by two hundred primitives",
       "scene.gltf",
       sharedNothing(200, 5592405).dump(),
       {},
       "bytes decoded, more than the 1073741824 a document may take"},
      // The same for keys: one sampler of 2^22 keys of nothing used by eight
      // channels of one joint, each channel's keys counted.
      {"keys of nothing shared by eight channels",
       "scene.gltf",
       sharedKeysOfNothing(8, std::uint64_t{1} << 22).dump(),
       {},
       "bytes decoded, more than the 1073741824 a document may take"},
      // Versions: a later minor version opens, one that a 2.0 reader may not
      // read is refused by name.
      {"a minVersion of 2.1",
       "scene.gltf",
       withAsset({{"version", "2.1"}, {"minVersion", "2.1"}}).dump(),
       {},
       "asset.minVersion 2.1 is above 2.0"},
      {"a minVersion of 3.0",
       "scene.gltf",
       withAsset({{"version", "2.0"}, {"minVersion", "3.0"}}).dump(),
       {},
       "asset.minVersion 3.0 is above 2.0"},
      {"a minVersion of 2.0 in a 2.1 document",
       "scene.gltf",
       withAsset({{"version", "2.1"}, {"minVersion", "2.0"}}).dump(),
       {},
       ""},
      {"a minVersion that is not a version",
       "scene.gltf",
       withAsset({{"version", "2.0"}, {"minVersion", "2"}}).dump(),
       {},
       "asset.minVersion \"2\" is not a version"},
      {"a 2.1 document with members 2.0 does not know",
       "scene.gltf",
       [] {
         Json future = withAsset({{"version", "2.1"}, {"futureField", {1, 2}}});
         future["futureObjects"] = Json::array({{{"name", "x"}}});
         future["nodes"][0]["futureProperty"] = {{"a", 1}};
         return future.dump();
       }(),
       {},
       ""},
      {"exact keys of one node given twice",
       "scene.gltf",
       twiceKeyed.dump(),
       {},
       "node 0 has keys twice"},
  };
}

TEST(Hostile, EachIsRefusedWithItsNameAndReasonOrOpensWithAWarning) {
  for (const Hostile& c : hostileDocuments()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.file(c.file);
    writeFile(path, c.bytes);
    for (const auto& [name, bytes] : c.beside) {
      if (name.back() == '/') {
        fs::create_directory(folder.file(name));
      } else {
        writeFile(folder.file(name), bytes);
      }
    }
    StandInHost host;
    const OpenResult result = openGltf(host.scene(), path);
    if (c.error[0] == '\0') {
      EXPECT_TRUE(result.ok()) << result.error;
      if (c.warning[0] != '\0') {
        EXPECT_THAT(result.warnings, testing::Contains(HasSubstr(c.warning)));
      }
    } else {
      EXPECT_THAT(result.error, testing::StartsWith(path + ": "));
      EXPECT_THAT(result.error, HasSubstr(c.error));
      EXPECT_TRUE(host.scene().shapesInOrder().empty());
    }
  }
}

// Images read from files while the document grows the buffers and views
// they go into: each comes to hold its own file's bytes.
TEST(Hostile, ImagesInFilesKeepTheirBytesWhenTheDocumentHadNowhereForThem) {
  for (const bool withBuffer : {false, true}) {
    SCOPED_TRACE(withBuffer ? "no buffer views" : "no buffers");
    TempFolder folder;
    const std::string path = folder.file("scene.gltf");
    writeFile(path, imagesInFiles(3, withBuffer).dump());
    for (int i = 0; i < 3; ++i)
      writeFile(folder.file("image" + std::to_string(i) + ".png"),
                kPng + static_cast<char>('a' + i));
    const ReadDocument result = GltfDocument::read(path);
    ASSERT_TRUE(result.ok()) << result.error;
    const gltf::Container& container = result.container;
    for (std::size_t i = 0; i < 3; ++i) {
      const Json& image = container.json["images"][i];
      EXPECT_FALSE(image.contains("uri"));
      EXPECT_EQ(image["mimeType"], "image/png");
      const Json& view =
          container.json["bufferViews"][image["bufferView"].get<std::size_t>()];
      const gltf::Bytes& bytes = container.buffers[view["buffer"].get<std::size_t>()];
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                kPng + static_cast<char>('a' + i));
    }
  }
}

// Whole numbers are read through floats, exact up to 2^24: one beyond would
// come back as its neighbour, a vertex the file did not name.
TEST(Hostile, AnIndexBeyondWhatAFloatHoldsExactlyIsRefused) {
  for (const std::uint32_t value : {16777215U, 16777217U}) {
    SCOPED_TRACE(value);
    gltf::Container container;
    container.json = Json::parse(R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 4}], "bufferViews": [{"buffer": 0, "byteLength": 4}],
      "accessors": [{"bufferView": 0, "componentType": 5125, "count": 1,
                     "type": "SCALAR"}]})");
    gltf::Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    container.buffers.push_back(bytes);
    std::vector<std::uint32_t> read;
    int components = 0;
    const std::string problem = gltf::readIntegers(container, Json(0), read, components);
    if (value < (1U << 24)) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(read, std::vector<std::uint32_t>{value});
    } else {
      EXPECT_EQ(problem, "accessor 0 holds whole numbers of 2^24 or more");
    }
  }
}

// A chain of nodes as deep as a tree may go: it opens, and the scene's walks
// afterwards (its order, its description, the pose, a save, a reopening and
// taking it all away) go through it.
TEST(Hostile, AChainAsDeepAsAllowedOpensAndEveryWalkOfItsSceneCopes) {
  constexpr int kDepth = 1000;
  Json json = Json::parse(R"({"asset": {"version": "2.0"}})");
  json["nodes"] = Json::array();
  Json joints = Json::array();
  for (int i = 0; i < kDepth; ++i) {
    Json node = {{"name", "j" + std::to_string(i)}, {"translation", {0, 0.01, 0}}};
    if (i + 1 < kDepth) node["children"] = Json::array({i + 1});
    json["nodes"].push_back(std::move(node));
    joints.push_back(i);
  }
  json["skins"] = Json::array({{{"joints", joints}}});
  TempFolder folder;
  const std::string path = folder.file("chain.gltf");
  writeFile(path, json.dump());

  StandInHost host;
  ReadDocument result = GltfDocument::read(path);
  ASSERT_TRUE(result.ok()) << result.error;
  GltfDocument document(std::move(result), host.scene());
  EXPECT_EQ(host.scene().shapesInOrder().size(), static_cast<std::size_t>(kDepth));
  EXPECT_THAT(host.scene().describeTree(), HasSubstr("j999"));
  const auto worlds = document.nodeWorlds(host.scene());
  EXPECT_NEAR(worlds.back().at(3, 1), 0.01F * kDepth, 1e-3F);
  ASSERT_EQ(document.save(host.scene(), folder.file("again.glb")), "");
  StandInHost reopened;
  ASSERT_TRUE(openGltf(reopened.scene(), folder.file("again.glb")).ok());
  EXPECT_EQ(reopened.scene().shapesInOrder().size(), static_cast<std::size_t>(kDepth));
  reopened.scene().removeShape(*reopened.scene().findByName("j0"));
  EXPECT_TRUE(reopened.scene().shapesInOrder().empty());
}

// 99,900 nodes in chains of 300, each with a camera, and a joint keyed
// 300,000 times: opened and saved in O(N log N), the cameras told once. (A
// quadratic step anywhere takes minutes here.)
TEST(Hostile, ManyNodesAndKeysOpenAndSaveInReasonableTime) {
  constexpr int kNodes = 99900;
  constexpr int kChain = 300;
  constexpr int kKeys = 300000;
  Json json = Json::parse(R"({"asset": {"version": "2.0"}, "cameras": [{"type":
    "perspective", "perspective": {"yfov": 1, "znear": 0.1}}]})");
  json["nodes"] = Json::array();
  for (int i = 0; i < kNodes; ++i) {
    Json node = {{"name", "n" + std::to_string(i)}, {"camera", 0}};
    if ((i + 1) % kChain != 0) node["children"] = Json::array({i + 1});
    json["nodes"].push_back(std::move(node));
  }
  json["skins"] = Json::array({{{"joints", {0}}}});
  std::vector<float> bytes;
  // A hundred keys a second: all of them within the timeline's hour.
  for (int k = 0; k < kKeys; ++k) bytes.push_back(static_cast<float>(k) / 100.0F);
  for (int k = 0; k < kKeys; ++k) bytes.insert(bytes.end(), {0.0F, 0.0F, 0.0F, 1.0F});
  TempFolder folder;
  writeFile(folder.file("many.bin"),
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size() * 4));
  json["buffers"] =
      Json::array({{{"byteLength", bytes.size() * 4}, {"uri", "many.bin"}}});
  json["bufferViews"] = Json::array(
      {{{"buffer", 0}, {"byteLength", kKeys * 4}},
       {{"buffer", 0}, {"byteOffset", kKeys * 4}, {"byteLength", kKeys * 16}}});
  json["accessors"] = Json::array(
      {{{"bufferView", 0}, {"componentType", 5126}, {"count", kKeys}, {"type", "SCALAR"}},
       {{"bufferView", 1}, {"componentType", 5126}, {"count", kKeys}, {"type", "VEC4"}}});
  json["animations"] = Json::array(
      {{{"samplers", Json::array({{{"input", 0}, {"output", 1}}})},
        {"channels", Json::array({{{"sampler", 0},
                                   {"target", {{"node", 0}, {"path", "rotation"}}}}})}}});
  const std::string path = folder.file("many.gltf");
  writeFile(path, json.dump());

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  StandInHost host;
  ReadDocument read = GltfDocument::read(path);
  const OpenResult result = read;
  ASSERT_TRUE(result.ok()) << result.error;
  GltfDocument document(std::move(read), host.scene());
  const auto opened = Clock::now();
  EXPECT_THAT(result.warnings,
              testing::Contains("camera (99900 times): carried, not shown"));
  EXPECT_LT(result.warnings.size(), 5U);
  EXPECT_EQ(host.scene().shapesInOrder().size(), static_cast<std::size_t>(kNodes));
  EXPECT_EQ(host.scene().findByName("n0")->motion().keys().size(),
            static_cast<std::size_t>(kKeys));
  ASSERT_EQ(document.save(host.scene(), folder.file("again.glb")), "");
  const auto saved = Clock::now();
  const auto seconds = [](Clock::duration d) {
    return std::chrono::duration<double>(d).count();
  };
  std::printf("open %.2f s, save %.2f s\n", seconds(opened - start),
              seconds(saved - opened));
  EXPECT_LT(seconds(opened - start), 10.0);
  EXPECT_LT(seconds(saved - opened), 10.0);
}

}  // namespace
