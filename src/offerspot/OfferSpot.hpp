#pragma once
// The offer-wall widget of the top bar's deal-spot slot. The partner's widget module is an
// outside program: the client never fetches or runs it. Inside the hosting page the widget
// takes the module's "no offer" road at once (hidden, disabled and out of the slot); without
// a page nothing is loaded and the widget stays, empty.
#include <memory>
#include <string>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class UI_TOP;

class OfferSpot : public Sprite {
 public:
  // The module's address when the settings name none ("offerwallURL").
  static constexpr const char* kDefaultReqURL = "https://dealspot.offerwall.invalid/widget/dealspot?";

  explicit OfferSpot(std::weak_ptr<UI_TOP> top);
  const std::weak_ptr<UI_TOP>& _top() const { return top_; }

  // Called once the widget is in its slot: the load would start here.
  void Start();

  // The module's address: the query's values encoded.
  std::string address() const;
  bool loading() const { return loading_; }

  void onLoaderFinish();
  void onRollOver(Event* event = nullptr);
  void onRollOut(Event* event = nullptr);
  void offerwallClick(Event* event = nullptr);
  void offerwallOfferUnavailable(Event* event = nullptr);

  std::string _reqURL;
  const std::string _reqAppID = "app_id=", _reqSID = "&mode=fbpayments&sid=", _reqCurrID = "&currency_url=",
                    _tp2 = "&touchpoint=2";
  std::string _appIDVal, _sidVal, _currIDVal;
  bool _hasOffers = true;  // the top bar reads it; nothing here changes it
  bool _isClick = false;

 private:
  std::weak_ptr<UI_TOP> top_;
  bool loading_ = false;
  ListenerId clickId_, unavailableId_, overId_, outId_;
};

}  // namespace qf
