#pragma once
// The looting contest's front-page messages: the windows of the period (tier reached, period
// won, kept or lost, the last day's warnings) and the contest's promotions.
#include <functional>
#include <memory>
#include <string>

#include "frontPage/messages/KeywordMessage.hpp"

namespace qf {

// The contest's web page, a setting of the client ("" when none is configured).
std::string kothEventPage();

// Tier 1 reached: with the Vodudaz already held, or as the first time.
class KOTHQuota1MetMessage : public frontPage::KeywordMessage {
 public:
  KOTHQuota1MetMessage();
};

class KOTHQuota2MetMessage : public frontPage::KeywordMessage {
 public:
  KOTHQuota2MetMessage();
};

// A period won: the Vodudaz kept (more than one win in a row) or won; its button brags.
class KOTHRewardMessage : public frontPage::KeywordMessage {
 public:
  explicit KOTHRewardMessage(bool kept);
  void onButtonClick() override;
};

class VodudazWinSoonMessage : public frontPage::KeywordMessage {
 public:
  VodudazWinSoonMessage();
};

// A period lost: the Vodudaz lost with it, or nothing had been won.
class KOTHEndMessage : public frontPage::KeywordMessage {
 public:
  explicit KOTHEndMessage(bool lostVodudaz);
};

class VodudazAtRiskMessage : public frontPage::KeywordMessage {
 public:
  VodudazAtRiskMessage();
};

// A promotion of the contest. On the second- and third-generation maps its button opens the
// contest's page; on the first it asks for the map room's upgrade, or has no button.
class KOTHPromoMessage : public frontPage::Message {
 public:
  explicit KOTHPromoMessage(const std::string& keyword, const std::string& pictureKeyword = "");
  void onButtonClick() override;

 protected:
  std::function<void()> action_;
};

struct KOTHPromoMessage1 : KOTHPromoMessage {
  KOTHPromoMessage1() : KOTHPromoMessage("event_kothpromo1") {}
};
struct KOTHPromoMessage2 : KOTHPromoMessage {
  KOTHPromoMessage2() : KOTHPromoMessage("event_kothpromo2", "event_kothpromo3") {}
};
struct KOTHPromoMessage3 : KOTHPromoMessage {
  KOTHPromoMessage3() : KOTHPromoMessage("event_kothpromo3", "event_kothpromo2") {}
};
// The start: on the second- and third-generation maps its button opens the world map.
struct KOTHStartMessage : KOTHPromoMessage {
  KOTHStartMessage();
};

}  // namespace qf
