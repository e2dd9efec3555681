#pragma once
// Duvadod Edovavu: a dated event with one score, kept by the game server, and three goals.
// Each goal reached raises the champion Vavevi's power level; a bar at the bottom of the
// screen counts down to the next phase and shows the progress to the next goal, and an
// information window opens on the page due for the phase. The client adds no points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class DuvadodEdovavuInfoBar;

class DuvadodEdovavu {
 public:
  DuvadodEdovavu() = delete;
  static constexpr std::uint32_t POINTS_GOAL1 = 42000000;
  static constexpr std::uint32_t POINTS_GOAL2 = 94500000;
  static constexpr std::uint32_t POINTS_GOAL3 = 160125000;
  static constexpr std::int64_t activeTime = 1332442800;  // 22 March 2012, 19:00 UTC
  static constexpr std::int64_t endTime = 1332788400;     // 26 March 2012, 19:00 UTC
  static constexpr std::size_t kActiveDateIndex = 3;
  static constexpr const char* LAST_SCORE = "mmscore";
  static constexpr const char* LAST_POPUP_INDEX = "lastPopupIndex";
  static constexpr const char* SAVE_ID = "event_score";

  struct State {
    SecNum points;
    std::uint32_t stage = 0;
    std::shared_ptr<DuvadodEdovavuInfoBar> infoBar;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // 15, 19, 21, 22 and 26 March 2012 at 12:00 on the player's clock, in whole seconds.
  static std::vector<std::int64_t> EVENT_DATES();

  // At every yard load, before the player handlers.
  static void initialize();
  // After the player handlers, outside Ashdeep yards.
  static void updateVaveviStats();
  // Never lowers a level the player holds.
  static void setVaveviPowerLevel(std::uint32_t level);
  // False (and nothing) outside build mode.
  static bool showPopup(bool force = false);
  static void addInfoBar();
  static void removeInfoBar();

  static std::uint32_t getStage();
  static std::uint32_t points() { return static_cast<std::uint32_t>(state().points.Get()); }
  static void points(std::uint32_t v);
  static std::uint32_t stage() { return state().stage; }
  static const std::shared_ptr<DuvadodEdovavuInfoBar>& infoBar() { return state().infoBar; }
  static bool hasEventStarted();
  static bool hasEventEnded();
  static std::int64_t timeUntilNextPhase();
  // The event's page, a setting of the client ("" when none is configured).
  static std::string eventPage();
};

}  // namespace qf
