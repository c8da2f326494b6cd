#include "workbench/core/document_files.h"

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
#include "workbench/core/sample_figure.h"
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
    GltfDocument document;
    ASSERT_TRUE(document.adopt(figure).ok());
    document.build(host.scene());
    EXPECT_NEAR(guideScaleFor(host.scene(), document), c.scale, 1e-5);
  }
  standin::StandInHost empty;
  EXPECT_EQ(guideScaleFor(empty.scene(), GltfDocument()), 1.0F);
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
    ASSERT_EQ(session.document().save(session.scene(), path), "");
    session.select({session.scene().findByName("elbow_L")});
    session.command();

    session.host().faults().failOnCall(c.failing, 1, "injected");
    const DocumentResult result = documentFileAction(DocumentAction::open, session, path);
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
  ASSERT_EQ(session.document().save(session.scene(), saved), "");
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

  const DocumentResult opened = documentFileAction(DocumentAction::open, session, saved);
  ASSERT_EQ(opened.error, "");
  standin::Shape* waist = session.scene().findByName(kGuidePartName);
  ASSERT_NE(waist, nullptr);
  EXPECT_EQ(session.scene().findAllByName(kGuidePartName),
            std::vector<standin::Shape*>{waist})
      << "the saved guide went as the document opened with the panel shown";
  session.select({waist});
  session.select({session.scene().findByName("knee_R")});
  ASSERT_EQ(session.document().save(session.scene(), again), "");

  EXPECT_EQ(nodesNamed(again, kGuidePartName),
            (Children{upperBody[0], {"G_Yaw", "R_Pitch", "B_Roll"}}))
      << "the waist with its children, and the guide now at knee_R";
  EXPECT_EQ(nodesNamed(again, "shoulder_L"), (Children{{"elbow_L"}}));
  EXPECT_EQ(nodesNamed(again, "knee_R"), (Children{{kGuidePartName}}));
  EXPECT_EQ(session.shutDown(), "");
}

}  // namespace
}  // namespace jolvent::workbench
