/*
 * The common entry of host operations: the journal first, then the reserved-argument check, then
 * fault injection.
 */
#include "standin_host/host_context.h"

namespace jolvent::standin {

std::string journalEntry(std::string_view operation, std::string_view details) {
  std::string entry(operation);
  if (!details.empty()) {
    entry += ' ';
    entry += details;
  }
  return entry;
}

void HostContext::enter(std::string_view operation, const EntryDetails& details,
                        Reserved reserved) {
  // The details are written only while the journal records, so a formatting function costs nothing
  // otherwise.
  if (journal.recording()) journal.record(journalEntry(operation, details.text()));
  protocol.expectZero(operation, "trailing argument", reserved);
  // The fault check comes last, so a failing call is still journaled and its trailing argument
  // still checked.
  faults.maybeThrow(operation);
}

void HostContext::enterUnreserved(std::string_view operation,
                                  const EntryDetails& details) {
  if (journal.recording()) journal.record(journalEntry(operation, details.text()));
  faults.maybeThrow(operation);
}

}  // namespace jolvent::standin
