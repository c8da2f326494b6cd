/*
 * Turns script text into checked ScriptStep values. parseScript reads the text line by line, looks
 * each verb up in the step table and takes the words its argument kinds ask for. Each word is
 * first mapped from a channel's word to a control id, then checked against its kind's range or
 * word list and, when a panel is given, the panel's controls. The first problem stops the parse
 * with a ScriptError naming the line.
 */
#include "workbench/core/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "workbench/core/script_controls.h"
#include "workbench/core/script_steps.h"

namespace jolvent::workbench {

namespace {

const char* rangeName(StepArgument argument) {
  switch (argument) {
    case StepArgument::slider:
    case StepArgument::editBox:
    case StepArgument::button:
      return "a control's id";
    case StepArgument::pixels:
      return "a distance on the screen";
    // Among the kinds that reach this, only frame lands here.
    default:
      return "a frame of the timeline";
  }
}

// Why the panel's control id is not one of the kind wanted, or "".
std::string controlProblem(StepArgument argument, int id, const DialogControls& panel) {
  // equal_range gives every control with that id; one of the wanted kind is enough, and none at
  // all is its own message.
  const auto [first, end] = panel.equal_range(id);
  if (first == end) return "the panel has no control " + std::to_string(id);
  const ControlClass wanted = argument == StepArgument::slider    ? ControlClass::slider
                              : argument == StepArgument::editBox ? ControlClass::editBox
                                                                  : ControlClass::button;
  for (auto control = first; control != end; ++control)
    if (control->second == wanted) return {};
  const char* kind = argument == StepArgument::slider    ? "a slider"
                     : argument == StepArgument::editBox ? "an edit box"
                                                         : "a button";
  return "the panel's control " + std::to_string(id) + " is not " + kind;
}

bool namesControl(StepArgument argument) {
  return argument == StepArgument::slider || argument == StepArgument::editBox ||
         argument == StepArgument::button;
}

// Sliders and boxes belong to the panel's channels; buttons to none.
bool takesChannelWord(StepArgument argument) {
  return argument == StepArgument::slider || argument == StepArgument::editBox;
}

// A channel's word names its slider or its box: the step gets the control's
// id, as though the script had given the number.
std::string controlIdOf(StepArgument argument, const std::string& word) {
  // A button's word, and a word no channel owns, come back unchanged so argumentProblem reports
  // them; "pitch" for a slider becomes the pitch slider's id as text.
  if (!takesChannelWord(argument)) return word;
  const PanelChannel* channel = panelChannelNamed(word);
  if (channel == nullptr) return word;
  return std::to_string(argument == StepArgument::slider ? channel->slider
                                                         : channel->box);
}

// Why a word is not an argument of that kind, or "".
std::string argumentProblem(StepArgument argument, const std::string& word,
                            const DialogControls* panel) {
  const std::string bad = "bad argument '" + word + "'";
  switch (argument) {
    case StepArgument::slider:
    case StepArgument::editBox:
    case StepArgument::button:
    case StepArgument::pixels:
    case StepArgument::frame: {
      long long value = 0;
      const char* end = word.data() + word.size();
      const auto [stop, error] = std::from_chars(word.data(), end, value);
      // from_chars must use up the whole word: "12x" and "+5" are refused, while a run of digits
      // too long for long long reaches the end and is caught below as out of range.
      if (stop != end || error == std::errc::invalid_argument) {
        if (takesChannelWord(argument))
          return "'" + word + "' is no channel (" + panelChannelWords() +
                 ") nor a control's id";
        return bad;
      }
      const IntegerRange range = rangeOf(argument);
      // For a slider, "0" gives "'0' is not a control's id (1 to 65535)"; passing this keeps the
      // cast below within int.
      if (error == std::errc::result_out_of_range || value < range.least ||
          value > range.most)
        return "'" + word + "' is not " + rangeName(argument) + " (" +
               std::to_string(range.least) + " to " + std::to_string(range.most) + ")";
      // The panel is checked only for ids and only when one was given, so a script parsed without
      // it accepts any id in range.
      if (panel != nullptr && namesControl(argument))
        return controlProblem(argument, static_cast<int>(value), *panel);
      return {};
    }
    case StepArgument::number: {
      char* end = nullptr;
      const double value = std::strtod(word.c_str(), &end);
      // strtod must reach the end of the word; it also reads "inf" and "nan", which the finite
      // test refuses, as it refuses a double past the float range such as 1e39.
      if (*end != '\0') return bad;
      if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return "'" + word + "' is not a finite number";
      return {};
    }
    default: {
      const std::vector<std::string> allowed = wordsOf(argument);
      // An empty list, as for name and text, lets any word through; otherwise the word must match
      // one exactly, case included.
      if (!allowed.empty() &&
          std::find(allowed.begin(), allowed.end(), word) == allowed.end())
        return bad;
      return {};
    }
  }
}

std::string trimmed(const std::string& text) {
  // Carriage returns count as blanks, so CRLF line ends parse like LF ones; an all-blank text
  // gives "".
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<ScriptStep> parseScript(const std::string& text,
                                    const DialogControls* panel) {
  std::vector<ScriptStep> steps;
  // Editors that save UTF-8 may begin the file with a byte order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::istringstream lines(text.substr(start));
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    // Everything from the first '#' is cut before trimming, also inside a type step's text; a line
    // left empty is skipped but still counted.
    const std::string line = trimmed(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw ScriptError("line " + std::to_string(number) + ": " + why + ": " + line);
    };
    std::istringstream words(line);
    ScriptStep step;
    step.line = number;
    words >> step.verb;
    const StepKind* kind = stepKindNamed(step.verb);
    if (kind == nullptr) fail("unknown step '" + step.verb + "'");
    for (const StepArgument argument : kind->arguments) {
      std::string word;
      if (argument == StepArgument::text) {
        // The text argument takes the rest of the line with its inner blanks; the stream is then
        // spent, so no extra word can follow it.
        std::getline(words, word);
        word = trimmed(word);
      } else {
        words >> word;
      }
      // A missing argument shows as an empty word, from >> at the line's end or from an empty rest
      // for text.
      if (word.empty())
        fail("'" + step.verb + "' wants " + std::to_string(kind->arguments.size()) +
             " argument(s)");
      word = controlIdOf(argument, word);
      if (const std::string problem = argumentProblem(argument, word, panel);
          !problem.empty())
        fail(problem);
      step.arguments.push_back(word);
    }
    std::string extra;
    if (words >> extra) fail("unexpected '" + extra + "'");
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace jolvent::workbench
