/*
 * Puts the locker's state into one line of text: Update copies the chosen kind from
 * CREATURELOCKER's shared state, adds whether it is unlocked and which kind is being unlocked, and
 * writes the line to the field the base constructor added.
 */
#include "windows/MonsterWindows.hpp"

#include "buildings/ACADEMY.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "buildings/MonsterProduction.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPSETTINGS.hpp"

namespace qf {

MonsterWindowBase::MonsterWindowBase() : tText(std::make_shared<TextField>()) { addChild(tText); }

void MonsterWindowBase::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void MonsterWindowBase::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

// The virtual call resolves to this class's Update, so updates is already 1 after construction.
CREATURELOCKERPOPUP::CREATURELOCKERPOPUP() { Update(); }

void CREATURELOCKERPOPUP::Update() {
  ++updates;
  shownID = CREATURELOCKER::_popupCreatureID();
  const std::string& unlocking = CREATURELOCKER::_unlocking();
  std::string line = production::kindName(shownID) + (CREATURELOCKER::isUnlocked(shownID) ? ": unlocked" : "");
  if (!unlocking.empty()) line += " | unlocking " + production::kindName(unlocking);
  tText->setText(line);
}

void CREATURELOCKERPOPUP::Tick() { ++ticks; }

}  // namespace qf
