// Rotation keys of every interpolation glTF has: read as motion keys, given
// back exactly as read when the person did not change them, and written in
// their own interpolation, with the tangents of the keys not touched, when
// the person did. Keys the timeline cannot reach are refused by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "tests/common/temp_folder.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {
namespace {

using gltf::Bytes;
using gltf::Json;
using test::TempFolder;
using testing::HasSubstr;
using Quat4 = std::array<float, 4>;

constexpr Vec3 kZ{0, 0, 1};

template <class T>
void append(Bytes& bytes, const std::vector<T>& values) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
  bytes.insert(bytes.end(), first, first + values.size() * sizeof(T));
}

// Three joints keyed at 0, 1 and 2 s: "linear", "step" and "cubic" by their
// interpolation (the cubic one with tangents of its own at every key), and
// the linear one's translation keyed too.
struct Keyed {
  Json json;
  Bytes buffer;
};

const std::vector<float> kTimes{0, 1, 2};
const std::vector<float> kRotations{
    0, 0, 0, 1, 0, 0, 0.38268343F, 0.92387953F, 0, 0, 0.70710678F, 0.70710678F};
// In-tangent, value, out-tangent for each key.
const std::vector<float> kCubic{
    0, 0,     0.1F, 0,      0, 0, 0,           1,           0,     0.02F, 0.3F, -0.01F,
    0, 0.05F, 0.2F, -0.02F, 0, 0, 0.38268343F, 0.92387953F, 0.01F, 0.4F,  0.1F, -0.03F,
    0, 0.3F,  0.2F, 0,      0, 0, 0.70710678F, 0.70710678F, 0,     0,     0.5F, 0};
const std::vector<float> kTranslations{0, 0, 0, 0, 1, 0, 0, 2, 0};

Keyed keyed() {
  Keyed made;
  append(made.buffer, kTimes);         // 0
  append(made.buffer, kRotations);     // 12
  append(made.buffer, kCubic);         // 60
  append(made.buffer, kTranslations);  // 204
  made.json = Json::parse(R"({
    "asset": {"version": "2.0", "generator": "elsewhere"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [
      {"name": "root", "children": [1, 2, 3]},
      {"name": "linear", "translation": [0, 1, 0]},
      {"name": "step", "translation": [1, 0, 0], "rotation": [0, 0, 0.25881905, 0.96592583]},
      {"name": "cubic", "translation": [-1, 0, 0]}
    ],
    "skins": [{"joints": [1, 2, 3]}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "SCALAR",
       "min": [0], "max": [2]},
      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC4"},
      {"bufferView": 2, "componentType": 5126, "count": 9, "type": "VEC4"},
      {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC3"}
    ],
    "bufferViews": [
      {"buffer": 0, "byteOffset": 0, "byteLength": 12},
      {"buffer": 0, "byteOffset": 12, "byteLength": 48},
      {"buffer": 0, "byteOffset": 60, "byteLength": 144},
      {"buffer": 0, "byteOffset": 204, "byteLength": 36}
    ],
    "buffers": [{"byteLength": 240}],
    "animations": [{"name": "walk",
      "samplers": [{"input": 0, "output": 1},
                   {"input": 0, "output": 1, "interpolation": "STEP"},
                   {"input": 0, "output": 2, "interpolation": "CUBICSPLINE"},
                   {"input": 0, "output": 3, "interpolation": "LINEAR"}],
      "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}},
                   {"sampler": 1, "target": {"node": 2, "path": "rotation"}},
                   {"sampler": 2, "target": {"node": 3, "path": "rotation"}},
                   {"sampler": 3, "target": {"node": 1, "path": "translation"}}]}]
  })");
  return made;
}

gltf::Container containerOf(const Keyed& made) {
  gltf::Container container;
  container.json = made.json;
  container.buffers = {made.buffer};
  return container;
}

Bytes readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

gltf::Container readSaved(const std::string& path) {
  gltf::Container container;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string problem = gltf::readContainer(
      readFileBytes(path),
      [&](const std::string& relative, std::uint64_t, Bytes& bytes) {
        bytes = readFileBytes((folder / relative).string());
        return std::string();
      },
      container);
  EXPECT_EQ(problem, "") << path;
  return container;
}

// The bytes an accessor's view holds.
Bytes accessorBytes(const gltf::Container& c, std::size_t accessor) {
  const Json& view =
      c.json["bufferViews"]
            [c.json["accessors"][accessor]["bufferView"].get<std::size_t>()];
  const Bytes& buffer = c.buffers.at(view["buffer"].get<std::size_t>());
  const auto offset = static_cast<std::ptrdiff_t>(view.value("byteOffset", 0));
  return Bytes(buffer.begin() + offset,
               buffer.begin() + offset + view["byteLength"].get<std::ptrdiff_t>());
}

std::vector<float> accessorFloats(const gltf::Container& c, std::size_t accessor) {
  const Bytes bytes = accessorBytes(c, accessor);
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The sampler of node's channel along path in the first animation.
const Json& samplerOf(const Json& json, int node, const char* path = "rotation") {
  const Json& animation = json["animations"][0];
  for (const Json& channel : animation["channels"]) {
    if (channel["target"]["node"] == node && channel["target"]["path"] == path)
      return animation["samplers"][channel["sampler"].get<std::size_t>()];
  }
  ADD_FAILURE() << "no " << path << " channel of node " << node;
  static const Json none = Json::object();
  return none;
}

Quat4 quat(const std::vector<float>& values, std::size_t element) {
  return {values[element * 4], values[element * 4 + 1], values[element * 4 + 2],
          values[element * 4 + 3]};
}

bool sameBits(const Quat4& a, const Quat4& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

class Opened {
public:
  explicit Opened(const Keyed& made) {
    ReadDocument read = GltfDocument::adopt(containerOf(made));
    result = read;
    if (result.ok()) document = GltfDocument(std::move(read), host.scene());
  }
  standin::Shape& shape(const char* name) { return *host.scene().findByName(name); }

  standin::StandInHost host;
  GltfDocument document;
  OpenResult result;
};

TEST(Keys, StepAndCubicSplineRotationsAreReadAsKeys) {
  Opened opened(keyed());
  ASSERT_TRUE(opened.result.ok()) << opened.result.error;
  const std::string warnings = testing::PrintToString(opened.result.warnings);
  EXPECT_THAT(warnings, testing::Not(HasSubstr("STEP")));
  EXPECT_THAT(warnings, testing::Not(HasSubstr("CUBICSPLINE")));
  for (const char* name : {"linear", "step", "cubic"}) {
    SCOPED_TRACE(name);
    const auto& keys = opened.shape(name).motion().keys();
    ASSERT_EQ(keys.size(), 3U);
    EXPECT_EQ(keys[1].position, kFramesPerSecond);
    // glTF's (0, 0, sin 22.5, cos 22.5) is the plug-in's (cos, 0, 0, -sin).
    EXPECT_FLOAT_EQ(keys[1].rotation.z, -0.38268343F);
  }
}

// Opened and saved with nothing changed but the rest pose of a joint without
// keys... there is none here: every channel and sampler is as it was, with
// the same accessors and the same bytes.
TEST(Keys, UntouchedChannelsOfEveryInterpolationComeBackByteForByte) {
  for (const char* extension : {".glb", ".gltf"}) {
    SCOPED_TRACE(extension);
    const Keyed made = keyed();
    Opened opened(made);
    ASSERT_TRUE(opened.result.ok()) << opened.result.error;
    TempFolder folder;
    const std::string path = folder.file(std::string("keys") + extension);
    ASSERT_EQ(opened.document.save(opened.host.scene(), path), "");
    const gltf::Container saved = readSaved(path);
    EXPECT_EQ(saved.json["animations"], made.json["animations"]);
    ASSERT_EQ(saved.json["accessors"], made.json["accessors"]);
    const gltf::Container before = containerOf(made);
    for (std::size_t a = 0; a < 4; ++a) {
      EXPECT_EQ(accessorBytes(saved, a), accessorBytes(before, a)) << "accessor " << a;
    }
  }
}

// A key recorded between the first two of each joint: the channel keeps its
// interpolation, the keys the person did not touch keep their times and
// values (and tangents) bit for bit, and the new key stands where it was put.
TEST(Keys, ARekeyedChannelKeepsItsInterpolationAndTheUntouchedKeys) {
  const struct {
    const char* name;
    int node;
    const char* interpolation;
  } cases[] = {{"linear", 1, "LINEAR"}, {"step", 2, "STEP"}, {"cubic", 3, "CUBICSPLINE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Keyed made = keyed();
    Opened opened(made);
    ASSERT_TRUE(opened.result.ok()) << opened.result.error;
    const Quaternion added = applyAxisDelta({}, &kZ, 30, 0);
    opened.shape(c.name).motion().insertKey({45, added, 0});
    TempFolder folder;
    const std::string path = folder.file("keys.glb");
    ASSERT_EQ(opened.document.save(opened.host.scene(), path), "");
    const gltf::Container saved = readSaved(path);
    const Json& sampler = samplerOf(saved.json, c.node);
    EXPECT_EQ(sampler.value("interpolation", "LINEAR"), c.interpolation);
    const std::vector<float> times = accessorFloats(saved, sampler["input"]);
    const std::vector<float> output = accessorFloats(saved, sampler["output"]);
    EXPECT_EQ(times, (std::vector<float>{0, 1, 1.5F, 2}));
    const bool cubic = c.node == 3;
    const std::vector<float>& read = cubic ? kCubic : kRotations;
    const std::size_t per = cubic ? 3 : 1;
    ASSERT_EQ(output.size(), 4 * 4 * per);
    for (const auto& [was, now] : {std::pair{0, 0}, {1, 1}, {2, 3}}) {
      for (std::size_t part = 0; part < per; ++part) {
        EXPECT_TRUE(
            sameBits(quat(output, now * per + part), quat(read, was * per + part)))
            << "key " << was << " part " << part;
      }
    }
    const GltfRotation g = toGltfRotation(added);
    const Quat4 value{static_cast<float>(g.x), static_cast<float>(g.y),
                      static_cast<float>(g.z), static_cast<float>(g.w)};
    EXPECT_TRUE(sameBits(quat(output, 2 * per + (cubic ? 1 : 0)), value));
    // The other channels are still the file's.
    EXPECT_EQ(samplerOf(saved.json, 1, "translation")["output"], 3);
  }
}

// A new key of a CUBICSPLINE channel gets the slope of the line through its
// neighbours (their signs aligned to it), so the motion passes through it
// without stopping; so does a key whose rotation the person changed.
TEST(Keys, ANewCubicKeyGetsTheSlopeThroughItsNeighbours) {
  const Keyed made = keyed();
  Opened opened(made);
  ASSERT_TRUE(opened.result.ok()) << opened.result.error;
  auto& keys = opened.shape("cubic").motion().keys();
  // Its sign flipped: the same rotation, the short way seen from the others.
  const Quaternion flipped{-keys[1].rotation.w, -keys[1].rotation.x, -keys[1].rotation.y,
                           -keys[1].rotation.z};
  opened.shape("cubic").motion().insertKey({45, applyAxisDelta({}, &kZ, 60, 0), 0});
  keys[1].rotation = flipped;  // changed in bits, not in turn
  TempFolder folder;
  const std::string path = folder.file("keys.glb");
  ASSERT_EQ(opened.document.save(opened.host.scene(), path), "");
  const gltf::Container saved = readSaved(path);
  const Json& sampler = samplerOf(saved.json, 3);
  const std::vector<float> out = accessorFloats(saved, sampler["output"]);
  // Keys at 0, 1, 1.5 and 2 s: value of key k at element 3k + 1.
  const auto value = [&](std::size_t k) { return quat(out, 3 * k + 1); };
  for (std::size_t k : {1U, 2U}) {
    SCOPED_TRACE(k);
    EXPECT_GT(value(k)[3] * value(k - 1)[3] + value(k)[2] * value(k - 1)[2], 0.0F)
        << "on the side of the key before";
    const float span = k == 1 ? 1.5F : 1.0F;
    for (std::size_t i = 0; i < 4; ++i) {
      const float slope = (value(k + 1)[i] - value(k - 1)[i]) / span;
      EXPECT_NEAR(quat(out, 3 * k)[i], slope, 1e-6) << "in-tangent " << i;
      EXPECT_NEAR(quat(out, 3 * k + 2)[i], slope, 1e-6) << "out-tangent " << i;
    }
  }
  for (std::size_t part = 0; part < 3; ++part) {
    EXPECT_TRUE(sameBits(quat(out, part), quat(kCubic, part)));
    EXPECT_TRUE(sameBits(quat(out, 9 + part), quat(kCubic, 6 + part)));
  }
}

// Saved again, reopened: the interpolation and the keys are what was saved.
TEST(Keys, ARekeyedCubicChannelOpensAgainWithItsKeys) {
  const Keyed made = keyed();
  Opened opened(made);
  ASSERT_TRUE(opened.result.ok()) << opened.result.error;
  opened.shape("cubic").motion().insertKey({45, applyAxisDelta({}, &kZ, 30, 0), 0});
  TempFolder folder;
  const std::string path = folder.file("keys.gltf");
  ASSERT_EQ(opened.document.save(opened.host.scene(), path), "");
  const std::vector<float> first = accessorFloats(
      readSaved(path), samplerOf(readSaved(path).json, 3)["output"].get<std::size_t>());
  standin::StandInHost again;
  ReadDocument result = GltfDocument::read(path);
  ASSERT_TRUE(result.ok()) << result.error;
  GltfDocument reopened(std::move(result), again.scene());
  const standin::Shape& cubic = *again.scene().findByName("cubic");
  ASSERT_EQ(cubic.motion().keys().size(), 4U);
  EXPECT_EQ(reopened.curveOf(cubic).interpolation, Interpolation::cubicSpline);
  // Saved once more unchanged, the channel is the same.
  const std::string second = folder.file("second.gltf");
  ASSERT_EQ(reopened.save(again.scene(), second), "");
  const gltf::Container back = readSaved(second);
  EXPECT_EQ(accessorFloats(back, samplerOf(back.json, 3)["output"].get<std::size_t>()),
            first);
}

// A key at a time the timeline cannot reach (beyond its last frame, or
// before its first) is refused when the file is read, naming the channel and
// the key.
TEST(Keys, AKeyTheTimelineCannotReachIsRefusedByName) {
  for (const float time : {1e38F, 3601.0F, -1.0F}) {
    SCOPED_TRACE(time);
    Keyed made = keyed();
    std::memcpy(made.buffer.data() + 2 * sizeof(float), &time, sizeof time);
    const OpenResult result = GltfDocument::adopt(containerOf(made));
    EXPECT_THAT(result.error, HasSubstr("animation 0 channel 0: key 2"));
    EXPECT_THAT(result.error, HasSubstr("outside the timeline"));
  }
  Keyed last = keyed();
  const float hour = kLastFrame / kFramesPerSecond;
  std::memcpy(last.buffer.data() + 2 * sizeof(float), &hour, sizeof hour);
  EXPECT_TRUE(GltfDocument::adopt(containerOf(last)).ok()) << "the last frame itself";
}

}  // namespace
}  // namespace jolvent::workbench
