/*
 * Gathers the parts of the offer module's address from the settings and the game's globals, and
 * takes the widget out of its slot when there is no offer. Start does this at once inside the
 * hosting page and does nothing elsewhere. The hover handlers are added by onLoaderFinish, which
 * Start does not call, and they show and hide a bubble on the top bar while that bar still lives.
 */
#include "offerspot/OfferSpot.hpp"

#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {

namespace {
constexpr const char* kClick = "offerwallClick";
constexpr const char* kUnavailable = "offerwallOfferUnavailable";

bool insidePage() {
  // A local run answers no before the page bridge is even asked for.
  if (GLOBAL::_local()) return false;
  PageBridge* page = GLOBAL::pageBridge();
  return page && page->available();
}
}  // namespace

OfferSpot::OfferSpot(std::weak_ptr<UI_TOP> top) : top_(std::move(top)) {
  // The setting counts only when it is a string: a missing key, or a number there, gives the
  // default address.
  const value::Json& extra = GameContext::current().settings().extra;
  _reqURL = extra.is_object() && extra.contains("offerwallURL") && extra["offerwallURL"].is_string()
                ? extra["offerwallURL"].get<std::string>()
                : kDefaultReqURL;
  _appIDVal = GLOBAL::_appid();
  _sidVal = GLOBAL::_tpid();
  _currIDVal = GLOBAL::_currencyURL();
}

std::string OfferSpot::address() const {
  // The fixed pieces bring their own "=" and "&". Only the values are encoded, so an "&" inside
  // one cannot start a new parameter.
  return _reqURL + _reqAppID + net::urlEncode(_appIDVal) + _reqSID + net::urlEncode(_sidVal) + _reqCurrID +
         net::urlEncode(_currIDVal) + _tp2;
}

void OfferSpot::Start() {
  if (!insidePage()) return;  // outside the page nothing is loaded
  clickId_ = addEventListener(kClick, [this](Event& e) { offerwallClick(&e); });
  unavailableId_ = addEventListener(kUnavailable, [this](Event& e) { offerwallOfferUnavailable(&e); });
  // The module is not ours to run: the load ends as one that has no offer.
  loading_ = true;
  // This runs within Start, so both listeners added above are gone again and loading_ is false
  // when Start returns.
  offerwallOfferUnavailable();
}

void OfferSpot::onLoaderFinish() {
  loading_ = false;
  overId_ = addEventListener(events::kRollOver, [this](Event& e) { onRollOver(&e); });
  outId_ = addEventListener(events::kRollOut, [this](Event& e) { onRollOut(&e); });
}

void OfferSpot::onRollOver(Event*) {
  auto top = top_.lock();
  if (!top) return;
  // A bubble already showing is taken down before the new one goes up.
  if (top->_bubbleDo) top->BubbleHide();
  const DisplayObject* slot = parent();
  // With the slot at (100, 20) the bubble goes to (180, 70), and without a parent to (80, 50).
  const double x = slot ? slot->x() : 0, y = slot ? slot->y() : 0;
  top->BubbleShow(x + 80, y + 50, KEYS::Get("popup_earnradud"));
}

void OfferSpot::onRollOut(Event*) {
  if (auto top = top_.lock()) top->BubbleHide();
}

void OfferSpot::offerwallClick(Event*) { _isClick = true; }

void OfferSpot::offerwallOfferUnavailable(Event*) {
  loading_ = false;
  setVisible(false);
  setMouseEnabled(false);
  // The hover ids are still empty here if onLoaderFinish never ran. Each id is emptied after its
  // removal, so a second call holds no old ones.
  for (ListenerId* id : {&clickId_, &unavailableId_, &overId_, &outId_}) {
    removeEventListener(*id);
    *id = {};
  }
  removeFromParent();
}

}  // namespace qf
