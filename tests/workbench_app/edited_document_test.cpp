// The edited document over a real session: the product loaded as the
// workbench loads it, with the sample figure.
#include "workbench/core/edited_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editing/settings_stream.h"
#include "standin_host/standin_shape.h"
#include "standin_host/streams.h"
#include "tests/common/module_path.h"
#include "tests/common/temp_folder.h"

namespace jolvent::workbench {
namespace {

std::vector<std::uint8_t> settingsBytes(const JointSettingsRecord& record) {
  std::vector<std::uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Limits ±90, and stored angles that are not what the plug-in reads off the
// joint's rotation (the identity, whose angles are all 0).
const JointSettingsRecord kStored{-90, 90, -90, 90, -90, 90, 10, 20, 30};

class EditedDocumentTest : public ::testing::Test {
protected:
  EditedDocumentTest() : session(test::modulePath(), false) {
    session.start();
    elbow().putStream(kJointSettingsKey, settingsBytes(kStored));
  }

  standin::Shape& elbow() { return *session.scene().findByName("elbow_L"); }
  standin::Shape& jaw() { return *session.scene().findByName("jaw"); }
  std::vector<std::uint8_t> elbowStream() {
    const standin::StreamObject* stream = elbow().stream(kJointSettingsKey);
    return stream != nullptr ? stream->bytes() : std::vector<std::uint8_t>{};
  }
  std::vector<std::string> journalSince(std::size_t mark) {
    return session.host().journal().since(mark);
  }

  Session session;
};

TEST_F(EditedDocumentTest, UndoSetsTheSceneBackAndTellsThePlugInAsAHostDoes) {
  EditedDocument document(session);
  const Quaternion turned{0.5F, 0.5F, 0.5F, 0.5F};
  elbow().setRotation(turned);
  elbow().stream(kJointSettingsKey)->setFloats({-90, 90, -90, 90, -90, 90, 0, 90, 90});
  EXPECT_TRUE(document.settle());
  const std::vector<std::uint8_t> changed = elbowStream();

  const std::size_t mark = session.host().journal().size();
  ASSERT_TRUE(document.undo());
  EXPECT_EQ(elbow().rotation().w, 1.0F);
  EXPECT_EQ(elbow().rotation().x, 0.0F);
  // The plug-in stored the angles it read off the rotation in answer to the
  // notice; the step's own angles are back over them.
  EXPECT_EQ(elbowStream(), settingsBytes(kStored));
  const std::vector<std::string> told = journalSince(mark);
  const auto at = [&](const std::string& entry) {
    for (std::size_t i = 0; i < told.size(); ++i)
      if (told[i].rfind(entry, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("Notice::shapesChanged 1 elbow_L"), 0) << ::testing::PrintToString(told);
  EXPECT_GT(at("Stream::writeFloat elbow_L"), at("Notice::shapesChanged"));
  EXPECT_GT(at("Notice::refresh"), at("Stream::writeFloat elbow_L"));
  EXPECT_EQ(session.host().problems(), "");

  // Undo is no step of its own, and Redo brings the change back.
  EXPECT_FALSE(document.settle());
  EXPECT_FALSE(document.canUndo());
  ASSERT_TRUE(document.canRedo());
  EXPECT_FALSE(document.modified());
  ASSERT_TRUE(document.redo());
  EXPECT_EQ(elbow().rotation().x, 0.5F);
  EXPECT_EQ(elbowStream(), changed);
  EXPECT_TRUE(document.modified());
  EXPECT_FALSE(document.redo());
}

TEST_F(EditedDocumentTest, OnlyTheJointsThatChangeAreNamed) {
  jaw().setValue(3.0F);
  EditedDocument document(session);
  jaw().setValue(12.0F);
  document.settle();
  elbow().setRotation({0, 1, 0, 0});
  document.settle();
  const std::size_t mark = session.host().journal().size();
  document.undo();
  document.undo();
  const std::vector<std::string> told = journalSince(mark);
  std::vector<std::string> named;
  for (const std::string& entry : told)
    if (entry.rfind("Notice::shapesChanged", 0) == 0) named.push_back(entry);
  EXPECT_EQ(named, (std::vector<std::string>{"Notice::shapesChanged 1 elbow_L",
                                             "Notice::shapesChanged 1 jaw"}));
  EXPECT_EQ(jaw().value(), 3.0F);
}

TEST_F(EditedDocumentTest, ThePlugInsAttributeActionIsAStepLikeAnyOther) {
  EditedDocument document(session);
  session.select({&elbow()});
  document.follow();
  EXPECT_FALSE(document.canUndo());
  session.attributeAction();
  ASSERT_EQ(elbow().stream(kJointSettingsKey), nullptr);
  EXPECT_TRUE(document.settle());
  EXPECT_TRUE(document.modified());
  ASSERT_TRUE(document.undo());
  EXPECT_EQ(elbowStream(), settingsBytes(kStored));
  EXPECT_EQ(session.host().problems(), "");
}

TEST_F(EditedDocumentTest, PlayingTheSequenceIsNoEdit) {
  elbow().motion().insertKey({0, {1, 0, 0, 0}, 0});
  elbow().motion().insertKey({10, {0, 1, 0, 0}, 0});
  EditedDocument document(session);
  session.setPosition(10);
  document.follow();
  EXPECT_FALSE(document.canUndo());
  EXPECT_FALSE(document.modified());
  // An edit there goes back to the played pose.
  elbow().setRotation({0, 0, 1, 0});
  document.settle();
  document.undo();
  EXPECT_EQ(elbow().rotation().x, 1.0F);
}

// Moving the timeline is no edit, and nothing a save writes changes with it:
// a keyed joint's node holds the pose its keys end in, the keys the motion.
// (A joint whose settings the plug-in stores is another matter: the plug-in
// stores the angles of the pose it is told of, as in a host.)
TEST_F(EditedDocumentTest, MovingTheTimelineChangesNothingSaved) {
  standin::Shape& elbowR = *session.scene().findByName("elbow_R");
  elbowR.motion().setPresent(true);
  elbowR.motion().insertKey({0, {}, 0});
  elbowR.motion().insertKey({10, {0.5F, 0.5F, 0.5F, 0.5F}, 0});
  jaw().motion().setPresent(true);
  jaw().motion().insertKey({0, {}, 1});
  jaw().motion().insertKey({10, {}, 5});
  EditedDocument document(session);
  for (const char* extension : {".gltf", ".glb"}) {
    SCOPED_TRACE(extension);
    test::TempFolder folder(extension + 1);
    const std::string path = folder.file(std::string("figure") + extension);
    ASSERT_EQ(session.save(path).error, "");
    const auto still = folder.contents();
    for (const float position : {5.0F, 7.5F, 10.0F}) {
      session.setPosition(position);
      document.follow();
      EXPECT_FALSE(document.modified());
      ASSERT_EQ(session.save(path).error, "");
      EXPECT_EQ(folder.contents(), still) << "at " << position;
    }
    session.setPosition(0);
  }
}

TEST_F(EditedDocumentTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
  EditedDocument document(session);
  EXPECT_EQ(document.title(), "Untitled - Jolvent workbench");
  jaw().setValue(9.0F);
  document.settle();
  EXPECT_EQ(document.title(), "*Untitled - Jolvent workbench");
  document.saved("out/pose.gltf");
  EXPECT_EQ(document.path(), "out/pose.gltf");
  EXPECT_EQ(document.title(), "pose.gltf - Jolvent workbench");
  document.undo();
  EXPECT_EQ(document.title(), "*pose.gltf - Jolvent workbench");
  document.opened("Z:\\work\\figure.glb");
  EXPECT_EQ(document.title(), "figure.glb - Jolvent workbench");
  EXPECT_FALSE(document.canRedo());
}

TEST(MayDropDocument, AsksOnlyAboutUnsavedWorkAndGoesOnAsAnswered) {
  const struct {
    bool modified;
    UnsavedAnswer answer;
    bool saveWorks;
    bool goesOn;
    bool asked;
    bool saved;
  } cases[] = {
      {false, UnsavedAnswer::cancel, false, true, false, false},
      {true, UnsavedAnswer::save, true, true, true, true},
      // A save that failed or was cancelled keeps the work.
      {true, UnsavedAnswer::save, false, false, true, true},
      {true, UnsavedAnswer::discard, false, true, true, false},
      {true, UnsavedAnswer::cancel, true, false, true, false},
  };
  for (const auto& c : cases) {
    bool asked = false;
    bool saved = false;
    const bool goesOn = mayDropDocument(
        c.modified,
        [&] {
          asked = true;
          return c.answer;
        },
        [&] {
          saved = true;
          return c.saveWorks;
        });
    const int answer = static_cast<int>(c.answer);
    EXPECT_EQ(goesOn, c.goesOn) << answer << " " << c.modified;
    EXPECT_EQ(asked, c.asked) << answer << " " << c.modified;
    EXPECT_EQ(saved, c.saved) << answer << " " << c.modified;
  }
}

}  // namespace
}  // namespace jolvent::workbench
