#include "workbench/app/app_options.h"

#include <charconv>
#include <utility>

namespace jolvent::workbench {

namespace {

constexpr char kUsage[] =
    "usage: jolvent_workbench [--plugin PATH] [--japanese] [--script FILE --out DIR] "
    "[--fault-sweep [--every-call|--first-calls] [--only OPERATION[:CALL]] "
    "[--follow-up-joint NAME] [--tick MS] [--verbose]]";

bool toMilliseconds(const std::string& text, unsigned& milliseconds) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, milliseconds);
  return error == std::errc() && stop == end;
}

// The flag's setting, or null when the option is no flag.
bool* flagNamed(const std::string& option, AppOptions& options) {
  if (option == "--japanese") return &options.japanese;
  if (option == "--fault-sweep") return &options.sweep;
  if (option == "--verbose") return &options.sweepSettings.verbose;
  return nullptr;
}

// The text an option with a value sets, or null for any other option.
std::string* textNamed(const std::string& option, AppOptions& options) {
  SweepSettings& sweep = options.sweepSettings;
  if (option == "--plugin") return &options.plugin;
  if (option == "--script") return &options.script;
  if (option == "--out") return &options.out;
  if (option == "--only") return &sweep.only;
  if (option == "--follow-up-joint") return &sweep.followUpJoint;
  return nullptr;
}

// Reads the option at arguments[at], and its value after it, leaving at on
// the last word read; answers what is wrong with them, or "".
std::string readOption(const std::vector<std::string>& arguments, std::size_t& at,
                       AppOptions& options) {
  const std::string& option = arguments[at];
  if (bool* flag = flagNamed(option, options)) {
    *flag = true;
    return {};
  }
  if (option == "--every-call" || option == "--first-calls") {
    options.sweepSettings.calls =
        option == "--every-call" ? SweepCalls::Every : SweepCalls::First;
    return {};
  }
  std::string* text = textNamed(option, options);
  const bool valued = text != nullptr || option == "--tick";
  if (!valued || at + 1 == arguments.size())
    return "Unknown argument " + option + "; " + kUsage;
  const std::string& value = arguments[++at];
  if (text != nullptr) {
    *text = value;
  } else if (!toMilliseconds(value, options.sweepSettings.stepMilliseconds)) {
    return "--tick takes a whole number of milliseconds, not " + value;
  }
  return {};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments,
                           std::string plugin) {
  ParsedOptions parsed;
  AppOptions& options = parsed.options;
  options.plugin = std::move(plugin);
  std::string command = arguments.empty() ? std::string() : arguments[0];
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    const std::size_t first = at;
    parsed.error = readOption(arguments, at, options);
    if (!parsed.error.empty()) return parsed;
    // --only is not part of the command a broken triple is printed with.
    if (arguments[first] == "--only") continue;
    for (std::size_t word = first; word <= at; ++word) command += " " + arguments[word];
  }
  options.sweepSettings.command = command;
  if (options.sweep && options.script.empty())
    parsed.error = "--fault-sweep plays a script: name it with --script";
  return parsed;
}

}  // namespace jolvent::workbench
