/*
 * Turns blows against storage buildings into loot, and draws the silo by how full the yard is.
 * Loot and Destroyed both read the yard's shared totals, take the amount out through
 * harvest::takeFromYard and then credit the attacker through ATTACK::Loot. The silo adds display
 * work: Update sets a target frame from those same totals, TickFast moves the shown frame to it,
 * and AnimFrame copies the picture.
 */
#include "buildings/BSTORAGE.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BUILDING6.hpp"
#include "buildings/BuildingBrag.hpp"
#include "buildings/LootHandover.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/random.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

bool BSTORAGE::inOutpostCell2() {
  IMapRoomCell* cell = GLOBAL::_currentCell();
  return MapRoomManager::instance().isInMapRoom2() && cell &&
         static_cast<std::uint32_t>(cell->baseType()) == EnumYardType::OUTPOST;
}

std::uint32_t BSTORAGE::Loot(std::int32_t amount) {
  // No draw from the stream for a blow that takes nothing.
  if (amount <= 0) return 0;
  const int r = harvest::pickHeldResource();
  if (r == 0) return 0;
  const double has = static_cast<double>(BASE::_resources().get(r));
  // A blow never takes more than the yard holds: with 300 left, a blow of 1000 takes 300.
  const double taken = has >= amount ? amount : has;
  harvest::takeFromYard(r, taken);
  // The yard loses all of `taken`, but the attacker is credited only this share, which is also
  // what the caller gets back. Taking 1000 credits 900, or 500 in an outpost cell; under
  // "wmattack" those become 180 and 100.
  double share = std::trunc(taken * (inOutpostCell2() ? 0.5 : 0.9));
  if (GLOBAL::mode() == "wmattack") share = std::trunc(share / 5);
  ATTACK::Loot(r, static_cast<std::int64_t>(share), x(), y(), 9, this);
  return static_cast<std::uint32_t>(share);
}

void BSTORAGE::Destroyed(bool byAttack) {
  // The flag is read before the base call below, so a building already marked destroyed gives up
  // no second share.
  if (byAttack && !_destroyed) {
    const double pct = _type == 14 ? _LOOT_PCT_TH : _type == 112 ? _LOOT_PCT_OUTPOST : _LOOT_PCT_BASE;
    const bool cell2 = inOutpostCell2();
    for (int r = 1; r <= 4; ++r) {
      // Each resource is capped on its own. A silo in a yard holding 200,000,000 of one gives 4%,
      // which is 8,000,000, cut to 4,000,000, and to 500,000 in an outpost cell.
      double loss = std::trunc(static_cast<double>(BASE::_resources().get(r)) * pct);
      if (_type == 14) {
        loss = std::min(loss, _LOOT_MAX_TH);
        if (cell2) loss = std::min(loss, _LOOT_MAX_WM_TH);
      } else if (_type == 112) {
        loss = std::min(loss, _LOOT_MAX_OUTPOST);
      } else {
        loss = std::min(loss, _LOOT_MAX_SILO);
        if (cell2) loss = std::min(loss, _LOOT_MAX_WM_SILO);
      }
      // Halving comes after the caps, so it also halves the most that can be lost. Rounding up
      // keeps a loss of 1 at 1 instead of dropping it to nothing.
      if (r == 4 && !MapRoomManager::instance().isInMapRoom3()) loss = std::ceil(loss * _LOOT_GOO_LIMITER);
      if (loss > 0) {
        harvest::takeFromYard(r, loss);
        ATTACK::Loot(r, static_cast<std::int64_t>(loss), x(), y(), 0);
      }
    }
  }
  BFOUNDATION::Destroyed(byAttack);
}

// --- the silo ---

int BUILDING6::fillFrame() {
  const ResourceSet& res = BASE::_resources();
  double caps = 0, totals = 0;
  for (int n = 1; n <= 4; ++n) {
    caps += res.cap(n);
    totals += static_cast<double>(res.get(n));
  }
  // Without this exit, zero capacity would divide by zero below; any stock at all then shows as
  // full.
  if (!(caps > 0)) return totals > 0 ? kFillFrames - 1 : 0;
  // With a total capacity of 4,000,000 and 1,000,000 held this is 6.5, so frame 6. Stock above
  // capacity stays at 26.
  return static_cast<int>(std::clamp(std::trunc(26 / caps * totals), 0.0, 26.0));
}

void BUILDING6::Update(bool force) {
  if (GLOBAL::_render() || force) _animTickTarget = fillFrame();
  BSTORAGE::Update(force);
}

void BUILDING6::TickFast() {
  BSTORAGE::TickFast();
  // The frame jumps straight to the target, checked on every third tick, and stays put while the
  // silo is being built.
  if (_animLoaded && _countdownBuild.Get() <= 0 && _frameNumber % 3 == 0 && _animTick != _animTickTarget) {
    _animTick = _animTickTarget;
    AnimFrame();
  }
  ++_frameNumber;
}

void BUILDING6::AnimFrame(bool /*advance*/) {
  AnimStrip& a = _anims[0];
  if (!a.frame || !a.strip) return;
  const int frame = std::max(0, _animTick);
  a.frame->copyPixels(*a.strip,
                      IntRect{static_cast<int>(kFrameWidth) * frame, 0, static_cast<int>(kFrameWidth),
                              static_cast<int>(kFrameHeight)},
                      Point{0, 0});
}

void BUILDING6::Upgraded() {
  BSTORAGE::Upgraded();
  if (GLOBAL::mode() != "build" || !BASE::isMainYard()) return;
  const std::int64_t level = _lvl.Get();
  showBuildingBrag(KEYS::Get("pop_siloupgraded_title"), KEYS::Get("pop_siloupgraded_body", Json{{"v1", level}}),
                   Json::array({"upgrade-st-" + std::to_string(level),
                                KEYS::Get("pop_siloupgraded_streamtitle", Json{{"v1", level}}),
                                KEYS::Get("pop_siloupgraded_streambody"), "upgrade-storage.png"}));
}

void BUILDING6::Description() {
  BSTORAGE::Description();
  if (!_buildingProps) return;
  const std::int64_t level = _lvl.Get();
  if (level >= _buildingProps->levelCount()) return;
  const auto& capacity = _buildingProps->capacity;
  // Levels count from 1 and the list from 0; a level outside the list counts as capacity 0.
  auto at = [&](std::int64_t l) -> double {
    if (!capacity || l < 1 || l > static_cast<std::int64_t>(capacity->size())) return 0;
    return (*capacity)[static_cast<std::size_t>(l - 1)];
  };
  _upgradeDescription =
      KEYS::Get("building_silo_upgrade_desc2", Json{{"v1", GLOBAL::FormatNumber(at(level + 1) - at(level))}});
}

}  // namespace qf
