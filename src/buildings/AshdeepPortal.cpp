// The realm portal's class-level lookups and the ascension of realm monsters.
#include <algorithm>
#include <utility>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/ASHDEEP_ASCENSION_POPUP.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "buildings/HOUSING.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/reader.hpp"
#include "platform/text/html_text.hpp"
#include "player/MonsterData.hpp"
#include "player/Player.hpp"
#include "platform/core/json.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// A monster housed on the surface by the ascension in flight.
struct Climber {
  std::string id;
  MonsterHandle monster;  // none for a record housed during the catch-up
};

struct Ascension {
  std::optional<ASHDEEPPORTAL::AscensionData> data;
  std::map<std::string, std::int64_t> offered;
  Json received;
  std::shared_ptr<ASHDEEP_ASCENSION_POPUP> mc;
  std::vector<Climber> climbers;
};
Ascension& ascension() { return GameContext::current().service<Ascension>(); }

bool realmKind(const std::string& id) { return id.size() >= 2 && id[0] == 'I' && id[1] == 'C'; }

// A realm monster may climb only at full health.
bool healthy(const std::string& id, const Json& record) {
  if (!record.is_object() || !record.contains("health")) return false;
  return value::toNumber(record["health"]) >= CREATURES::GetProperty(id, "health");
}

// How many of the kind may climb: the count itself, or the healthy records of the list.
std::int64_t offeredOf(const std::string& id, const Json& entry) {
  if (entry.is_number()) return std::max<std::int64_t>(0, value::toInt64(entry));
  if (!entry.is_array()) return 0;
  return std::count_if(entry.begin(), entry.end(), [&](const Json& r) { return healthy(id, r); });
}

// Takes the ascended monsters out of the realm's roster as received: from a list the healthy
// records nearest its end, from a count the number.
void takeAscended(const std::string& id, Json& entry, std::int64_t ascended) {
  if (entry.is_number()) {
    entry = value::toInt64(entry) - ascended;
    return;
  }
  if (!entry.is_array()) return;
  for (std::int64_t k = 0; k < ascended; ++k) {
    std::size_t i = entry.size();
    while (i > 0 && !healthy(id, entry[i - 1])) --i;
    if (i == 0) return;
    entry.erase(entry.begin() + static_cast<std::ptrdiff_t>(i - 1));
  }
}

void failed(const std::string& text) {
  LOGGER::Log("err", text);
  GLOBAL::ErrorMessage(text);
}

std::string exchangeUrl() { return GLOBAL::_ashBaseURL() + "ashdeepmonsters"; }

// The realm kept its roster: the climbers leave the surface housing again, so no monster
// lives on both sides.
void sendClimbersBack(const std::vector<Climber>& climbers) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  for (const Climber& c : climbers) {
    MonsterData* kind = player ? player->monsterListByID(c.id) : nullptr;
    MonsterBase* monster = c.monster.get();
    if (kind) {
      auto& records = kind->m_creeps;
      for (std::size_t i = records.size(); i > 0; --i) {
        const CreepInfo& r = records[i - 1];
        if (r.ownerID != 0 || r.self.get() != monster) continue;
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i - 1));
        break;
      }
    }
    if (monster) {
      monster->isDisposable = true;  // its record is gone already
      monster->die();
    }
  }
  HOUSING::HousingSpace();
}

void refused(const std::string& why) {
  sendClimbersBack(std::exchange(ascension().climbers, {}));
  LOGGER::Log("err", "ASHDEEPPORTAL.PageAscensionData " + why);
  GLOBAL::Message(KEYS::Get("msg_err_transfer") + escapeHtml(why));
}

}  // namespace

BFOUNDATION* ASHDEEPPORTAL::building() {
  for (ASHDEEPPORTAL* portal : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>())
    if (portal) return portal;
  return nullptr;
}

bool ASHDEEPPORTAL::isAboveMaxLevel() {
  const BFOUNDATION* portal = building();
  if (!portal || !portal->_buildingProps) return false;
  return portal->_lvl.Get() >= portal->_buildingProps->levelCount();
}

ASHDEEPPORTAL* ASHDEEPPORTAL::AddPortal(int level) {
  auto* portal = dynamic_cast<ASHDEEPPORTAL*>(BASE::addBuildingC(127));
  if (!portal) return nullptr;
  ++BASE::_buildingCount();
  portal->Setup(Json{{"X", kPortalX}, {"Y", kPortalY}, {"t", 127}, {"id", BASE::_buildingCount()}, {"l", level}});
  portal->SetLevel(level);
  return portal;
}

int ASHDEEPPORTAL::GetMaxLevel() const { return _buildingProps ? _buildingProps->levelCount() : 0; }

void ASHDEEPPORTAL::SetLevel(int level) {
  level = std::min(level, GetMaxLevel());
  // Checked before the change: a portal risen to the top unlocks from the next load on.
  if (isAboveMaxLevel() && BASE::isMainYard())
    if (catalogue::PropsTable* live = GLOBAL::_buildingProps())
      for (catalogue::BuildingProps& record : *live)
        if (record.id == 132 || record.id == 129 || record.id == 133 || record.id == 134) record.block = false;
  const int current = static_cast<int>(_lvl.Get());
  if (level == current) return;
  for (int l = current; l < level; ++l) Upgraded();
  RenderClear();
  Update(true);
  Render();
}

void ASHDEEPPORTAL::Show() { setShown(true); }

void ASHDEEPPORTAL::Hide() { setShown(false); }

// The yard draws the portal from its raster items, which take the clips' visibility only when
// they are updated: without that a portal shown at the same level (stage 0's rise to level 1)
// stays undrawn until the camera next moves.
void ASHDEEPPORTAL::setShown(bool shown) {
  for (const auto& clip : {_mc, _mcBase})
    if (clip) clip->setVisible(shown);
  updateRasterData();
}

void ASHDEEPPORTAL::Click(Event* event) {
  const BFOUNDATION* hall = GLOBAL::townHall();
  if (isAboveMaxLevel() &&
      (BASE::isAshdeepMainYardOrOutpost() || (hall && hall->_lvl.Get() >= TOWN_HALL_LEVEL_REQUIREMENT))) {
    BFOUNDATION::Click(event);
    return;
  }
  const std::string& mode = GLOBAL::mode();
  if ((mode == "build" || mode == "ibuild") && !ASHDEEP_EMERGENCE_EVENT::isAttackActive())
    if (const BFOUNDATION* portal = building()) ASHDEEP_EMERGENCE_POPUPS::ShowRSVP(static_cast<int>(portal->_lvl.Get()));
}

void ASHDEEPPORTAL::EnterPortal(bool) {
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains("ashdeep") || value::toNumber(flags["ashdeep"]) != 1) {
    GLOBAL::Message(KEYS::Get("ashdeep_msg_disabled"));
    return;
  }
  if (MAPROOM_DESCENT::DescentPassed())
    ToggleYard();
  else
    EnterDescent();
}

void ASHDEEPPORTAL::EnterDescent() { MAPROOM_DESCENT::Setup(true); }

void ASHDEEPPORTAL::ToggleYard() {
  if (BASE::_saving() || BASE::_loading() || BASE::_saveCounterA() != BASE::_saveCounterB()) {
    // The one-second clock switches once the saves have settled.
    GLOBAL::_toggleYardWaiting() = 1;
    return;
  }
  SwitchYard();
}

void ASHDEEPPORTAL::SwitchYard() {
  MapRoomManager& maps = MapRoomManager::instance();
  maps.setMapRoomVersion(1);
  if (BASE::isAshdeepMainYardOrOutpost())
    BASE::LoadBase("", 0, 0, "build", false, maps.isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD);
  else
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
}

std::optional<ASHDEEPPORTAL::AscensionData>& ASHDEEPPORTAL::_ascensionData() { return ascension().data; }
std::map<std::string, std::int64_t>& ASHDEEPPORTAL::_ogAscensionData() { return ascension().offered; }
value::Json& ASHDEEPPORTAL::_ogAshdeepData() { return ascension().received; }
const std::shared_ptr<ASHDEEP_ASCENSION_POPUP>& ASHDEEPPORTAL::_ascensionMc() { return ascension().mc; }

void ASHDEEPPORTAL::AscendMonsters() {
  if (!BASE::isMainYard()) return;
  PLEASEWAIT::Show(KEYS::Get("msg_loading"));
  URLLoaderApi().load(
      exchangeUrl(), {{"type", "get"}},
      [](const Json& reply) {
        PLEASEWAIT::Hide();
        Ascension& a = ascension();
        a.received = reply.is_object() && reply.contains("imonsters") && reply["imonsters"].is_object()
                         ? reply["imonsters"]
                         : Json::object();
        a.data.emplace();
        a.offered.clear();
        for (const auto& [id, entry] : a.received.items()) {
          if (!realmKind(id)) continue;
          const std::int64_t n = offeredOf(id, entry);
          (*a.data)[id] = SecNum(static_cast<double>(n));
          a.offered[id] = n;
        }
        ShowAscendMonstersDialog();
      },
      [](const std::string&) {
        PLEASEWAIT::Hide();
        failed("ASHDEEPPORTAL.AscendMonsters No ashdeep monster data");
      });
}

void ASHDEEPPORTAL::PageAscensionData() {
  Ascension& a = ascension();
  PLEASEWAIT::Show(KEYS::Get("msg_loading"));
  Json monsters = Json::object();
  if (MapRoomManager::instance().isInMapRoom3()) {
    // The hex map's realm keeps every record: the roster goes back whole, less the climbers.
    monsters = a.received.is_object() ? a.received : Json::object();
    if (a.data)
      for (const auto& [id, left] : *a.data) {
        if (!realmKind(id) || !monsters.contains(id)) continue;
        const auto offered = a.offered.find(id);
        const std::int64_t ascended = (offered == a.offered.end() ? 0 : offered->second) - left.Get();
        if (ascended > 0) takeAscended(id, monsters[id], ascended);
      }
  } else if (a.data) {
    // The realm's kinds as received, less the climbers: the injured, who could not climb,
    // stay below with their health instead of being dropped with the kinds that have none
    // left to offer.
    for (const auto& [id, left] : *a.data) {
      if (!realmKind(id)) continue;
      Json entry = a.received.is_object() && a.received.contains(id) ? a.received[id] : Json(left.Get());
      const auto offered = a.offered.find(id);
      const std::int64_t ascended = (offered == a.offered.end() ? 0 : offered->second) - left.Get();
      if (ascended > 0) takeAscended(id, entry, ascended);
      const bool any = entry.is_array() ? !entry.empty() : entry.is_number() && value::toInt64(entry) > 0;
      if (any) monsters[id] = entry;
    }
  }
  a.data.reset();
  URLLoaderApi().load(
      exchangeUrl(), {{"type", "set"}, {"imonsters", json::encode(monsters)}},
      [](const Json& reply) {
        PLEASEWAIT::Hide();
        if (!value::replySucceeded(reply)) {
          const Json error = reply.is_object() ? reply.value("error", Json()) : Json();
          refused(error.is_string() ? error.get<std::string>() : value::toText(error));
          return;
        }
        ascension().climbers.clear();
        BASE::Save();
      },
      [](const std::string&) {
        PLEASEWAIT::Hide();
        // Most likely never stored: the realm still holds the climbers.
        sendClimbersBack(std::exchange(ascension().climbers, {}));
        failed("ASHDEEPPORTAL.PageAscensionData Could not save ashdeep monster changes");
      });
}

bool ASHDEEPPORTAL::HouseClimber(const std::string& id, Point at) {
  const auto recordsOf = [&id] {
    const std::shared_ptr<Player>& player = GLOBAL::player();
    return player ? player->monsterListByID(id) : nullptr;
  };
  const MonsterData* before = recordsOf();
  const int had = before ? before->numCreeps() : 0;
  if (!HOUSING::HousingStore(id, at)) return false;
  // Only a record the housing made is a climber (a juicing view makes none).
  if (MonsterData* kind = recordsOf(); kind && kind->numCreeps() > had)
    ascension().climbers.push_back({id, kind->m_creeps.back().self});
  return true;
}

void ASHDEEPPORTAL::ShowAscendMonstersDialog() {
  Ascension& a = ascension();
  GLOBAL::BlockerAdd();
  a.mc = ASHDEEP_ASCENSION_POPUP::create();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(a.mc);
  a.mc->Center();
  a.mc->ScaleUp();
}

void ASHDEEPPORTAL::HideAscendMonstersDialog() {
  Ascension& a = ascension();
  if (!a.mc) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  a.mc->removeFromParent();
  a.mc.reset();
}

}  // namespace qf
