/*
 * Defines the step table, and what each argument kind allows, which the parser checks against, and
 * dispatches a parsed step by name. Each entry pairs a verb with its argument kinds and a pointer
 * to a StepPlayer member; playStep calls that member through the player given, so the concrete
 * player's override runs.
 */
#include "workbench/core/script_steps.h"

#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {

const std::vector<StepKind>& stepKinds() {
  using enum StepArgument;
  using P = StepPlayer;
  // Built once, on the first call, and kept for the program's life, so pointers that stepKindNamed
  // hands out stay valid.
  static const std::vector<StepKind> table = {
      {"select", {name}, &P::select},
      {"click-joint", {name}, &P::clickJoint},
      {"command", {}, &P::command},
      {"attribute", {}, &P::attribute},
      {"joint-drop", {}, &P::jointDrop},
      {"refresh", {}, &P::refresh},
      {"drag", {slider, pixels}, &P::drag},
      {"slow-drag", {slider, pixels}, &P::slowDrag},
      {"ctrl-drag", {slider}, &P::ctrlDrag},
      {"dialog", {number, number, number}, &P::dialog},
      {"answer", {}, &P::answer},
      {"type", {editBox, text}, &P::type},
      {"press", {button}, &P::press},
      {"record", {onOff}, &P::record},
      {"position", {frame}, &P::position},
      {"play", {}, &P::play},
      {"save", {name}, &P::save},
      {"open", {name}, &P::open},
      {"frame", {}, &P::frame},
      {"screenshot", {name}, &P::screenshot},
      {"plugins", {name}, &P::plugins},
      {"dump", {}, &P::dump},
      {"undo", {via}, &P::undo},
      {"redo", {via}, &P::redo},
      {"unsaved", {answer}, &P::unsaved},
      {"file", {name}, &P::file},
      {"exit", {}, &P::exitWorkbench},
      {"close", {}, &P::closeWorkbench},
      {"window", {name}, &P::describeWindow},
  };
  return table;
}

std::vector<std::string> wordsOf(StepArgument argument) {
  switch (argument) {
    case StepArgument::onOff:
      return {"on", "off"};
    case StepArgument::answer:
      return {"save", "discard", "cancel"};
    case StepArgument::via:
      return {"keys", "menu"};
    default:
      return {};
  }
}

IntegerRange rangeOf(StepArgument argument) {
  switch (argument) {
    case StepArgument::slider:
    case StepArgument::editBox:
    case StepArgument::button:
      // A dialog's control ids are 16 bits; 0 is no control.
      return {1, 0xFFFF};
    case StepArgument::pixels:
      // As far as a window's coordinates go.
      return {-32768, 32767};
    case StepArgument::frame:
      // A frame argument may run from 0 up to kLastFrame, both ends allowed.
      return {0, static_cast<long long>(kLastFrame)};
    default:
      // Kinds that are not integers get {0, 0}; the parser asks for ranges only for integer kinds.
      return {0, 0};
  }
}

const StepKind* stepKindNamed(const std::string& name) {
  // A linear search by exact name; the table's names are distinct, so the first match is the only
  // one.
  for (const StepKind& kind : stepKinds())
    if (name == kind.name) return &kind;
  return nullptr;
}

int playStep(StepPlayer& player, const ScriptStep& step) {
  const StepKind* kind = stepKindNamed(step.verb);
  // The verb is looked up again, so a step built by hand with an unknown verb is refused here;
  // this message carries no line number, unlike the parser's.
  if (kind == nullptr) throw ScriptError("unknown step '" + step.verb + "'");
  return (player.*kind->play)(step);
}

}  // namespace jolvent::workbench
