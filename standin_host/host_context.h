// What every stand-in object reports to: reference books, call journal,
// failure injection and the protocol log. Owned by StandInHost; outlives all
// the objects that refer to it.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "host/fwd.h"
#include "standin_host/accounting.h"
#include "standin_host/faults.h"
#include "standin_host/journal.h"
#include "standin_host/protocol.h"

namespace jolvent::standin {

// The details of a journal entry: a text at hand, or a function that writes
// them, called only while the journal records. Numbers are formatted only
// for a journal that keeps them.
class EntryDetails {
public:
  EntryDetails(const char* text) : text_(text) {}
  EntryDetails(const std::string& text) : text_(text) {}
  template <class Write>
  requires std::is_invocable_r_v<std::string, const Write&> EntryDetails(
      const Write& write)
      : write_([](const void* function) {
          return (*static_cast<const Write*>(function))();
        }),
        function_(&write) {}

  std::string text() const {
    return write_ != nullptr ? write_(function_) : std::string(text_);
  }

private:
  std::string_view text_;
  std::string (*write_)(const void*) = nullptr;
  const void* function_ = nullptr;
};

struct HostContext {
  Accounting accounting;
  Journal journal;
  FaultPlan faults;
  ProtocolLog protocol;

  // Start of every host operation: journals "operation details", records a
  // trailing argument other than 0, then throws if a fault is due.
  void enter(std::string_view operation, const EntryDetails& details, Reserved reserved);
  // The same for the operations that have no trailing argument.
  void enterUnreserved(std::string_view operation, const EntryDetails& details);
};

// "operation details", or the operation alone when details is empty.
std::string journalEntry(std::string_view operation, std::string_view details);

}  // namespace jolvent::standin
