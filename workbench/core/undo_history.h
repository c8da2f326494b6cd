// The person's changes to a document as a line of states, for Undo and Redo.
// A step is the state the document settled in after one action of the
// person's; the history only asks whether two states are equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jolvent::workbench {

// What lets a change continue the step before it instead of making one of its
// own: the box being typed into, say, so that typing "30" is one step and
// not two. kOwnStep continues nothing.
using StepGroup = std::uintptr_t;
inline constexpr StepGroup kOwnStep = 0;

// Steps kept for Undo; beyond them the oldest goes.
inline constexpr std::size_t kUndoDepth = 100;

template <class State>
class UndoHistory {
public:
  explicit UndoHistory(State initial) { reset(std::move(initial)); }

  // Another document: no steps, and saved as it is.
  void reset(State initial) {
    entries_.clear();
    entries_.push_back({std::move(initial), nextId_++});
    at_ = 0;
    savedId_ = entries_[0].id;
    group_ = kOwnStep;
  }

  // The document settled in now after an action of the person's in group.
  // An unchanged document is no step, but an action in another group ends
  // the one being continued. A step drops what Redo would have brought back.
  // Answers whether the history changed.
  bool record(State now, StepGroup group) {
    if (now == entries_[at_].state) {
      if (group != group_) group_ = kOwnStep;
      return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at_ + 1),
                   entries_.end());
    if (group != kOwnStep && group == group_ && at_ > 0) {
      if (now == entries_[at_ - 1].state) {
        // Typed back to what it was before: no step is left.
        entries_.pop_back();
        --at_;
        group_ = kOwnStep;
      } else {
        entries_[at_] = {std::move(now), nextId_++};
      }
      return true;
    }
    entries_.push_back({std::move(now), nextId_++});
    ++at_;
    group_ = group;
    if (entries_.size() > kUndoDepth + 1) {
      entries_.erase(entries_.begin());
      --at_;
    }
    return true;
  }

  // The document moved without an edit of the person's (the sequence played,
  // a step undone): now is where Undo and Redo go from, and no step is made.
  void follow(State now) {
    entries_[at_].state = std::move(now);
    group_ = kOwnStep;
  }

  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < entries_.size(); }
  std::size_t undoSteps() const { return at_; }
  std::size_t redoSteps() const { return entries_.size() - at_ - 1; }

  // The state to go back to, which is now the current one; null when there
  // is nothing to undo.
  const State* undo() {
    if (!canUndo()) return nullptr;
    group_ = kOwnStep;
    return &entries_[--at_].state;
  }
  // The state an Undo left, again the current one; null when there is none.
  const State* redo() {
    if (!canRedo()) return nullptr;
    group_ = kOwnStep;
    return &entries_[++at_].state;
  }

  const State& current() const { return entries_[at_].state; }

  // The document was saved as it is now.
  void markSaved() { savedId_ = entries_[at_].id; }
  // Whether the document is other than when it was last saved or opened:
  // undone back to that state, it is not.
  bool modified() const { return entries_[at_].id != savedId_; }

private:
  struct Entry {
    State state;
    // Each state recorded gets its own, so that a state replaced or dropped
    // is never taken for the saved one.
    std::uint64_t id = 0;
  };

  std::vector<Entry> entries_;
  std::size_t at_ = 0;
  std::uint64_t nextId_ = 0;
  std::uint64_t savedId_ = 0;
  StepGroup group_ = kOwnStep;
};

}  // namespace jolvent::workbench
