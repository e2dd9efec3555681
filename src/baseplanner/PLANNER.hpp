#pragma once
// The yard planner, as far as the buildings need it so far: whether its window is open (a
// move started from the planner is ended by the planner itself).
#include "shell/GameContext.hpp"

namespace qf {

class PLANNER {
 public:
  PLANNER() = delete;
  struct State {
    bool open = false;
    int shown = 0;
    int updates = 0;
  };
  static bool& _open() { return GameContext::current().service<State>().open; }
  // Whether the planner window is open; raids wait while it is.
  static bool isOpen() { return _open(); }
  // Closes the planner window. Stand-in until the planner is built: only the flag.
  static void Hide() { _open() = false; }
  // Opens the planner window. Stand-in: counted until the planner is built.
  static void Show() { ++GameContext::current().service<State>().shown; }
  static int shown() { return GameContext::current().service<State>().shown; }
  // Refreshes the planner for a new yard size. Stand-in: counted until the planner is built.
  static void Update() { ++GameContext::current().service<State>().updates; }
  static int updates() { return GameContext::current().service<State>().updates; }
};

}  // namespace qf
