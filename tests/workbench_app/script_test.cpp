/*
 * Tests parseScript, which turns script text into steps holding a verb, arguments and the source
 * line. For bad input it throws a ScriptError whose message starts with that line. The cases cover
 * comments and blank lines, word arguments, channel words standing for control ids, a leading byte
 * order mark, and range checks. Those checks cover frames, control ids, screen distances and
 * finite numbers, all made while the script is read.
 */
#include "workbench/core/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {
namespace {

// The script is refused, with an error that starts with message.
void expectRefused(const std::string& text, const std::string& message) {
  try {
    parseScript(text);
    // Reaching here means the script was accepted, which fails the test; an exception other than
    // ScriptError escapes and fails it too.
    ADD_FAILURE() << text;
  } catch (const ScriptError& error) {
    // rfind(message, 0) is 0 only when what() starts with message, so a case may give just the
    // start of the text.
    EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0U) << error.what();
  }
}

TEST(Script, ParsesStepsWithTheirLines) {
  const std::vector<ScriptStep> steps =
      parseScript("# comment\nselect elbow_L\n\ndrag 1002 -40  # left\ntype 1013 1 2\n");
  ASSERT_EQ(steps.size(), 3U);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].arguments, (std::vector<std::string>{"1002", "-40"}));
  // type keeps the rest of its line, inner spaces included, as one argument.
  EXPECT_EQ(steps[2].arguments, (std::vector<std::string>{"1013", "1 2"}));
}

TEST(Script, WordArgumentsTakeTheirWords) {
  const std::vector<ScriptStep> steps = parseScript(
      "undo keys\nredo menu\nunsaved save\nunsaved discard\nunsaved cancel\n"
      "record on\nfile a.gltf\nexit\nclose\nwindow title\n");
  ASSERT_EQ(steps.size(), 10U);
  EXPECT_EQ(steps[1].verb, "redo");
  EXPECT_EQ(steps[1].arguments, (std::vector<std::string>{"menu"}));
  EXPECT_EQ(steps[4].arguments, (std::vector<std::string>{"cancel"}));
  // Step 8 is close, which takes no argument.
  EXPECT_TRUE(steps[8].arguments.empty());
}

TEST(Script, BadLinesAreNamedByNumber) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"command\nfly away\n", "line 2: unknown step 'fly'"},
      {"drag 1002\n", "line 1: 'drag' wants 2 argument(s)"},
      {"\n\nrecord maybe\n", "line 3: bad argument 'maybe'"},
      {"position x\n", "line 1: bad argument 'x'"},
      {"dump now\n", "line 1: unexpected 'now'"},
      {"undo\n", "line 1: 'undo' wants 1 argument(s)"},
      {"redo mouse\n", "line 1: bad argument 'mouse'"},
      {"unsaved\nunsaved yes\n", "line 1: 'unsaved' wants 1 argument(s)"},
      {"exit\nunsaved keep\n", "line 2: bad argument 'keep'"},
      {"close now\n", "line 1: unexpected 'now'"},
      {"frame all\n", "line 1: unexpected 'all'"},
  };
  for (const auto& c : cases) expectRefused(c.text, c.message);
}

// A slider or a box is named by its channel's word, as the panel labels it,
// or by its control's id; the step gets the id either way.
TEST(Script, ChannelWordsNameTheirSlidersAndBoxes) {
  const struct {
    const char* text;
    const char* control;
  } cases[] = {
      {"drag pitch -400\n", "1001"},   {"drag yaw 5\n", "1002"},
      {"slow-drag roll 40\n", "1003"}, {"ctrl-drag joint\n", "1004"},
      {"type yaw 17\n", "1012"},       {"type pitch -45\n", "1013"},
      {"type roll 1 2\n", "1014"},     {"type joint 0.5\n", "1015"},
      {"drag 1002 5\n", "1002"},       {"type 1013 30\n", "1013"},
      {"press 1010\n", "1010"},
  };
  // Sliders run pitch 1001, yaw 1002, roll 1003, joint 1004, but the boxes are yaw 1012, pitch
  // 1013, roll 1014, joint 1015, so a box's id is not its slider's plus a fixed offset.
  for (const auto& c : cases) {
    const std::vector<ScriptStep> steps = parseScript(c.text);
    ASSERT_EQ(steps.size(), 1U) << c.text;
    EXPECT_EQ(steps[0].arguments.at(0), c.control) << c.text;
  }
  // The rest of the line is the typed text, whatever named the box.
  EXPECT_EQ(parseScript("type roll 1 2\n")[0].arguments,
            (std::vector<std::string>{"1014", "1 2"}));
}

TEST(Script, AWordThatNamesNoChannelIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"dump\ndrag elbow 5\n",
       "line 2: 'elbow' is no channel (pitch, yaw, roll, joint) nor a control's id: drag "
       "elbow 5"},
      {"type Yaw 5\n", "line 1: 'Yaw' is no channel"},
      {"slow-drag twist 5\n", "line 1: 'twist' is no channel"},
      {"ctrl-drag 1001x\n", "line 1: '1001x' is no channel"},
      // Buttons are no channel's: only their ids name them.
      {"press yaw\n", "line 1: bad argument 'yaw'"},
      {"drag 5 yaw\n", "line 1: bad argument 'yaw'"},
  };
  // Words match case-sensitively, so "Yaw" is refused; where only an id may stand, as press's
  // argument or drag's distance, a word is a bad argument, not an unknown channel.
  for (const auto& c : cases) expectRefused(c.text, c.message);
}

// Editors that save UTF-8 may put a byte order mark first; it is no step.
TEST(Script, AByteOrderMarkIsSkipped) {
  const std::vector<ScriptStep> steps = parseScript("\xEF\xBB\xBFselect elbow_L\ndump\n");
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].verb, "select");
  EXPECT_EQ(steps[0].line, 1);
  // Only bytes at the very start are skipped; the same bytes opening a later line make it an
  // error.
  EXPECT_THROW(parseScript("dump\n\xEF\xBB\xBF"
                           "dump\n"),
               ScriptError);
}

// A number no step can reach is refused as the script is read, before any
// step plays: the furthest frame a key may stand at ends the timeline.
TEST(Script, NumbersBeyondWhatAStepAddressesAreNamedByLine) {
  // kLastFrame is the last frame a position may name; one past it must be refused though it parses
  // as a number.
  const std::string last = std::to_string(static_cast<long long>(kLastFrame));
  const std::string beyond = std::to_string(static_cast<long long>(kLastFrame) + 1);
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"position " + last + "\nposition " + beyond + "\n",
       "line 2: '" + beyond + "' is not a frame of the timeline (0 to " + last + ")"},
      {"position 2147483648\n", "line 1: '2147483648' is not a frame of the timeline"},
      {"position 99999999999999999999999\n", "line 1: '99999999999999999999999' is not"},
      {"position -1\n", "line 1: '-1' is not a frame of the timeline"},
      {"position 1.5\n", "line 1: bad argument '1.5'"},
      {"position +3\n", "line 1: bad argument '+3'"},
      {"drag 0 10\n", "line 1: '0' is not a control's id (1 to 65535)"},
      {"slow-drag 65536 10\n", "line 1: '65536' is not a control's id"},
      {"ctrl-drag -1002\n", "line 1: '-1002' is not a control's id"},
      {"press 4294968306\n", "line 1: '4294968306' is not a control's id"},
      {"type 70000 12\n", "line 1: '70000' is not a control's id"},
      {"drag 1002 2147483647\n", "line 1: '2147483647' is not a distance on the screen"},
      {"drag 1002 -40000\n", "line 1: '-40000' is not a distance on the screen"},
      {"dialog 0 inf 1\n", "line 1: 'inf' is not a finite number"},
      {"dialog nan 0 1\n", "line 1: 'nan' is not a finite number"},
      {"dialog 0 0 1e39\n", "line 1: '1e39' is not a finite number"},
      {"dialog 0 0 1e999\n", "line 1: '1e999' is not a finite number"},
  };
  // Out-of-range input must be refused, not wrapped: 4294968306 is 4294967296 plus 1010, so
  // cutting it to 32 bits would give the valid id 1010. Likewise, 1e39 is past the largest float
  // and would become infinity. Ids run 1 to 65535 and distances -32768 to 32767, and the ends of
  // each range below parse.
  for (const auto& c : cases) expectRefused(c.text, c.message);
  // The ends of each range are steps.
  EXPECT_EQ(parseScript("position 0\nposition " + last +
                        "\ndrag 1 -32768\ndrag 65535 32767\ndialog -1e38 0 3.4e38\n")
                .size(),
            5U);
}

}  // namespace
}  // namespace jolvent::workbench
