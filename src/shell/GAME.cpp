/*
 * Brings the program up. Start publishes the GAME object, puts the platform's parts and the server
 * roots into the hub and hands Data a record derived from the settings. Data works in a fixed
 * order because later steps lean on earlier ones: local store, addresses, layers, screen measures,
 * frame clock, then the login. When a hosting page is available, its named callbacks are bound to
 * handlers across the game, among them openBase, which turns a page request into a yard load.
 */
#include "shell/GAME.hpp"

#include <algorithm>
#include <exception>

#include "alliances/ALLIANCES.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "marketing/MarketingRecapture.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/local_store.hpp"
#include "platform/core/reader.hpp"
#include "platform/display/event.hpp"
#include "platform/text/stats_overlay.hpp"
#include "radio/RADIO.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "utils/exposed/ReferencedExposedStructures.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// A record that is no object, a missing key and a null all read as empty text, so callers need no
// checks of their own; a value that is not a string is converted to text.
std::string textAt(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key) || record[key].is_null()) return "";
  const Json& v = record[key];
  return v.is_string() ? v.get<std::string>() : value::toText(v);
}

int wholeAt(const Json& record, const char* key) { return value::Reader(record).int32(key); }

// The page's "openbase": a yard in help or view mode, unless a save or load is under way.
void openBase(const std::string& text) {
  // A request that arrives at such a moment is dropped, not queued.
  if (BASE::_saveCounterA() != BASE::_saveCounterB() || BASE::_saving() || BASE::_loading()) return;
  // Cleared before the load, so a map cell chosen earlier does not stay current for the yard being
  // opened.
  GLOBAL::_currentCell() = nullptr;
  Json o = JSON::decode(text);
  const std::uint32_t type =
      MapRoomManager::instance().isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD;
  const value::Reader at(o);
  const std::string url = textAt(o, "url"), ashurl = textAt(o, "ashurl");
  // The order decides: a leader view wins over an Ashdeep address, and that address counts only
  // while an Ashdeep yard is the current one. Anything else opens the plain url in help mode.
  if (at.truthy("viewleader")) {
    BASE::LoadBase(url, at.whole("userid"), at.whole("baseid"), "view", true, type);
  } else if (!ashurl.empty() && BASE::isAshdeepMainYardOrOutpost()) {
    BASE::LoadBase(ashurl, 0, at.whole("ashbaseid"), "iview", true, EnumYardType::ASHDEEP_YARD);
  } else {
    BASE::LoadBase(url, at.whole("userid"), at.whole("baseid"), "help", true, type);
  }
}

// The display's listeners run in the game's guard while this context lives.
struct DisplayListenerGuard {
  // Held as a service of the context, so this destructor clears the dispatcher's static guard
  // pointer when the context goes.
  ~DisplayListenerGuard() { EventDispatcher::setListenerGuard(nullptr); }
};

}  // namespace

// The exposed classes are named before anything else is made.
GAME::GAME() { ReferencedExposedStructures::Include(); }
GAME::~GAME() = default;

std::shared_ptr<GAME> GAME::Start(Platform platform) {
  auto game = std::make_shared<GAME>();
  // Published before the stage and Data are touched, so code they run can already reach
  // _instance().
  state().instance = game;
  GLOBAL::stage() = platform.stage;
  GLOBAL::setPageBridge(platform.page);
  // Local mode covers both cases: no page bridge at all, and a bridge that reports itself
  // unavailable.
  GLOBAL::_local() = !(platform.page && platform.page->available());
  if (platform.stage) platform.stage->addChild(game);
  if (platform.guard) {
    platform.guard->setSink(&GAME::uncaughtErrorThrown);
    // Asking for the service is what creates it; only its destructor matters, so the result is not
    // kept.
    GameContext::current().service<DisplayListenerGuard>();
    EventDispatcher::setListenerGuard(platform.guard);
  }

  const Settings& settings = GameContext::current().settings();
  GLOBAL::serverUrl() = settings.serverUrl;
  GLOBAL::cdnUrl() = settings.contentUrl;
  GLOBAL::apiVersionSuffix() = settings.apiSuffix;
  game->Data(startupRecord(settings), false);
  return game;
}

Json GAME::startupRecord(const Settings& s) {
  Json record = Json::object();
  // Data then reads empty text for the addresses and 0 for the numbers, with no special case
  // there.
  if (s.serverUrl.empty()) return record;
  // The parts are joined without adding slashes, so the roots and the suffix must bring their own.
  // A root "S/" and a suffix "v9/" give "S/api/v9/", and ashbaseurl becomes "S/api/v9/qf/base/".
  const std::string api = s.serverUrl + "api/" + s.apiSuffix;
  record["_baseURL"] = s.serverUrl + "base/";
  record["_apiURL"] = api;
  record["ashbaseurl"] = api + "qf/base/";
  record["_mapURL"] = s.serverUrl + "worldmapv2/";
  record["map3url"] = s.serverUrl + "worldmapv3/";
  record["_allianceURL"] = s.serverUrl + "alliance/";
  record["languageurl"] = s.contentUrl + "gamestage/assets/";
  record["_storageURL"] = s.contentUrl + "assets/";
  record["_soundPathURL"] = s.contentUrl + "assets/sounds/";
  record["_countryCode"] = "us";
  return record;
}

void GAME::setLauncherVars() {
  const Settings& s = GameContext::current().settings();
  // A store that cannot be opened or written does not stop the start-up: the steps after the
  // failing one are skipped, the failure is logged and Data goes on.
  try {
    auto store = std::make_shared<LocalStore>(LocalStore::open(s.dataDir, "qfnz_data"));
    GLOBAL::localStore() = store;
    if (const std::string& why = store->loadError(); !why.empty()) {
      // The reason up to the reader's own words, which may quote the file (and a token in it).
      LOGGER::Log("err", "Local store not read (" + why.substr(0, why.find(": ")) + "), kept aside as " +
                             store->path() + ".bad");
    }
    // An empty setting leaves the value stored by an earlier run in place; a given one replaces it
    // and is flushed at once.
    if (!s.language.empty()) {
      store->set("language", s.language);
      store->flush();
    }
    if (!s.token.empty()) {
      token() = s.token;
      store->set("token", s.token);
      store->flush();
    }
  } catch (const std::exception& e) {
    // The failure's text never carries the token: the store names only its path.
    LOGGER::Log("err", std::string("Error setting token from loader: ") + e.what());
  }
}

void GAME::Data(const Json& record, bool /*contained*/) {
  // Has to come before the login: GLOBAL::LanguageSetup reads the token and the language from the
  // store opened here.
  setLauncherVars();                                           // 1
  GLOBAL::_baseURL() = textAt(record, "_baseURL");             // 3
  profiler_ = std::make_shared<StatsOverlay>(profilerClock_);  // 4: hidden until asked for
  profiler_->setShown(false);
  addChild(profiler_);

  GLOBAL::_apiURL() = textAt(record, "_apiURL");  // 5
  GLOBAL::_ashBaseURL() = textAt(record, "ashbaseurl");
  GLOBAL::_mapURL() = textAt(record, "_mapURL");
  MapRoomManager::instance().mapRoom3URL = textAt(record, "map3url");
  GLOBAL::_allianceURL() = textAt(record, "_allianceURL");
  GLOBAL::languageUrl() = textAt(record, "languageurl");
  GLOBAL::_storageURL() = textAt(record, "_storageURL");
  GLOBAL::_soundPathURL() = textAt(record, "_soundPathURL");

  GLOBAL::_appid() = textAt(record, "app_id");  // 6
  GLOBAL::_tpid() = textAt(record, "tpid");
  GLOBAL::_countryCode() = textAt(record, "_countryCode");
  GLOBAL::_currencyURL() = textAt(record, "currency_url");
  GLOBAL::_softversion() = wholeAt(record, "softversion");
  GLOBAL::_monetized() = wholeAt(record, "monetized");

  MarketingRecapture::instance().importData(textAt(record, "urlparams"));  // 7

  auto root = std::make_shared<Sprite>();  // 8
  root->setName("_ROOT");
  addChild(root);
  GLOBAL::_ROOT() = root;
  // The list order is the stacking order, since later children lie over earlier ones: the map at
  // the bottom, the top layer over the rest.
  for (DisplayObjectContainerPtr* layer :
       {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(), &GLOBAL::_layerMessages(),
        &GLOBAL::_layerTop()}) {
    auto made = std::make_shared<Sprite>();
    made->setMouseEnabled(false);
    root->addChild(made);
    *layer = made;
  }
  GLOBAL::_layerMap()->setName("_layerMap");
  GLOBAL::_layerUI()->setName("_layerUI");
  GLOBAL::_layerWindows()->setName("_layerWindows");
  GLOBAL::_layerMessages()->setName("_layerMessages");
  GLOBAL::_layerTop()->setName("_layerTop");

  // Placed after the layers exist and before the login can put its form on one of them.
  GLOBAL::RefreshScreen();  // 9

  // Without this text the hub gets a null value; an empty string is never handed to the decoder.
  const std::string openbase = textAt(record, "openbase");  // 10
  GLOBAL::_openBase() = openbase.empty() ? Json() : JSON::decode(openbase);

  addEventListener(events::kEnterFrame, [](Event& e) { GLOBAL::TickFast(&e); });  // 11

  // A platform without a stage leaves out the zoom and resize hooks, and the rest of the start-up
  // still runs.
  if (const StagePtr& stage = GLOBAL::stage()) {  // 12
    stage->on<GestureEvent>(events::kGestureZoom, [this](GestureEvent& e) { onZoom(e.scaleX); });
  }

  LOGIN::Login();  // 13

  if (const StagePtr& stage = GLOBAL::stage()) {  // 14
    stage->addEventListener(events::kResize, [](Event&) { GLOBAL::ResizeGame(); });
  }

  PageBridge* page = GLOBAL::pageBridge();  // 15
  // Bound only now, so that a call from the page finds the layers and addresses in place.
  if (page && page->available()) registerPageCallbacks(*page);

  // The flag starts as true, so this gives 760 by 670 unless something has changed it before.
  GLOBAL::_SCREENINIT() = _isSmallSize() ? Rect{0, 0, 760, 670} : Rect{0, 0, 760, 750};  // 16
}

void GAME::registerPageCallbacks(PageBridge& page) {
  using Target = void (*)(const std::string&);
  // Targets are plain function pointers, so an entry written as a lambda must capture nothing. The
  // names are what the page calls: "purchaseReceive" and "receivePurchase" lead to one handler,
  // and "openmap" ignores its text.
  static const std::pair<const char*, Target> kCallbacks[] = {
      {"openbase", &openBase},
      {"fbcBuyItem", &STORE::SocialCreditPurchaseB},
      {"callbackgift", &POPUPS::CallbackGift},
      {"callbackradud", &POPUPS::CallbackRadud},
      {"microblogaccount", &RADIO::MicroblogCallback},
      {"updateCredits", &STORE::updateCredits},
      {"fbcAdd", &BUY::FBCAdd},
      {"fbcOfferDaily", &BUY::FBCOfferDaily},
      {"fbcOfferEarn", &BUY::FBCOfferEarn},
      {"fbcNcp", &BUY::FBCNcp},
      {"fbcNcpConfirm", &BUY::FBCNcpConfirm},
      {"purchaseReceive", &BUY::purchaseReceive},
      {"purchaseComplete", &BUY::purchaseComplete},
      {"receivePurchase", &BUY::purchaseReceive},
      {"startPromoTimer", &BUY::startPromo},
      {"alliancesupdate", &ALLIANCES::AlliancesServerUpdate},
      {"alliancesViewLeader", &ALLIANCES::AlliancesViewLeader},
      {"openmap", [](const std::string&) { GLOBAL::ShowMap(); }},
  };
  for (const auto& [name, target] : kCallbacks) page.addCallback(name, target);
}

void GAME::onZoom(double scaleChange) {
  // The clamped value is what is stored, so overshoot is not remembered: 2 times 1.5 gives 3,
  // another 1.5 gives 4.5 and is held at 3.5, and a change of 0.5 then gives 1.75.
  zoomScale_ = std::clamp(zoomScale_ * scaleChange, 1.0, 3.5);
  setScaleX(zoomScale_);
  setScaleY(zoomScale_);
}

// Installed by Start as the guard's sink; it only logs, without halting the game.
void GAME::uncaughtErrorThrown(const std::string& text) { LOGGER::Log("err", "UncaughtError: " + text); }

void GAME::disableWindowScroll() { GLOBAL::CallJS("kq.disableMouseWheel"); }
void GAME::enableWindowScroll() { GLOBAL::CallJS("kq.enableMouseWheel"); }

}  // namespace qf
