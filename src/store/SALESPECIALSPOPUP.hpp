#pragma once
// The sale-specials popup and its controller: the once-per-run question to the page whether a
// sale runs for the player, the countdown to its end, the pages that lead to the page's
// top-up, the gift confirmation after a page-paid promotion and the redemption of the
// promotional decoration ("bigcup"). One popup at a time.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class SALESPECIALSPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "SALESPECIALSPOPUP_CLIP";
  static constexpr const char* kIconArt = "store_icon_CLIP";
  static constexpr const char* kRedeemFrame = "redeem";

  struct State {
    double saleEnd = std::numeric_limits<double>::quiet_NaN();  // game seconds; unset until a sale
    bool open = false;
    std::string page;
    std::shared_ptr<SALESPECIALSPOPUP> popup;
    std::shared_ptr<Sprite> iconsDO;
    bool alreadyDone = false;
    ListenerId tick;  // the popup's per-frame countdown
  };
  static State& state() { return GameContext::current().service<State>(); }
  static double& _saleEnd() { return state().saleEnd; }
  static bool _open() { return state().open; }
  static const std::string& _page() { return state().page; }
  static const std::shared_ptr<SALESPECIALSPOPUP>& _popup() { return state().popup; }
  static const std::shared_ptr<Sprite>& _iconsDO() { return state().iconsDO; }
  static bool _alreadyDone() { return state().alreadyDone; }

  // After a banking: asks the page for a sale, once per run and for a share of the players.
  static void Check();
  static void CheckPromoTimer();
  static void StartSale(double endTime = 0);
  static void EndSale();
  static void Show(const std::string& page = "text");
  static void Hide();
  static void Tick(Event* event = nullptr);
  static void OnActionClick(Event* event = nullptr);
  // The sale group of a player id from its last three digits: 0 is never asked.
  static int saleGroup(std::int64_t playerId);

  static std::shared_ptr<SALESPECIALSPOPUP> create(const std::string& page = "text");
  // The frame's close button.
  void Hide(Event* event);
  void Switch(const std::string& page = "text");
  void Update(const std::string& page = "text");

  // A part of the current frame, or none.
  template <class T = DisplayObject>
  std::shared_ptr<T> part(const char* name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }

  static constexpr int _numGifts = 5;
  static constexpr const char* _giftItem = "HOD2";
  static constexpr double _giftSpacing = 5;

 protected:
  void setup() override;
};

}  // namespace qf
