// The yard model's state, its two resets and the yard's building lists.
#include <algorithm>
#include <utility>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "effects/ResourceParcels.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "pathing/PATHING.hpp"
#include "platform/display/sprite.hpp"
#include "player/Player.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "rendering/GRID.hpp"
#include "rendering/RasterData.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/YardArena.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "yard/BASE.hpp"
#include "yard/MapTakedown.hpp"

namespace qf {

// A building's clear takes it out of the yard's maps and hands it back for freeing.
BASE::State::State() {
  BFOUNDATION::shared().onClear = [](BFOUNDATION& b) {
    BASE::removeFromYardMaps(b);
    BASE::release(b);
  };
}
BASE::State::~State() = default;

namespace {

DeltaResources zeroDeltas() { return DeltaResources{}; }

void replaceLayers() {
  DisplayObjectContainerPtr root = GLOBAL::_ROOT();
  DisplayObjectContainerPtr* layers[] = {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                                         &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()};
  for (DisplayObjectContainerPtr* layer : layers)
    if (root && *layer) root->removeChild(*layer);
  for (DisplayObjectContainerPtr* layer : layers) {
    auto made = std::make_shared<Sprite>();
    made->setMouseEnabled(false);  // the layers' children take the clicks
    if (root) root->addChild(made);
    *layer = made;
  }
}

std::string key(const BFOUNDATION& b) { return "b" + std::to_string(b._id); }

}  // namespace

void BASE::Setup() {
  _buildingsHousing().clear();
  // A purchase asked while a map had the yard down goes with the next yard's first save.
  if (!map_takedown::yardDown()) _pendingPurchase().reset();
  _buildingsBunkers().clear();
  _buildingCount() = 0;

  _angle() = 0.8;
  _lastPaged() = 0;
  _blockSave() = false;
  _damagedBaseWarnTime() = 0;

  _saveCounterA() = 0;
  _saveCounterB() = 0;
  _saveOver() = 0;
  _returnHome() = false;
  _saveProtect() = 0;
  _saving() = false;
  _paging() = false;
  _saveErrors() = 0;
  _pageErrors() = 0;
  _lastSaved() = 0;
  _ashdeepSaveLoad() = false;
  state().saveInFlight = State::SaveInFlight{};
  state().overPosted = false;
  map_takedown::stoodAgain();

  _isProtected() = 0;
  _isReinforcements() = 0;
  _isSanctuary() = 0;
  _isFan() = 0;
  _isBookmarked() = 0;
  _installsGenerated() = 0;

  _ideltaResources() = zeroDeltas();
  _isavedDeltaResources() = zeroDeltas();
  _iresources() = ResourceSet{};
  _deltaResources() = zeroDeltas();
  _savedDeltaResources() = zeroDeltas();

  _loadBase().clear();
  GLOBAL::Clear();
}

namespace map_takedown {

namespace {
struct Down {
  bool down = false;
};
bool& down() { return GameContext::current().service<Down>().down; }
}  // namespace

void takeDown() {
  BASE::Cleanup();
  down() = true;
}

void stoodAgain() { down() = false; }

bool yardDown() {
  const MapRoomManager& maps = MapRoomManager::instance();
  return down() || (maps.isInMapRoom2or3() && maps.isOpen);
}

}  // namespace map_takedown

void BASE::Cleanup() {
  ++state().yardEpoch;
  BaseBuffHandler::instance().clearBuffs();
  RewardHandler::instance().clear();

  if (const auto& p = GLOBAL::player()) p->clear();
  if (const auto& a = GLOBAL::attackingPlayer()) a->clear();

  CREATURES::Clear();
  CREEPS::Clear();
  // Shots first: they are made in the yard arena freed below.
  PROJECTILES::Clear();
  FIREBALLS::Clear();
  MonsterArena::instance().NewYard();
  YardArena::instance().clear();

  replaceLayers();

  // Each clear takes the building out of the registry; one whose clear leaves it there
  // is taken out here, so the loop always ends.
  for (;;) {
    LiveInstances<BFOUNDATION> registered = InstanceManager::getInstancesByClass<BFOUNDATION>();
    if (registered.empty()) break;
    BFOUNDATION* first = registered.front();
    const std::size_t before = registered.size();
    first->clear();
    LiveInstances<BFOUNDATION> after = InstanceManager::getInstancesByClass<BFOUNDATION>();
    if (after.size() >= before && !after.empty() && after.front() == first)
      InstanceManager::removeInstance(*first);
  }
  InstanceManager::clearAll();

  buildings().clear();
  _buildingsAll().clear();
  _buildingsWalls().clear();
  _buildingsTowers().clear();
  _buildingsMain().clear();
  _buildingsMushrooms().clear();
  _buildingsGifts().clear();
  _buildingsStored().clear();
  ownedBuildings().clear();

  state().removedBuildings.clear();
  // The hub's building handles read as none now that every building is cleared.
  GLOBAL::setTownHall(nullptr);

  UI2::Hide("warning");
  UI2::Hide("scareAway");

  WMATTACK::_inProgress() = false;
  MONSTERBAITER::YardCleared();
  CUSTOMATTACKS::_started() = false;
  WMATTACK::_queued() = nullptr;
  if (WMATTACK::_history().is_object()) WMATTACK::_history().erase("queued");

  // The bar went with the old HUD layer, so no slide shows: it is forgotten at once, and the
  // screen stops making room for it, or a map opened next lays its HUD out 20 pixels low.
  if (UI2::wildMonsterBarShown()) {
    UI2::state()._wildMonsterBar->removeFromParent();
    UI2::state()._wildMonsterBar = nullptr;
    GLOBAL::RefreshScreen();
  }

  GRID::Cleanup();
  ResourcePackages::Clear();
  PATHING::Cleanup();
  RasterData::clearAll();

  _showingWhatsNew() = false;
  _deltaResources() = zeroDeltas();
  _savedDeltaResources() = zeroDeltas();
}

BFOUNDATION& BASE::adopt(std::unique_ptr<BFOUNDATION> building) {
  ownedBuildings().push_back(std::move(building));
  return *ownedBuildings().back();
}

void BASE::release(BFOUNDATION& building) {
  base::Owned& owned = ownedBuildings();
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& b) { return b.get() == &building; });
  if (it == owned.end()) return;
  // Its own code may still be on the stack (a sign recycling itself in its tick).
  state().removedBuildings.push_back(std::move(*it));
  owned.erase(it);
}

void BASE::freeRemovedBuildings() { state().removedBuildings.clear(); }

void BASE::addToYardMaps(BFOUNDATION& b) {
  if (b._type == 7) {
    _buildingsMushrooms()["m" + std::to_string(b._id)] = &b;
    return;
  }
  buildings().push_back(&b);
  _buildingsAll()[key(b)] = &b;
  if (b._class == "wall") {
    _buildingsWalls()[key(b)] = &b;
  } else if (b._class == "tower" || b._class == "trap") {
    _buildingsTowers()[key(b)] = &b;
    if (b._class == "tower") _buildingsMain()[key(b)] = &b;
    if (b._class == "tower" && (b._type == 22 || b._type == 128)) _buildingsBunkers()[key(b)] = &b;
  } else if (b._class == "gift" || b._class == "taunt") {
    _buildingsGifts()[key(b)] = &b;
  } else if (b._class != "cage") {
    _buildingsMain()[key(b)] = &b;
  }
}

void BASE::removeFromYardMaps(BFOUNDATION& b) {
  if (b._type == 7) {
    _buildingsMushrooms().erase("m" + std::to_string(b._id));
    return;
  }
  const std::string k = key(b);
  for (base::BuildingMap* map :
       {&_buildingsAll(), &_buildingsWalls(), &_buildingsTowers(), &_buildingsMain(), &_buildingsGifts(),
        &_buildingsBunkers()}) {
    auto it = map->find(k);
    if (it != map->end() && it->second == &b) map->erase(it);
  }
  std::erase(buildings(), &b);
}

}  // namespace qf
