#pragma once
// Gifts and invitations: the news of the load reply queued as popups in the group "gifts",
// what each grants when the queue shows it, the click actions, and the ids granted so far,
// which every save acknowledges.
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class GIFTS {
 public:
  GIFTS() = delete;
  using Json = value::Json;

  static constexpr int _maxXPReward = 100000;
  // Below this tutorial stage the news is dropped.
  static constexpr int kFirstStage = 69;
  static constexpr const char* kGroup = "gifts";

  struct State {
    Json giftsAccepted = Json::array();
    Json sentGiftsAccepted = Json::array();
    Json sentInvitesAccepted = Json::array();
  };
  static State& state() { return GameContext::current().service<State>(); }
  static Json& _giftsAccepted() { return state().giftsAccepted; }
  static Json& _sentGiftsAccepted() { return state().sentGiftsAccepted; }
  static Json& _sentInvitesAccepted() { return state().sentInvitesAccepted; }

  // A received gift's amount from three draws in [0, 1): r picks the share's band (above 75
  // percent: 7 to 12 percent, else 2 to 4), r2 the share inside it, r3 the resource.
  struct GiftDraw {
    int resource = 1;
    double share = 0;
    double amount = 0;  // whole part of capacity x share
  };
  static GiftDraw drawGift(double r, double r2, double r3, double capacity);
  static GiftDraw drawGift(double r, double r2, double r3);  // with the loaded yard's capacity
  // Points of an accepted sent gift or invitation: 1 percent of the level's upper bound, cut.
  static double rewardPoints(double upper);

  // News entries of a load reply: [gift id, name, player id, portrait address].
  static void Process(const Json& list);
  static void ProcessAcceptedGifts(const Json& list);
  static void ProcessAcceptedInvites(const Json& list);

  // What the queue runs when it shows a popup.
  static void Fund(const Json& giftId, const Json& resource, const Json& amount);
  static void GrantAcceptedGift(const Json& giftId, const Json& points);
  static void GrantAcceptedInvite(const Json& giftId, const Json& points);

  // Click actions; each closes the shown popup.
  static void SendGift();
  static void GiveThanks(int resource, const Json& friendId, double amount);
  static void HelpFriend(const Json& friendId);
  static void ClosePopup();
};

}  // namespace qf
