#pragma once
// The front-page messages of the replayable events: the promotions before an event's start
// (with the e-mail sign-up), the start, end and reward messages, the Zeviduru war's quota
// messages and the spurtz cannon build messages. Each class fixes its keyword, button and
// picture; the few behaviours they share are the bases below.
#include <functional>
#include <string>

#include "frontPage/messages/KeywordMessage.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class BuildingEvent;
class Button;

// A promotion before an event's start; its button signs the player up for the event e-mails.
// Without a button key it gets "btn_keepposted", except on the outside portals, where it has
// no button. The button is drawn as a stone button in the window's button place.
class ReplayableEventPromoMessage : public frontPage::KeywordMessage {
 public:
  static constexpr const char* k_STONE_BUTTON = "frontpage_stonebtn";
  explicit ReplayableEventPromoMessage(const std::string& keyword, const std::string& buttonKey = "",
                                       const std::string& imageFile = "");
  std::shared_ptr<Button> setupButton(const std::shared_ptr<Button>& button) override;
  void onButtonClick() override;
  std::shared_ptr<Button> stoneButton() const { return stone_.lock(); }

  // The sign-up and its thanks: the thanks only when a sign-up was posted.
  static void optInAndThank();

 private:
  // Held weakly: the window owns the button, and the button's click handler holds the message.
  std::weak_ptr<Button> stone_;
};

// A message whose button acts on the active event (its action button); with `thenNext` the
// front page closes after it.
class EventActionMessage : public frontPage::KeywordMessage {
 public:
  EventActionMessage(const std::string& keyword, const std::string& buttonKey, bool thenNext,
                     const std::string& imageFile = "");
  void onButtonClick() override;

 private:
  bool thenNext_;
};

// A message whose button posts a feed story; the reward messages among them never come up by
// themselves in the carousel.
class EventFeedMessage : public frontPage::KeywordMessage {
 public:
  enum class Close { No, AfterFeed, BeforeFeed };
  struct Feed {
    std::string id, titleKey, bodyKey, image;
  };
  EventFeedMessage(const std::string& keyword, Feed feed, Close close, bool rewardOnly,
                   const std::string& imageFile = "");
  bool areRequirementsMet() override { return !rewardOnly_; }
  void onButtonClick() override;
  const Feed& feed() const { return feed_; }

 private:
  Feed feed_;
  Close close_;
  bool rewardOnly_;
};

// --- Varuver Odizeduver ---
struct MonsterBlitzkriegPromoMessage1 : ReplayableEventPromoMessage {
  MonsterBlitzkriegPromoMessage1() : ReplayableEventPromoMessage("event2pop1", "btn_keepposted", "fp_event2pop1.v2.jpg") {}
};
struct MonsterBlitzkriegPromoMessage2 : ReplayableEventPromoMessage {
  MonsterBlitzkriegPromoMessage2() : ReplayableEventPromoMessage("event2pop2", "btn_keepposted", "fp_event2pop2.v2.jpg") {}
};
struct MonsterBlitzkriegPromoMessage3 : ReplayableEventPromoMessage {
  MonsterBlitzkriegPromoMessage3() : ReplayableEventPromoMessage("event2pop3", "btn_keepposted", "fp_event2pop3.v2.jpg") {}
};
struct MonsterBlitzkriegStartMessage : EventActionMessage {
  MonsterBlitzkriegStartMessage() : EventActionMessage("event2start", "btn_nextwave", true, "fp_event2start.v2.jpg") {}
};
struct MonsterBlitzkriegEndMessage : frontPage::KeywordMessage {
  MonsterBlitzkriegEndMessage() : KeywordMessage("event2end", "", "fp_event2start.v2.jpg") {}
};
struct MonsterBlitzkriegRewardMessage : EventFeedMessage {
  MonsterBlitzkriegRewardMessage()
      : EventFeedMessage("event2reward",
                         {"event2-reward", "event2reward_streamtitle", "event2reward_streambody", "event2reward_stream.v2.png"},
                         Close::AfterFeed, true, "fp_event2start.v2.jpg") {}
};

// --- Rerodora Dazodoz ---
struct VeruvavoverPromoMessage1 : ReplayableEventPromoMessage {
  VeruvavoverPromoMessage1() : ReplayableEventPromoMessage("event1pop1", "btn_keepposted", "fp_event1pop1.v2.jpg") {}
};
struct VeruvavoverPromoMessage2 : ReplayableEventPromoMessage {
  VeruvavoverPromoMessage2() : ReplayableEventPromoMessage("event1pop2", "btn_keepposted", "fp_event1pop2.v2.jpg") {}
};
struct VeruvavoverPromoMessage3 : ReplayableEventPromoMessage {
  VeruvavoverPromoMessage3() : ReplayableEventPromoMessage("event1pop3", "btn_keepposted", "fp_event1pop3.v2.jpg") {}
};
struct VeruvavoverStartMessage : EventActionMessage {
  VeruvavoverStartMessage() : EventActionMessage("event1start", "btn_attack", false, "fp_event1start.v2.jpg") {}
};
struct VeruvavoverEndMessage : frontPage::KeywordMessage {
  VeruvavoverEndMessage() : KeywordMessage("event1end", "", "fp_event1end.v2.jpg") {}
};
struct VeruvavoverRewardMessage : EventFeedMessage {
  VeruvavoverRewardMessage()
      : EventFeedMessage("event1reward",
                         {"event1-reward", "event1reward_streamtitle", "event1reward_streambody", "event1reward_stream.png"},
                         Close::No, true, "fp_event1reward.v2.jpg") {}
};

// --- Zeviduru War ---
// Before the war's fixed start its button opens the war's web page; from then on it signs
// the player up for the e-mails. Either way the front page closes first.
class ZeviduruWarPromoMessage : public frontPage::KeywordMessage {
 public:
  explicit ZeviduruWarPromoMessage(const std::string& keyword) : KeywordMessage(keyword, "btn_rsvp") {}
  std::shared_ptr<Button> setupButton(const std::shared_ptr<Button>& button) override;
  void clickedButton(Event& event) override;

 private:
  std::function<void()> action_;
};
struct ZeviduruWarPromoMessage1 : ZeviduruWarPromoMessage {
  ZeviduruWarPromoMessage1() : ZeviduruWarPromoMessage("event_bruwarpromo1") {}
};
struct ZeviduruWarPromoMessage2 : ZeviduruWarPromoMessage {
  ZeviduruWarPromoMessage2() : ZeviduruWarPromoMessage("event_bruwarpromo2") {}
};
struct ZeviduruWarPromoMessage3 : ZeviduruWarPromoMessage {
  ZeviduruWarPromoMessage3() : ZeviduruWarPromoMessage("event_bruwarpromo3") {}
};
struct ZeviduruWarStartMessage : EventActionMessage {
  ZeviduruWarStartMessage() : EventActionMessage("event_bruwarstart", "btn_nextwave", true) {}
};
struct ZeviduruWarEndMessage : frontPage::KeywordMessage {
  ZeviduruWarEndMessage() : KeywordMessage("event_bruwarfinal") {}
};
struct ZeviduruWarRewardMessage : EventFeedMessage {
  ZeviduruWarRewardMessage()
      : EventFeedMessage("event_bruwarreward3",
                         {"event5-reward", "event_bruwarreward3_streamtitle", "event_bruwarreward3_streamdesc",
                          "event_bruwarreward3_stream.png"},
                         Close::BeforeFeed, true) {}
};
struct ZeviduruWarFirstAttackMessage : EventActionMessage {
  ZeviduruWarFirstAttackMessage() : EventActionMessage("event_bruwarattack", "btn_attack", false) {}
};
struct ZeviduruWarFinalAttackMessage : EventActionMessage {
  ZeviduruWarFinalAttackMessage() : EventActionMessage("event_bruwarfinal", "btn_attack", false) {}
};

// A spurtz cannon reward: its button closes the front page and starts placing a spurtz cannon
// (unless the cannon is blocked from building), then reports the next placement of any
// building, posting the feed story when it was a spurtz cannon.
class SpurtzCannonBuildMessage : public frontPage::KeywordMessage {
 public:
  static constexpr int k_SPURTZ_CANNON = 136;
  SpurtzCannonBuildMessage(const std::string& keyword, EventFeedMessage::Feed feed)
      : KeywordMessage(keyword, "btn_buildnow"), feed_(std::move(feed)) {}
  void onButtonClick() override;
  bool listening() const { return placed_.active(); }

 private:
  void placedForConstruction(const BuildingEvent& event);
  EventFeedMessage::Feed feed_;
  ListenerHandle placed_;
};
struct SpurtzCannonRewardMessage1 : SpurtzCannonBuildMessage {
  SpurtzCannonRewardMessage1()
      : SpurtzCannonBuildMessage("event_bruwarreward1",
                                 {"event5-reward", "event_bruwarreward1_streamtitle", "event_bruwarreward1_streamdesc",
                                  "event_bruwarreward1_stream.png"}) {}
};
struct SpurtzCannonRewardMessage2 : SpurtzCannonBuildMessage {
  SpurtzCannonRewardMessage2()
      : SpurtzCannonBuildMessage("event_bruwarreward2",
                                 {"event5-reward", "event_bruwarreward2_streamtitle", "event_bruwarreward2_streamdesc",
                                  "event_bruwarreward2_stream.png"}) {}
};
struct SpurtzCannonRewardMessage3 : EventFeedMessage {
  SpurtzCannonRewardMessage3()
      : EventFeedMessage("event_bruwarreward3",
                         {"event5-reward", "event_bruwarreward3_streamtitle", "event_bruwarreward3_streamdesc",
                          "event_bruwarreward3_stream.png"},
                         Close::No, false) {}
};

// --- Rara Zadodoz ---
// A promotion of the hex-map event. Built on the second-generation map it invites the player
// to move to the hex map ("_upgrade" keys, the join button); elsewhere its button opens the
// event's web page. Its seen state is kept under its title key.
class RaraZadodozPromoMessage : public frontPage::KeywordMessage {
 public:
  explicit RaraZadodozPromoMessage(const std::string& keyword);
  void onButtonClick() override;
  bool invitesToMove() const { return upgrade_; }

 private:
  bool upgrade_;
};
struct RaraZadodozStartMessage : frontPage::KeywordMessage {
  RaraZadodozStartMessage() : KeywordMessage("rarazadodozstart", "btn_info") {}
  void onButtonClick() override;
};

}  // namespace qf
