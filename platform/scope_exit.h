// Runs a clean-up when the scope ends, on every path, exceptions included.
//
//   const ScopeExit restore([&] { state.busy = false; });
//   const auto removing = raiseForScope(state.removingGuide);
//   const auto undo = onFailure([&] { closeEditBracket(); });
#pragma once

#include <exception>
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

// Runs cleanUp when the scope is left by an exception. A failure of the
// clean-up itself is dropped: the first one is already on its way out.
template <class CleanUp>
[[nodiscard]] auto onFailure(CleanUp cleanUp) {
  return ScopeExit(
      [cleanUp = std::move(cleanUp), before = std::uncaught_exceptions()]() mutable {
        if (std::uncaught_exceptions() <= before) return;
        try {
          cleanUp();
        } catch (...) {
        }
      });
}

}  // namespace jolvent
