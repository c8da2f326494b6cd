// Runs a clean-up when the scope ends, on every path, exceptions included.
//
//   const ScopeExit restore([&] { state.busy = false; });
//   const auto removing = raiseForScope(state.removingGuide);
//   UnlessCompleted undo([&] { closeEditBracket(); });  ...  undo.complete();
#pragma once

#include <utility>

namespace jolvent {

template <class CleanUp>
class [[nodiscard]] ScopeExit {
public:
  explicit ScopeExit(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
  ~ScopeExit() { cleanUp_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

private:
  CleanUp cleanUp_;
};

// Raises flag now and lowers it when the scope ends.
[[nodiscard]] inline auto raiseForScope(bool& flag) {
  flag = true;
  return ScopeExit([&flag] { flag = false; });
}

// Runs a clean-up when the scope is left before complete() was called: by an
// exception, whoever's runtime threw it (std::uncaught_exceptions counts only
// this module's own). A failure of the clean-up itself is dropped: the first
// one is already on its way out.
template <class CleanUp>
class [[nodiscard]] UnlessCompleted {
public:
  explicit UnlessCompleted(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
  ~UnlessCompleted() {
    if (completed_) return;
    try {
      cleanUp_();
    } catch (...) {
    }
  }
  UnlessCompleted(const UnlessCompleted&) = delete;
  UnlessCompleted& operator=(const UnlessCompleted&) = delete;

  void complete() { completed_ = true; }

private:
  CleanUp cleanUp_;
  bool completed_ = false;
};

}  // namespace jolvent
