/*
 * Sets up a champion whose power level decides its sprite and abilities, and picks its targets
 * among buildings. The constructor cuts the power level before the base sees it, then finishes the
 * sprite, reads the buff and attaches abilities. findTarget() fills one shared list tier by tier,
 * trying a later tier only while the list is empty, and hands it to goForNearest().
 */
#include "monsters/champions/Vodudaz.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/Bunker.hpp"
#include "monsters/components/abilities/ProximityLootBuff.hpp"
#include "pathing/PATHING.hpp"
#include "shell/interfaces/ILootable.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {

using namespace std::string_view_literals;

namespace {

ChampionArgs vodudazPowerCut(ChampionArgs args) {
  args.powerLevel = std::min(args.powerLevel, Vodudaz::MAX_POWERLEVEL);
  return args;
}

// The ability classes the table may name; an unknown name attaches nothing.
ComponentPtr vodudazAbility(std::string_view name) {
  if (name == "ProximityLootBuff"sv) return std::make_shared<ProximityLootBuff>();
  return nullptr;
}

// A bunker that has sent all its monsters out still counts as manned, because the dispatched total
// is tested too.
bool vodudazMannedBunker(const Bunker& b) { return b._used > 0 || b._monstersDispatchedTotal > 0; }

}  // namespace

// A virtual call from the base constructor would not reach this class's spriteLevel(), so the
// sprite is deferred and finished here.
Vodudaz::Vodudaz(ChampionArgs args) : ChampionBase(vodudazPowerCut(args), DeferSprite{}) {
  finishConstruction();
  _buff = CHAMPIONCAGE::GetGuardianProperty(_creatureID, static_cast<int>(_level.Get()), "buffs").number();
  attachAbilities();
}

void Vodudaz::attachAbilities() {
  const GuardianValue list = CHAMPIONCAGE::GetGuardianProperties(_creatureID, "abilities");
  if (!list || !list.json().is_array()) return;
  const auto& abilities = list.json();
  const auto last = static_cast<std::size_t>(std::max<std::int64_t>(_powerLevel.Get(), 0));
  // Power level 1 attaches entries 0 and 1. A negative level counts as 0, and a shorter list
  // simply ends the loop early.
  for (std::size_t i = 0; i <= last && i < abilities.size(); ++i) {
    if (!abilities[i].is_string()) continue;
    if (ComponentPtr ability = vodudazAbility(abilities[i].get<std::string>())) addComponent(ability);
  }
}

int Vodudaz::spriteLevel() const { return std::max(static_cast<int>(_powerLevel.Get()), 1); }

void Vodudaz::findTarget(std::int32_t /*group*/) {
  _looking = true;
  const Point flat = PATHING::FromISO(*_tmpPoint);
  std::vector<BuildingChoice>& found = choiceScratch();
  // The scratch list is reused between searches and must be emptied, or old choices would hide the
  // later tiers.
  found.clear();
  const auto add = [&](BFOUNDATION* b) { found.push_back({b, buildingDistance(flat, *b)}); };

  // Lootables first; emptied harvesters wait in their own tier.
  std::vector<BFOUNDATION*> looted;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || b->health() <= 0 || !dynamic_cast<ILootable*>(b)) continue;
    if (b->_looted)
      looted.push_back(b);
    else
      add(b);
  }
  if (found.empty()) {
    for (BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
      if (t && t->health() > 0 && !t->isJard()) add(t);
  }
  // Manned bunkers and looted buildings share this tier, so distance alone decides between them.
  if (found.empty()) {
    for (Bunker* b : InstanceManager::getInstancesByClass<Bunker>())
      if (b && b->health() > 0 && vodudazMannedBunker(*b)) add(b);
    for (BFOUNDATION* b : looted) add(b);
  }
  if (found.empty()) {
    for (const auto& [key, b] : BASE::_buildingsMain()) {
      (void)key;
      if (!b || b->health() <= 0) continue;
      // The last resort takes any standing building except these classes and jarred towers.
      if (b->_class == "decoration"sv || b->_class == "immovable"sv || b->_class == "enemy"sv) continue;
      if (isJarredTower(*b)) continue;
      add(b);
    }
  }
  goForNearest(found);
}

void Vodudaz::clear() { ChampionBase::clear(); }

}  // namespace qf
