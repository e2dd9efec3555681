#pragma once
// What concerns bunkers as a kind: the monster bunker's type, which buildings are bunkers,
// and the one bunker window open at a time (the transfer window on the third-generation map,
// the ordinary bunker window elsewhere) under one screen blocker.
#include <cstdint>
#include <memory>

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class Event;
class MONSTERBUNKERPOPUP;
class PersistentMonsterBunker;

class MONSTERBUNKER {
 public:
  MONSTERBUNKER() = delete;
  static constexpr std::uint32_t TYPE = 22;

  struct State {
    bool open = false;
    std::shared_ptr<MONSTERBUNKERPOPUP> mc;
    std::shared_ptr<PersistentMonsterBunker> persistent;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _open() { return state().open; }
  static std::shared_ptr<MONSTERBUNKERPOPUP>& _mc() { return state().mc; }
  static std::shared_ptr<PersistentMonsterBunker>& s_PersistantBunker() { return state().persistent; }

  // The monster bunker and the Ashdeep housing bunker.
  static bool isBunkerBuilding(int type) { return type == 22 || type == 128; }
  // Opens the window of the selected bunker, closing any open one first.
  static void Show(Event* event = nullptr);
  // Closes the open window; nothing when none is open.
  static void Hide(Event* event = nullptr);
  // The one-second tick; it has nothing to do.
  static void Tick() { CallTrace::note("MONSTERBUNKER.Tick"); }
};

}  // namespace qf
