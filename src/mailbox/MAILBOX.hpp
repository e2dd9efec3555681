#pragma once
// The mailbox, as far as others need it so far: its per-second refresh and opening it at a
// thread (remembered until the mailbox window exists).
#include <cstdint>
#include <vector>

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MAILBOX {
 public:
  MAILBOX() = delete;
  struct State {
    std::vector<std::int64_t> shownThreads;  // ShowWithThreadId calls, oldest first
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Tick() { CallTrace::note("MAILBOX.Tick"); }
  // Opens the mailbox at the thread; stand-in until the mailbox window exists.
  static void ShowWithThreadId(std::int64_t threadId) { state().shownThreads.push_back(threadId); }
};

}  // namespace qf
