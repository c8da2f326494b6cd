/*
 * Adds a violation for a reserved value that is not 0; for example, value 3 on "option" gives
 * "<operation>: option was 3, expected 0".
 */
#include "standin_host/protocol.h"

#include "standin_host/text.h"

namespace jolvent::standin {

void ProtocolLog::expectZero(std::string_view operation, const char* what,
                             long long value) {
  if (value == 0) return;
  violation(
      concat({operation, ": ", what, " was ", std::to_string(value), ", expected 0"}));
}

}  // namespace jolvent::standin
