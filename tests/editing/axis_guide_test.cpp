#include "editing/axis_guide.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/edit_state.h"
#include "math/matrix4.h"
#include "tests/editing/editing_fixture.h"

namespace jolvent {
namespace {

using test::EditingTest;

class AxisGuide : public EditingTest {
protected:
  // A ball joint at (10, 20, 30) inside a part, placed by a world matrix with
  // scale and translation.
  standin::Shape& placedJoint() {
    standin::Shape& arm = model().addPart("arm");
    standin::Shape& joint = model().addBallJoint("shoulder", &arm, {10, 20, 30});
    // Scale 2 on the diagonal and translation (5, 6, 7) in row 3, so the inverse differs from
    // identity in both.
    Matrix4 world = identityMatrix;
    world.at(0, 0) = world.at(1, 1) = world.at(2, 2) = 2;
    world.at(3, 0) = 5;
    world.at(3, 1) = 6;
    world.at(3, 2) = 7;
    joint.setWorldMatrix(world);
    editState().ballJointHandle = joint.handle();
    return joint;
  }

  // Every shape of the guide's name, whatever its form, including the people's own shapes.
  std::vector<standin::Shape*> guides() { return model().findAllByName(kGuidePartName); }

  // A guide as a saved document brings it back: a plain part holding the
  // three coloured axis lines.
  standin::Shape& savedGuide(standin::Shape* parent = nullptr) {
    standin::Shape& guide = model().addPart(kGuidePartName, parent);
    model().addLine(kYawLineName, {{0, 0, 0}, {0, 1, 0}}, &guide).setColour({0, 1, 0});
    model().addLine(kPitchLineName, {{0, 0, 0}, {1, 0, 0}}, &guide).setColour({1, 0, 0});
    model().addLine(kRollLineName, {{0, 0, 0}, {0, 0, 1}}, &guide).setColour({0, 0, 1});
    return guide;
  }

  // The guide as the plug-in builds it at joint.
  standin::Shape& builtGuide(standin::Shape& joint) {
    // The handle is set only for the build and cleared afterwards, so a later case starts with no
    // joint in the edit state.
    editState().ballJointHandle = joint.handle();
    buildAxisGuide(scene());
    editState().ballJointHandle = 0;
    return *joint.child(kGuidePartName);
  }

  // Takes everything out of the scene, for the next case.
  void clearScene() {
    // Removes the root's first child until none are left; children of removed shapes are assumed
    // to go with them.
    while (!model().root().children().empty())
      model().removeShape(*model().root().children().front());
  }
};

struct Point {
  float x, y, z;
  // Defaulted equality lets whole point lists be compared with EXPECT_EQ.
  friend bool operator==(const Point&, const Point&) = default;
};
std::vector<Point> pointsOf(const standin::Shape& line) {
  std::vector<Point> points;
  for (const Vec3& p : line.points()) points.push_back({p.x, p.y, p.z});
  return points;
}

TEST_F(AxisGuide, StandsAtTheJointWithThreeColouredAxisLines) {
  const struct {
    float guideScale;
    float length;
  } cases[] = {{1.0F, 100.0F}, {0.5F, 50.0F}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.guideScale);
    standin::Shape& joint = placedJoint();
    model().setGuideScale(entry.guideScale);
    const float l = entry.length;

    buildAxisGuide(scene());

    ASSERT_EQ(joint.childNames(), std::vector<std::string>{kGuidePartName});
    const standin::Shape& guide = *joint.child(kGuidePartName);
    ASSERT_EQ(guide.childNames(),
              (std::vector<std::string>{"G_Yaw", "R_Pitch", "B_Roll"}));
    const struct {
      const char* name;
      Point end;
      standin::Rgb colour;
    } lines[] = {
        {"G_Yaw", {10, 20 + l, 30}, {0, 1, 0}},
        {"R_Pitch", {10 + l, 20, 30}, {1, 0, 0}},
        {"B_Roll", {10, 20, 30 + l}, {0, 0, 1}},
    };
    for (const auto& line : lines) {
      const standin::Shape& shape = *guide.child(line.name);
      // The points are in the joint's own frame: they start at the joint centre (10, 20, 30),
      // untouched by the world matrix's scale and translation.
      EXPECT_EQ(pointsOf(shape), (std::vector<Point>{{10, 20, 30}, line.end}))
          << line.name;
      ASSERT_TRUE(shape.colour().has_value());
      EXPECT_EQ(*shape.colour(), line.colour) << line.name;
    }
    EXPECT_EQ(guide.partOptions(), std::vector<int>{0});
    ASSERT_TRUE(guide.transformation().has_value());
    // The part's transformation is exactly the inverse of the joint's world matrix.
    const Matrix4 expected = matrixInverse(joint.worldMatrix());
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(guide.transformation()->m[i], expected.m[i]) << i;
    // Worked value: translating by 5 after scaling by 2 inverts to -5 / 2 = -2.5.
    EXPECT_EQ(guide.transformation()->at(3, 0), -2.5F);
    // Removing the part that holds the joint clears this case's shapes before the next.
    model().removeShape(*model().findByName("arm"));
  }
  // One view update per build, two cases.
  EXPECT_EQ(model().updateViewsCount(), 2);
}

TEST_F(AxisGuide, MakesItsShapesInOrderEachLineClosedBeforeTheNext) {
  placedJoint();
  host.journal().clear();
  buildAxisGuide(scene());
  // The lines are released together after the third one is closed, before the
  // part; the frame is held to the end.
  const std::vector<std::string> expected = {
      "Scene::isValidHandle shoulder",
      "Scene::guideScale",
      "Scene::shapeByHandle shoulder",
      "shape_class::asPart shoulder",
      "part_class::worldMatrix shoulder",
      "shape_class::ballJointFrame shoulder",
      "BallJointFrame::jointCentre shoulder",
      "shape_class::insideTarget shoulder",
      "Scene::setCreationParent shoulder",
      "Scene::beginPart #Jolvent_Guide",
      "PartBuilder::partShape #Jolvent_Guide",
      "part_class::setPartOption #Jolvent_Guide 0",
      "Scene::beginLine G_Yaw",
      "LineBuilder::lineShape G_Yaw",
      "Scene::appendPoint 10 20 30",
      "Scene::appendPoint 10 120 30",
      "line_class::setLineColor G_Yaw 0 1 0",
      "Scene::endLine",
      "Scene::beginLine R_Pitch",
      "LineBuilder::lineShape R_Pitch",
      "Scene::appendPoint 10 20 30",
      "Scene::appendPoint 110 20 30",
      "line_class::setLineColor R_Pitch 1 0 0",
      "Scene::endLine",
      "Scene::beginLine B_Roll",
      "LineBuilder::lineShape B_Roll",
      "Scene::appendPoint 10 20 30",
      "Scene::appendPoint 10 20 130",
      "line_class::setLineColor B_Roll 0 0 1",
      "Scene::endLine",
      "line_class::Release B_Roll",
      "line_class::Release R_Pitch",
      "line_class::Release G_Yaw",
      "Scene::endPart",
      "part_class::setTransformation #Jolvent_Guide",
      "part_class::Release #Jolvent_Guide",
      "Scene::updateViews",
      "BallJointFrame::Release shoulder",
  };
  EXPECT_EQ(host.journal().entries(), expected);
}

// The build stops at the scene's validity check alone, even though shapeByHandle would still find
// the shape.
TEST_F(AxisGuide, IsNotBuiltForAHandleTheSceneCallsInvalidThoughItsShapeIsFound) {
  standin::Shape& joint = placedJoint();
  model().setHandleValid(joint.handle(), false);
  ASSERT_EQ(scene().shapeByHandle(joint.handle(), 0), joint.asShapeClass());
  host.journal().clear();

  buildAxisGuide(scene());

  EXPECT_TRUE(guides().empty());
  EXPECT_EQ(host.journal().entries(),
            std::vector<std::string>{"Scene::isValidHandle shoulder"});
}

// Two cases: a removed joint and a zero handle. Neither begins a part.
TEST_F(AxisGuide, IsNotBuiltWithoutALiveJoint) {
  standin::Shape& joint = placedJoint();
  model().removeShape(joint);
  buildAxisGuide(scene());
  editState().ballJointHandle = 0;
  buildAxisGuide(scene());
  EXPECT_TRUE(guides().empty());
  EXPECT_EQ(host.journal().count("Scene::beginPart #Jolvent_Guide"), 0U);
}

// A failure midway passes on with every reference given back and the host's
// line and part closed. An unfinished part, which no later removal would
// take for the guide, goes at once; one the host never handed out cannot.
TEST_F(AxisGuide, ReleasesEverythingAndLeavesNoUnfinishedPartWhenAHostCallThrows) {
  // partShape failing means the host never handed out the part, so it stays. A failure in
  // setTransformation or updateViews comes after endPart, and that finished part stays too. Any
  // failure between those two points removes the unfinished part. jointCentre fails before any
  // part is begun.
  const struct {
    const char* operation;
    std::size_t partsLeft;
  } cases[] = {
      {"BallJointFrame::jointCentre", 0},
      {"PartBuilder::partShape", 1},
      {"part_class::setPartOption", 0},
      {"Scene::beginLine", 0},
      {"LineBuilder::lineShape", 0},
      {"Scene::appendPoint", 0},
      {"line_class::setLineColor", 0},
      {"Scene::endLine", 0},
      {"Scene::endPart", 0},
      {"part_class::setTransformation", 1},
      {"Scene::updateViews", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    standin::Shape& joint = placedJoint();
    host.failNext(c.operation);
    EXPECT_THROW(buildAxisGuide(scene()), const char*);
    EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();
    EXPECT_FALSE(model().lineOpen());
    EXPECT_TRUE(model().openParts().empty());
    EXPECT_EQ(joint.childNames().size(), c.partsLeft);
    EXPECT_EQ(editState().removingGuide, 0);
    // Clears the case's shapes so the next case starts from a fresh joint.
    model().removeShape(*model().findByName("arm"));
  }
}

TEST_F(AxisGuide, RemovalTakesTheFirstGuideInSceneOrder) {
  standin::Shape& first = savedGuide();
  standin::Shape& holder = model().addPart("holder");
  standin::Shape& second = savedGuide(&holder);

  // The guide at the root comes before the one in holder, so only it is taken, and its parent, the
  // root, gets one updateParent.
  removeAxisGuide(scene());

  EXPECT_TRUE(first.isRemoved());
  EXPECT_FALSE(second.isRemoved());
  EXPECT_EQ(model().root().updateParentCount(), 1);
  EXPECT_EQ(editState().removingGuide, 0);

  removeAxisGuide(scene());
  EXPECT_TRUE(second.isRemoved());
  EXPECT_EQ(holder.updateParentCount(), 1);
}

// What a scene holds for one case: the guide the removal must take (null for
// none) and the person's shapes it must leave.
struct GuideScene {
  standin::Shape* guide = nullptr;
  std::vector<standin::Shape*> kept;
};

TEST_F(AxisGuide, RemovalTakesOnlyAShapeOfTheGuidesFormNeverOneThatMerelySharesItsName) {
  standin::StandInScene& m = model();
  // Makes the three lines under the guide's line names, without points, in holder.
  const auto lines = [&m](standin::Shape& holder) {
    return std::vector<standin::Shape*>{&m.addLine(kYawLineName, {}, &holder),
                                        &m.addLine(kPitchLineName, {}, &holder),
                                        &m.addLine(kRollLineName, {}, &holder)};
  };
  const struct {
    const char* title;
    std::function<GuideScene()> make;
  } cases[] = {
      {"a person's ball joint of the name, with children",
       [&] {
         standin::Shape& joint = m.addBallJoint(kGuidePartName);
         return GuideScene{nullptr, {&joint, &m.addBallJoint("hand", &joint)}};
       }},
      {"a person's plain part of the name, with a line and a joint",
       [&] {
         standin::Shape& part = m.addPart(kGuidePartName);
         return GuideScene{
             nullptr,
             {&part, &m.addLine("wire", {}, &part), &m.addBallJoint("j", &part)}};
       }},
      {"the guide's lines alone, in a part of another name",
       [&] {
         standin::Shape& arm = m.addPart("arm");
         std::vector<standin::Shape*> kept = lines(arm);
         kept.push_back(&arm);
         return GuideScene{nullptr, kept};
       }},
      {"the guide's lines alone, beside a person's joint of the name",
       [&] {
         std::vector<standin::Shape*> kept = lines(m.root());
         kept.push_back(&m.addBallJoint(kGuidePartName));
         return GuideScene{nullptr, kept};
       }},
      {"a part of the name missing one of the lines",
       [&] {
         standin::Shape& part = m.addPart(kGuidePartName);
         m.addLine(kYawLineName, {}, &part);
         m.addLine(kPitchLineName, {}, &part);
         return GuideScene{nullptr, {&part}};
       }},
      {"a part of the name holding parts with the lines' names",
       [&] {
         standin::Shape& part = m.addPart(kGuidePartName);
         for (const char* name : {kYawLineName, kPitchLineName, kRollLineName})
           m.addPart(name, &part);
         return GuideScene{nullptr, {&part}};
       }},
      {"a ball joint of the name holding the three lines",
       [&] {
         standin::Shape& joint = m.addBallJoint(kGuidePartName);
         lines(joint);
         return GuideScene{nullptr, {&joint}};
       }},
      {"a rotator joint of the name holding the three lines",
       [&] {
         standin::Shape& joint = m.addValuedJoint(kGuidePartName, 2, 0, -1, 1);
         joint.setRotatorJoint(true);
         lines(joint);
         return GuideScene{nullptr, {&joint}};
       }},
      {"a single-valued joint of the name holding the three lines",
       [&] {
         standin::Shape& joint = m.addValuedJoint(kGuidePartName, 13, 0, -1, 1);
         lines(joint);
         return GuideScene{nullptr, {&joint}};
       }},
      {"the plug-in's guide at a person's joint of the name",
       [&] {
         standin::Shape& joint = m.addBallJoint(kGuidePartName, nullptr, {1, 2, 3});
         standin::Shape& child = m.addBallJoint("hand", &joint);
         return GuideScene{&builtGuide(joint), {&joint, &child}};
       }},
      {"a guide saved with a document, after a person's part of the name",
       [&] {
         standin::Shape& part = m.addPart(kGuidePartName);
         standin::Shape& holder = m.addPart("holder");
         return GuideScene{&savedGuide(&holder), {&part, &holder}};
       }},
      // The lines are found by name alone: a person's line of the yaw line's
      // name before the guide hides it, and the guide stays rather than a
      // person's shape going.
      {"a guide after a person's line of the yaw line's name",
       [&] {
         standin::Shape& wire = m.addLine(kYawLineName);
         return GuideScene{nullptr, {&wire, &savedGuide()}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const GuideScene built = c.make();
    // For every shape of the guide's name, isAxisGuide must be true only for the expected guide.
    for (standin::Shape* named : guides()) {
      EXPECT_EQ(isAxisGuide(scene(), *named->asShapeClass()), named == built.guide)
          << named->parent()->name();
    }
    host.journal().clear();

    removeAxisGuide(scene());
    removeAxisGuide(scene());  // a second call finds nothing more to take

    EXPECT_TRUE(built.guide == nullptr || built.guide->isRemoved());
    for (const standin::Shape* shape : built.kept) {
      EXPECT_FALSE(shape->isRemoved()) << shape->name();
    }
    // One lookup of the guide's name per removal call, two calls.
    EXPECT_EQ(host.journal().count("Scene::findShapeByName #Jolvent_Guide"), 2U);
    // remove is called once when there is a guide, never otherwise.
    EXPECT_EQ(host.journal().startingWith("shape_class::remove").size(),
              built.guide != nullptr ? 1U : 0U);
    clearScene();
  }
}

// Each host call of the removal with the removingGuide it was made under.
TEST_F(AxisGuide, RemovalRaisesRemovingGuideOnlyAroundTheDeletion) {
  const struct {
    const char* title;
    bool guidePresent;
    std::vector<std::string> calls;
  } cases[] = {
      {"a guide",
       true,
       {"0 Scene::findShapeByName #Jolvent_Guide",
        // Its form: read-only queries only, before anything changes.
        "0 shape_class::shapeType #Jolvent_Guide", "0 shape_class::asPart #Jolvent_Guide",
        "0 shape_class::isBallJoint #Jolvent_Guide",
        "0 shape_class::isRotatorJoint #Jolvent_Guide",
        "0 part_class::partType #Jolvent_Guide", "0 shape_class::handle #Jolvent_Guide",
        "0 Scene::findShapeByName G_Yaw", "0 shape_class::shapeType G_Yaw",
        "0 shape_class::parent G_Yaw", "0 shape_class::handle #Jolvent_Guide",
        "0 Scene::findShapeByName R_Pitch", "0 shape_class::shapeType R_Pitch",
        "0 shape_class::parent R_Pitch", "0 shape_class::handle #Jolvent_Guide",
        "0 Scene::findShapeByName B_Roll", "0 shape_class::shapeType B_Roll",
        "0 shape_class::parent B_Roll", "0 shape_class::handle #Jolvent_Guide",
        "0 shape_class::parent #Jolvent_Guide", "1 shape_class::remove #Jolvent_Guide",
        "1 shape_class::updateParent (root)"}},
      {"no guide", false, {"0 Scene::findShapeByName #Jolvent_Guide"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    if (c.guidePresent) savedGuide();
    std::vector<std::string> calls;
    // Each journal entry is prefixed with the removingGuide value current when the call is made.
    host.journal().setWatcher([&calls](const std::string& entry) {
      calls.push_back(std::to_string(editState().removingGuide) + " " + entry);
    });

    removeAxisGuide(scene());

    host.journal().setWatcher(nullptr);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(editState().removingGuide, 0);
    EXPECT_TRUE(guides().empty());
  }
}

TEST_F(AxisGuide, RemovingGuideIsRaisedOnlyWhileTheGuideIsDeleted) {
  std::vector<int> seenWhileRemoving;
  // The hook runs while a shape is deleted and records removingGuide at that moment.
  model().setRemovedHook(
      [&](standin::Shape&) { seenWhileRemoving.push_back(editState().removingGuide); });
  savedGuide();

  removeAxisGuide(scene());
  EXPECT_EQ(seenWhileRemoving, std::vector<int>{1});
  EXPECT_EQ(editState().removingGuide, 0);

  // Names that only look alike are not the guide.
  model().addPart("#Jolvent_Guide2");
  model().addPart("Jolvent_Guide");
  removeAxisGuide(scene());
  EXPECT_EQ(seenWhileRemoving, std::vector<int>{1});
  EXPECT_EQ(host.journal().startingWith("shape_class::remove").size(), 1U);
}

TEST_F(AxisGuide, RemovingGuideFallsBackEvenWhenRemovalThrows) {
  // Whether remove itself or the parent update throws, removingGuide must drop back to 0.
  for (const char* operation : {"shape_class::remove", "shape_class::updateParent"}) {
    savedGuide();
    host.failNext(operation);
    EXPECT_THROW(removeAxisGuide(scene()), const char*);
    EXPECT_EQ(editState().removingGuide, 0) << operation;
  }
}

}  // namespace
}  // namespace jolvent
