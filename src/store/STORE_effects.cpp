// The running effects of owned items, recomputed from the owned records at the game clock
// (every game second and through the catch-up): yard size, overdrives, extra housing,
// protection, build time and storage. Timed records that have run out are dropped.
#include <cmath>
#include <exception>

#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/LOGGER.hpp"
#include "store/STORE.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

Json& owned() { return STORE::_storeData(); }
const Json* record(const std::string& code) {
  const Json& d = owned();
  auto it = d.find(code);
  return it == d.end() || !it->is_object() ? nullptr : &*it;
}
std::int64_t field(const Json& r, const char* k) { return r.contains(k) ? value::toInt64(value::toNumber(r[k])) : 0; }
std::int64_t endOf(const std::string& code) {
  const Json* r = record(code);
  return r ? field(*r, "e") : 0;
}
// Drops the record when its end lies before now; true when it is (still) owned. A record
// without an end is not timed and never runs out.
bool keepUnexpired(const std::string& code, std::int64_t now) {
  const Json* r = record(code);
  if (!r) return false;
  if (r->contains("e") && field(*r, "e") < now) {
    owned().erase(code);
    return false;
  }
  return true;
}

void yardSize() {
  int width = 1000, height = 800;
  for (const char* code : {"ENL", "ENLI"}) {
    const Json* r = record(code);
    if (!r) continue;
    for (std::int64_t i = field(*r, "q"); i > 0; --i) {
      width = static_cast<int>(width * 1.1);
      height = static_cast<int>(height * 1.1);
    }
    width = (width + 19) / 20 * 20;
    height = (height + 19) / 20 * 20;
  }
  GLOBAL::_mapWidth() = width;
  GLOBAL::_mapHeight() = height;
}

void hatcheryOverdrive(std::int64_t now) {
  GLOBAL::_hatcheryOverdrive() = 0;
  GLOBAL::_hatcheryOverdrivePower().Set(0);
  struct Power {
    const char* code;
    int power;
  };
  static constexpr Power kOrder[] = {{"HOD3", 10}, {"HOD2", 6}, {"HOD", 4}, {"HOD3I", 10}, {"HOD2I", 6}, {"HODI", 4}};
  for (const Power& p : kOrder) keepUnexpired(p.code, now);
  for (const Power& p : kOrder) {
    if (!record(p.code)) continue;
    GLOBAL::_hatcheryOverdrive() = endOf(p.code) - now;
    GLOBAL::_hatcheryOverdrivePower().Set(p.power);
    return;
  }
}

void harvesterOverdrive(std::int64_t now) {
  GLOBAL::_harvesterOverdrive() = 0;
  GLOBAL::_harvesterOverdrivePower().Set(0);
  // An expired record stays, without effect.
  if (record("POD") && endOf("POD") > now) {
    GLOBAL::_harvesterOverdrive() = endOf("POD");
    GLOBAL::_harvesterOverdrivePower().Set(2);
  }
}

void extraHousing(std::int64_t now) {
  GLOBAL::_extraHousing() = 0;
  GLOBAL::_extraHousingPower() = 0;
  keepUnexpired("EXH", now);
  const char* code = BASE::isAshdeepMainYardOrOutpost() ? "EXHI" : "EXH";
  if (record(code) && endOf(code) > now) {
    GLOBAL::_extraHousing() = endOf(code);
    GLOBAL::_extraHousingPower() = 1.25;
  }
}

void towerOverdrive(std::int64_t now) {
  GLOBAL::_towerOverdrive().Set(0);
  for (const char* code : {"TOD", "TODI"})
    if (keepUnexpired(code, now)) GLOBAL::_towerOverdrive().Set(static_cast<double>(endOf(code)));
}

void monsterOverdrives(std::int64_t now) {
  struct Overdrive {
    const char* code;
    SecNum& (*yard)();
    SecNum& (*attacker)();
    SecNum& (*player)();
  };
  const Overdrive kinds[] = {
      {"MOD", &GLOBAL::_monsterOverdrive, &GLOBAL::_attackerMonsterOverdrive, &GLOBAL::_playerMonsterOverdrive},
      {"MDOD", &GLOBAL::_monsterDefenseOverdrive, &GLOBAL::_attackerMonsterDefenseOverdrive,
       &GLOBAL::_playerMonsterDefenseOverdrive},
      {"MSOD", &GLOBAL::_monsterSpeedOverdrive, &GLOBAL::_attackerMonsterSpeedOverdrive,
       &GLOBAL::_playerMonsterSpeedOverdrive}};
  const bool build = GLOBAL::mode() == "build";
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  bool owned = false;
  for (const Overdrive& o : kinds) {
    o.yard().Set(0);
    if (build) o.attacker().Set(0);
    if (realm) o.player().Set(0);
    if (!keepUnexpired(o.code, now)) continue;
    owned = true;
    const double end = static_cast<double>(endOf(o.code));
    o.yard().Set(end);
    if (build && BASE::isMainYard()) o.player().Set(end);
  }
  if (!owned) return;
  // The monsters' buffs follow the overdrive ends, whether each runs now, and the monsters
  // there are; refreshed once for all three, and only when one of those changed (the
  // catch-up applies the items at every simulated minute).
  STORE::BuffInputs inputs{CREATURES::_creatureID(), CREATURES::_creatureCount()};
  std::size_t k = 2;
  for (const Overdrive& o : kinds)
    for (SecNum& (*value)() : {o.yard, o.attacker}) {
      inputs[k++] = value().Get();
      inputs[k++] = value().Get() >= now ? 1 : 0;
    }
  if (inputs == STORE::state().buffInputs) return;
  STORE::state().buffInputs = inputs;
  for (const auto& [id, m] : CREATURES::_creatures())
    if (m) m->updateBuffs();
}

void protection(std::int64_t now) {
  if (BASE::_isProtected() < now) return;
  if (!record("PRO1") && !record("PRO2") && !record("PRO3")) return;
  BASE::_isSanctuary() = BASE::_isProtected();
  UI2::Hide("wmbar");
}

void lockerOverdrive(std::int64_t now) {
  GLOBAL::_lockerOverdrive() = 0;
  if (keepUnexpired("CLOD", now)) GLOBAL::_lockerOverdrive() = endOf("CLOD") - now;
}

void buildTime(std::int64_t now) {
  GLOBAL::_buildTime() = 1;
  if (keepUnexpired("BST", now)) GLOBAL::_buildTime() = 0.8;
}

void storagePacking() {
  const Json* r = record("BIP");
  const double factor = 1 + 0.1 * static_cast<double>(r ? field(*r, "q") : 0);
  GLOBAL::_upgradePacking() = std::trunc(factor * 100) / 100;
}

}  // namespace

void STORE::ProcessPurchases() {
  CallTrace::note("STORE.ProcessPurchases");
  try {
    const std::int64_t now = GLOBAL::Timestamp();
    if (!owned().is_object()) owned() = Json::object();
    yardSize();
    hatcheryOverdrive(now);
    harvesterOverdrive(now);
    extraHousing(now);
    towerOverdrive(now);
    monsterOverdrives(now);
    protection(now);
    lockerOverdrive(now);
    buildTime(now);
    storagePacking();
    Update();  // an open window counts down with the clock
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("Store.ProcessPurchases: ") + e.what() + " | ");
  }
}

}  // namespace qf
