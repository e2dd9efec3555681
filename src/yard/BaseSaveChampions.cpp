// The save record's champion lists, the housing record that stands for "monsters" on the
// second-generation map, and the map cells that lose the monsters flung from them.
#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "alliances/POWERUPS.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/reader.hpp"
#include "player/Player.hpp"
#include "shell/LOGGER.hpp"
#include "siege/SiegeWeapons.hpp"
#include "yard/BASE.hpp"
#include "yard/WORKERS.hpp"

namespace qf {

namespace {

using Json = value::Json;
// When the first worker's job ends: now plus its building's remaining countdowns; 0 idle.
std::int64_t firstWorkerFinishTime() {
  const auto& workers = WORKERS::_workers();
  // Only the front worker counts; an empty list and a worker without a task both end as a null
  // building here.
  const BFOUNDATION* b = workers.empty() ? nullptr : workers.front().task.get();
  if (!b) return 0;
  // The three countdowns are added up: at time 1000, with 300 left on an upgrade and the other two
  // at 0, the result is 1300.
  return GLOBAL::Timestamp() + b->_countdownBuild.Get() + b->_countdownUpgrade.Get() +
         b->_countdownFortify.Get();
}

}  // namespace

// Reads the yard's own champion list, while the next method reads the attacking player's;
// BuildSaveRecord sends them under separate names, "champion" and "attackerchampion".
Json BASE::getChampionSaveData() { return guardians::yardSaveData(_guardianData()); }

Json BASE::getAttackingPlayerGuardianSaveData() { return guardians::playerSaveData(GLOBAL::_playerGuardianData()); }

int BASE::getGuardianIndex(int type) { return guardians::indexOf(_guardianData(), type); }

int BASE::_guardianDataNumNormal() { return guardians::countNormal(_guardianData()); }

// One set flag is enough; getMR2MonsterUpdateSaveData uses the answer to end the home cell's
// protection.
bool BASE::guardianFlung() {
  for (bool flung : CREEPS::_flungGuardian())
    if (flung) return true;
  return false;
}

Json BASE::getHousingSaveData() {
  // These three lists run in parallel: index i in each belongs to the same hatchery. A null
  // instance is skipped before any push, which keeps them aligned.
  Json h = Json::array(), hid = Json::array(), hstage = Json::array();
  for (BUILDING13* hatchery : InstanceManager::getInstancesByClass<BUILDING13>()) {
    if (!hatchery) continue;
    Json entry = Json::array({hatchery->_inProduction, hatchery->_countdownProduce.Get()});
    // An entry has two elements, or three when a queue is waiting, so a reader must check its
    // length.
    if (hatchery->_monsterQueue.is_array() && !hatchery->_monsterQueue.empty())
      entry.push_back(hatchery->_monsterQueue);
    h.push_back(entry);
    hid.push_back(hatchery->_id);
    hstage.push_back(hatchery->_productionStage.Get());
  }
  const BFOUNDATION* cc = GLOBAL::_bHatcheryCC();
  const auto& owner = GLOBAL::player();
  return Json{{"saved", GLOBAL::Timestamp()},
              {"housed", owner ? owner->exportMonsters() : Json::object()},
              {"space", HOUSING::_housingCapacity().Get()},
              {"hcount", h.size()},
              {"h", h},
              {"hid", hid},
              {"hstage", hstage},
              {"hcc", cc ? cc->_monsterQueue : Json::array()},
              {"overdrivepower", GLOBAL::_hatcheryOverdrivePower().Get()},
              {"overdrivetime", GLOBAL::_hatcheryOverdrive()},
              {"finishtime", firstWorkerFinishTime()}};
}

// Building this list changes state: it lowers the cells' monster counts and clears their dirty and
// protected flags. A second call would not return the same updates, so the caller has to keep the
// result; mergeCellUpdates does that until a save is confirmed.
Json BASE::getMR2MonsterUpdateSaveData() {
  const std::int64_t t = GLOBAL::Timestamp();
  Json updates = Json::array();
  std::vector<CellData>& cells = GLOBAL::_attackerCellsInRange();
  HolderSet& offered = GLOBAL::_attackerMapCreaturesStart();
  const Json& available = ATTACK::_curCreaturesAvailable();
  for (CellData& entry : cells) {
    // The cells themselves: a cell recycled to other coordinates since the query is the same
    // yard's cell, and the counts taken here are the ones the map shows next.
    MapRoomCell* cell = entry.cell.get();
    if (!cell || cell->mine() == 0 || !cell->record()) continue;
    const double range = static_cast<double>(cell->flingerRange());
    if (range > 0 && POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {static_cast<double>(range)}) >= entry.range) {
      // The names are copied first, so the loop below can change the numbers in the set without
      // walking it at the same time.
      std::vector<std::string> kinds;
      for (const auto& e : offered.entries()) kinds.push_back(e.first);
      for (const std::string& kind : kinds) {
        SecNum& start = offered[kind];
        const std::int64_t held = cell->monsters().get(kind);
        const std::int64_t left = value::Reader(available).whole(kind.c_str());
        // Nothing is charged to a cell that holds none of this kind, or once the start count has
        // come down to what is left.
        if (held <= 0 || left >= start.Get()) continue;
        // The monsters used are spread over the cells in list order. With a start of 50 and 20
        // left, 30 were used: a first cell holding 10 drops to 0 and the start becomes 40; a
        // second holding 25 pays the other 20, keeps 5, and the start becomes 20. Later cells then
        // pay nothing, nor does the next save unless more are used.
        const std::int64_t used = start.Get() - left;
        if (used >= held) {
          start.Add(static_cast<double>(-held));
          cell->setMonsterCount(kind, 0);
        } else {
          cell->setMonsterCount(kind, held - used);
          start.Set(static_cast<double>(left));
        }
        cell->isDirty = true;
        cell->monsterData().saved = t;
        cell->hpMonsterData()["saved"] = t;
      }
    }
    // The flag may have been set before this call, so a cell that paid nothing here, or is out of
    // range, can still be sent.
    if (!cell->isDirty) continue;
    cell->monsterData().saved = t;
    cell->hpMonsterData()["saved"] = t;
    Json update{{"baseid", cell->baseID()}, {"m", cell->hpMonsterData()}};
    // The end of protection is put in an update once, because the flag is cleared along with it.
    if (cell->isProtected) {
      update["p"] = 1;
      cell->isProtected = false;
    }
    cell->isDirty = false;
    updates.push_back(update);
  }
  MapRoomCell* home = MapRoom::homeCell();
  // Home loses its protection even when no monsters were taken from it: a flung champion, a siege
  // weapon or a bomb is enough. If the loop above has already cleared the flag on this cell, no
  // second entry is added.
  if (home && home->isProtected &&
      (guardianFlung() || SiegeWeapons::didActivatWeapon() || ResourceBombs::launchedBomb())) {
    home->isProtected = false;
    updates.push_back(Json{{"baseid", GLOBAL::_homeBaseID()}, {"m", home->hpMonsterData()}, {"p", 1}});
  }
  // This only logs; the list is still returned and may hold the home entry.
  if (cells.empty() && GLOBAL::mode() == "attack")
    LOGGER::Log("err", "BASE.Save: No Cells in Range.");
  return updates;
}

}  // namespace qf
