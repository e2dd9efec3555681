#pragma once
// The HUD's worker panel, as far as the worker queue needs it so far: the icons it would
// show, rebuilt from the queue's slots on every refresh.
#include <string>
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

class UI_WORKERS {
 public:
  UI_WORKERS() = delete;
  static constexpr int kMaxIcons = 5;
  struct Icon {
    bool busy = false;
    std::string title;    // shown in bold
    std::string message;  // shown after the title
  };
  struct State {
    int updates = 0;
    std::vector<Icon> icons;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static const std::vector<Icon>& icons() { return state().icons; }
  // Icon i shows slot i of the queue: at most 5, one outside main yards, none outside build mode.
  static void Update();
};

}  // namespace qf
