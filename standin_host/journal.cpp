/*
 * Keeps the recorded entries in order and answers a test's questions about them, by exact match or
 * by prefix.
 */
#include "standin_host/journal.h"

#include <algorithm>

namespace jolvent::standin {

void Journal::record(std::string entry) {
  // While not recording, entries are dropped and the watcher is not called.
  if (!recording_) return;
  entries_.push_back(entry);
  if (watcher_) watcher_(entry);
}

bool Journal::contains(std::string_view entry) const {
  return find(entry) != npos;
}

std::size_t Journal::count(std::string_view entry) const {
  return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
}

std::size_t Journal::find(std::string_view entry, std::size_t from) const {
  for (std::size_t i = from; i < entries_.size(); ++i) {
    if (entries_[i] == entry) return i;
  }
  return npos;
}

std::vector<std::string> Journal::startingWith(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& entry : entries_) {
    if (std::string_view(entry).substr(0, prefix.size()) == prefix)
      found.push_back(entry);
  }
  return found;
}

std::vector<std::string> Journal::since(std::size_t mark) const {
  // A mark at or past the end answers an empty list rather than an invalid range.
  if (mark >= entries_.size()) return {};
  return {entries_.begin() + static_cast<std::ptrdiff_t>(mark), entries_.end()};
}

// Expected entries must appear in order but need not be adjacent: each is searched from just after
// the previous match, so entries A, X, B contain {A, B} but not {B, A}.
bool Journal::containsInOrder(const std::vector<std::string>& expected) const {
  std::size_t next = 0;
  for (const std::string& entry : expected) {
    const std::size_t at = find(entry, next);
    if (at == npos) return false;
    next = at + 1;
  }
  return true;
}

std::string Journal::text() const {
  std::string all;
  for (const std::string& entry : entries_) all += entry + "\n";
  return all;
}

}  // namespace jolvent::standin
