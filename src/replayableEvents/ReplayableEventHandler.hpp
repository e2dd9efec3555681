#pragma once
// Runs the replayable events for the logged-in player: restores their state from the yard
// load, decides whether and which event the player gets and when it starts, tells the game
// server about starts, score gains, resets and e-mail sign-ups, keeps the event bar on the
// screen and drives it every frame, notices when the active event is over, and writes the
// events' state into the yard save. At most one event is active.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "replayableEvents/IReplayableEventUI.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ReplayableEvent;

class ReplayableEventHandler {
 public:
  ReplayableEventHandler() = delete;
  using Json = value::Json;
  using Pairs = std::vector<std::pair<std::string, Json>>;
  using ReplyHandler = std::function<void(const Json& reply)>;

  static constexpr std::int64_t k_DURATION_STORE_IS_OPEN_AFTER_EVENT = 172800;
  static constexpr std::int64_t DURATION_UNTIL_EVENT_STARTS = 604800;
  static constexpr std::int64_t _DURATION_BETWEEN_EVENTS = 1209600;
  static constexpr std::int64_t DURATION_REQUIRED_TO_CONFIRM_EVENT = 259200;
  static constexpr const char* k_FLAG = "ers";
  static constexpr std::int32_t k_TEST_GROUP_THRESHOLD = 205;
  static constexpr const char* k_STAT_START = "event_start";
  static constexpr const char* k_STAT_END = "event_end";

  struct State {
    std::shared_ptr<ReplayableEvent> activeEvent;
    IReplayableEventUIPtr _graphic;
    std::vector<ListenerId> graphicListeners;
    std::uint32_t eventXP = 0;
    // Events whose end was reported in this run: one "event_end" per event end.
    std::set<std::pair<std::uint32_t, double>> endsReported;
    // Whether the last yard load's reply carried an "events" record.
    bool loadHadEvents = false;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static std::shared_ptr<ReplayableEvent>& activeEvent() { return state().activeEvent; }
  static const IReplayableEventUIPtr& graphic() { return state()._graphic; }
  static std::uint32_t& eventXP() { return state().eventXP; }
  // The event clock: the game time in whole seconds.
  static std::int64_t currentTime();

  // At every yard load, with the load reply's "events".
  static void initialize(const Json& events = nullptr);
  static void callServerMethod(const std::string& method, const Pairs& pairs, ReplyHandler onReply = {});
  static void scheduleNewEvent(const std::shared_ptr<ReplayableEvent>& event, double startDate);
  static double getPotentialStartDateForEvent(const ReplayableEvent& event);
  static std::shared_ptr<ReplayableEvent> getQualifiedEvent();
  static bool canScheduleNewEvent();
  static std::shared_ptr<ReplayableEvent> getQualifiedLiveEvent();
  static bool hasRecentlyParticipatedInAnEvent();
  static bool hasQualifiedLiveEventSoonAfter(double t);
  static void checkIfActiveEventIsFinished();
  static Json exportData();
  static void importData(const Json& record);
  // False when there was no active event to sign up for.
  static bool optInForEventEmails();

  // The bar's doings.
  static void addUI();
  static void removeUI();
  static void update();
  static void pressedActionButton();
  static void pressedInfoButton();
};

}  // namespace qf
