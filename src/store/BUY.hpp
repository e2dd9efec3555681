#pragma once
// The hosting page's side of the Radud trade: its top-up and offer windows, the one-time
// offer to raise the town hall a level through a page payment, and the promotion gifts the
// page or the server delivers. Every call goes through the page bridge; in local mode or
// without a page nothing is sent and nothing answers.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class DisplayObjectContainer;
class SOCIAL_NCP;

class BUY {
 public:
  using Json = value::Json;
  BUY() = delete;
  struct State {
    // The page's last answer about the town-hall offer ("0", "1" or "2"); "0" counts too.
    std::optional<std::string> cacheNCPAvailable;
    TimerHandle ncpTimeout;                 // the wait for the page's answer
    std::shared_ptr<SOCIAL_NCP> ncpWindow;  // the offer window made last
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::optional<std::string>& cacheNCPAvailable() { return state().cacheNCPAvailable; }

  // The page's Radud top-up (the not-enough-Radud and get-more-Radud buttons).
  static void Show(Event* event = nullptr);
  // "daily" and "earn": the page's offer windows; other kinds do nothing.
  static void Offers(const std::string& kind);
  // The top-up for a sale page ("text", "gift", "raduddiscount", "radudbonus").
  static void MidGameOffers(const std::string& page);
  static void FBCAdd(const std::string& text);
  static void FBCOfferDaily(const std::string& text);
  static void FBCOfferEarn(const std::string& text);

  // The town-hall offer. True when the offer road took over the upgrade click.
  static bool FBCNcpCheckEligibility();
  static void FBCNcpUpgradeTimeout();
  static void FBCNcp(const std::string& answer);
  static void FBCNcp_Click(Event* event = nullptr);
  static void FBCNcpConfirm(const std::string& answer);
  static void FBCNcpCancelled(const std::string& reason = "", bool tellPage = true);
  // The ordinary upgrade window of the town hall.
  static void FBCNcpUpgradeCB();

  // Promotions.
  static void purchaseReceive(const std::string& text);
  // Each [code, count]: "BIGCUP" stores a building of type 120, others go to the inventory.
  static void purchaseProcess(const Json& items);
  static void purchaseComplete(const std::string& text);
  static void startPromo(const std::string& text);

  static void logPromoShown(const std::string& page = "");
  static void logFBShopRedeemShown(const Json& ignored = nullptr);
  static void logFBShopPromoShown(const Json& ignored = nullptr);

  // The picture of the town hall for the offer (kind "upgrade" or "fortify"), loaded into the
  // holder; the picture's path.
  static std::string FBCNcpRender(const std::string& kind, const std::shared_ptr<DisplayObjectContainer>& holder);

  static constexpr std::int64_t kNcpTimeoutMs = 5000;
};

}  // namespace qf
