#pragma once
// The sale-special offer, as far as banking needs it so far: the check after a bank.
#include "shell/GameContext.hpp"

namespace qf {

class SALESPECIALSPOPUP {
 public:
  SALESPECIALSPOPUP() = delete;
  struct State {
    int checks = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // May ask the page to start the sale-special timer. Stand-in: counted until the offer is built.
  static void Check() { ++state().checks; }
};

}  // namespace qf
