/*
 * Checks parseOptions on whole command lines: the defaults of a bare session, the effect of each
 * option, the replay command of the sweep, and the message a malformed line is refused with. The
 * helper parsed puts a program name first and passes the plug-in path used when --plugin is
 * absent, so the tests compare against both.
 */
#include "workbench/app/app_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jolvent::workbench {
namespace {

ParsedOptions parsed(std::vector<std::string> arguments) {
  // This program name comes back as the start of the sweep's command.
  arguments.insert(arguments.begin(), "wb.exe");
  return parseOptions(arguments, "beside/Jolvent10.dll");
}

TEST(AppOptions, ASessionWithoutOptionsLoadsThePluginBesideIt) {
  const ParsedOptions result = parsed({});
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.options.plugin, "beside/Jolvent10.dll");
  EXPECT_FALSE(result.options.japanese);
  EXPECT_EQ(result.options.script, "");
  // Without --out, output goes to the current folder.
  EXPECT_EQ(result.options.out, ".");
  EXPECT_FALSE(result.options.sweep);
}

TEST(AppOptions, EachOptionSetsItsSetting) {
  const ParsedOptions result =
      parsed({"--plugin", "other.dll", "--japanese", "--script", "a.script", "--out", "o",
              "--fault-sweep", "--every-call", "--only", "SetRotation:2",
              "--follow-up-joint", "knee_L", "--tick", "20", "--verbose"});
  ASSERT_EQ(result.error, "");
  const AppOptions& options = result.options;
  EXPECT_EQ(options.plugin, "other.dll");
  EXPECT_TRUE(options.japanese);
  EXPECT_EQ(options.script, "a.script");
  EXPECT_EQ(options.out, "o");
  EXPECT_TRUE(options.sweep);
  EXPECT_EQ(options.sweepSettings.calls, SweepCalls::Every);
  EXPECT_EQ(options.sweepSettings.only, "SetRotation:2");
  EXPECT_EQ(options.sweepSettings.followUpJoint, "knee_L");
  EXPECT_EQ(options.sweepSettings.stepMilliseconds, 20U);
  EXPECT_TRUE(options.sweepSettings.verbose);
  // --first-calls sets the other call mode; --every-call was checked in the line above.
  EXPECT_EQ(parsed({"--first-calls"}).options.sweepSettings.calls, SweepCalls::First);
}

// A broken triple is printed as the command that runs it alone: the sweep's
// command with its own --only, so the one given is left out.
TEST(AppOptions, TheSweepsCommandLeavesOnlyOut) {
  const ParsedOptions result = parsed({"--fault-sweep", "--only", "Op", "--script", "s",
                                       "--first-calls", "--tick", "20"});
  ASSERT_EQ(result.error, "");
  // The command keeps the program name and every other argument in the order given, and drops
  // --only together with its value Op.
  EXPECT_EQ(result.options.sweepSettings.command,
            "wb.exe --fault-sweep --script s --first-calls --tick 20");
}

TEST(AppOptions, AWrongCommandLineIsRefusedWithWhy) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--frobnicate"}, "Unknown argument --frobnicate; usage: jolvent_workbench"},
      // An option that wants a value and has none is unknown as given.
      {{"--script"}, "Unknown argument --script; usage:"},
      {{"--out", "o", "--plugin"}, "Unknown argument --plugin; usage:"},
      {{"--fault-sweep"}, "--fault-sweep plays a script: name it with --script"},
      {{"--script", "s", "--tick", "fast"},
       "--tick takes a whole number of milliseconds, not fast"},
      {{"--script", "s", "--tick", "-20"},
       "--tick takes a whole number of milliseconds, not -20"},
  };
  for (const auto& c : cases) {
    const ParsedOptions result = parsed(c.arguments);
    // rfind at position zero matches the expected text only as a prefix, so the rest of the
    // message, such as the full usage text, is left unchecked; a negative tick is refused as not a
    // whole number, the same as a word.
    EXPECT_EQ(result.error.rfind(c.error, 0), 0U) << result.error;
  }
}

}  // namespace
}  // namespace jolvent::workbench
