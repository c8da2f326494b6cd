/*
 * Keeps armed faults as per-operation countdowns and, while counting is on, the calls per
 * operation. maybeThrow is the only place a countdown runs down and a fault fires.
 */
#include "standin_host/faults.h"

#include <stdexcept>

#include "standin_host/operations.h"
#include "standin_host/text.h"

namespace jolvent::standin {

void FaultPlan::failNext(std::string_view operation, std::string text) {
  failOnCall(operation, 1, std::move(text));
}

void FaultPlan::failOnCall(std::string_view operation, int nth, std::string text) {
  if (!isKnownOperation(operation)) {
    throw std::invalid_argument(concat({"no host operation named ", operation}));
  }
  if (nth < 1) throw std::invalid_argument("failOnCall counts calls from 1");
  if (text.empty()) text = concat({"stand-in host: injected failure in ", operation});
  armed_.push_back({std::string(operation), nth, std::move(text)});
}

void FaultPlan::setCounting(bool on) {
  // Turning counting on from off starts the counts afresh; turning it on while already on keeps
  // them.
  if (on && !counting_) calls_.clear();
  counting_ = on;
}

void FaultPlan::maybeThrow(std::string_view operation) {
  if (counting_) {
    const auto counted = calls_.find(operation);
    if (counted != calls_.end()) {
      ++counted->second;
    } else {
      calls_.emplace(operation, 1);
    }
  }
  const char* due = nullptr;
  for (auto it = armed_.begin(); it != armed_.end();) {
    // Every armed entry for the operation counts down, even after one fires: with entries armed
    // for the 1st and 2nd call, the first call fires one and leaves the other at 1.
    if (it->operation == operation && --it->remaining == 0) {
      // When several are due at once, only the first armed text is thrown; the rest are erased and
      // their texts dropped.
      if (due == nullptr) due = thrown_.emplace_back(std::move(it->text)).c_str();
      it = armed_.erase(it);
    } else {
      ++it;
    }
  }
  if (due != nullptr) throw due;
}

std::vector<std::string> FaultPlan::pending() const {
  std::vector<std::string> names;
  for (const Armed& armed : armed_) names.push_back(armed.operation);
  return names;
}

}  // namespace jolvent::standin
