/*
 * Turns script text into steps, one per non-blank line, and throws a ScriptError naming the line
 * at the first problem. Everything after a '#' is dropped and the rest trimmed. The first word is
 * the verb, looked up in the step table, and the verb's argument kinds then say how each further
 * word is read and checked.
 */
#include "workbench/app/script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "workbench/app/script_steps.h"

namespace jolvent::workbench {

namespace {

// Only a whole word of digits counts, with an optional sign: "12" passes, "12x" stops strtol at
// 'x' and fails, and "" fails.
bool isInteger(const std::string& word) {
  char* end = nullptr;
  std::strtol(word.c_str(), &end, 10);
  return !word.empty() && *end == '\0';
}

// Same rule for any strtod number, so "0.5" and "1e3" pass while "1.5.2" fails.
bool isNumber(const std::string& word) {
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  return !word.empty() && *end == '\0';
}

// A line of only blanks gives "".
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<ScriptStep> parseScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    // A '#' always starts a comment, so no argument, text included, can hold one.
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
    // fail throws, so nothing after it runs for an unknown verb.
    if (kind == nullptr) fail("unknown step '" + step.verb + "'");
    for (const StepArgument argument : kind->arguments) {
      std::string word;
      if (argument == StepArgument::text) {
        // A text argument takes the rest of the line, spaces and all, which is why text comes last
        // in any kind.
        std::getline(words, word);
        word = trimmed(word);
      } else {
        words >> word;
      }
      if (word.empty())
        fail("'" + step.verb + "' wants " + std::to_string(kind->arguments.size()) +
             " argument(s)");
      // An empty list means any word is allowed.
      const std::vector<std::string> allowed = wordsOf(argument);
      if ((argument == StepArgument::integer && !isInteger(word)) ||
          (argument == StepArgument::number && !isNumber(word)) ||
          (!allowed.empty() &&
           std::find(allowed.begin(), allowed.end(), word) == allowed.end()))
        fail("bad argument '" + word + "'");
      step.arguments.push_back(word);
    }
    std::string extra;
    // Words left over after the last argument fail the line.
    if (words >> extra) fail("unexpected '" + extra + "'");
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace jolvent::workbench
