// A document made elsewhere comes back from the workbench with nothing lost:
// what the scene does not edit is carried through as it was read, images
// byte for byte, and a file is only refused for what cannot be carried.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "workbench/gltf/gltf_base64.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {
namespace {

using gltf::Bytes;
using gltf::Json;
using testing::HasSubstr;
namespace fs = std::filesystem;

// The axis the tests turn joints about, passed by address to applyAxisDelta.
constexpr Vec3 kZ{0, 0, 1};

// Paths are UTF-8, whatever the system's code page.
fs::path utf8Path(const std::string& path) {
  // Each byte is copied into a char8_t so the path takes the string as UTF-8 rather than in the
  // narrow code page; a two-byte UTF-8 sequence stays one character of the name.
  return fs::path(std::u8string(path.begin(), path.end()));
}

// A scratch folder for one test, named after its suite and test so that no two tests share files,
// and removed when the Folder goes out of scope.
class Folder {
public:
  Folder() {
    // current_test_info is only set while a test runs, so a Folder can only be made inside a test
    // body.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / (std::string("jolvent_carry_") +
                                         info->test_suite_name() + "_" + info->name());
    // Clearing first drops anything an earlier run of the same test left behind, so each test
    // starts from an empty folder.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  // Joins the name through utf8Path and hands the result back as UTF-8 bytes in a std::string, the
  // form the workbench calls in these tests take, so non-ASCII names survive both ways.
  std::string file(const std::string& name) const {
    const std::u8string path = (path_ / utf8Path(name)).u8string();
    return std::string(path.begin(), path.end());
  }

private:
  fs::path path_;
};

Bytes readBytes(const std::string& path) {
  // A file that cannot be opened reads as no bytes, not as an error.
  std::ifstream in(utf8Path(path), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  // Binary keeps Windows from translating line ends, and trunc makes a rewrite shorter than the
  // old file leave no old tail.
  std::ofstream out(utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, Bytes(text.begin(), text.end()));
}

// The JSON and buffer a saved file holds, whichever its form.
gltf::Container readSaved(const std::string& path) {
  gltf::Container container;
  const fs::path folder = utf8Path(path).parent_path();
  // The loader asks for each external buffer or image by its relative name; the callback resolves
  // it against the saved file's folder, ignores the size limit and reports no problem, so a
  // missing file comes back as empty bytes.
  const std::string problem = gltf::readContainer(
      readBytes(path),
      [&](const std::string& relative, std::uint64_t /*most*/, Bytes& bytes) {
        const std::u8string name = (folder / utf8Path(relative)).u8string();
        bytes = readBytes(std::string(name.begin(), name.end()));
        return std::string();
      },
      container);
  // A refusal fails the current test without stopping it, and the container returned may then be
  // incomplete.
  EXPECT_EQ(problem, "") << path;
  return container;
}

template <class T>
void append(Bytes& bytes, const std::vector<T>& values) {
  // Copies the values' raw bytes in the machine's byte order; the byte offsets noted below follow
  // from the element sizes.
  const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
  bytes.insert(bytes.end(), first, first + values.size() * sizeof(T));
}

// A PNG's first bytes and then some: the workbench never decodes an image.
Bytes imageBytes(std::uint8_t seed) {
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Eight signature bytes and then 40 more, each seed + 7i wrapped to a byte: seed 3 gives 3, 10,
  // 17…, so different seeds give different 48-byte images.
  for (int i = 0; i < 40; ++i) png.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return png;
}

std::string dataUri(const char* type, const Bytes& bytes) {
  // The form imageOf reads back: the media type, then everything after the first comma is the
  // base64 payload.
  return std::string("data:") + type + ";base64," +
         gltf::base64Encode(bytes.data(), bytes.size());
}

// A skinned, textured character made elsewhere: a skin without inverse bind
// matrices (identity), an image embedded as a data URI and one in a file
// beside the document, a camera, an extension the file requires (and the
// workbench can carry) and one it only uses, extras on every kind of object,
// and two animations.
struct Character {
  // The document's JSON, with its data URIs filled in by character().
  Json json;
  // The bytes written as "tex one.png" beside the document.
  Bytes textureFile = imageBytes(3);
  Bytes embeddedImage = imageBytes(90);
};

Character character() {
  Character made;
  Bytes buffer;
  append(buffer, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0});  // 0: positions
  append(buffer,
         std::vector<std::uint16_t>{0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,  // 48: joints
                                    1, 0, 0, 0});
  // Four VEC4 weights at byte 80, 64 bytes long; the sections sum to 216, the buffer's byteLength,
  // after the rotations' 48 bytes from 168.
  append(buffer,
         std::vector<float>{1, 0, 0, 0, 0.5F, 0.5F, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  append(buffer, std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2});  // 144: indices
  append(buffer, std::vector<float>{0, 1, 2});                   // 156: times
  // Three quaternions in x, y, z, w order: the identity and two turns about z, one per time.
  append(buffer, std::vector<float>{0, 0, 0, 1, 0, 0, 0.38268343F, 0.92387953F, 0, 0,
                                    0.70710678F, 0.70710678F});  // 168: rotations
  // The second image's empty uri and the buffer's missing uri are filled in below; the skin names
  // no inverseBindMatrices, and node 4 has a matrix rather than separate transforms.
  made.json = Json::parse(R"({
    "asset": {"version": "2.0", "generator": "elsewhere", "extras": {"note": "kept"}},
    "extensionsUsed": ["KHR_materials_emissive_strength", "EXT_made_up"],
    "extensionsRequired": ["KHR_materials_emissive_strength"],
    "scene": 0,
    "scenes": [{"nodes": [0, 3, 4], "extras": {"scene": 1}}],
    "nodes": [
      {"name": "Armature", "children": [1], "extras": {"mine": true},
       "extensions": {"EXT_made_up": {"anything": [1, 2, 3]}}},
      {"name": "Hip", "translation": [0, 1, 0], "children": [2]},
      {"name": "Knee", "translation": [0, 1, 0], "rotation": [0, 0, 0.25881905, 0.96592583]},
      {"name": "Body", "mesh": 0, "skin": 0},
      {"name": "Eye", "camera": 0, "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,5,1]}
    ],
    "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
    "skins": [{"joints": [1, 2], "extras": {"rig": "simple"}}],
    "meshes": [{"name": "BodyMesh", "primitives": [{
      "attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2},
      "indices": 3, "material": 0}]}],
    "materials": [{"name": "skin",
      "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}},
      "emissiveFactor": [1, 1, 1],
      "extensions": {"KHR_materials_emissive_strength": {"emissiveStrength": 2.5}}}],
    "textures": [{"source": 0, "sampler": 0}, {"source": 1}],
    "samplers": [{"magFilter": 9729}],
    "images": [{"uri": "tex%20one.png"}, {"uri": "", "name": "embedded"}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
       "min": [0, 0, 0], "max": [1, 2, 0]},
      {"bufferView": 1, "componentType": 5123, "count": 4, "type": "VEC4"},
      {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC4"},
      {"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"},
      {"bufferView": 4, "componentType": 5126, "count": 3, "type": "SCALAR",
       "min": [0], "max": [2]},
      {"bufferView": 5, "componentType": 5126, "count": 3, "type": "VEC4"}
    ],
    "bufferViews": [
      {"buffer": 0, "byteOffset": 0, "byteLength": 48},
      {"buffer": 0, "byteOffset": 48, "byteLength": 32},
      {"buffer": 0, "byteOffset": 80, "byteLength": 64},
      {"buffer": 0, "byteOffset": 144, "byteLength": 12},
      {"buffer": 0, "byteOffset": 156, "byteLength": 12},
      {"buffer": 0, "byteOffset": 168, "byteLength": 48}
    ],
    "buffers": [{"byteLength": 216}],
    "animations": [
      {"name": "wave", "samplers": [{"input": 4, "output": 5},
                                    {"input": 4, "output": 5, "interpolation": "STEP"}],
       "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}},
                    {"sampler": 1, "target": {"node": 2, "path": "rotation"}}]},
      {"name": "other", "samplers": [{"input": 4, "output": 5}],
       "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}
    ]
  })");
  // With the buffer as a data URI too, the document is one .gltf plus the texture file beside it.
  made.json["images"][1]["uri"] = dataUri("image/png", made.embeddedImage);
  made.json["buffers"][0]["uri"] = dataUri("application/octet-stream", buffer);
  return made;
}

// An image comes back either through a uri, taken to be a data URI, or through a buffer view into
// the saved buffers.
Bytes imageOf(const gltf::Container& saved, std::size_t image) {
  const Json& entry = saved.json["images"][image];
  if (entry.contains("uri")) {
    const std::string uri = entry["uri"].get<std::string>();
    Bytes bytes;
    // Without a comma, npos + 1 wraps to 0 and the whole uri goes to the decoder.
    EXPECT_TRUE(gltf::base64Decode(uri.substr(uri.find(',') + 1), bytes));
    return bytes;
  }
  const Json& view = saved.json["bufferViews"][entry["bufferView"].get<std::size_t>()];
  const Bytes& buffer = saved.buffers[view["buffer"].get<std::size_t>()];
  // byteOffset may be absent from a view and then counts as 0.
  const auto offset = static_cast<std::ptrdiff_t>(view.value("byteOffset", 0));
  return Bytes(buffer.begin() + offset,
               buffer.begin() + offset + view["byteLength"].get<std::ptrdiff_t>());
}

TEST(Carry, ACharacterFromElsewhereComesBackWithOnlyWhatWasChanged) {
  Folder folder;
  const Character made = character();
  const std::string path = folder.file("character.gltf");
  writeText(path, made.json.dump(1));
  // The space in the file name matches the percent-escaped uri of image 0, so reading must
  // unescape the uri to find it.
  writeBytes(folder.file("tex one.png"), made.textureFile);

  standin::StandInHost host;
  ReadDocument opened = GltfDocument::read(path);
  ASSERT_TRUE(opened.ok()) << opened.error;
  // Printing the warnings into one string lets each expected kind be checked with a substring
  // match.
  const std::string warnings = testing::PrintToString(opened.warnings);
  // opened is moved from here and must not be used afterwards.
  GltfDocument document(std::move(opened), host.scene());
  for (const char* kind :
       {"camera", "textures", "image", "EXT_made_up", "animation(s) after the first"}) {
    EXPECT_THAT(warnings, HasSubstr(kind));
  }
  standin::Shape* hip = host.scene().findByName("Hip");
  standin::Shape* knee = host.scene().findByName("Knee");
  ASSERT_TRUE(hip != nullptr && knee != nullptr);
  EXPECT_TRUE(hip->isBallJoint());
  // Three keys, one per time in the times accessor, from each of the first animation's two
  // samplers.
  EXPECT_EQ(hip->motion().keys().size(), 3U) << "the first animation's linear keys";
  EXPECT_EQ(knee->motion().keys().size(), 3U) << "the first animation's step keys";

  // A skin without inverse bind matrices binds with the identity.
  ASSERT_EQ(document.geometry().skins.size(), 1U);
  // The second joint's matrix starts with 1, as the identity does.
  EXPECT_EQ(document.geometry().skins[0].inverseBindMatrices[1].m[0], 1.0F);
  ASSERT_EQ(document.geometry().meshes.size(), 1U);
  EXPECT_EQ(document.geometry().meshes[0].triangles->size(), 6U);

  // Turns the knee 15 about z without adding a key, so the save has an unkeyed change to deal
  // with.
  knee->setRotation(applyAxisDelta(knee->rotation(), &kZ, 15, 0));
  const std::string saved = folder.file("again.glb");
  ASSERT_EQ(document.save(host.scene(), saved), "");

  const gltf::Container back = readSaved(saved);
  const Json& before = made.json;
  const Json& after = back.json;
  for (const char* carried :
       {"asset", "extensionsUsed", "extensionsRequired", "scenes", "cameras", "skins",
        "meshes", "materials", "textures", "samplers"}) {
    EXPECT_EQ(after[carried], before[carried]) << carried;
  }
  // The knee is keyed: turned without recording, its keys still say where
  // it stands, and with its keys as they were its node keeps what it had.
  for (std::size_t node : {0U, 1U, 2U, 3U, 4U}) {
    EXPECT_EQ(after["nodes"][node], before["nodes"][node]) << "node " << node;
  }
  EXPECT_EQ(after["animations"][1], before["animations"][1]) << "the second animation";
  const Json& channels = after["animations"][0]["channels"];
  // The knee's channel is looked up by its target, since its index and its sampler's index in the
  // saved file are not fixed.
  const auto step = std::find_if(channels.begin(), channels.end(),
                                 [](const Json& c) { return c["target"]["node"] == 2; });
  ASSERT_NE(step, channels.end()) << "the step channel is still there";
  EXPECT_EQ(after["animations"][0]["samplers"][(*step)["sampler"].get<std::size_t>()],
            before["animations"][0]["samplers"][1]);
  EXPECT_EQ(after["animations"][0], before["animations"][0]) << "no key changed";

  // Image 0 only named a file beside the source; in the .glb its bytes are held in the file and a
  // mimeType is added.
  EXPECT_EQ(imageOf(back, 0), made.textureFile) << "the file beside, taken in";
  EXPECT_EQ(imageOf(back, 1), made.embeddedImage);
  EXPECT_EQ(after["images"][1]["uri"], before["images"][1]["uri"]);
  EXPECT_EQ(after["images"][0]["mimeType"], "image/png");

  // Saved once more as .gltf elsewhere, the images are still the same bytes.
  const std::string elsewhere = folder.file("elsewhere.gltf");
  // A second save from the same document to a text .gltf, where the images must again match byte
  // for byte.
  ASSERT_EQ(document.save(host.scene(), elsewhere), "");
  const gltf::Container third = readSaved(elsewhere);
  EXPECT_EQ(imageOf(third, 0), made.textureFile);
  EXPECT_EQ(imageOf(third, 1), made.embeddedImage);
}

// What a file asks for and the workbench cannot give is refused with its
// name; everything else opens.
TEST(Carry, AFileIsRefusedOnlyForWhatItRequiresOrForBuffersOutsideItsFolder) {
  const struct {
    const char* name;
    const char* json;
    // A substring the error must hold; the empty string means the file must open.
    const char* error;  // "" when it opens
  } cases[] = {
      {"a required extension that changes the buffers",
       R"({"asset": {"version": "2.0"}, "extensionsRequired": ["EXT_meshopt_compression"]})",
       "EXT_meshopt_compression"},
      {"a required material extension",
       R"({"asset": {"version": "2.0"}, "extensionsRequired": ["KHR_materials_unlit"]})",
       ""},
      {"a buffer up the folder tree",
       R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../x.bin"}]})",
       "does not name a file beside"},
      {"the same, escaped",
       R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "%2E%2E/x.bin"}]})",
       "does not name a file beside"},
      {"an absolute path",
       R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "/etc/x.bin"}]})",
       "does not name a file beside"},
      {"a file URL",
       R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "file:///x.bin"}]})",
       "does not name a file beside"},
      {"a buffer view beyond its buffer",
       R"({"asset": {"version": "2.0"},
           "buffers": [{"byteLength": 4, "uri": "data:application/octet-stream;base64,AAAAAA=="}],
           "bufferViews": [{"buffer": 0, "byteOffset": 2, "byteLength": 4}]})",
       "buffer view 0 reaches beyond its buffer"},
      {"a skin naming no node",
       R"({"asset": {"version": "2.0"}, "skins": [{"joints": [3]}]})", "skin 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string path = folder.file("file.gltf");
    writeText(path, c.json);
    const OpenResult result = GltfDocument::read(path);
    if (c.error[0] == '\0') {
      EXPECT_TRUE(result.ok()) << result.error;
    } else {
      // Every refusal begins with the file's path and ": ".
      EXPECT_THAT(result.error, testing::StartsWith(path + ": "));
      EXPECT_THAT(result.error, HasSubstr(c.error));
    }
  }
}

// Names with characters a URI must escape save and open again.
TEST(Carry, FileNamesThatAUriMustEscapeSaveAndOpen) {
  Folder folder;
  standin::StandInHost saved;
  saved.scene().addLine("line", {{0, 0, 0}, {1, 2, 3}});
  // A space, a plus, a percent sign and a two-byte UTF-8 character, each of which the buffer's uri
  // must escape.
  const std::string path = folder.file("my scene+100% \xC3\xBC.gltf");
  ASSERT_EQ(saveGltf(saved.scene(), path), "");
  const Bytes text = readBytes(path);
  const Json json = Json::parse(text.begin(), text.end());
  // The buffer file takes the document's name with .bin; each escaped byte appears as %XX, the
  // UTF-8 character as two.
  EXPECT_EQ(json["buffers"][0]["uri"], "my%20scene%2B100%25%20%C3%BC.bin");
  standin::StandInHost opened;
  const OpenResult result = openGltf(opened.scene(), path);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_NE(opened.scene().findByName("line"), nullptr);
  EXPECT_EQ(opened.scene().findByName("line")->points().size(), 2U);
}

// The plug-in's guide, saved while it stood, goes from the file once the
// plug-in has taken it away; the nodes after it keep what names them.
TEST(Carry, ANodeTheSceneLostGoesAndTheRestAreRenumbered) {
  Folder folder;
  standin::StandInHost host;
  standin::StandInScene& scene = host.scene();
  // The guide and its line sit between hip and knee, so removing them shifts the knee's node
  // index.
  standin::Shape& hip = scene.addBallJoint("hip", nullptr, {0, 1, 0});
  standin::Shape& guide = scene.addPart("#Jolvent_Guide", &hip);
  scene.addLine("G_Yaw", {{0, 0, 0}, {0, 1, 0}}, &guide);
  standin::Shape& knee = scene.addBallJoint("knee", &hip, {0, 0.5F, 0});
  knee.motion().setPresent(true);
  knee.motion().insertKey({3, applyAxisDelta({}, &kZ, 20, 0), 0});
  GltfDocument document;
  const std::string path = folder.file("posed.gltf");
  ASSERT_EQ(document.save(scene, path), "");
  // Hip, guide, line and knee: four nodes while the guide stands.
  ASSERT_EQ(readSaved(path).json["nodes"].size(), 4U);

  // Removing the guide takes its line with it, dropping the nodes from four to two.
  scene.removeShape(guide);
  ASSERT_EQ(document.save(scene, path), "");
  const Json json = readSaved(path).json;
  ASSERT_EQ(json["nodes"].size(), 2U);
  // The hip's children now point at the knee's new index, 1.
  EXPECT_EQ(json["nodes"][0]["children"], Json::array({1}));
  EXPECT_FALSE(json["nodes"][1].contains("children")) << "no empty list is left";
  EXPECT_EQ(json["nodes"][1]["name"], "knee");
  // Both the glTF channel and the plug-in's own key record in extras follow the knee to its new
  // index.
  EXPECT_EQ(json["animations"][0]["channels"][0]["target"]["node"], 1);
  EXPECT_EQ(json["animations"][0]["extras"]["jolvent"]["keys"][0]["node"], 1);
  EXPECT_FALSE(json.contains("meshes")) << "the guide's line went with it";
  EXPECT_FALSE(json.contains("materials"));
  // Only the knee's single key remains to write.
  EXPECT_EQ(json["accessors"].size(), 2U) << "the keys' times and rotations";
  EXPECT_EQ(json["bufferViews"].size(), 2U);

  standin::StandInHost opened;
  ASSERT_TRUE(openGltf(opened.scene(), path).ok());
  ASSERT_NE(opened.scene().findByName("knee"), nullptr);
  // Opening the file again finds the knee's one key through the renumbered references.
  EXPECT_EQ(opened.scene().findByName("knee")->motion().keys().size(), 1U);
}

// The keys a save writes replace those it wrote before: saving again and
// again does not grow the file.
TEST(Carry, SavingKeysAgainLeavesNoneOfTheOldOnesBehind) {
  Folder folder;
  standin::StandInHost host;
  standin::Shape& joint = host.scene().addBallJoint("joint");
  joint.motion().setPresent(true);
  joint.motion().insertKey({0, {}, 0});
  // Two keys, at times 0 and 12.
  joint.motion().insertKey({12, applyAxisDelta({}, &kZ, 30, 0), 0});
  GltfDocument document;
  const std::string first = folder.file("first.glb");
  const std::string second = folder.file("second.glb");
  ASSERT_EQ(document.save(host.scene(), first), "");
  // A second key at time 12, the time of an existing key; the counts below hold only if the key
  // data of the first save is not kept alongside the new.
  joint.motion().insertKey({12, applyAxisDelta({}, &kZ, 45, 0), 0});
  ASSERT_EQ(document.save(host.scene(), second), "");
  const gltf::Container before = readSaved(first);
  const gltf::Container after = readSaved(second);
  EXPECT_EQ(after.json["accessors"].size(), 2U);
  EXPECT_EQ(after.json["bufferViews"].size(), 2U);
  // Equal buffer sizes show the second save rewrote the key data in place of the first rather than
  // adding to it.
  EXPECT_EQ(after.buffers.at(0).size(), before.buffers.at(0).size());
}

}  // namespace
}  // namespace jolvent::workbench
