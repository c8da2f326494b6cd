// The workbench's session scripts: one step a line, '#' starts a comment.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "workbench/core/dialog_template.h"

namespace jolvent::workbench {

struct ScriptStep {
  int line = 0;
  std::string verb;
  std::vector<std::string> arguments;  // the rest of the line, split on blanks
};

class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Every step of the text, checked: a line with an unknown verb or the wrong
// arguments (a number out of the range its step can address, too) throws
// ScriptError "line N: ...". `type` keeps the rest of its line, blanks
// included, as its second argument. With the panel's controls, a step that
// names a control must name one of its kind. A slider or a box may also be
// named by its channel's word (pitch, yaw, roll, joint), which the step gets
// as its control's id. A UTF-8 byte order mark at the start is skipped.
std::vector<ScriptStep> parseScript(const std::string& text,
                                    const DialogControls* panel = nullptr);

}  // namespace jolvent::workbench
