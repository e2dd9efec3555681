/*
 * Carries the champions' reward values to the places that hold them: the guardian table, the
 * champion in the yard and its saved record. The champion, its record or the cage may be absent,
 * so the steps that need one test for it first. VaveviReward and VodudazBuffReward limit a value
 * when it is written, VodudazReward when it is applied.
 */
#include "rewarding/rewards/ChampionRewards.hpp"

#include <algorithm>

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/GuardianTable.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "monsters/champions/Vodudaz.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

CHAMPIONCAGE* yardCage() { return dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get()); }

}  // namespace

// With 3 held, writing 2 is traced and dropped, writing 3 or 4 is stored.
void VaveviReward::value(double v) {
  if (v < m_value) {
    Console::trace("VaveviReward: the power level " + std::to_string(m_value) + " is not lowered to " +
                   std::to_string(v));
    return;
  }
  m_value = v;
}

bool VaveviReward::canBeApplied() { return GLOBAL::mode() == "build" && !BASE::isAshdeepMainYardOrOutpost(); }

// The same level goes to the table, the champion that is out and the saved record, so that they
// agree; the last two are skipped when not found.
void VaveviReward::onApplication() {
  const int level = value::toInt32(value());
  CHAMPIONCAGE::_guardians().setPowerLevel(k_VAVEVI_TYPE, level);
  if (ChampionBase* vavevi = CREATURES::getGuardian(VAVEVI_TYPE_NUMBER)) vavevi->_powerLevel.Set(level);
  if (GuardianRecord* saved = CHAMPIONCAGE::GetGuardianData(VAVEVI_TYPE_NUMBER)) saved->pl.Set(level);
}

void VaveviReward::removed() {
  CHAMPIONCAGE::_guardians().setPowerLevel(k_VAVEVI_TYPE, 0);
  if (yardCage() && CHAMPIONCAGE::GetGuardianData(VAVEVI_TYPE_NUMBER))
    CHAMPIONCAGE::RemoveGuardian(VAVEVI_TYPE_NUMBER, GuardianRecord::k_CHAMPION_STATUS_DESTROYED);
  // Looked up again after the removal instead of reusing the earlier result. A record that is
  // still there, as when the yard has no cage, drops to power level 0.
  if (GuardianRecord* saved = CHAMPIONCAGE::GetGuardianData(VAVEVI_TYPE_NUMBER)) saved->pl.Set(0);
}

value::Json VaveviReward::exportData() {
  if (value() == 0) Console::trace("VaveviReward: saved with a power level of 0");
  return Reward::exportData();
}

bool VodudazReward::canBeApplied() { return GLOBAL::isAtHome(); }

void VodudazReward::onApplication() {
  // Caps the level used here; the reward's stored value stays as it was.
  const int level = std::min(value::toInt32(value()), Vodudaz::MAX_POWERLEVEL);
  if (ChampionBase* vodudaz = CREATURES::getGuardian(VODUDAZ_TYPE)) {
    vodudaz->_powerLevel.Set(level);
    // A Vodudaz already out just takes the new level. Going on would spawn a second one.
    return;
  }
  CHAMPIONCAGE* cage = yardCage();
  if (!cage) {
    Console::trace("VodudazReward: no champion cage in this yard, Vodudaz is not spawned");
    return;
  }
  const auto health = value::toInt32(CHAMPIONCAGE::GetGuardianProperty("G5", 1, "health").number());
  cage->SpawnGuardian(1, 0, 0, VODUDAZ_TYPE, health, "", 0, level);
}

void VodudazReward::removed() {
  if (CHAMPIONCAGE::GetGuardianData(VODUDAZ_TYPE) && yardCage()) CHAMPIONCAGE::RemoveGuardian(VODUDAZ_TYPE);
}

// A value of 7 is stored as 5; there is no lower limit here.
void VodudazBuffReward::value(double v) { m_value = std::min(v, static_cast<double>(_MAX_BUFF_LEVEL)); }

bool VodudazBuffReward::canBeApplied() { return GLOBAL::isAtHome(); }

void VodudazBuffReward::setLevel(int level) {
  ChampionBase* vodudaz = CREATURES::getGuardian(VodudazReward::VODUDAZ_TYPE);
  if (!vodudaz) {
    Console::trace("VodudazBuffReward: Vodudaz is not in this yard");
    return;
  }
  // The level is set before exportRecord, so the export sees the new one. Removal takes the same
  // path with level 0.
  vodudaz->levelSet(level);
  vodudaz->exportRecord();
}

void VodudazBuffReward::onApplication() { setLevel(value::toInt32(value())); }
void VodudazBuffReward::removed() { setLevel(0); }

}  // namespace qf
