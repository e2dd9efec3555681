/*
 * Sends top-up, offer and promotion requests to the hosting page and handles the text it passes
 * back. The town-hall offer is a chain: the eligibility check reuses a cached answer or asks the
 * page, FBCNcp then queues the offer window or falls back to the ordinary upgrade window, and the
 * two buttons lead to payment or to cancelling. A one-shot timer ends the wait when no answer
 * comes. The cached answer, the timer and the last offer window sit in State, which the whole
 * chain shares. Promotion gifts take a separate path: check the reply, grant its items, show a
 * popup, save.
 */
#include "store/BUY.hpp"

#include <algorithm>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/images.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/debug/Console.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "store/SOCIAL_NCP.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/hud_pictures.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr const char* kNcpFunction = "kq.ncp";
constexpr int kBigCupType = 120;

bool pageReachable() {
  if (GLOBAL::_local()) return false;
  PageBridge* page = GLOBAL::pageBridge();
  return page && page->available();
}

// A top-up or offer window of the page, answered through the named callback.
void topUp(Json request, const char* callback) {
  request["callback"] = callback;
  GLOBAL::CallJS("kq.showTopup", Json::array({std::move(request)}));
}

// A question of the town-hall offer: the callback name travels last, or apart in the
// callback-client configuration.
void askNcp(const char* action, const char* callback) {
  if (QFNConfig::instance().USE_CLIENT_WITH_CALLBACK)
    GLOBAL::CallJSWithClient(kNcpFunction, callback, Json::array({action}));
  else
    GLOBAL::CallJS(kNcpFunction, Json::array({action, callback}));
}

// A page reply; anything that is not a JSON object reads as an empty one.
Json decoded(const std::string& text) {
  // Malformed text throws and falls through to the empty object, as does valid JSON of another
  // type, such as a bare 1 or an array. Callers can therefore use contains() and value() without
  // testing the type first.
  try {
    Json j = JSON::decode(text);
    if (j.is_object()) return j;
  } catch (const std::exception&) {
  }
  return Json::object();
}
// Only the presence of the key counts; its value is not looked at.
bool hasStatus(const std::string& text) { return decoded(text).contains("status"); }

// Clearing the handle as well as destroying the timer makes a repeated call harmless.
void cancelTimeout() {
  BUY::State& s = BUY::state();
  if (s.ncpTimeout.alive()) s.ncpTimeout.destroy();
  s.ncpTimeout = {};
}

// The state goes on holding the window after it has closed, so the pointer alone proves nothing; a
// parent shows that it is attached to the display.
bool ncpShown() {
  const auto& w = BUY::state().ncpWindow;
  return w && w->parent();
}

}  // namespace

void BUY::Show(Event*) {
  LOGGER::Stat(Json::array({22}));
  topUp(Json{{"type", "fbc"}}, "fbcAdd");
}

void BUY::Offers(const std::string& kind) {
  if (kind == "daily") topUp(Json{{"type", "daily"}}, "fbcOfferDaily");
  if (kind == "earn") topUp(Json{{"type", "offers"}}, "fbcOfferEarn");
}

// All these pages share the fbcAdd callback and differ only in the request. A page outside the
// list, such as "giftconfirm", sends nothing.
void BUY::MidGameOffers(const std::string& page) {
  if (page == "text") topUp(Json{{"type", "fbc"}}, "fbcAdd");
  if (page == "gift") topUp(Json{{"special", "gift"}}, "fbcAdd");
  if (page == "raduddiscount") topUp(Json{{"special", "discount"}}, "fbcAdd");
  if (page == "radudbonus") topUp(Json{{"special", "bonus"}}, "fbcAdd");
}

// Nothing is credited here: a reply without a status is logged and any other is accepted silently.
void BUY::FBCAdd(const std::string& text) {
  if (!hasStatus(text)) LOGGER::Log("err", "FBCAdd " + text);
}
void BUY::FBCOfferDaily(const std::string& text) {
  if (!hasStatus(text)) LOGGER::Log("err", "FBCDailyEarn " + text);
}
void BUY::FBCOfferEarn(const std::string& text) {
  if (!hasStatus(text)) LOGGER::Log("err", "FBCDailyEarn " + text);
}

// --- the town-hall offer ---

bool BUY::FBCNcpCheckEligibility() {
  const Json& flags = GLOBAL::_flags();
  // A missing fbcncpshow leaves the offer on and only -1 turns it off, but flags that are not an
  // object at all turn it off too.
  const bool shown = flags.is_object() &&
                     !(flags.contains("fbcncpshow") && value::toNumber(flags["fbcncpshow"]) == -1);
  // Every gate has to pass. The tutorial stage must lie beyond kOverStage, so a stage equal to it
  // still refuses, and the fifth session is the first that qualifies.
  if (GLOBAL::_fbcncp() <= 0 || !shown || GLOBAL::mode() != "build" || !BASE::isMainYard() ||
      TUTORIAL::_stage() <= TUTORIAL::kOverStage || GLOBAL::_sessionCount() < 5 || GLOBAL::flagTruthy("appportal") ||
      GLOBAL::flagTruthy("gameportal") || !pageReachable())
    return false;
  // A cached "0" is replayed as well: it opens the ordinary upgrade window at once, without a
  // question or a wait. The result is still true then, because the window has already been dealt
  // with here.
  if (const std::optional<std::string> cached = cacheNCPAvailable()) {
    FBCNcp(*cached);
  } else {
    askNcp("checkEligibility", "fbcNcp");
    FBCNcpUpgradeTimeout();
  }
  return true;
}

void BUY::FBCNcpUpgradeTimeout() {
  cancelTimeout();
  TimerHandle t = GLOBAL::timers().create(kNcpTimeoutMs, 1, [] {
    // The handle is cleared first, so that the cancelTimeout() inside FBCNcpCancelled does not
    // destroy the timer whose callback is still running.
    state().ncpTimeout = {};
    FBCNcpCancelled("timeout", false);
  });
  t.start();
  state().ncpTimeout = t;
}

void BUY::FBCNcp(const std::string& answer) {
  Console::print("|BUY| - FBCNCP CallBack");
  cancelTimeout();
  if (answer == "1" || answer == "2") {
    cacheNCPAvailable() = answer;
    auto w = SOCIAL_NCP::create();
    // The picture is requested and the window recorded before the push, so ncpShown() can
    // recognise the window once it is on screen.
    w->picture_ = FBCNcpRender("upgrade", w->imageHolder());
    state().ncpWindow = w;
    POPUPS::Push(w);
    return;
  }
  // Only a plain "0" is remembered as a refusal. Any other unexpected answer leaves the cache as
  // it was, so it does not block a later question.
  if (answer == "0") cacheNCPAvailable() = answer;
  LOGGER::Log("log", "FBCNcp Not Elligible" + answer);
  FBCNcpUpgradeCB();
}

void BUY::FBCNcp_Click(Event*) {
  askNcp("showPaymentDialog", "fbcNcpConfirm");
  POPUPS::Next();
}

void BUY::FBCNcpConfirm(const std::string& answer) {
  if (answer != "1") return;
  BFOUNDATION* hall = GLOBAL::townHall();
  if (!hall) return;
  const BuildCheckResult check = BASE::CanUpgrade(*hall);
  // The page has paid: only a refusal that is not about resources stops the step.
  if (check.error && check.needResource == 0) {
    GLOBAL::Message(check.errorMessage);
    return;
  }
  hall->Upgraded();
  BASE::Purchase("NCP", 1, "upgrade");
  // The answer belonged to the step just bought; without the reset the next check would replay it
  // instead of asking the page again.
  cacheNCPAvailable().reset();
}

// The No button and the time-out both end here, and either way the player is passed on to the
// ordinary upgrade window.
void BUY::FBCNcpCancelled(const std::string& reason, bool tellPage) {
  (void)reason;
  cancelTimeout();
  // Always a plain call: the page answers nothing.
  if (tellPage) GLOBAL::CallJS(kNcpFunction, Json::array({"userCancelled"}));
  // Only the offer window is closed; a time-out finds none of its own on screen.
  if (ncpShown()) POPUPS::Next();
  FBCNcpUpgradeCB();
}

void BUY::FBCNcpUpgradeCB() {
  BFOUNDATION* hall = GLOBAL::townHall();
  // The page answers some time after the click, so the hall, the mode and the map room are checked
  // again at this point.
  if (!hall || GLOBAL::mode() != "build" || MapRoomManager::instance().isOpen) return;
  GLOBAL::_selectedBuilding() = hall;
  BUILDINGOPTIONS::Show(*hall, "upgrade");
}

// Returns the picture's key at once, while the picture itself may arrive later; without a hall or
// its record the key is empty and nothing is loaded.
std::string BUY::FBCNcpRender(const std::string& kind, const std::shared_ptr<DisplayObjectContainer>& holder) {
  BFOUNDATION* hall = GLOBAL::townHall();
  if (!hall || !hall->_buildingProps) return "";
  const catalogue::BuildingProps& rec = *hall->_buildingProps;
  catalogue::WindowContext ctx;
  ctx.level = static_cast<int>(hall->_lvl.Get());
  ctx.fortification = static_cast<int>(hall->_fortification.Get());
  const catalogue::CostLevel* first = rec.costFrom(0);
  ctx.requirementsMet = !first || BASE::HasRequirements(*first);
  // Stored buildings are keyed by type, so type 14 is looked up as "bl14". A stored value of 0
  // leaves the context's default untouched.
  const auto& stored = BASE::_buildingsStored();
  if (auto it = stored.find("bl" + std::to_string(hall->_type)); it != stored.end() && it->second.Get() > 0)
    ctx.storedLevel = static_cast<int>(it->second.Get());
  const std::string key = catalogue::windowPictureKey(
      rec, kind == "fortify" ? catalogue::WindowMode::Fortify : catalogue::WindowMode::Upgrade, ctx);
  // The weak pointer keeps a slow load from holding the window's container alive; a picture that
  // arrives after it has gone is dropped.
  std::weak_ptr<DisplayObjectContainer> weak = holder;
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak](const std::string&, const Picture& p) {
    auto h = weak.lock();
    if (h && p) h->addChild(std::make_shared<Bitmap>(p));
  }));
  return key;
}

// --- promotions ---

void BUY::purchaseReceive(const std::string& text) {
  POPUPS::Next();
  const Json reply = decoded(text);
  if (value::toNumber(reply.value("error", Json(0))) != 0) return;
  // The hash is taken over the raw text, and nothing is granted before it matches.
  if (!LOGIN::checkHash(text)) {
    LOGGER::Log("err", "BUY.purchaseReceive " + text);
    return;
  }
  purchaseProcess(reply.value("items", Json::array()));
  purchaseComplete(text);
  // purchaseComplete has already saved once; the save below is the one made with this flag set.
  BASE::_pendingPromo() = 1;
  BASE::Save();
}

void BUY::purchaseProcess(const Json& items) {
  if (!items.is_array()) return;
  for (const Json& entry : items) {
    // A malformed entry is skipped by itself and the rest are still granted.
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_string()) continue;
    const std::string code = entry[0].get<std::string>();
    // A count is a small whole number; anything else gives nothing.
    const std::int64_t count = std::clamp<std::int64_t>(value::toInt64(entry[1]), 0, 1000);
    // Items are added one by one: ["BIGCUP", 2] stores two buildings, a count of -3 becomes 0 and
    // adds none, and 2500 is cut to 1000.
    for (std::int64_t i = 0; i < count; ++i) {
      if (code == "BIGCUP")
        InventoryManager::buildingStorageAdd(kBigCupType);
      else
        STORE::AddInventory(code);
    }
  }
}

void BUY::purchaseComplete(const std::string& text) {
  if (text == "bigcup") {
    SALESPECIALSPOPUP::Show("bigcup");
  } else {
    SALESPECIALSPOPUP::EndSale();
    SALESPECIALSPOPUP::Show("giftconfirm");
  }
  BASE::Save();
}

void BUY::startPromo(const std::string& text) {
  const Json reply = decoded(text);
  const Json end = reply.value("endtime", Json());
  // A missing, null or zero end time starts nothing and is logged. StartSale makes its own check
  // for an end that has already passed.
  if (!end.is_null() && value::toNumber(end) != 0) {
    SALESPECIALSPOPUP::StartSale(value::toNumber(end));
    return;
  }
  LOGGER::Log("err", "startPromo " + (end.is_null() ? std::string("undefined") : end.dump()));
}

void BUY::logPromoShown(const std::string& page) { LOGGER::Log("pro", "POPUPS.CallbackRadud " + page); }

void BUY::logFBShopRedeemShown(const Json&) {
  if (TUTORIAL::_stage() < TUTORIAL::kOverStage)
    LOGGER::Stat(Json::array({77, TUTORIAL::_stage()}));
  else
    LOGGER::Stat(Json::array({78, "claimed"}));
}

void BUY::logFBShopPromoShown(const Json&) { LOGGER::Stat(Json::array({74, "popupshow"})); }

// --- the offer window ---

std::shared_ptr<SOCIAL_NCP> SOCIAL_NCP::create() { return createBoundClip<SOCIAL_NCP>(kArt); }

void SOCIAL_NCP::setup() {
  if (auto art = std::dynamic_pointer_cast<clips::ImageSlot>(getChildByName("mcArt"))) hud::fillSlot(art);
  for (const auto& b : {bYes(), bNo()}) {
    b->setButtonMode(true);
    b->setUseHandCursor(true);
    b->setMouseChildren(false);
  }
  bYes()->addEventListener(events::kClick, [](Event& e) { BUY::FBCNcp_Click(&e); });
  // The defaults apply, so the page is told "userCancelled", which a time-out does not do.
  bNo()->addEventListener(events::kClick, [](Event&) { BUY::FBCNcpCancelled(); });
}

}  // namespace qf
