#pragma once
// The loaded yard, as far as the hub needs it so far: the yard type and its predicates, the
// save request and the per-load set-up. The yard model fills in the rest.
#include <cstdint>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

class BASE {
 public:
  BASE() = delete;

  struct State {
    std::uint32_t yardType = EnumYardType::MAIN_YARD;
    std::int32_t baseSeed = 0;  // "baseseed" of the load reply
    int setupCalls = 0;
    int saveRequests = 0;
    int deselects = 0;
    // Read by the diagnostic log and statistics; the yard load and save fill them.
    std::int64_t baseID = 0;
    std::int64_t lastSaveID = 0;
    int baseLevel = 1;  // stand-in for the base value's level until the yard model has it
  };
  static State& state() { return GameContext::current().service<State>(); }

  static std::uint32_t& yardType() { return state().yardType; }
  // The yard's seed; the ground texture's noise is made from it.
  static std::int32_t& _baseSeed() { return state().baseSeed; }
  static std::int64_t& _baseID() { return state().baseID; }
  static std::int64_t& _lastSaveID() { return state().lastSaveID; }

  // The answer of BaseLevel; only the level so far (the yard model adds the rest).
  struct BaseLevelInfo {
    int level = 1;
  };
  static BaseLevelInfo BaseLevel() { return BaseLevelInfo{state().baseLevel}; }
  static bool isMainYardAshdeepOnly() { return yardType() == EnumYardType::ASHDEEP_YARD; }

  static bool isMainYard() { return yardType() == EnumYardType::MAIN_YARD || yardType() == EnumYardType::PLAYER; }
  static bool isOutpost() {
    std::uint32_t t = yardType();
    return t == EnumYardType::OUTPOST || t == EnumYardType::RESOURCE || t == EnumYardType::STRONGHOLD ||
           t == EnumYardType::FORTIFICATION;
  }
  static bool isAshdeepMainYardOrOutpost() {
    return yardType() == EnumYardType::ASHDEEP_YARD || yardType() == EnumYardType::ASHDEEP_OUTPOST;
  }

  // Marks a save as due.
  static void Save() { ++state().saveRequests; }
  static void BuildingDeselect() { ++state().deselects; }
  // Resets the yard model for a new load; ends by forgetting the hub's yard pointers.
  static void Setup() {
    ++state().setupCalls;
    GLOBAL::Clear();
  }
};

}  // namespace qf
