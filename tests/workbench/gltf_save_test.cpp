// Saves that lose nothing: a save that fails at any step, or that meets a
// number no file can hold, leaves every file of the previous document as it
// was and no file of its own behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "standin_host/standin_host.h"
#include "tests/common/temp_folder.h"
#include "tests/workbench/sample_scene.h"
#include "workbench/gltf/gltf_document.h"
#include "workbench/gltf/gltf_files.h"

namespace {

using jolvent::standin::MotionKey;
using jolvent::standin::Shape;
using jolvent::standin::StandInHost;
using jolvent::standin::StandInScene;
using jolvent::workbench::GltfDocument;
using jolvent::workbench::ReadDocument;
using jolvent::workbench::saveGltf;
using jolvent::workbench::sample::buildSample;
using jolvent::workbench::sample::kAxisX;
using jolvent::workbench::sample::turned;
using testing::HasSubstr;
namespace fs = std::filesystem;
namespace gltf = jolvent::workbench::gltf;

using jolvent::test::TempFolder;

// Clears the hook however the test ends.
struct FaultHook {
  explicit FaultHook(gltf::SaveFault fault) { gltf::setSaveFault(std::move(fault)); }
  ~FaultHook() { gltf::setSaveFault({}); }
  FaultHook(const FaultHook&) = delete;
  FaultHook& operator=(const FaultHook&) = delete;
};

class FailingStep : public testing::TestWithParam<const char*> {};

// The previous document is saved, the scene changed, and the save of the
// change made to fail at its first step, its second, and so on to its last.
TEST_P(FailingStep, LeavesThePreviousDocumentByteForByte) {
  TempFolder folder;
  const std::string path = folder.file(std::string("figure") + GetParam());
  StandInHost host;
  buildSample(host.scene());
  GltfDocument document;
  ASSERT_EQ(document.save(host.scene(), path), "");
  const auto previous = folder.contents();
  // A joint without keys: a keyed one's node keeps its rest pose.
  host.scene().findByName("elbow")->setRotation(turned(kAxisX, 33.0F));

  std::vector<std::string> steps;
  {
    TempFolder dryRun("_dry");
    const std::string other = dryRun.file(std::string("figure") + GetParam());
    ASSERT_EQ(GltfDocument().save(host.scene(), other), "");
    const FaultHook counting([&](const char* step) {
      steps.emplace_back(step);
      return false;
    });
    ASSERT_EQ(GltfDocument().save(host.scene(), other), "");
  }
  // Each new file opened, written, flushed and closed; each old one set
  // aside and the new one renamed into its place.
  const std::size_t files = previous.size();
  ASSERT_EQ(steps.size(), files * 6) << testing::PrintToString(steps);

  for (std::size_t failing = 0; failing < steps.size(); ++failing) {
    SCOPED_TRACE("failing step " + std::to_string(failing) + ": " + steps[failing]);
    std::size_t step = 0;
    const FaultHook hook([&](const char*) { return step++ == failing; });
    const std::string error = document.save(host.scene(), path);
    EXPECT_THAT(error, HasSubstr(folder.file("figure.")));
    EXPECT_THAT(error, HasSubstr("Input/output error"));
    EXPECT_EQ(folder.contents(), previous);
  }
  ASSERT_EQ(document.save(host.scene(), path), "");
  EXPECT_NE(folder.contents(), previous);
  EXPECT_EQ(folder.contents().size(), previous.size());
}

INSTANTIATE_TEST_SUITE_P(Gltf, FailingStep, testing::Values(".gltf", ".glb"),
                         [](const auto& param) { return std::string(param.param + 1); });

// A number NaN or infinite in any field a save writes: refused, named by
// shape and field, the file as it was.
TEST(Save, RefusesANumberThatCannotBeWrittenNamingTheShapeAndField) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* field;
    const char* shape;
    std::function<void(Shape&)> spoil;
  } cases[] = {
      {"rotation", "shoulder",
       [](Shape& s) {
         s.setRotation({nan, 0, 0, 0});
       }},
      {"default rotation", "elbow",
       [](Shape& s) {
         s.setDefaultRotation({1, 0, inf, 0});
       }},
      {"centre", "elbow",
       [](Shape& s) {
         s.setCentre({0, -inf, 0});
       }},
      {"value", "grip", [](Shape& s) { s.setValue(nan); }},
      {"maximum", "grip", [](Shape& s) { s.setMaximum(inf); }},
      {"a point of its line", "plain",
       [](Shape& s) {
         s.appendPoint({nan, 1, 1});
       }},
      {"a motion key's rotation", "shoulder",
       [](Shape& s) {
         s.motion().insertKey(MotionKey{5.0F, {1, nan, 0, 0}, 0.0F});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    for (const char* extension : {".gltf", ".glb"}) {
      TempFolder folder;
      const std::string path = folder.file(std::string("figure") + extension);
      StandInHost host;
      buildSample(host.scene());
      ASSERT_EQ(saveGltf(host.scene(), path), "");
      const auto previous = folder.contents();
      c.spoil(*host.scene().findByName(c.shape));
      EXPECT_EQ(saveGltf(host.scene(), path), path + ": not saved, shape '" + c.shape +
                                                  "': " + c.field +
                                                  " is not a finite number");
      EXPECT_EQ(folder.contents(), previous);
    }
  }
}

// What the reader would refuse is never written: the save reads its own
// bytes back first and, when they would not open, is refused with the
// reader's reason and leaves the files as they were. A key beyond the
// timeline's last frame is one such.
TEST(Save, WhatTheReaderWouldRefuseIsRefusedWithItsReasonBeforeAnyFileIsReplaced) {
  for (const char* extension : {".gltf", ".glb"}) {
    SCOPED_TRACE(extension);
    TempFolder folder;
    const std::string path = folder.file(std::string("figure") + extension);
    StandInHost host;
    buildSample(host.scene());
    GltfDocument document;
    ASSERT_EQ(document.save(host.scene(), path), "");
    const auto previous = folder.contents();
    host.scene()
        .findByName("shoulder")
        ->motion()
        .insertKey(
            MotionKey{jolvent::workbench::kLastFrame * 2, turned(kAxisX, 10.0F), 0.0F});
    const std::string refused = document.save(host.scene(), path);
    EXPECT_THAT(refused,
                HasSubstr(path + ": not saved, the file would not open again ("));
    EXPECT_THAT(refused, HasSubstr("lies outside the timeline"));
    EXPECT_EQ(folder.contents(), previous);
  }
}

// A document whose only bytes are an empty image file: saved, it opens
// again, the image still empty.
TEST(Save, ADocumentWhoseOnlyBytesAreAnEmptyImageSavesAndOpensAgain) {
  TempFolder folder;
  const std::string source = folder.file("empty.gltf");
  {
    std::ofstream(folder.file("empty.png"), std::ios::binary);
    std::ofstream(source, std::ios::binary)
        << R"({"asset": {"version": "2.0"}, "images": [{"uri": "empty.png"}],)"
           R"( "textures": [{"source": 0}], "buffers": [], "bufferViews": []})";
  }
  for (const char* extension : {".gltf", ".glb"}) {
    SCOPED_TRACE(extension);
    StandInHost host;
    ReadDocument opened = GltfDocument::read(source);
    ASSERT_TRUE(opened.ok()) << opened.error;
    GltfDocument document(std::move(opened), host.scene());
    const std::string path = folder.file(std::string("saved") + extension);
    ASSERT_EQ(document.save(host.scene(), path), "");
    const ReadDocument reopened = GltfDocument::read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error;
    const auto& json = reopened.container.json;
    const auto view = json["images"][0]["bufferView"].get<std::size_t>();
    EXPECT_EQ(json["bufferViews"][view]["byteLength"], 0);
  }
}

}  // namespace
