/*
 * Drives the flinger and the launcher helpers it shares with the catapult: shape, working state,
 * description and brag window. Placing, finishing or loading a finished flinger points the hub's
 * handle at it, and cancelling or recycling clears the handle. The player's level is written only
 * in build mode, so a flinger in a visited yard takes the handle but leaves the level alone.
 */
#include "buildings/BUILDING5.hpp"
#include "shell/BaseModes.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "buildings/BuildingBrag.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

using Json = value::Json;

// --- shared with the catapult ---

void launcher::setShape(BFOUNDATION& b) {
  b._footprint = {Rect{0, 0, 90, 90}};
  // The inner square runs from 10 to 80 on both axes, leaving a cheap rim 10 wide.
  b._gridCost = {{Rect{0, 0, 90, 90}, 10}, {Rect{10, 10, 70, 70}, 200}};
}

void launcher::updateCanFunction(BFOUNDATION& b) {
  // Exactly half counts as working: with a maximum of 1000, 500 works and 499 does not.
  b._canFunction = !b.isBuilding() && b.health() >= b.maxHealth() * 0.5;
}

void launcher::describe(BFOUNDATION& b, const char* upgradeKey) {
  // The qualified call skips virtual dispatch; a plain call would come back here through the
  // override and never end.
  b.BFOUNDATION::Description();
  // An empty cost line means the top level: the base's "fully upgraded" text stays.
  if (!b._upgradeCosts.empty()) b._upgradeDescription = KEYS::Get(upgradeKey);
}

void launcher::showBrag(const std::string& title, const std::string& text, FeedStory story) {
  // The story travels as a plain array, so its order of id, title, body, picture matters.
  showBuildingBrag(title, text, Json::array({story.id, story.title, story.body, story.picture}));
}

// --- the flinger ---

BUILDING5::BUILDING5() {
  _type = k_TYPE;
  launcher::setShape(*this);
}

// At level 3 a main yard reaches 8 cells, an outpost 3.
int BUILDING5::getFlingerRange(int level, bool mainYard) { return mainYard ? 2 + 2 * level : level; }

void BUILDING5::Description() { launcher::describe(*this, "building_flinger_upgrade_desc"); }

int BUILDING5::tickLimit() const {
  const int limit = BFOUNDATION::tickLimit();
  // The base's long limit for a building without health would step past the end of the build.
  if (isBuilding()) return static_cast<int>(std::min<std::int64_t>(limit, _countdownBuild.Get()));
  return limit;
}

void BUILDING5::Tick(int seconds) {
  launcher::updateCanFunction(*this);
  // The flag is set first, so it reflects health and build state from before the base tick.
  BFOUNDATION::Tick(seconds);
}

void BUILDING5::Cancel() {
  GLOBAL::_bFlinger() = nullptr;
  if (inBuildMode()) GLOBAL::_playerFlingerLevel().Set(0);
  BFOUNDATION::Cancel();
}

void BUILDING5::RecycleC() {
  GLOBAL::_bFlinger() = nullptr;
  if (inBuildMode()) GLOBAL::_playerFlingerLevel().Set(0);
  BFOUNDATION::RecycleC();
}

void BUILDING5::PlaceB() {
  // The handle exists while the flinger is still being built.
  GLOBAL::_bFlinger() = this;
  if (inBuildMode()) GLOBAL::_playerFlingerLevel().Set(static_cast<double>(_lvl.Get()));
  BFOUNDATION::PlaceB();
}

void BUILDING5::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bFlinger() = this;
  if (inBuildMode()) GLOBAL::_playerFlingerLevel().Set(static_cast<double>(_lvl.Get()));
}

void BUILDING5::Upgraded() {
  BFOUNDATION::Upgraded();
  // An upgrade on an outpost is not the player's own flinger.
  if (!inBuildMode() || !BASE::isMainYard()) return;
  const std::int64_t level = _lvl.Get();
  launcher::showBrag(KEYS::Get("pop_flingerupgraded_title"),
                     KEYS::Get("pop_flingerupgraded_body", Json{{"v1", level}}),
                     {"upgrade-fl-" + std::to_string(level),
                      KEYS::Get("pop_flingerupgraded_streamtitle", Json{{"v1", level}}),
                      KEYS::Get("pop_flingerupgraded_streambody"), "upgrade-flinger.png"});
  GLOBAL::_playerFlingerLevel().Set(static_cast<double>(level));
}

void BUILDING5::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // Still being built: Constructed sets the level and the handle later.
  if (_countdownBuild.Get() > 0) return;
  if (inBuildMode()) GLOBAL::_playerFlingerLevel().Set(static_cast<double>(_lvl.Get()));
  GLOBAL::_bFlinger() = this;
}

}  // namespace qf
