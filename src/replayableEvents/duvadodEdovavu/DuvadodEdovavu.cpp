/*
 * Derives the event's phase from the clock and the score, and turns the score into a champion
 * reward. initialize() picks the score to trust, points() stores it and derives the stage, and
 * then a new bar goes up and a window opens if a later page is due. updateVaveviStats() reads the
 * score that initialize() left in the shared State, so it has to run after it. The info bar reads
 * the same State back while it is on screen.
 */
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"

#include <cmath>

#include "platform/core/calendar.hpp"
#include "platform/core/settings.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuInfoBar.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "rewarding/rewards/ChampionRewards.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/Console.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kEventDays[] = {15, 19, 21, 22, 26};
constexpr int kOverStage = 200;
constexpr int kLeastVisits = 5;

}  // namespace

std::vector<std::int64_t> DuvadodEdovavu::EVENT_DATES() {
  // Noon is taken in the player's own zone, so these dates differ between players, while
  // activeTime and endTime are one instant for everybody.
  const TimeZone& zone = GLOBAL::clock().timeZone();
  std::vector<std::int64_t> out;
  for (int day : kEventDays) {
    LocalDateTime local;
    local.year = 2012;
    local.month = 3;
    local.day = day;
    local.hour = 12;
    out.push_back(static_cast<std::int64_t>(std::floor(calendar::fromLocal(zone, local))));
  }
  return out;
}

bool DuvadodEdovavu::hasEventStarted() { return GLOBAL::Timestamp() > activeTime; }
bool DuvadodEdovavu::hasEventEnded() { return GLOBAL::Timestamp() > endTime; }

std::int64_t DuvadodEdovavu::timeUntilNextPhase() {
  return hasEventStarted() ? endTime - GLOBAL::Timestamp() : activeTime - GLOBAL::Timestamp();
}

std::string DuvadodEdovavu::eventPage() {
  const Json& extra = GameContext::current().settings().extra;
  const char* key = "duvadodEventPage";
  return extra.is_object() && extra.contains(key) && extra[key].is_string() ? extra[key].get<std::string>() : "";
}

void DuvadodEdovavu::points(std::uint32_t v) {
  // The score goes in first because getStage() reads it back through points().
  State& s = state();
  s.points.Set(v);
  s.stage = getStage();
  GLOBAL::StatSet(LAST_SCORE, v);
}

std::uint32_t DuvadodEdovavu::getStage() {
  const std::int64_t now = GLOBAL::Timestamp();
  // Both bounds are exclusive, and goals count only between them: 50,000,000 points give stage 3
  // while the event runs, but 5 once endTime has passed.
  if (now > endTime) return 5;
  if (hasEventStarted()) {
    const std::uint32_t p = points();
    return p >= POINTS_GOAL2 ? 4 : p >= POINTS_GOAL1 ? 3 : 2;
  }
  return now > EVENT_DATES().front() ? 1 : 0;
}

void DuvadodEdovavu::initialize() {
  // Read before points() overwrites the stat. With 100 saved, a reported 80 is dropped and 100
  // stays; a reported 120 replaces it.
  const std::int64_t saved = GLOBAL::StatGet(LAST_SCORE);
  const Json& reply = BASE::loadObject();
  const Json reported = reply.is_object() && reply.contains(SAVE_ID) ? reply[SAVE_ID] : Json();
  const double r = value::toNumber(reported);
  // The server's score counts only while the event runs and only when it has not fallen.
  if (value::truthy(reported) && r >= static_cast<double>(saved) && !hasEventEnded())
    points(value::toUint32(r));
  else
    points(value::toUint32(static_cast<double>(saved)));
  if (hasEventEnded() || GLOBAL::mode() != "build" || TUTORIAL::_stage() < kOverStage ||
      GLOBAL::_sessionCount() < kLeastVisits)
    return;
  // The last load's bar gives way to the new one.
  if (const auto old = state().infoBar) {
    // Stopping only ends the frame updates; the old bar must also leave its parent, or it would
    // stay on screen beside the new one.
    removeInfoBar();
    old->removeFromParent();
  }
  state().infoBar = DuvadodEdovavuInfoBar::create();
  addInfoBar();
  showPopup();
}

void DuvadodEdovavu::updateVaveviStats() {
  const std::uint32_t p = points();
  const std::uint32_t level = p >= POINTS_GOAL3 ? 3 : p >= POINTS_GOAL2 ? 2 : p >= POINTS_GOAL1 ? 1 : 0;
  if (level > 0) setVaveviPowerLevel(level);
}

void DuvadodEdovavu::setVaveviPowerLevel(std::uint32_t level) {
  RewardHandler& rewards = RewardHandler::instance();
  Reward* held = rewards.getRewardByID(VaveviReward::k_REWARD_ID);
  if (!held) {
    if (!RewardLibrary::isInitialized()) RewardLibrary::initialize();
    std::shared_ptr<Reward> fresh = RewardLibrary::getRewardByID(VaveviReward::k_REWARD_ID);
    if (!fresh) {
      Console::warning("reward handler isnt working, you cant apply rewards here");
      return;
    }
    // The level is set before the reward is added, because adding also applies it.
    fresh->value(level);
    rewards.addAndApplyReward(fresh);
    return;
  }
  if (held->value() < level) {
    held->value(level);
    rewards.applyReward(*held);
  }
}

bool DuvadodEdovavu::showPopup(bool force) {
  if (GLOBAL::mode() != "build") return false;
  // Without force a page opens only when it lies beyond the last one shown. The stat is written
  // after create(), since the window reads the old value to choose its page.
  if (force || static_cast<std::int64_t>(DuvadodEdovavuPopup::getSetIndex()) > GLOBAL::StatGet(LAST_POPUP_INDEX)) {
    auto popup = DuvadodEdovavuPopup::create();
    POPUPS::Push(popup);
    GLOBAL::StatSet(LAST_POPUP_INDEX, popup->infoIndex());
  }
  return true;
}

void DuvadodEdovavu::addInfoBar() {
  if (const auto& bar = state().infoBar) bar->start();
}

void DuvadodEdovavu::removeInfoBar() {
  if (const auto& bar = state().infoBar) bar->stop();
}

}  // namespace qf
