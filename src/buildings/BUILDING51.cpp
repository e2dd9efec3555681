/*
 * Drives the catapult on top of the launcher helpers in the flinger's file. The hub's handle is
 * set when the build finishes or a finished catapult is loaded, and cleared on cancel or recycle.
 * The player's level changes only in build mode, while the handle follows the catapult in
 * whichever mode the yard is open.
 */
#include "buildings/BUILDING51.hpp"
#include "shell/BaseModes.hpp"

#include <string>

#include "buildings/BUILDING5.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

BUILDING51::BUILDING51() {
  _type = k_TYPE;
  launcher::setShape(*this);
}

void BUILDING51::LoadEffects() {
  // No callback is passed: the call only requests the pictures, and nothing here waits for them.
  for (const char* key : k_EFFECT_IMAGES) ImageCache::GetImageWithCallBack(key, {}, true, k_EFFECT_PRIORITY);
}

void BUILDING51::Description() { launcher::describe(*this, "bdg_catapult_upgrade"); }

void BUILDING51::Tick(int seconds) {
  launcher::updateCanFunction(*this);
  BFOUNDATION::Tick(seconds);
}

void BUILDING51::Cancel() {
  // The handle goes before the base call, so code run from there no longer finds this catapult
  // through the hub.
  GLOBAL::_bCatapult() = nullptr;
  if (inBuildMode()) GLOBAL::_playerCatapultLevel().Set(0);
  BFOUNDATION::Cancel();
}

void BUILDING51::RecycleC() {
  GLOBAL::_bCatapult() = nullptr;
  if (inBuildMode()) GLOBAL::_playerCatapultLevel().Set(0);
  BFOUNDATION::RecycleC();
}

void BUILDING51::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bCatapult() = this;
  // An outpost's new catapult gets the handle but no window, and leaves the player's level as it
  // was.
  if (!inBuildMode() || !BASE::isMainYard()) return;
  LoadEffects();
  launcher::showBrag(KEYS::Get("pop_catapultbuilt_title"), KEYS::Get("pop_catapultbuilt_body"),
                     {"build-cat", KEYS::Get("pop_catapultbuilt_streamtitle"),
                      KEYS::Get("pop_catapultbuilt_streambody"), "build-catapult.png"});
  GLOBAL::_playerCatapultLevel().Set(static_cast<double>(_lvl.Get()));
}

void BUILDING51::Upgraded() {
  BFOUNDATION::Upgraded();
  // Unlike the flinger, a catapult upgraded on an outpost counts as the player's.
  if (!inBuildMode()) return;
  const std::int64_t level = _lvl.Get();
  // The story texts are separate for each level, as in "pop_catapultupgraded2_streamtitle" for
  // level 2; the window's title and body keys are shared.
  const std::string keys = "pop_catapultupgraded" + std::to_string(level);
  launcher::showBrag(KEYS::Get("pop_catapultupgraded_title"),
                     KEYS::Get("pop_catapultupgraded_body", Json{{"v1", level}}),
                     {"upgrade-cat-" + std::to_string(level), KEYS::Get(keys + "_streamtitle"),
                      KEYS::Get(keys + "_streambody"), "upgrade-catapult.png"});
  GLOBAL::_playerCatapultLevel().Set(static_cast<double>(level));
}

void BUILDING51::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // Under construction the yard has no catapult yet.
  if (_countdownBuild.Get() > 0) return;
  LoadEffects();
  if (inBuildMode()) GLOBAL::_playerCatapultLevel().Set(static_cast<double>(_lvl.Get()));
  GLOBAL::_bCatapult() = this;
}

}  // namespace qf
