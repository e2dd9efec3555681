/*
 * Completes decorations as they are placed, steps their animation and keeps the event totem's
 * level in step with the invasion. That level lives in two places: on the standing building, and
 * in the storage map under "bl131" beside the count "b131". The constructor takes the stored
 * level, and from then on Tick replaces it with the one earned from the wave.
 */
#include "buildings/BDECORATION.hpp"

#include <string>

#include "catalogue/totem_level.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

std::string countKey(int type) { return "b" + std::to_string(type); }
std::string levelKey(int type) { return "bl" + std::to_string(type); }

// Writes the level straight in, without the steps Upgraded would run; both fields have to move
// together.
void setLevel(BFOUNDATION& b, int level) {
  b._lvl.Set(level);
  b._hpLvl = level;
}

}  // namespace

// --- decorations ---

void BDECORATION::Place(Event* event) {
  BFOUNDATION::Place(event);
  // The base step completes decorations from storage or bought outright itself.
  if (!_placing && !_constructed) Constructed();
}

void BDECORATION::TickFast() {
  BFOUNDATION::TickFast();
  // The counter also runs while nothing is drawn, so the picture advances on every second call at
  // most.
  if (_frameNumber % 2 == 0 && GLOBAL::_render()) AnimFrame();
  ++_frameNumber;
}

// --- the event totem ---

BTOTEM::BTOTEM(int type) : BDECORATION(type) {
  const auto& stored = BASE::_buildingsStored();
  auto count = stored.find(countKey(type));
  auto level = stored.find(levelKey(type));
  // Needs both keys; a count without a kept level leaves the base level alone.
  if (count != stored.end() && level != stored.end()) setLevel(*this, static_cast<int>(level->second.Get()));
}

int BTOTEM::earnedLevel() { return catalogue::earnedTotemLevel(SPECIALEVENT::wave()); }

void BTOTEM::Tick(int seconds) {
  BDECORATION::Tick(seconds);
  const int level = earnedLevel();
  if (_lvl.Get() != level) setLevel(*this, level);
}

bool BTOTEM::IsTotem(int type, bool excludeEventTotem) {
  if (type >= 121 && type <= 126) return true;
  return type == BTOTEM_BUILDING_TYPE && !excludeEventTotem;
}

void BTOTEM::TotemPlace() {
  BUILDINGS::_buildingID() = BTOTEM_BUILDING_TYPE;
  BUILDINGS::Show();
  BUILDINGS::_menuA() = 4;
  BUILDINGS::_menuB() = 4;
  BUILDINGS::_page() = 0;
}

void BTOTEM::UpgradeTotem() {
  for (BFOUNDATION* b : BASE::buildings())
    if (b && b->_class == "decoration" && b->_type == BTOTEM_BUILDING_TYPE) b->Upgraded();
  auto& stored = BASE::_buildingsStored();
  // Raises a kept level only where there is one: a totem standing in the yard has no entry to
  // create here.
  if (auto level = stored.find(levelKey(BTOTEM_BUILDING_TYPE)); level != stored.end()) level->second.Add(1);
}

void BTOTEM::FindMissingTotem() {
  if (GLOBAL::mode() != "build") return;
  const int level = earnedLevel();
  if (level <= 0 || !BASE::isMainYard()) return;
  for (BFOUNDATION* b : BASE::buildings())
    if (b && b->_class == "decoration" && b->_type == BTOTEM_BUILDING_TYPE) return;
  // The key's presence is enough here, so a second totem is not added on the next load.
  if (BASE::_buildingsStored().count(countKey(BTOTEM_BUILDING_TYPE))) return;
  InventoryManager::buildingStorageAdd(BTOTEM_BUILDING_TYPE, level);
  GLOBAL::Message(
      "It's come to our attention that the Wild Monsters have been stealing some players' Totems. If yours "
      "seems to be missing, don't fret! Just check your storage and it should be ready for placement.");
}

}  // namespace qf
