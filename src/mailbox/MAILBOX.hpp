#pragma once
// The mailbox, as far as others need it so far: its per-second refresh, opening it at a
// thread (remembered until the mailbox window exists), and opening and closing it.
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
    bool open = false;
    int shows = 0, hides = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Tick() { CallTrace::note("MAILBOX.Tick"); }
  // Opens the mailbox at the thread; stand-in until the mailbox window exists.
  static void ShowWithThreadId(std::int64_t threadId) { state().shownThreads.push_back(threadId); }
  // Opens and closes the mailbox window (stand-ins until it exists).
  static void Show() {
    state().open = true;
    ++state().shows;
  }
  static void Hide() {
    state().open = false;
    ++state().hides;
  }
};

// The mailbox window itself: its close lets the open conversation go first.
class MailBox {
 public:
  MailBox() = delete;
  static void Hide() { MAILBOX::Hide(); }
};

}  // namespace qf
