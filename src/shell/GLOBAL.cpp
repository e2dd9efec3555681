/*
 * Keeps the game's shared state in two structs per GameContext, one for game fields and one for
 * platform services, and hands out references to their members through static accessors. Setup
 * prepares a yard for a mode: player and modes first, then clocks and attack figures, then music
 * and resource names, and BASE::Setup at the end. _loadmode keeps the mode as asked for, while
 * _mode holds its plain counterpart; comparing the two is how Setup tells an Ashdeep yard from a
 * plain one. Clear drops the building pointers and the tick lists.
 */
#include "shell/GLOBAL.hpp"

#include "ai/ATTACK.hpp"
#include "alliances/POWERUPS.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/catalogue.hpp"
#include "catalogue/hooks.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "shell/GameContext.hpp"
#include "shell/HubText.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/Timekeeper.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
struct GameEvents {
  GameEventDispatcher dispatcher;
};

// QF_GLOBAL_MEMBERS is expanded twice: here into fields with their start values, and further down
// into accessors that return references to them. Name and type therefore cannot drift apart, and a
// field is added or removed in that one list.
struct HubState {
#define QF_GLOBAL_FIELD(type, name, ...) type name = type(__VA_ARGS__);
  QF_GLOBAL_MEMBERS(QF_GLOBAL_FIELD)
#undef QF_GLOBAL_FIELD
};

// Looked up in the current context at each call, so a change of context changes the whole hub; a
// reference kept from before still belongs to the old one.
HubState& hubState() { return GameContext::current().service<HubState>(); }

// The origin ("scheme://host[:port]") of an address; empty when it has none.
std::string originOf(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  auto end = url.find('/', scheme + 3);
  return url.substr(0, end);
}

// Declared ahead because HubServices names it as the default opener, while its body needs
// services().
void openAllowedPage(const std::string& url, const std::string& window);

struct HubServices {
  StagePtr stage;
  std::shared_ptr<PageBridge> bridge;
  std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  // Declared after the clock it is made on, so it is destroyed before it.
  std::unique_ptr<fx::Tweener> tweener;
  GLOBAL::UpwardHooks upward;
  std::shared_ptr<LocalStore> store;
  GLOBAL::UrlOpener opener = openAllowedPage;
  GLOBAL::BrowserLauncher browser;  // empty: the desktop's own
};

HubServices& services() { return GameContext::current().service<HubServices>(); }

// Pages of our own servers are opened, and the community invite address the settings name
// (that address itself, not any page of its host).
void openAllowedPage(const std::string& url, const std::string&) {
  std::vector<std::string> allowed;
  for (const std::string* root : {&GLOBAL::serverUrl(), &GLOBAL::cdnUrl()}) {
    std::string origin = originOf(*root);
    if (!origin.empty()) allowed.push_back(origin);
  }
  const value::Json& extra = GameContext::current().settings().extra;
  // The list is built anew for each call, so the invite's origin is let through for this one
  // address and not for later ones.
  if (extra.is_object() && extra.contains("communityInviteUrl") && extra["communityInviteUrl"] == url)
    allowed.push_back(originOf(url));
  if (const GLOBAL::BrowserLauncher& browser = services().browser)
    net::openWebPage(url, allowed, browser);
  else
    net::openWebPage(url, allowed);
}

// Ashdeep mode first, its plain counterpart second; the mode tests and the conversion below all
// read this table.
const std::array<std::pair<const char*, const char*>, 6> kAshdeepModes = {{{"ibuild", "build"},
                                                                           {"iview", "view"},
                                                                           {"iattack", "attack"},
                                                                           {"ihelp", "help"},
                                                                           {"iwmview", "wmview"},
                                                                           {"iwmattack", "wmattack"}}};

struct ResourceRow {
  const char* id;
  // One index serves both the plain and the Ashdeep name list, so the two must keep the same
  // order: "r3" has index 2, which is "#r_putty#" in the plain one.
  int nameIndex;  // index into the name-key lists
  const char* frame;
  const char* ashdeepFrame;
};
const ResourceRow kResourceRows[] = {{"r1", 0, "twig", "bone"},       {"r2", 1, "pebble", "coal"},
                                     {"r3", 2, "putty", "sulfur"},    {"r4", 3, "goo", "magma"},
                                     {"radud", 4, "radud", "radud2"}, {"time", 5, "time", "time2"}};

// An unknown id gives null, which the callers turn into a placeholder text.
const ResourceRow* resourceRow(const std::string& id) {
  for (const ResourceRow& row : kResourceRows)
    if (id == row.id) return &row;
  return nullptr;
}

const std::vector<std::string> kPlainResourceNames = {"#r_twigs#", "#r_pebbles#", "#r_putty#",
                                                      "#r_goo#",   "#r_radud#",   "#r_time#"};

// Takes the load mode, because _mode has already lost the difference between "iattack" and
// "attack". Modes not named here, such as "build" and "view", get "musicbuild".
const char* musicOfLoadMode(const std::string& loadMode) {
  if (loadMode == "iattack" || loadMode == "iwmattack") return "musiciattack";
  if (loadMode == "ibuild" || loadMode == "ihelp" || loadMode == "iview") return "musicibuild";
  if (loadMode == "attack" || loadMode == "wmattack") return "musicattack";
  return "musicbuild";
}

// Knows plain names only; an Ashdeep mode such as "iattack" gives false.
bool isVisitOrAttackMode(const std::string& m) {
  return m == "attack" || m == "wmattack" || m == "view" || m == "wmview";
}
}  // namespace

#define QF_GLOBAL_DEFINE(type, name, ...) \
  type& GLOBAL::name() { return hubState().name; }
QF_GLOBAL_MEMBERS(QF_GLOBAL_DEFINE)
#undef QF_GLOBAL_DEFINE

GameEventDispatcher& GLOBAL::eventDispatcher() {
  return GameContext::current().service<GameEvents>().dispatcher;
}

const EnumBaseMode& GLOBAL::e_BASE_MODE() {
  static const EnumBaseMode modes;
  return modes;
}

// --- platform services ---

StagePtr& GLOBAL::stage() { return services().stage; }
void GLOBAL::setPageBridge(std::shared_ptr<PageBridge> bridge) { services().bridge = std::move(bridge); }
PageBridge* GLOBAL::pageBridge() { return services().bridge.get(); }
// Tweens in progress go with the old tweener, and a reference from an earlier tweener() call no
// longer holds.
void GLOBAL::setClock(std::shared_ptr<Clock> clock) {
  HubServices& s = services();
  s.tweener.reset();  // made again on the new clock
  s.clock = std::move(clock);
}
const Clock& GLOBAL::clock() { return *services().clock; }
fx::Tweener& GLOBAL::tweener() {
  HubServices& s = services();
  if (!s.tweener) s.tweener = std::make_unique<fx::Tweener>(*s.clock);
  return *s.tweener;
}
GLOBAL::UrlOpener& GLOBAL::urlOpener() { return services().opener; }
GLOBAL::BrowserLauncher& GLOBAL::browserLauncher() { return services().browser; }
GLOBAL::UpwardHooks& GLOBAL::upward() { return services().upward; }
std::shared_ptr<LocalStore>& GLOBAL::localStore() { return services().store; }

catalogue::Catalogue& GLOBAL::catalogue() {
  // The factory runs when the catalogue is first made, so the stat hook is in place before
  // builtIn() and is not set again on later calls.
  return GameContext::current().service<catalogue::Catalogue>([] {
    // Requirement checks read the Ashdeep town hall's level through the stats.
    catalogue::setStatGetHook(
        [](std::string_view key) { return value::toInt32(static_cast<double>(StatGet(std::string(key)))); });
    return catalogue::Catalogue::builtIn();
  });
}

// --- modes ---

bool GLOBAL::isInAttackMode() {
  const std::string& m = mode();
  return m == "wmattack" || m == "iwmattack" || m == "iattack" || m == "attack";
}

bool GLOBAL::isValidMode(const std::string& m) {
  for (const std::string* known : e_BASE_MODE().all())
    if (*known == m) return true;
  return false;
}

bool GLOBAL::isAshdeepMode(const std::string& m) {
  for (const auto& [ashdeep, plain] : kAshdeepModes)
    if (m == ashdeep) return true;
  return false;
}

// "iwmattack" gives "wmattack"; a plain or unknown mode comes back unchanged.
std::string GLOBAL::ashdeepToDefaultMode(const std::string& m) {
  for (const auto& [ashdeep, plain] : kAshdeepModes)
    if (m == ashdeep) return plain;
  return m;
}

// An empty argument means the current load mode; _mode would not do, since Setup stores the plain
// name there.
bool GLOBAL::AshdeepMode(const std::string& m) { return isAshdeepMode(m.empty() ? _loadmode() : m); }

// --- player records and the core building ---

void GLOBAL::setAttackingPlayer(std::shared_ptr<Player> p) {
  // The flag marks a player other than the yard's own; a null record only empties the slot.
  if (p && p != _player()) p->isAttacking = true;
  _attackingPlayer() = std::move(p);
}

void GLOBAL::setTownHall(ICoreBuilding* core) {
  if (!core) {
    _bTownhall() = nullptr;
    return;
  }
  // A core building that is not a BFOUNDATION leaves the earlier town hall in place; only null
  // clears it.
  if (auto* building = dynamic_cast<BFOUNDATION*>(core)) _bTownhall() = building;
}

// --- set-up ---

void GLOBAL::Setup(const std::string& baseMode) {
  HubState& h = hubState();
  h._player = std::make_shared<Player>();
  h._loadmode = baseMode;
  h.connectionCounter = 0;
  // "iattack" leaves _loadmode as "iattack" and makes _mode "attack". An unknown mode still goes
  // into _loadmode, but _mode keeps its former value.
  if (isValidMode(baseMode)) h._mode = ashdeepToDefaultMode(baseMode);

  h._fps = 40;
  h._FPSframecount = 0;
  h._FPSarray.clear();
  h._FPStimestamp = 0;

  if (const auto& setRoot = upward().prependImagePath) setRoot(h._storageURL);
  MapRoom3AssetCache::instance().Load();
  MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);

  // Made once and started again by later set-ups, so holders of the pointer keep the same object.
  if (!h._timekeeper) h._timekeeper = std::make_shared<Timekeeper>();
  h._timekeeper->start();
  // Lowers the flag that ERRORMESSAGE::Show raises.
  h._halt = false;

  h._mapWidth = 800;
  h._mapHeight = 800;
  h._zoomed = false;
  h._averageAltitude.Set(125);
  h._outpostCapacity.Set(2000000);

  h._attackersCatapult = 0;
  h._attackersFlinger = 0;
  h._savedAttackersDeltaResources = zeroResources();
  h._attackersDeltaResources = AttackerDeltaResources{};
  h._attackerMonsterOverdrive.Set(0);

  if (h._mode != e_BASE_MODE().BUILD) {
    HOUSING::Cull();
    h._attackersResources = h._resources;  // the same set: spending in the attack is the player's
    // The overdrives are copied by value, unlike the resources above, so a later change to the
    // player's own does not reach the attack's copy.
    h._attackerMonsterOverdrive = SecNum(static_cast<double>(h._playerMonsterOverdrive.Get()));
    h._attackerMonsterDefenseOverdrive = SecNum(static_cast<double>(h._playerMonsterDefenseOverdrive.Get()));
    h._attackerMonsterSpeedOverdrive = SecNum(static_cast<double>(h._playerMonsterSpeedOverdrive.Get()));
    // First choice for the levels: the buildings on hand, or 0 without one. The map room branches
    // below may replace them.
    if (h._bFlinger) h._attackersFlinger = static_cast<int>(h._bFlinger->_lvl.Get());
    if (h._bCatapult) h._attackersCatapult = static_cast<int>(h._bCatapult->_lvl.Get());
    if (BASE::isAshdeepMainYardOrOutpost() && h._bHousing)
      h._attackersFlinger = static_cast<int>(h._bHousing->_lvl.Get());

    MapRoomManager& maps = MapRoomManager::instance();
    const bool warPower =
        maps.isInMapRoom2or3() && POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR, "NORMAL");
    // The power is looked up only in map rooms 2 and 3; elsewhere the countdown is 300.
    ATTACK::_countdown() = warPower ? 420 : 300;

    if (maps.isInMapRoom3() && isVisitOrAttackMode(baseMode)) {
      // Here the attacker gets a separate set holding the four current amounts, replacing the
      // shared one, so spending from it leaves _resources alone. The siege levels come from the
      // stored player levels instead of the buildings.
      auto copy = std::make_shared<HolderSet>();
      for (const char* r : {"r1", "r2", "r3", "r4"})
        (*copy)[r].Set(static_cast<double>(h._resources->get(r)));
      (*copy)["catapult"] = h._playerCatapultLevel;
      (*copy)["flinger"] = h._playerFlingerLevel;
      h._attackersResources = copy;
      h._attackersCatapult = static_cast<int>(h._playerCatapultLevel.Get());
      h._attackersFlinger = static_cast<int>(h._playerFlingerLevel.Get());
    } else if (h._mode == h._loadmode) {
      // This branch is for plain modes only. The catapult level is replaced only if the map
      // resources hold one, while the flinger level becomes 4 whatever was found above; an Ashdeep
      // mode skips all this and keeps its level.
      if (maps.isInMapRoom2() && isVisitOrAttackMode(baseMode)) {
        if (const SecNum* catapult = h._attackerMapResources.find("catapult"))
          h._attackersCatapult = static_cast<int>(catapult->Get());
      }
      h._attackersFlinger = 4;
    }
  }

  SOUNDS::PlayMusic(musicOfLoadMode(h._loadmode));

  h._render = false;
  h._creepCount = 0;
  h._timePlayed = 0;
  // Equal modes mean a plain yard; "ibuild" against "build" picks the Ashdeep names.
  h._resourceNames = h._loadmode == h._mode ? kPlainResourceNames : h.iresourceNames;

  // Comes last, when the mode, the attack figures and the resource names are in place.
  BASE::Setup();
}

void GLOBAL::Clear() {
  // Only the hub's pointers are emptied, the buildings themselves are not deleted here; player,
  // modes and resources stay as they are.
  HubState& h = hubState();
  for (BuildingHandle* p : {&h._bBaiter, &h._bFlinger, &h._bCatapult, &h._bHatchery, &h._bHatcheryCC,
                          &h._bHousing, &h._bJuicer, &h._bLocker, &h._bTower, &h._bMap, &h._bStore,
                          &h._bTownhall, &h._bRadio, &h._bSiegeLab, &h._bSiegeFactory, &h._bCage})
    *p = nullptr;
  h.tickables = {};
  h.fastTickables = {};
}

void GLOBAL::SetBuildingProps() {
  // The table chosen depends on the yard type, the map room and the flags, so this has to run
  // again when one of them changes; buildingRecord reads whatever was chosen last.
  _buildingProps() = &catalogue().SetBuildingProps(static_cast<int>(BASE::yardType()),
                                                   MapRoomManager::instance().isInMapRoom3(), _flags());
}

const catalogue::BuildingProps* GLOBAL::buildingRecord(int type) {
  return catalogue::recordForType(_buildingProps(), type);
}

void GLOBAL::LanguageSetup() {
  value::Json token, language;
  if (const auto& store = localStore()) {
    token = store->get("token");
    language = store->get("language");
  }
  // Set before the two KEYS calls below, so they find the root of the language files.
  KEYS::_storageURL() = languageUrl();
  KEYS::GetSupportedLanguages();
  // A stored language counts only together with a token: with "de" stored but no token the default
  // is loaded. Without a store both values are null, which leads to the default too.
  const bool stored = value::truthy(token) && language.is_string() && !language.get<std::string>().empty();
  KEYS::Setup(stored ? language.get<std::string>() : KEYS::DEFAULT_LANGUAGE);
}

// The argument is ignored; the box shows the "wait_processing" text whatever the caller passes.
void GLOBAL::WaitShow(const std::string&) { PLEASEWAIT::Show(hub::text("wait_processing")); }
void GLOBAL::WaitHide() { PLEASEWAIT::Hide(); }

std::string GLOBAL::getResourceName(const std::string& id, bool ashdeep) {
  const ResourceRow* row = resourceRow(id);
  if (!row) return "???";
  const std::vector<std::string>& names = ashdeep ? iresourceNames() : _resourceNames();
  if (row->nameIndex >= static_cast<int>(names.size())) return "???";
  return hub::text(names[row->nameIndex]);
}

std::string GLOBAL::getResourceFrame(const std::string& id, bool ashdeep) {
  const ResourceRow* row = resourceRow(id);
  if (!row) return "unknown";
  // The yard on screen can decide as well as the flag: "r1" gives "bone" in an Ashdeep yard even
  // when the flag is false, and "twig" elsewhere.
  return ashdeep || BASE::isAshdeepMainYardOrOutpost() ? row->ashdeepFrame : row->frame;
}

}  // namespace qf
