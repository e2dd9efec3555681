/*
 * Turns a successful load reply into the state of the yard model, the hub and the services around
 * them, then has the yard built. readReply runs the step functions in a fixed order, and later
 * steps lean on earlier ones: quest counters, the clamped time, the map version and the wild
 * yard's id are set before they are read. Sections the yard cannot do without go through required,
 * whose exception leaves readReply at once; what was written up to then stays. Other fields are
 * read through helpers that give null or NaN when absent, so each step picks its own default.
 * BASE::Build runs last, when the model is complete.
 */
#include "yard/BaseLoadReply.hpp"

#include <cmath>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "chat/Chat.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "effects/EFFECTS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "yard/BaseAllianceReply.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GAME.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MapHome.hpp"
#include "shell/utils/ProfilePicture.hpp"
#include "siege/SiegeWeapons.hpp"
#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/WORKERS.hpp"

namespace qf::yardload {

namespace {

using Json = value::Json;

// One shared null that outlives every call, so at can return a reference even when the key is
// absent.
const Json& none() {
  static const Json n;
  return n;
}
bool has(const Json& o, const char* k) { return o.is_object() && o.contains(k); }
// Never throws: a missing key, or an o that is no object, reads as null, so calls can be nested,
// as in at(at(r, "stats"), "achievements"). The result points into o, so o must outlive it.
const Json& at(const Json& o, const char* k) { return has(o, k) ? o[k] : none(); }
bool truthyAt(const Json& o, const char* k) { return value::truthy(at(o, k)); }
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }
// A number field; absent reads as NaN, as the record's own reading would.
double real(const Json& o, const char* k) { return has(o, k) ? value::toNumber(o[k]) : std::nan(""); }

// Null, an array or a number under the key counts as missing too, even an empty array. The
// exception ends the whole load in BASE::handleBaseLoadSuccessful, which offers a retry; use this
// only for sections without which no yard can be built.
const Json& required(const Json& o, const char* k) {
  if (!has(o, k) || !o[k].is_object()) throw Unreadable(std::string("missing ") + k);
  return o[k];
}

bool buildMode() { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; }
bool modeIs(std::initializer_list<const char*> modes) {
  for (const char* m : modes)
    if (GLOBAL::mode() == m) return true;
  return false;
}

// The yard model's own writes of the counters it keeps (they exist from QUESTS::Setup).
void setQuestCounter(const char* name, double v) { QUESTS::_global()[name] = v; }

// Writing a key into something that is not an object would throw, so the flags are first made an
// empty object if they are none.
void setFlag(const char* name, int v) {
  if (!GLOBAL::_flags().is_object()) GLOBAL::_flags() = Json::object();
  GLOBAL::_flags()[name] = v;
}

// --- steps 4 to 23: identity and time ---
void identityAndTime(const Json& r) {
  MapRoomManager& maps = MapRoomManager::instance();
  const Json& player = at(r, "player");
  if (value::truthy(player) && truthyAt(player, "buffs"))
    BASE::s_resourceCells() = at(player["buffs"], "resources");
  // On the third map the reply decides which base this is; elsewhere the id that sendLoad took
  // from the request stands.
  if (maps.isInMapRoom3()) BASE::_baseID() = value::toInt64(at(r, "baseid"));

  // True from the first reply on, and set before any required section is read. If this reply then
  // proves unreadable, the retry already takes the else branch and does not report "baseend"
  // again.
  if (!BASE::_loadedSomething()) {
    if (GLOBAL::pageBridge()) GLOBAL::CallJS("kq.recordStats", Json::array({"baseend"}));
    BASE::_loadedSomething() = true;
    GAME::_firstLoadComplete() = true;
  } else {
    BASE::_firstBaseLoaded() = false;
  }
  if (buildMode()) GLOBAL::_openBase() = nullptr;

  // The first section that can end the load. The flags also have to be in before
  // attacksAndPromotions, which tests some of them and adds its own.
  GLOBAL::SetFlags(required(r, "flags"));
  // Must come before every setQuestCounter in this file, here and in progress, since the counters
  // exist only from this call on.
  QUESTS::Setup();
  GLOBAL::_reloadonerror() = false;

  // The stage held now, before this reply's own stage is applied.
  if (TUTORIAL::hasFinished()) BASE::_isProtected() = value::toInt64(at(r, "protected"));
  BASE::_isFan() = 0;
  BASE::_isBookmarked() = 0;
  if (truthyAt(r, "fan")) setQuestCounter("bonus_fan", 1);
  if (truthyAt(r, "bookmarked")) setQuestCounter("bonus_bookmark", 1);
  if (truthyAt(r, "giftsentcount")) setQuestCounter("bonus_gifts", value::toNumber(r["giftsentcount"]));
  // The installs the player's invitations brought, as the server counts them (as the save and
  // page replies carry them): a fixed stand-in number would complete every invitation quest.
  BASE::_installsGenerated() = value::Reader(r).int32("installsgenerated");
  setQuestCounter("bonus_invites", BASE::_installsGenerated());

  BASE::_lastProcessed() = value::toInt64(at(r, "savetime"));
  GLOBAL::t() = BASE::_lastProcessed();
  BASE::_currentTime() = value::toInt64(at(r, "currenttime"));
  // Two days in seconds: at most that much time is left to catch up. With a currenttime of 1000000
  // and a savetime of 500000, _lastProcessed becomes 827200; a savetime of 900000 is kept as it
  // is.
  constexpr std::int64_t kTwoDays = 172800;
  if (BASE::_lastProcessed() < BASE::_currentTime() - kTwoDays)
    BASE::_lastProcessed() = BASE::_currentTime() - kTwoDays;

  BASE::_lastSaveID() = value::toInt64(at(r, "id"));
  BASE::_baseSeed() = value::toInt32(at(r, "baseseed"));
  BASE::_loadedBaseID() = value::toInt32(at(r, "baseid"));
  // Written in build mode only, so during an attack or a visit these two still name the last yard
  // loaded in build mode.
  if (buildMode()) {
    BASE::_loadedFriendlyBaseID() = BASE::_loadedBaseID();
    BASE::_loadedYardType() = BASE::yardType();
  }
  BASE::_loadedFBID() = real(r, "fbid");
  BASE::_userID() = value::toInt32(at(r, "userid"));
}

// --- steps 24 to 31: alliance, power-ups, world map ---
void allianceAndMap(const Json& r) {
  MapRoomManager& maps = MapRoomManager::instance();
  yardalliance::apply(r, false);
  BASE::_attackID() = value::toInt32(at(r, "attackid"));

  const Json& size = at(r, "worldsize");
  if (value::truthy(size) && size.is_array() && size.size() >= 2) {
    // The world's size, not the yard's.
    maps.setWorldSize(value::toNumber(size[0]), value::toNumber(size[1]));
  }
  // Stays on 3 if the third map is the current one; otherwise an ashdeep yard gets version 1 and
  // any other yard version 2. The home coordinates below are read by the version set here, so this
  // has to come first.
  if (truthyAt(r, "usemap"))
    maps.setMapRoomVersion(maps.currentIsMapRoom3 ? 3 : BASE::isAshdeepMainYardOrOutpost() ? 1 : 2);

  const Json& home = at(r, "homebase");
  if (maps.isInMapRoom2() && buildMode()) {
    if (truthyAt(r, "homebaseid")) GLOBAL::_homeBaseID() = value::toNumber(r["homebaseid"]);
    if (value::truthy(home) && home.is_array()) {
      // Coordinate 0 is valid, hence the test against -1. NaN fails the comparison as well, so an
      // unreadable coordinate ends in the log below, and the home and outposts known so far are
      // kept.
      if (home.size() == 2 && value::toNumber(home[0]) > -1 && value::toNumber(home[1]) > -1) {
        const Json& outposts = at(r, "outposts");
        if (value::truthy(outposts) && outposts.is_array()) {
          GLOBAL::_mapOutpost().clear();
          GLOBAL::_mapOutpostIDs().clear();
          for (const Json& o : outposts) {
            // An outpost is a triple of x, y and id; anything else is skipped whole. Both lists
            // grow together, so the same index in each means the same outpost.
            if (!o.is_array() || o.size() != 3) continue;
            GLOBAL::_mapOutpost().push_back(Point{value::toNumber(o[0]), value::toNumber(o[1])});
            GLOBAL::_mapOutpostIDs().push_back(value::toNumber(o[2]));
          }
        }
        GLOBAL::_mapHome() = Point{value::toNumber(home[0]), value::toNumber(home[1])};
        MapHome::_known() = true;
      } else {
        std::string joined;
        for (std::size_t i = 0; i < home.size(); ++i) joined += (i ? "," : "") + value::toText(home[i]);
        LOGGER::Log("err", "BASE.Process Invalid home base coordinate. " + joined);
      }
    }
    // Stands outside the check of the home coordinates: a reply without the field sets it back to
    // 0 even when the home was refused.
    GLOBAL::_empireDestroyed() =
        truthyAt(r, "empiredestroyed") ? value::toInt32(r["empiredestroyed"]) : 0;
  } else if (maps.isInMapRoom3() && value::truthy(home) && home.is_array() && home.size() >= 2) {
    GLOBAL::_mapHome() = Point{value::toNumber(home[0]), value::toNumber(home[1])};
    MapHome::_known() = true;
  }
  GLOBAL::_unreadMessages() = value::toInt32(at(r, "unreadmessages"));
}

// --- steps 32 to 36: resources, update records, mushrooms ---
void resourcesAndUpdates(const Json& r) {
  ResourceSet& res = BASE::_resources();
  const Json& given = at(r, "resources");
  // Without a resources section each of the four resources starts at 1000 with a cap of 10000.
  // With one, the amounts are rounded down and an unreadable amount becomes 0: "r1" of 250.9 gives
  // 250. The caps are not touched in that case.
  if (given.is_null()) {
    for (int n = 1; n <= 4; ++n) {
      res.amount(n).Set(1000);
      res.cap(n) = 10000;
    }
  } else {
    for (int n = 1; n <= 4; ++n) {
      const std::string k = "r" + std::to_string(n);
      res.amount(n).Set(std::floor(finiteOrZero(value::toNumber(at(given, k.c_str())))));
      res.bonus[static_cast<std::size_t>(n - 1)] = value::toNumber(at(given, (k + "bonus").c_str()));
    }
  }
  // Without this section the amounts and caps held in _iresources stay as they are.
  const Json& ires = at(r, "iresources");
  if (value::truthy(ires)) {
    for (int n = 1; n <= 4; ++n) {
      const std::string k = "r" + std::to_string(n);
      BASE::_iresources().amount(n).Set(std::floor(finiteOrZero(value::toNumber(at(ires, k.c_str())))));
      BASE::_iresources().cap(n) = static_cast<double>(value::toInt64(at(ires, (k + "max").c_str())));
    }
  }

  const Json& updates = at(r, "updates");
  // Either the records are processed or, with none to process, the last id is taken straight from
  // the reply; "lastupdate" is not read when there are records.
  if (updates.is_array() && !updates.empty()) {
    UPDATES::Process(updates);
  } else {
    UPDATES::_lastUpdateID() = value::toInt64(at(r, "lastupdate"));
  }

  // The section itself must be there, but its parts may be absent: sendLoad emptied the list and
  // set the last spawn to 0, and those values then stand.
  const Json& mushrooms = required(r, "mushrooms");
  if (truthyAt(mushrooms, "l") && mushrooms["l"].is_array())
    BASE::_mushroomList() = mushrooms["l"].get<base::JsonList>();
  if (truthyAt(mushrooms, "s")) BASE::_lastSpawnedMushroom() = value::toInt64(mushrooms["s"]);
}

// Stops at the first town hall (14) or outpost core (112) of the records.
void coreCheck(const Json& records) {
  // The third map is left out of this check, as is building data that is no object, which has no
  // records to walk.
  if (MapRoomManager::instance().isInMapRoom3() || !records.is_object()) return;
  const IMapRoomCell* cell = GLOBAL::_currentCell();
  for (const auto& [id, record] : records.items()) {
    // A record without a type, or one that is no object, reads as null here and is passed over
    // instead of ending the load.
    const std::int64_t t = value::toInt64(at(record, "t"));
    if (t != 14 && t != 112) continue;
    const std::string base = "Base ID " + std::to_string(BASE::_loadedBaseID());
    // Without a current cell there is nothing to compare the yard with, so neither message is
    // given. A mismatch is only logged and shown; this function does not stop the load.
    if (t == 14 && BASE::isOutpost() && cell && cell->baseType() == 3) {
      LOGGER::Log("err", base + " outpost w TH bdg");
      GLOBAL::ErrorMessage("BASE.Process outpost w TH");
    } else if (t == 112 && BASE::isMainYardOrAshdeepMainYard() && cell && cell->baseType() != 3) {
      LOGGER::Log("err", base + " yard w OP bdg");
      GLOBAL::ErrorMessage("BASE.Process yard w outpost");
    }
    return;
  }
}

// --- steps 37 to 47: buildings, value, credits ---
void buildingsAndValue(const Json& r) {
  BASE::_buildingHealthData() = has(r, "buildinghealthdata") ? r["buildinghealthdata"] : Json::object();
  const Json& records = at(r, "buildingdata");
  // More records than any yard holds is no yard, and building them would hold the game for
  // minutes: the load ends on the unreadable reply's road.
  if (records.is_object() && records.size() > static_cast<std::size_t>(BASE::k_MAX_BUILDING_RECORDS))
    throw Unreadable("buildingdata holds " + std::to_string(records.size()) + " records, more than a yard holds");
  // Runs after the limit on the number of records, so an oversized reply is refused before
  // anything walks through it.
  coreCheck(records);
  BASE::_buildingData() = records;

  BASE::_rawGIP() = at(r, "buildingresources");
  // The two results are emptied before updateLoadData gets them, so nothing of the previous yard
  // is mixed in. It is also given _lastProcessed, which identityAndTime has already held to two
  // days.
  BASE::_processedGIP() = Json::object();
  BASE::_GIP() = ResourceSet{};
  BASE::_lastProcessedGIP() =
      AutoBankManager::updateLoadData(BASE::_rawGIP(), BASE::_GIP(), BASE::_processedGIP(),
                                      BASE::_lastProcessed(), BASE::_lastProcessedGIP());

  BASE::_baseName() = value::toText(at(r, "basename"));
  // An absent or null name becomes an empty one, whatever text toText makes of null.
  if (!has(r, "basename") || r["basename"].is_null()) BASE::_baseName().clear();
  // A yard without a value keeps 0: a NaN here would stay in the base value for the whole run.
  const double value = real(r, "basevalue");
  BASE::_baseValue() = std::isfinite(value) ? value : 0;
  BASE::_basePoints() = real(r, "points");
  if (!std::isfinite(BASE::_outpostValue()) || BASE::_outpostValue() == 0) BASE::_outpostValue() = 0;
  if (!std::isfinite(BASE::_basePoints()) || BASE::_basePoints() == 0) BASE::_basePoints() = 0;

  const auto credits = static_cast<double>(value::toInt64(at(r, "credits")));
  // The credits are kept twice, in the yard model and in the hub, and both are set from the same
  // whole number.
  BASE::_credits() = SecNum(credits);
  GLOBAL::_credits() = SecNum(credits);
  BASE::_tempLoot() = at(r, "loot");

  GLOBAL::SetBuildingProps();

  // Emptied first because the loop only adds: entries with a count of 0 or null are left out, and
  // one from the yard before would otherwise remain.
  BASE::_buildingsStored().clear();
  const Json& stored = at(r, "researchdata");
  if (stored.is_object())
    for (const auto& [k, v] : stored.items())
      if (value::truthy(v)) BASE::_buildingsStored()[k] = SecNum(value::toNumber(v));

  // The hub's own resources follow the yard only in build mode; in an attack or a visit the
  // amounts read above belong to the yard on show and must not replace them.
  if (buildMode()) {
    for (int n = 1; n <= 4; ++n)
      (*GLOBAL::_resources())["r" + std::to_string(n)] =
          SecNum(static_cast<double>(BASE::_resources().get(n)));
  }
}

// --- steps 48 to 66: the owner's progress ---
void progress(const Json& r) {
  MapRoomManager& maps = MapRoomManager::instance();
  const Json& stats = required(r, "stats");
  const std::pair<const char*, const char*> counters[] = {{"mp", "mushroomspicked"},
                                                          {"mg", "goldmushroomspicked"},
                                                          {"mob", "monstersblended"},
                                                          {"mobg", "monstersblendedgoo"},
                                                          {"moga", "gift_accept"}};
  // A counter that is absent or 0 is not written, so it keeps the value it has had since
  // QUESTS::Setup.
  for (const auto& [key, counter] : counters)
    if (truthyAt(stats, key)) setQuestCounter(counter, value::toNumber(stats[key]));
  NewPopupSystem::instance().Setup(at(stats, "popupdata"));

  if (truthyAt(stats, "updateid")) GLOBAL::_whatsnewid() = value::toInt32(stats["updateid"]);
  if (has(stats, "updateid_mr2")) {
    // The stage never goes back through a reply that carries it: with 3 held and 2 in the reply, 3
    // stays. Without the field it is at least 1 on the second map and 0 on the others.
    GLOBAL::_mr2TutorialId() =
        std::max<int>(GLOBAL::_mr2TutorialId(), value::toInt32(stats["updateid_mr2"]));
  } else {
    GLOBAL::_mr2TutorialId() = maps.isInMapRoom2() ? std::max(GLOBAL::_mr2TutorialId(), 1) : 0;
  }
  // The fallback is an object with a single entry, so the stat lookups below find an object even
  // when the reply brings none.
  GLOBAL::_otherStats() =
      truthyAt(stats, "other") && stats["other"].is_object() ? stats["other"] : Json{{"s", 1}};
  if (buildMode() && has(GLOBAL::_otherStats(), MAPROOM_DESCENT::kLevelStat))
    MAPROOM_DESCENT::LoadedDescentLevel(value::toInt32(GLOBAL::_otherStats()[MAPROOM_DESCENT::kLevelStat]));
  // The stat moves from 1 to 2 once the event is logged, so the same value does not log it again.
  if (GLOBAL::StatGet("changedToMR2") == 1) {
    LOGGER::StatB(Json{{"st1", "world_map"}, {"st2", "enter"}}, "0");
    GLOBAL::StatSet("changedToMR2", 2);
  }
  if (truthyAt(r, "wmid")) BASE::_wmID() = value::toInt32(r["wmid"]);

  if (const std::shared_ptr<Player>& player = GLOBAL::player())
    player->importAcademyData(at(r, "academy"));
  // Weapons are imported only in build mode on a main yard; for any other yard the section is put
  // aside unread in _oldSiegeData.
  if (buildMode() && BASE::isMainYardOrAshdeepMainYard()) {
    SiegeWeapons::importWeapons(at(r, "siege"));
  } else {
    BASE::_oldSiegeData() = at(r, "siege");
  }
  EFFECTS::Setup(at(r, "effects"));
  const Json& monsters = at(r, "monsters");
  // The section comes in two shapes: with the roster under "housed", or as the roster itself. The
  // whole section is kept in _rawMonsters either way.
  if (const std::shared_ptr<Player>& player = GLOBAL::player())
    player->fillMonsterData(has(monsters, "housed") ? monsters["housed"] : monsters);
  BASE::_rawMonsters() = monsters;
  TRIBES::Setup();
  if (has(r, "wmstatus"))
    WMBASE::Data(r["wmstatus"]);
  else
    WMBASE::Clear();
  // Without a history in the reply the yard has had no raids: the last yard's must not stay.
  WMATTACK::Setup(at(r, "aiattacks"));
  CUSTOMATTACKS::Setup();

  TUTORIAL::Setup();
  TUTORIAL::LoadStage(at(r, "tutorialstage"), buildMode());
  // The tutorial is moved on only in build mode, right after LoadStage has applied the reply's
  // stage.
  if (buildMode()) TUTORIAL::Tick();
}

// --- steps 67 to 73: workers, store, locker, quests, chat, achievements ---
void services(const Json& r) {
  WORKERS::Setup();
  QUEUE::Setup();
  STORE::Data(at(r, "storeitems"), at(r, "storedata"), at(r, "inventory"));
  CREATURELOCKER::Data(required(r, "lockerdata"));

  QUESTS::Data(at(r, "quests"));
  MONSTERBAITER::Setup(at(r, "monsterbaiter"));
  Chat::loadReply(r);

  const Json& achievements = at(at(r, "stats"), "achievements");
  if (value::truthy(achievements)) {
    // The stats have to be in before the retroactive check, which follows them at once.
    ACHIEVEMENTS::Data(achievements);
    ACHIEVEMENTS::CheckRetroactiveAchievments();
  } else if (truthyAt(r, "quests") && buildMode()) {
    // A yard saved before achievements were kept: its quest progress stands in for the stats.
    Json& stats = ACHIEVEMENTS::_stats();
    // Reads the quest counters, so it depends on QUESTS::Data having run above.
    for (const char* name : {"upgrade_champ1", "upgrade_champ2", "upgrade_champ3", "monstersblended"})
      stats[name] = QUESTS::counter(name);
    stats["wm2hall"] = QUESTS::counter("destroy_tribe2");
    if (truthyAt(at(r, "alliancedata"), "alliance_id")) stats["alliance"] = 1;
    ACHIEVEMENTS::Check();
  }
}

// The window of one attacker since the owner's last visit: the attacker's picture and the
// text; a friend gets the button to answer, which turns the window to its three taunts.
class AttackedWindow : public clips::LibraryClip {
 public:
  // Names the art the clip is made from and also serves as the window's own name.
  static constexpr const char* kArt = "popup_attackedme";
  GamePictureLoader picture;
};

void showAttackerPicture(const std::shared_ptr<AttackedWindow>& w, const std::string& address) {
  if (address.empty()) return;
  // The picture may arrive after the window has gone. With a weak pointer the callback does not
  // keep the window alive and does nothing once it is freed.
  std::weak_ptr<AttackedWindow> weak = w;
  w->picture.load(address, [weak](const BitmapDataPtr& loaded) {
    auto self = weak.lock();
    if (!self || !loaded) return;
    // Gone once the window turned to the taunts.
    auto pic = std::dynamic_pointer_cast<DisplayObjectContainer>(self->getChildByName("mcPic"));
    auto holder = pic ? std::dynamic_pointer_cast<DisplayObjectContainer>(pic->getChildByName("mcBG")) : nullptr;
    if (!holder) return;
    auto shown = std::make_shared<Bitmap>(loaded, true);
    // Sized after the bitmap is made, so a picture of any size is shown at 50 by 50.
    shown->setWidth(50);
    shown->setHeight(50);
    holder->addChild(shown);
  });
}

void showTaunts(AttackedWindow& w, const Json& fbid) {
  // Comes first because the loop looks up b1 to b3 right after it, and the first frame's parts,
  // the picture's holder among them, give way to the second's.
  w.gotoAndStop(2);
  for (int n = 1; n <= 3; ++n) {
    auto taunt = w.child<Clip>("b" + std::to_string(n));
    // The number n ties the three together: button b2 stops on its own frame 2 and sends
    // "taunt2.png".
    taunt->gotoAndStop(n);
    // A frame's parts come in below what code added, and the frame's art was added by code.
    w.setChildIndex(taunt.get(), w.numChildren() - 1);
    taunt->addEventListener(events::kClick, [fbid, n](Event&) {
      GLOBAL::CallJS("sendFeed", Json::array({"tauntB", KEYS::Get("js_attackedmyyard"), KEYS::Get("js_tauned"),
                                              "taunt" + std::to_string(n) + ".png", fbid}));
      POPUPS::Next();
    });
  }
}

// One window per attacker; it waits for the end of the catch-up. The attacker's name comes
// from the server and is escaped in the window's markup.
void queueAttackedWindow(const Json& attacker) {
  // Seconds between the attack and the server's current time. A missing or unreadable time could
  // give NaN, which the next line turns into 0 before it is formatted.
  const double since = static_cast<double>(BASE::_currentTime()) - value::toNumber(at(attacker, "lastTime"));
  const std::string when = GLOBAL::ToTime(std::isfinite(since) ? since : 0, true);
  const std::string name = escapeHtml(value::toText(at(attacker, "name")));
  const int count = value::toInt32(at(attacker, "count"));
  const std::string text =
      count > 1 ? KEYS::Get("pop_attackedyouxtimes", Json{{"v1", name}, {"v2", count}, {"v3", when}})
                : KEYS::Get("pop_attackedyou", Json{{"v1", name}, {"v2", when}});
  auto w = createBoundClip<AttackedWindow>(AttackedWindow::kArt);
  w->setName(AttackedWindow::kArt);
  w->gotoAndStop(1);
  w->child<frame>("mcFrame")->Setup();
  w->child<TextField>("tA")->setHtmlText(text);
  if (const Json& pic = at(attacker, "pic"); pic.is_string()) showAttackerPicture(w, pic.get<std::string>());
  auto share = w->child<Button>("bShare");
  if (value::toInt32(at(attacker, "friend")) == 1) {
    share->SetupKey("btn_talktrash");
    share->Highlight(true);
    std::weak_ptr<AttackedWindow> weak = w;
    // A copy, not a reference: the click can come long after this call, and _attackerArray is
    // cleared when another reply is read.
    const Json fbid = at(attacker, "fbid");
    share->addEventListener(events::kClick, [weak, fbid](Event&) {
      if (auto self = weak.lock()) showTaunts(*self, fbid);
    });
  } else {
    share->setVisible(false);
  }
  POPUPS::Push(w);
}

// --- steps 75 to 81: attacks on the yard, the owner, promotions, gifts ---
void attacksAndPromotions(const Json& r) {
  // Cleared in every mode, so a load that lists no attacks shows no windows from the load before.
  BASE::_attackerArray().clear();
  BASE::_attackerNameArray().clear();
  const Json& attacks = at(r, "attacks");
  if (!modeIs({"wmattack", "wmview"}) && value::truthy(attacks) && attacks.is_array()) {
    for (const Json& a : attacks) {
      if (!a.is_object()) continue;
      const Json fbid = at(a, "fbid");
      Json* found = nullptr;
      // Attacks are gathered by fbid. Two records with the same one and start times 100 and 200
      // give one entry with count 2 and lastTime 200; the time is that of the later record in the
      // list, without comparing them. Records without an fbid all read as null and share one
      // entry.
      for (Json& known : BASE::_attackerArray())
        if (known["fbid"] == fbid) found = &known;
      if (found) {
        (*found)["count"] = (*found)["count"].get<int>() + 1;
        (*found)["lastTime"] = at(a, "starttime");
        // Leaves before the push_back below, which may move the array's elements and make the
        // found pointer invalid.
        continue;
      }
      BASE::_attackerArray().push_back(Json{{"fbid", fbid},
                                            {"name", at(a, "name")},
                                            {"pic", at(a, "pic_square")},
                                            {"friend", at(a, "friend")},
                                            {"count", 1},
                                            {"lastTime", at(a, "starttime")}});
      BASE::_attackerNameArray().push_back(Json::array({0, at(a, "name")}));
    }
  }
  // Waits until all attacks are gathered, so each window shows the final count.
  for (const Json& attacker : BASE::_attackerArray()) queueAttackedWindow(attacker);

  if (modeIs({"wmattack", "wmview"})) {
    // A wild yard takes its name from its tribe, found by the _wmID that progress has read, and
    // has no picture.
    BASE::_ownerName() = TRIBES::TribeForBaseID(BASE::_wmID()).name;
    BASE::_ownerPic().clear();
  } else {
    BASE::_ownerName() = at(r, "name").is_string() ? r["name"].get<std::string>() : "";
    BASE::_ownerPic() = at(r, "pic_square").is_string() ? r["pic_square"].get<std::string>() : "";
  }

  if (!GLOBAL::flagTruthy("appportal") && !GLOBAL::flagTruthy("gameportal")) {
    const Json& timer = at(r, "promotiontimer");
    if (value::truthy(timer)) {
      // The timer field has two forms: a number only raises the flag, while the text
      // "purchasereceive" also processes the purchase that came with the reply.
      if (timer.is_number()) setFlag("hasPromo", 1);
      if (timer == "purchasereceive" && truthyAt(r, "purchasereceive")) {
        BUY::purchaseProcess(r["purchasereceive"]);
        BUY::purchaseComplete("purchasereceive");
        setFlag("hasPromo", 1);
      }
    }
    const Json& promos = at(r, "fbpromos");
    if (value::truthy(promos)) {
      // Both the ids and the items are needed for the purchase to be processed; hasPromo is raised
      // below even if one of them is missing.
      if (truthyAt(promos, "ids") && truthyAt(promos, "items")) {
        BASE::_pendingFBPromo() = 1;
        BASE::_pendingFBPromoIDs() =
            at(promos, "ids").is_array() ? promos["ids"].get<base::JsonList>() : base::JsonList{};
        setFlag("hasFBPromo", 1);
        BUY::purchaseProcess(promos["items"]);
        BUY::purchaseComplete("bigcup");
      }
      setFlag("hasPromo", 1);
    }
  }

  BASE::_tempGifts() = at(r, "gifts").is_array() ? r["gifts"].get<base::JsonList>() : base::JsonList{};
  if (truthyAt(r, "sentgifts") && r["sentgifts"].is_array())
    BASE::_tempSentGifts() = r["sentgifts"].get<base::JsonList>();
  BASE::_tempSentInvites() = truthyAt(r, "sentinvites") && r["sentinvites"].is_array()
                                 ? r["sentinvites"].get<base::JsonList>()
                                 : base::JsonList{};
}

}  // namespace

void readReply(const Json& r) {
  // The raw reply is kept before anything is read from it, so it is there even if a later step
  // throws.
  BASE::loadObject() = r;
  identityAndTime(r);
  allianceAndMap(r);
  resourcesAndUpdates(r);
  buildingsAndValue(r);
  progress(r);
  services(r);

  BASE::_guardianData() = guardians::read(at(r, "champion"));
  // At home the player's list takes the very same records: a champion's first write
  // separates them.
  if (buildMode() && BASE::isMainYard()) {
    // Entries are replaced one by one and the list only grows: with three held and two in the
    // reply, the third stays.
    auto& mine = GLOBAL::_playerGuardianData();
    for (std::size_t i = 0; i < BASE::_guardianData().size(); ++i) {
      if (mine.size() <= i) mine.resize(i + 1);
      mine[i] = BASE::_guardianData()[i];
    }
  }
  attacksAndPromotions(r);
  // Everything above has to be in place by now. An exception from the build is caught by the same
  // caller as one from the reading, so it also ends in the retry box.
  BASE::Build();
}

// Called after a reply that was read and built and after one that reported an error, but not after
// an unreadable one or a yard that was taken.
void closingStatistics() {
  LOGGER::StatB(Json{{"st1", std::to_string(MapRoomManager::instance().mapRoomVersion()) + "_loadmode"},
                     {"st2", BASE::yardType()}},
                GLOBAL::mode());
  const std::int64_t id = LOGIN::_playerID();
  // A sample of about one player in a hundred: id 1200 is logged, 1234 is not. Id 0 needs its own
  // test because 0 % 100 is 0 as well.
  if (id != 0 && id % 100 == 0)
    LOGGER::Stat(
        Json::array({LOGGER::STAT_MEM, "loadbase", "0", std::to_string(GLOBAL::clock().nowMs() / 1000)}));
}

}  // namespace qf::yardload
