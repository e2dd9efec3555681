#pragma once
// Waiting on the game's own HTTP client in tests: poll it until a condition holds, or until
// every request on the wire came back.
#include <chrono>
#include <functional>

#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

inline bool pollHttpUntil(const std::function<bool()>& done, int seconds = 5) {
  const auto until = qf::test::waitLimit(std::chrono::seconds(seconds));
  while (!done() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  return done();
}

inline bool settleHttp() {
  return pollHttpUntil([] { return GameContext::current().http().pending() == 0; });
}

}  // namespace qf::test
