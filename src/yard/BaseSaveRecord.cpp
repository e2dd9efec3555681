// The yard save record: every name the server keeps, in its fixed order, with the values the
// yard model computes itself (resources, stats, mushrooms, stored buildings, loot, protection,
// the record's type) and those its neighbours export.
#include <array>
#include "shell/BaseModes.hpp"
#include <cmath>

#include "ai/ATTACK.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "effects/EFFECTS.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/interfaces/IHandler.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "siege/SiegeWeapons.hpp"
#include "marketing/GIFTS.hpp"
#include "store/STORE.hpp"
#include "ui/NewPopupSystem.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The record's names in the order the server reads them, then the player handlers'.
constexpr std::array<const char*, 56> kFixedNames = {"baseid",
                                                     "lastupdate",
                                                     "resources",
                                                     "academy",
                                                     "stats",
                                                     "mushrooms",
                                                     "basename",
                                                     "baseseed",
                                                     "buildingdata",
                                                     "researchdata",
                                                     "lockerdata",
                                                     "quests",
                                                     "basevalue",
                                                     "points",
                                                     "tutorialstage",
                                                     "basesaveid",
                                                     "clienttime",
                                                     "monsters",
                                                     "attacks",
                                                     "monsterbaiter",
                                                     "version",
                                                     "attackreport",
                                                     "over",
                                                     "protect",
                                                     "monsterupdate",
                                                     "attackid",
                                                     "aiattacks",
                                                     "effects",
                                                     "catapult",
                                                     "flinger",
                                                     "gifts",
                                                     "sentgifts",
                                                     "sentinvites",
                                                     "purchase",
                                                     "inventory",
                                                     "timeplayed",
                                                     "destroyed",
                                                     "damage",
                                                     "type",
                                                     "attackcreatures",
                                                     "attackloot",
                                                     "lootreport",
                                                     "empirevalue",
                                                     "champion",
                                                     "attackerchampion",
                                                     "attackersiege",
                                                     "purchasecomplete",
                                                     "achieved",
                                                     "fbpromos",
                                                     "iresources",
                                                     "siege",
                                                     "buildingresources",
                                                     "frontpage",
                                                     "events",
                                                     "buildinghealthdata",
                                                     "healtime"};
// A handler's export reaches the server only if its name is listed here or above, since
// getOrderedSaveVariablesFromObject copies listed names and drops the rest.
constexpr std::array<const char*, 3> kHandlerNames = {"rewards", "vodudaz", "buffs"};

// Indexed by resource number minus one, so the order must match resources 1 to 4.
const char* const kNegativeNames[] = {"twigs", "pebbles", "putty", "goo"};

std::string rkey(int n) { return "r" + std::to_string(n); }
// Nested values enter the record as encoded JSON text, while plain numbers and strings are stored
// directly.
std::string J(const Json& v) { return JSON::encode(v); }

bool ashdeepYard() { return BASE::isAshdeepMainYardOrOutpost(); }
// Ashdeep load modes are the "i" forms; no plain mode starts with "i".
bool ashdeepLoadMode() { return !GLOBAL::_loadmode().empty() && GLOBAL::_loadmode()[0] == 'i'; }

// A counter that was never set, or a global store that is not an object, reads as 0.
std::int64_t counter(const char* name) {
  const Json& g = QUESTS::_global();
  return g.is_object() && g.contains(name) ? value::toInt32(value::toNumber(g[name])) : 0;
}

// A building the yard does not have is reported as level 0.
std::int64_t level(const BFOUNDATION* b) { return b ? b->_lvl.Get() : 0; }

Json ownerMonsters() {
  const auto& p = GLOBAL::player();
  return p ? p->exportMonsters() : Json::object();
}
Json attackerMonsters() {
  const auto& p = GLOBAL::attackingPlayer();
  return p ? p->exportMonsters() : Json::object();
}

// "resources": the saved deltas and the yard's caps.
Json resourceSaveData() {
  // These are the changes set aside by SaveDeltaResources, not balances, so that call has to come
  // first in BuildSaveRecord. The caps are sent even when a delta is 0.
  Json out = Json::object();
  for (int n = 1; n <= 4; ++n) out[rkey(n)] = BASE::_savedDeltaResources().get(n);
  for (int n = 1; n <= 4; ++n) out[rkey(n) + "max"] = BASE::_resources().cap(n);
  return out;
}

// "iresources": the non-zero Ashdeep deltas and caps; none when no delta remains.
std::optional<Json> ashdeepResourcesSaveData() {
  Json out = Json::object();
  bool any = false;
  for (int n = 1; n <= 4; ++n) {
    const std::int64_t d = BASE::_isavedDeltaResources().get(n);
    // Unlike "resources", a zero delta is left out here.
    if (d == 0) continue;
    out[rkey(n)] = d;
    any = true;
  }
  if (!any) return std::nullopt;
  // Once one delta is present, every non-zero cap goes along, not just the cap of the resource
  // that changed. A lone r2 delta of 500 still sends r1max, r3max and r4max if those are set.
  for (int n = 1; n <= 4; ++n)
    if (BASE::_iresources().cap(n) != 0) out[rkey(n) + "max"] = BASE::_iresources().cap(n);
  return out;
}

Json statsSaveData() {
  // Both conditions must hold: the open yard is an Ashdeep one and the descent stat has reached
  // its maximum. The same stat seen from a plain yard sends 0.
  const bool deepest = ashdeepYard() && GLOBAL::StatGet("descentLvl") >= MAPROOM_DESCENT::_descentLvlMax;
  return Json{{"mp", counter("mushroomspicked")},
              {"mg", counter("goldmushroomspicked")},
              {"mob", counter("monstersblended")},
              {"mobg", counter("monstersblendedgoo")},
              {"moga", counter("gift_accept")},
              {"updateid", GLOBAL::_whatsnewid()},
              {"updateid_mr2", GLOBAL::_mr2TutorialId()},
              {"updateid_mr3", MapRoom3Tutorial::instance().tutorialId},
              {"other", GLOBAL::_otherStats()},
              {"achievements", ACHIEVEMENTS::Export()},
              {"popupdata", NewPopupSystem::instance().Export()},
              {"ashdeep", deepest ? 1 : 0}};
}

// "mushrooms": [frame, X, Y] per standing mushroom, which also becomes the yard's list.
Json mushroomSaveData() {
  Json list = Json::array();
  for (BMUSHROOM* m : InstanceManager::getInstancesByClass<BMUSHROOM>()) {
    if (!m) continue;
    std::optional<Json> record = m->Export();
    // A mushroom that exports nothing is left out of the save and also out of the yard's list,
    // which is replaced below.
    if (!record) continue;
    const Json frame = record->contains("frame") ? (*record)["frame"] : Json(1);
    list.push_back(Json::array({frame, (*record)["X"], (*record)["Y"]}));
  }
  BASE::_mushroomList().assign(list.begin(), list.end());
  return Json{{"l", list}, {"s", BASE::_lastSpawnedMushroom()}};
}

Json storedBuildingsSaveData() {
  Json out = Json::object();
  // Types whose count has dropped to 0 stay in the map but are not sent.
  for (const auto& [name, count] : BASE::_buildingsStored())
    if (count.Get() != 0) out[name] = count.Get();
  return out;
}

Json lootReportSaveData() {
  Json out = Json::object();
  for (int n = 1; n <= 4; ++n) out[rkey(n)] = ATTACK::_loot().get(rkey(n));
  out["isAshdeep"] = ashdeepYard();
  out["name"] = BASE::_ownerName();
  return out;
}

Json attackerDeltaResourcesSaveData() {
  Json out = Json::object();
  // Each figure is the sum of two saved deltas, the loot and the attacker's own resource changes.
  // Both are refreshed by BuildSaveRecord before this runs, and onSaveReply clears them after a
  // successful reply.
  for (int n = 1; n <= 4; ++n)
    out[rkey(n)] =
        ATTACK::_savedDeltaLoot().get(rkey(n)) + GLOBAL::_savedAttackersDeltaResources().get(rkey(n));
  return out;
}

// 2 below 45 % of the yard's health, 1 below 65 %, else 0; outposts are never protected.
int protectionLevel() {
  if (!BASE::isMainYardOrAshdeepMainYard()) return 0;
  // With a maximum of 1000, health of 440 gives 2, 600 gives 1 and 700 gives 0. The comparisons
  // are strict, so a yard whose maximum is 0 gets 0 rather than 2.
  const double hp = BFOUNDATION::totalBuildingHP(), max = BFOUNDATION::totalBuildingMaxHP();
  if (hp < max * 0.45) return 2;
  if (hp < max * 0.65) return 1;
  return 0;
}

// Negative balances are never sent: each is funded back to 0 and logged.
void fixNegativeResourceValues() {
  for (int n = 1; n <= 4; ++n) {
    const std::int64_t balance = BASE::_resources().get(n);
    if (balance >= 0) continue;
    LOGGER::Log("err",
                std::string("Negative ") + kNegativeNames[n - 1] + " reset: " + std::to_string(balance));
    // A balance of -120 is funded with 120. This runs before CalcResources and SaveDeltaResources,
    // so the correction is in place when the deltas are saved.
    BASE::Fund(n, static_cast<double>(-balance), true);
  }
}

// The side effects of building the record, merged into what the unconfirmed record held.
void holdSideEffects(Json& record) {
  // What is moved in here outlives a failed save: the next record sends it again, and only a
  // successful reply, or a build with saving switched off, empties it. Each source below is
  // therefore cleared as soon as its value is held, or it would be counted twice.
  BASE::State::SaveInFlight& held = BASE::state().saveInFlight;

  // Only one purchase is held at a time. While it is unconfirmed, a newer one stays pending and
  // goes into a record built after the confirmation. Resetting the pending slot lets Purchase
  // accept the next order.
  if (!held.purchase && BASE::_pendingPurchase()) {
    held.purchase = BASE::_pendingPurchase();
    BASE::_pendingPurchase().reset();
  }
  if (held.purchase) {
    // The item is a two-element array of code and quantity, with "inv=1" as a third element when
    // it goes to the inventory.
    Json item = Json::array({held.purchase->itemCode, held.purchase->quantity});
    if (held.purchase->toInventory) item.push_back("inv=1");
    record["purchase"] = J(item);
  }

  // Time adds up over failed saves: 30 held from a failed one and 12 played since send 42, not 12.
  held.timePlayed += GLOBAL::_timePlayed();
  GLOBAL::_timePlayed() = 0;
  record["timeplayed"] = held.timePlayed;

  if (BASE::_pendingPromo() != 0) {
    BASE::_pendingPromo() = 0;
    held.purchaseComplete = true;
  }
  if (held.purchaseComplete) record["purchasecomplete"] = 1;

  // New ids are appended to those still unconfirmed, and the whole list is sent, even when it is
  // empty.
  for (const Json& id : ACHIEVEMENTS::Report()) held.achieved.push_back(id);
  record["achieved"] = J(held.achieved);

  if (BASE::_pendingFBPromo() != 0) {
    BASE::_pendingFBPromo() = 0;
    Json ids = Json::array();
    for (const Json& id : BASE::_pendingFBPromoIDs()) ids.push_back(id);
    // New promo ids replace the held ones instead of being appended, unlike the achievements
    // above.
    held.fbpromos = ids;
    // The display flag and the timer are set only when a pending promo is taken up, so resending
    // held ids does not restart the timer.
    GLOBAL::_displayedPromoNew() = true;
    GLOBAL::StatSet("fbpromotimer", static_cast<double>(GLOBAL::Timestamp()));
  }
  if (held.fbpromos) record["fbpromos"] = J(*held.fbpromos);
}

// New map-cell updates replace the held ones of the same cell.
Json mergeCellUpdates(const Json& fresh) {
  Json& held = BASE::state().saveInFlight.monsterUpdate;
  // The fresh entry wins because it carries the cell's current monsters. If the held entry for a
  // cell has 10 of a kind and "p", and the fresh one has 4 and no "p", the result is 4 with "p"
  // set to 1.
  for (const Json& entry : fresh) {
    bool replaced = false;
    for (Json& old : held)
      if (old["baseid"] == entry["baseid"]) {
        // A protection end already sent stays with the cell until it is confirmed.
        const bool p = old.contains("p") || entry.contains("p");
        old = entry;
        if (p) old["p"] = 1;
        replaced = true;
      }
    if (!replaced) held.push_back(entry);
  }
  // The whole held list is returned, so cells with no fresh update are sent again too. This
  // matters because their dirty flags were already cleared when the update was first made.
  return held;
}

}  // namespace

// Turns the keyed object into an ordered list of pairs. A name the record does not hold is skipped
// without a placeholder, and a key found in neither name list is dropped, so a new field needs an
// entry there as well as in BuildSaveRecord.
BASE::SaveRecord BASE::getOrderedSaveVariablesFromObject(const value::Json& record) {
  SaveRecord out;
  auto take = [&](const char* name) {
    if (record.contains(name)) out.emplace_back(name, record[name]);
  };
  for (const char* name : kFixedNames) take(name);
  for (const char* name : kHandlerNames) take(name);
  return out;
}

// Called by SaveB for each save it goes ahead with. It is more than a read: it funds negative
// balances, saves deltas, moves pending purchases and play time into saveInFlight, and clears map
// cell flags. Calling it just to inspect the record would change what the next save contains.
BASE::SaveRecord BASE::BuildSaveRecord() {
  MapRoomManager& maps = MapRoomManager::instance();
  const std::string& mode = GLOBAL::mode();
  const bool build = mode == "build";
  // mr1 means neither of the later maps is in use.
  const bool mr2 = maps.isInMapRoom2(), mr3 = maps.isInMapRoom3(), mr1 = !maps.isInMapRoom2or3();
  const bool homeYard = isMainYardOrAshdeepMainYard();

  // Preparation: the values below depend on these.
  fixNegativeResourceValues();
  const double empireValue = CalcBaseValue();
  CalcResources();
  SaveDeltaResources();
  // Exported once and used twice: the records go to "buildingdata", and the damaged health goes to
  // "buildinghealthdata" on the third map.
  BuildingSaveData buildingData = BFOUNDATION::getBuildingSaveData();
  // "attackloot" below reads the deltas these two calls save, so they must come before it.
  if (!build) {
    ATTACK::SaveDeltaLoot();
    GLOBAL::SaveAttackersDeltaResources();
  }

  // The order of assignment below does not set the order sent; the name lists do that at the end.
  // What does matter is that steps with side effects run before the values that read them.
  Json r = Json::object();
  r["baseid"] = _baseID();
  r["lastupdate"] = UPDATES::_lastUpdateID();
  r["resources"] = J(resourceSaveData());
  r["academy"] = J(GLOBAL::player() ? GLOBAL::player()->exportAcademyData() : Json::object());
  r["stats"] = J(statsSaveData());
  // An attack on the third map sends no mushrooms, which also means the yard's mushroom list is
  // not rebuilt then.
  if (!(mr3 && inAttackMode())) r["mushrooms"] = J(mushroomSaveData());
  // In a "wmattack" the yard belongs to a tribe, so the name is looked up from its id instead of
  // taken from _baseName.
  r["basename"] = mode == "wmattack" ? TRIBES::TribeForBaseID(_wmID()).name : _baseName();
  r["baseseed"] = _baseSeed();
  // The same kind of attack leaves out the buildings too, except in an Ashdeep yard, which still
  // sends them.
  if (!(mr3 && inAttackMode() && !ashdeepYard())) r["buildingdata"] = J(buildingData.records);
  r["researchdata"] = J(storedBuildingsSaveData());
  r["lockerdata"] = J(CREATURELOCKER::_lockerData());
  r["quests"] = J(QUESTS::_completed());
  r["basevalue"] = _baseValue();
  r["points"] = _basePoints();
  r["tutorialstage"] = TUTORIAL::SavedStage();
  r["basesaveid"] = _lastSaveID();
  r["clienttime"] = GLOBAL::Timestamp();
  // On the second map the owner's monsters sit under "housed", inside a larger object with the
  // hatcheries and housing space; elsewhere the monster export is the whole value.
  r["monsters"] = J(mr2 ? getHousingSaveData() : ownerMonsters());
  r["monsterbaiter"] = J(MONSTERBAITER::Export());
  r["version"] = GLOBAL::_version().Get();
  if (!build) r["attackreport"] = ATTACK::LogRead();
  // Sent only once an end has been asked for through Save; SaveB then blocks further saves after
  // posting.
  if (_saveOver() != 0) r["over"] = _saveOver();
  // The level is stored in every mode, although the record carries it only outside "build".
  _saveProtect() = protectionLevel();
  if (!build) r["protect"] = _saveProtect();
  if (mr2 && !ashdeepLoadMode()) {
    // This name has two shapes: a list of map cell updates on the second map, and the attacker's
    // monsters on the third. The merge must see every fresh list, because producing it has already
    // cleared the cells' flags.
    r["monsterupdate"] = J(mergeCellUpdates(getMR2MonsterUpdateSaveData()));
  } else if (mr3 && !ashdeepYard() && GLOBAL::attackingPlayer()) {
    r["monsterupdate"] = J(attackerMonsters());
  }
  if (!build) r["attackid"] = _attackID();
  r["aiattacks"] = J(WMATTACK::Export());
  r["effects"] = EFFECTS::_effectsJSON();
  r["catapult"] = level(GLOBAL::_bCatapult());
  r["flinger"] = level(GLOBAL::_bFlinger());
  if (!GIFTS::_giftsAccepted().empty()) r["gifts"] = J(GIFTS::_giftsAccepted());
  if (!GIFTS::_sentGiftsAccepted().empty()) r["sentgifts"] = J(GIFTS::_sentGiftsAccepted());
  if (!GIFTS::_sentInvitesAccepted().empty()) r["sentinvites"] = J(GIFTS::_sentInvitesAccepted());
  holdSideEffects(r);  // purchase, timeplayed, purchasecomplete, achieved, fbpromos
  r["inventory"] = STORE::InventoryExport();

  // "type" and "destroyed": the first rule that matches.
  const int destroyed = _percentDamaged() >= 90 ? 1 : 0;
  if (mode == "wmattack") {
    // "wmattack" yards get a type only on the first map, or on the third in an Ashdeep yard.
    // Elsewhere just "destroyed" is sent.
    if (mr1 || (mr3 && ashdeepYard()))
      r["type"] = GLOBAL::_loadmode() == "iwmattack" || ashdeepYard() ? "iwm" : "wm";
    r["destroyed"] = destroyed;
  } else if (isOutpostOrAshdeepOutpost() && !build) {
    // An outpost under attack sends no type, even when it is an Ashdeep one, because this rule
    // comes before the Ashdeep rule.
    r["destroyed"] = destroyed;
  } else if (ashdeepYard() || GLOBAL::_loadmode() != mode) {
    // SaveB reads this value back through usesAshdeepRoute: together with the _ashdeepSaveLoad
    // flag it sends the save to the Ashdeep address.
    r["type"] = "ashdeep";
  }
  r["damage"] = _percentDamaged();
  if (!build && (mr1 || ashdeepYard())) r["attackcreatures"] = J(attackerMonsters());
  if (!build) {
    r["attackloot"] = J(attackerDeltaResourcesSaveData());
    r["lootreport"] = J(lootReportSaveData());
  }
  r["empirevalue"] = empireValue;
  if (!isOutpost()) r["champion"] = J(getChampionSaveData());
  if (!build) {
    Json attackers = getAttackingPlayerGuardianSaveData();
    // With no attacking champion data the name is left out altogether, rather than sent as null.
    if (!attackers.is_null()) r["attackerchampion"] = J(attackers);
  }
  // In the player's own home yard the weapons go under "siege" below, so this name carries the
  // text "null", which is what an encoded null looks like.
  r["attackersiege"] = build && homeYard ? "null" : J(SiegeWeapons::exportWeapons());
  if (std::optional<Json> i = ashdeepResourcesSaveData()) r["iresources"] = J(*i);
  if (build && homeYard) {
    r["siege"] = J(SiegeWeapons::exportWeapons());
  } else {
    // Anywhere else the weapons being exported are not stored as this yard's: the "siege" value
    // that came with the load is sent back unchanged, or null if there was none.
    const Json& loaded = loadObject();
    r["siege"] = J(loaded.is_object() && loaded.contains("siege") ? loaded["siege"] : Json());
  }
  if (mr2) r["buildingresources"] = J(AutoBankManager::updateSaveData());
  // Here and for the events and handlers below, a null export means nothing to save, and the name
  // is left out.
  if (Json fp = FrontPageHandler::exportData(); !fp.is_null()) r["frontpage"] = J(fp);
  if (Json ev = ReplayableEventHandler::exportData(); !ev.is_null()) r["events"] = J(ev);
  if (mr3 && !ashdeepYard()) {
    r["buildinghealthdata"] = J(buildingData.damagedHealth);
    r["healtime"] = getEstimatedRepairDuration();
  }
  if (const auto& p = GLOBAL::player())
    for (IHandler* h : p->handlers())
      if (Json v = h->exportData(); !v.is_null()) r[h->name()] = J(v);
  return getOrderedSaveVariablesFromObject(r);
}

}  // namespace qf
