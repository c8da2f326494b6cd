#include "workbench/core/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "editing/axis_guide.h"
#include "standin_host/standin_host.h"
#include "tests/common/module_path.h"
#include "tests/common/temp_folder.h"
#include "workbench/core/guide_scale.h"
#include "workbench/core/sample_figure.h"
#include "workbench/core/scene_dump.h"
#include "workbench/gltf/gltf_extras.h"
#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench {
namespace {

std::vector<std::string> noticesOf(Session& session) {
  std::vector<std::string> notices;
  for (const std::string& entry : session.host().journal().since(0))
    if (entry.rfind("Notice::", 0) == 0) notices.push_back(entry);
  return notices;
}

// The guide is as long against the figure in any units: the sample figure's
// scale is 1, the same figure in metres a hundredth of it.
TEST(GuideScale, FollowsTheFiguresSpanWhateverItsUnits) {
  const struct {
    float unit;
    float scale;
  } cases[] = {{1.0F, 1.0F}, {0.01F, 0.01F}, {2.54F, 2.54F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    gltf::Container figure = sampleFigure();
    for (gltf::Json& node : figure.json["nodes"]) {
      if (!node.contains("translation")) continue;
      for (gltf::Json& v : node["translation"]) v = v.get<double>() * c.unit;
    }
    standin::StandInHost host;
    ReadDocument read = GltfDocument::adopt(figure);
    ASSERT_TRUE(read.ok());
    const GltfDocument document(std::move(read), host.scene());
    EXPECT_NEAR(guideScaleFor(poseScene(host.scene(), document)), c.scale, 1e-5);
  }
  standin::StandInHost empty;
  EXPECT_EQ(guideScaleFor(poseScene(empty.scene(), GltfDocument())), 1.0F);
}

// A host finishes bringing the new document in whatever the plug-in does in
// the scene notices, and tells the person of the failure: the plug-in then
// works on the new scene as on any other.
TEST(DocumentOpen, APlugInFailingInASceneNoticeDoesNotStopIt) {
  const struct {
    const char* failing;  // its first call fails
    const char* told;
  } cases[] = {
      // Closing the edit bracket the open panel holds.
      {"EditController::endEdit", "The plug-in failed as the scene closed: "},
      {"Scene::activeShapeCount", "The plug-in failed as the scene opened: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    test::TempFolder folder;
    const std::string path = folder.file("figure.gltf");
    Session session(test::modulePath(), false);
    ASSERT_EQ(session.start(), "");
    ASSERT_EQ(session.save(path).error, "");
    session.select({session.scene().findByName("elbow_L")});
    session.command();

    session.host().faults().failOnCall(c.failing, 1, "injected");
    const DocumentResult result = session.open(path);
    EXPECT_EQ(session.host().faults().thrownCount(), 1);
    EXPECT_EQ(result.error, "");
    EXPECT_THAT(result.warnings, testing::ElementsAre(std::string(c.told) + "injected"));
    EXPECT_TRUE(session.host().app().sceneOpen());
    const std::vector<std::string> notices = noticesOf(session);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "Notice::sceneOpened"), 2);

    // The new scene's joint gets the panel's guide.
    standin::Shape* knee = session.scene().findByName("knee_R");
    ASSERT_NE(knee, nullptr);
    session.select({knee});
    EXPECT_NE(session.scene().findByName(kGuidePartName), nullptr);
    EXPECT_EQ(session.shutDown(), "");
  }
}

// The session's scene as text, with each joint's node in its document: what
// a failed open must leave as it was.
std::string sceneAndNodes(const Session& session) {
  std::string text = dumpScene(session.scene(), session.document());
  for (const standin::Shape* shape : session.scene().shapesInOrder())
    text += shape->name() + " node " + std::to_string(session.document().nodeOf(*shape)) +
            "\n";
  return text;
}

// A file that cannot be read is refused before anything changes: the scene,
// its document (and how they match) and the plug-in, which hears of no
// scene going.
TEST(DocumentOpen, AFileThatCannotBeReadLeavesSceneAndDocumentAsTheyWere) {
  test::TempFolder folder;
  const std::string garbage = folder.file("garbage.gltf");
  std::ofstream(garbage, std::ios::binary) << "{ not json";
  const std::string noParent = folder.file("bad tree.gltf");
  std::ofstream(noParent, std::ios::binary)
      << R"({"asset": {"version": "2.0"}, "nodes": [{"children": [5]}]})";
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {"", "No file was named."},
      {folder.file("missing.glb"), "cannot be read"},
      {garbage, garbage + ": "},
      {noParent, "does not exist"},
  };
  Session session(test::modulePath(), false);
  ASSERT_EQ(session.start(), "");
  standin::Shape* elbow = session.scene().findByName("elbow_L");
  elbow->setRotation({0.0F, 0.0F, 0.0F, 1.0F});
  session.select({elbow});
  session.command();
  const std::string before = sceneAndNodes(session);
  const std::string saved = session.document().container().json.dump();
  const std::size_t journal = session.host().journal().since(0).size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const DocumentResult result = session.open(c.path);
    EXPECT_THAT(result.error, testing::HasSubstr(c.error));
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(sceneAndNodes(session), before);
    EXPECT_EQ(session.document().container().json.dump(), saved);
    EXPECT_EQ(session.host().journal().since(0).size(), journal) << "no notice";
  }
  EXPECT_EQ(session.shutDown(), "");
}

// Every joint of an opened document can be keyed, as the sample figure's
// are, also when its file keyed none: the joints are made so, the parts not.
// The document alone builds them as the file has them.
TEST(DocumentOpen, EveryJointOfTheNewSceneCanBeKeyed) {
  test::TempFolder folder;
  gltf::Container figure = sampleFigure();
  for (gltf::Json& node : figure.json["nodes"])
    if (node.contains("extras")) node["extras"][gltf::kExtrasKey].erase("motion");
  const std::string path = folder.file("unkeyed.glb");
  const gltf::Bytes bytes = gltf::encodeGlb(figure);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  standin::StandInHost alone;
  const GltfDocument document(GltfDocument::read(path), alone.scene());
  Session session(test::modulePath(), false);
  const DocumentResult opened = session.open(path);
  ASSERT_EQ(opened.error, "");
  std::size_t joints = 0;
  for (const standin::Shape* shape : session.scene().shapesInOrder()) {
    SCOPED_TRACE(shape->name());
    EXPECT_EQ(shape->motion().present(), shape->isJoint());
    EXPECT_GE(session.document().nodeOf(*shape), 0) << "the document has its node";
    const standin::Shape* read = alone.scene().findByName(shape->name());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->motion().present());
    joints += shape->isJoint() ? 1 : 0;
  }
  EXPECT_EQ(joints, 11U);
  EXPECT_EQ(session.shutDown(), "");
}

// The names of the node's children, in the file.
std::vector<std::string> childNames(const gltf::Json& json, const gltf::Json& node) {
  std::vector<std::string> names;
  for (const gltf::Json& child : node.value("children", gltf::Json::array()))
    names.push_back(json["nodes"][child.get<std::size_t>()].value("name", ""));
  return names;
}

// The file's nodes of this name, each as the names of its children.
std::vector<std::vector<std::string>> nodesNamed(const std::string& path,
                                                 const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  const gltf::Json json = gltf::Json::parse(in);
  std::vector<std::vector<std::string>> found;
  for (const gltf::Json& node : json["nodes"]) {
    if (node.value("name", "") == name) found.push_back(childNames(json, node));
  }
  return found;
}

// A person's joint named like the plug-in's guide is the person's work, with
// everything inside it: the panel follows it and moves on, documents open
// and save, and it stays. A guide saved with the document, behind that joint
// in scene order, still goes when the panel moves.
TEST(DocumentSave, KeepsAPersonsJointNamedLikeTheGuideAndDropsASavedGuide) {
  test::TempFolder folder;
  const std::string saved = folder.file("saved.gltf");
  const std::string again = folder.file("again.gltf");
  Session session(test::modulePath(), false);
  ASSERT_EQ(session.start(), "");
  session.select({session.scene().findByName("shoulder_L")});
  session.command();
  ASSERT_EQ(session.save(saved).error, "");
  {
    // The person names the figure's waist, which holds the upper body, so.
    std::ifstream in(saved, std::ios::binary);
    gltf::Json json = gltf::Json::parse(in);
    for (gltf::Json& node : json["nodes"])
      if (node.value("name", "") == "waist") node["name"] = kGuidePartName;
    std::ofstream(saved, std::ios::binary | std::ios::trunc) << json.dump();
  }
  using Children = std::vector<std::vector<std::string>>;
  const Children upperBody{{"neck", "shoulder_L", "shoulder_R"}};
  ASSERT_EQ(nodesNamed(saved, kGuidePartName),
            (Children{upperBody[0], {"G_Yaw", "R_Pitch", "B_Roll"}}));

  const DocumentResult opened = session.open(saved);
  ASSERT_EQ(opened.error, "");
  standin::Shape* waist = session.scene().findByName(kGuidePartName);
  ASSERT_NE(waist, nullptr);
  EXPECT_EQ(session.scene().findAllByName(kGuidePartName),
            std::vector<standin::Shape*>{waist})
      << "the saved guide went as the document opened with the panel shown";
  session.select({waist});
  session.select({session.scene().findByName("knee_R")});
  ASSERT_EQ(session.save(again).error, "");

  EXPECT_EQ(nodesNamed(again, kGuidePartName),
            (Children{upperBody[0], {"G_Yaw", "R_Pitch", "B_Roll"}}))
      << "the waist with its children, and the guide now at knee_R";
  EXPECT_EQ(nodesNamed(again, "shoulder_L"), (Children{{"elbow_L"}}));
  EXPECT_EQ(nodesNamed(again, "knee_R"), (Children{{kGuidePartName}}));
  EXPECT_EQ(session.shutDown(), "");
}

}  // namespace
}  // namespace jolvent::workbench
