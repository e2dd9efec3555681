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

ACADEMYPOPUP::ACADEMYPOPUP() { Update(); }

void ACADEMYPOPUP::Update() {
  ++updates;
  if (shownID.empty()) shownID = CREATURELOCKER::getFirstCreatureID();
  tText->setText(production::kindName(shownID) + ": " + ACADEMY::StartMonsterUpgrade(shownID, true).status);
}

MONSTERLABPOPUP::MONSTERLABPOPUP() { Update(); }

void MONSTERLABPOPUP::Setup(const std::string& id) {
  shownID = id;
  Update();
}

void MONSTERLABPOPUP::Update() {
  ++updates;
  MONSTERLAB* lab = MONSTERLAB::lab();
  if (shownID.empty() || !lab) {
    tText->setText("");
    return;
  }
  int next = 1;
  if (const auto& player = GLOBAL::player())
    if (auto it = player->m_upgrades.find(shownID); it != player->m_upgrades.end())
      next = it->second.powerup.value_or(0) + 1;
  const MONSTERLAB::PowerupCheck check = lab->CanPowerup(shownID, next);
  tText->setText(production::kindName(shownID) + " " + std::to_string(next) + ": " +
                 (check.error ? check.errorString : "ready"));
}

void MONSTERLABPOPUP::Tick() { ++ticks; }

}  // namespace qf
