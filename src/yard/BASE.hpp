#pragma once
// The loaded yard, as far as the hub needs it so far: the yard type and its predicates, the
// save request and the per-load set-up. The yard model fills in the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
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
    double catchupTime = 0;  // seconds replayed by the catch-up of this load
    // Save and load switches the page's "openbase" honours.
    int saveCounterA = 0, saveCounterB = 0;
    bool saving = false, loading = false;
    // The yard loads asked for, until the yard model sends them.
    struct LoadCall {
      std::string url;
      std::int64_t userid = 0, baseid = 0;
      std::string mode;
      bool reloadOnError = false;
      std::uint32_t yardType = EnumYardType::MAIN_YARD;
    };
    std::vector<LoadCall> loads;
    bool needCurrentCell = false;  // the next outpost's cell is awaited
    int loadNextCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static std::uint32_t& yardType() { return state().yardType; }
  // The yard's seed; the ground texture's noise is made from it.
  static std::int32_t& _baseSeed() { return state().baseSeed; }
  static std::int64_t& _baseID() { return state().baseID; }
  static std::int64_t& _lastSaveID() { return state().lastSaveID; }
  static double& _catchupTime() { return state().catchupTime; }

  // The answer of BaseLevel; only the level so far (the yard model adds the rest).
  struct BaseLevelInfo {
    int level = 1;
  };
  static BaseLevelInfo BaseLevel() { return BaseLevelInfo{state().baseLevel}; }
  static bool isMainYardAshdeepOnly() { return yardType() == EnumYardType::ASHDEEP_YARD; }

  static bool isMainYard() {
    return yardType() == EnumYardType::MAIN_YARD || yardType() == EnumYardType::PLAYER;
  }
  static bool isOutpost() {
    std::uint32_t t = yardType();
    return t == EnumYardType::OUTPOST || t == EnumYardType::RESOURCE || t == EnumYardType::STRONGHOLD ||
           t == EnumYardType::FORTIFICATION;
  }
  static bool isAshdeepMainYardOrOutpost() {
    return yardType() == EnumYardType::ASHDEEP_YARD || yardType() == EnumYardType::ASHDEEP_OUTPOST;
  }

  static int& _saveCounterA() { return state().saveCounterA; }
  static int& _saveCounterB() { return state().saveCounterB; }
  static bool& _saving() { return state().saving; }
  static bool& _loading() { return state().loading; }
  static bool& _needCurrentCell() { return state().needCurrentCell; }
  // Loads the next outpost.
  static void LoadNext() { ++state().loadNextCalls; }
  // Save scheduling and paging, once a second.
  static void Tick() { CallTrace::note("BASE.Tick"); }
  // One step of the yard shake, once a frame.
  static void ShakeB() { CallTrace::note("BASE.ShakeB"); }

  // The yard loads: the player's own yard (no address) or another's in a mode.
  static void Load(const std::string& url = "", std::int64_t userid = 0, std::int64_t baseid = 0) {
    state().loads.push_back({url, userid, baseid, GLOBAL::mode(), false, yardType()});
  }
  static void LoadBase(const std::string& url, std::int64_t userid, std::int64_t baseid, const std::string& mode,
                       bool reloadOnError, std::uint32_t type) {
    state().loads.push_back({url, userid, baseid, mode, reloadOnError, type});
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
