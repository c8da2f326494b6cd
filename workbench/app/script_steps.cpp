/*
 * Maps each script verb to its argument kinds and to the StepPlayer member that plays it. The
 * table is built once on first use, parseScript checks steps against it through stepKindNamed, and
 * playStep later dispatches on the same name.
 */
#include "workbench/app/script_steps.h"

namespace jolvent::workbench {

const std::vector<StepKind>& stepKinds() {
  using enum StepArgument;
  using P = StepPlayer;
  // Static, so the pointers stepKindNamed hands out stay valid for the program's life.
  static const std::vector<StepKind> table = {
      {"select", {name}, &P::select},
      {"click-joint", {name}, &P::clickJoint},
      {"command", {}, &P::command},
      {"attribute", {}, &P::attribute},
      {"joint-drop", {}, &P::jointDrop},
      {"refresh", {}, &P::refresh},
      {"drag", {integer, integer}, &P::drag},
      {"slow-drag", {integer, integer}, &P::slowDrag},
      {"ctrl-drag", {integer}, &P::ctrlDrag},
      {"dialog", {number, number, number}, &P::dialog},
      {"answer", {}, &P::answer},
      {"type", {integer, text}, &P::type},
      {"press", {integer}, &P::press},
      {"record", {onOff}, &P::record},
      {"position", {integer}, &P::position},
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

// Only these three kinds limit their words; name, integer, number and text get an empty list, so
// no fixed word list applies to them.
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

// Linear search by exact name; null for any verb not in the table.
const StepKind* stepKindNamed(const std::string& name) {
  for (const StepKind& kind : stepKinds())
    if (name == kind.name) return &kind;
  return nullptr;
}

int playStep(StepPlayer& player, const ScriptStep& step) {
  const StepKind* kind = stepKindNamed(step.verb);
  if (kind == nullptr) throw ScriptError("unknown step '" + step.verb + "'");
  // Calls the verb's member on player through the table's member pointer and answers what it
  // answers.
  return (player.*kind->play)(step);
}

}  // namespace jolvent::workbench
