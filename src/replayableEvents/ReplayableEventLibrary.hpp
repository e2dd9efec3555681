#pragma once
// The fixed list of replayable events: one object of each kind for the whole program run, in
// the order every scan walks.
#include <memory>
#include <string>
#include <vector>

#include "replayableEvents/ReplayableEvent.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ReplayableEventLibrary {
 public:
  ReplayableEventLibrary() = delete;

  struct State {
    ReplayableEventPtr VERUVA_VOVER, MONSTER_BLITZKRIEG, ZEVIDURU_EVENT, HELL_RAISERS;
    std::vector<ReplayableEventPtr> EVENTS;
  };
  // Made on first use, with every event.
  static State& state();

  static const ReplayableEventPtr& VERUVA_VOVER() { return state().VERUVA_VOVER; }
  static const ReplayableEventPtr& MONSTER_BLITZKRIEG() { return state().MONSTER_BLITZKRIEG; }
  static const ReplayableEventPtr& ZEVIDURU_EVENT() { return state().ZEVIDURU_EVENT; }
  static const ReplayableEventPtr& HELL_RAISERS() { return state().HELL_RAISERS; }
  static const std::vector<ReplayableEventPtr>& EVENTS() { return state().EVENTS; }

  static ReplayableEventPtr getEventByName(const std::string& name);
  static ReplayableEventPtr getEventByID(std::uint32_t id);
};

}  // namespace qf
