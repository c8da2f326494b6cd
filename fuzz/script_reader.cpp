// The workbench's session scripts: any text is either steps or a ScriptError
// naming its line.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/failure.h"
#include "workbench/core/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using jolvent::fuzz::fail;
  // Built from size bytes rather than read up to a terminator, so embedded zero bytes reach
  // parseScript.
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const jolvent::workbench::ScriptStep& step :
         jolvent::workbench::parseScript(text)) {
      // Each parsed step must carry a line of at least 1 and a nonempty verb.
      if (step.line < 1 || step.verb.empty()) fail("a step without line or verb");
    }
  } catch (const jolvent::workbench::ScriptError& e) {
    // rfind starting at 0 tests only the prefix, so the error message must begin with "line ".
    if (std::string(e.what()).rfind("line ", 0) != 0)
      fail(std::string("an error naming no line: ") + e.what());
  } catch (const std::exception& e) {
    fail(std::string("an exception other than ScriptError escaped: ") + e.what());
  }
  return 0;
}
