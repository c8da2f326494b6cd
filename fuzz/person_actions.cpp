/*
 * Turns a fuzzer's bytes into the joint the panel opens on and into one person or host action at a
 * time. addJoint builds either a ball joint at a listed rotation or a valued joint with arbitrary
 * floats. boxText picks a box text from one of three sources, and dialogTexts asks it for the
 * three dialog texts. act hands an Action to PluginRun or to the host's notifier. Every choice
 * reads the input in code order, so the same bytes replay the same run.
 */
#include "fuzz/person_actions.h"

#include <cstdio>

#include "panel/control_ids.h"

namespace jolvent::fuzz {

namespace {

// The kinds a host's partType may answer: the valued joints, the ball joint,
// a plain part and a few no joint has.
constexpr int kKinds[] = {2, 3, 4, 5, 6, 7, 8, 9, 13, 10, 0, 1, 11, 12, -1, 0x7FFFFFFF};

// Finite rotations a host may hold, unit or not.
constexpr Quaternion kRotations[] = {
    {1.0F, 0.0F, 0.0F, 0.0F}, {0.70710677F, 0.0F, 0.70710677F, 0.0F},
    {0.0F, 1.0F, 0.0F, 0.0F}, {0.5F, 0.5F, 0.5F, 0.5F},
    {2.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};

// Numbers as people type them, and edges of the box's limit.
constexpr const char* kTypedTexts[] = {"0",   "-",           "90",          "-90",
                                       "360", "-360.000000", "99999999999", "1.2.3",
                                       "-.5", "1e3",         "00000000001", "180"};

}  // namespace

standin::Shape& addJoint(standin::StandInScene& scene, FuzzedInput& input) {
  // Only kind 10 takes the ball-joint path. Every other entry goes to addValuedJoint with that
  // kind, including the ones no joint has.
  const int kind = kKinds[input.pick(std::size(kKinds))];
  if (kind == 10) {
    const Quaternion& rotation = kRotations[input.pick(std::size(kRotations))];
    return scene.addBallJoint("joint", nullptr, {}, rotation);
  }
  // The three floats are read as value, then minimum, then maximum, with no order kept between
  // them, so minimum may lie above maximum.
  const float value = input.anyFloat();
  const float minimum = input.anyFloat();
  const float maximum = input.anyFloat();
  return scene.addValuedJoint("joint", kind, value, minimum, maximum);
}

std::string boxText(FuzzedInput& input, std::size_t limit) {
  switch (input.pick(3)) {
    case 0:
      return kTypedTexts[input.pick(std::size(kTypedTexts))];
    case 1: {
      // Any float as printf writes it: long, tiny, or not a number at all.
      char text[64];
      // %f of a large float writes every integer digit, so a float near 1e30 prints more than
      // thirty characters. snprintf cuts the text to 63 characters plus the terminator.
      std::snprintf(text, sizeof text, input.flag() ? "%f" : "%g",
                    static_cast<double>(input.anyFloat()));
      return text;
    }
    default:
      return input.text(limit);
  }
}

std::array<std::string, 3> dialogTexts(FuzzedInput& input) {
  // Elements of a braced list are evaluated left to right, so the three texts consume input in
  // Min, Cur, Max order.
  return {boxText(input, 16), boxText(input, 16), boxText(input, 16)};
}

void act(PluginRun& run, standin::Shape& joint, FuzzedInput& input, Action action) {
  standin::StandInHost& host = run.host();
  switch (action) {
    case Action::type: {
      const int box = kBoxes[input.pick(std::size(kBoxes))];
      const bool keyByKey = input.flag();
      // Up to 24 characters may be typed, more than a box holds, so PluginRun::type meets the
      // box's limit.
      run.type(box, boxText(input, 24), keyByKey);
      return;
    }
    case Action::drag:
      run.drag(kSliders[input.pick(std::size(kSliders))],
               static_cast<std::int16_t>(input.word()));
      return;
    case Action::pageStep:
      run.pageStep(kSliders[input.pick(std::size(kSliders))], input.flag(),
                   static_cast<std::int16_t>(input.word()));
      return;
    case Action::undo:
      run.press(control::kUndoButton);
      return;
    case Action::reset:
      run.press(control::kResetButton);
      return;
    case Action::valueDialog: {
      const int slider = kSliders[input.pick(std::size(kSliders))];
      run.valueDialog(slider, dialogTexts(input));
      return;
    }
    case Action::refresh:
      host.notifier().refresh();
      return;
    case Action::reselect:
      // Selects the same joint again before the active-shape notice, so the panel reloads the
      // joint it already shows.
      host.scene().select({&joint});
      host.notifier().activeShapes();
      return;
    case Action::changed:
      joint.setRotation(kRotations[input.pick(std::size(kRotations))]);
      host.notifier().shapesChanged({&joint});
      return;
    // count only bounds pick in the callers and does nothing.
    case Action::count:
      return;
  }
}

}  // namespace jolvent::fuzz
