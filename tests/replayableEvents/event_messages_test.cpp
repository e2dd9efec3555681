// The events' front-page messages: each class's keyword, button and picture, the promotions'
// stone button and e-mail sign-up (thanks only when one was posted), the Zeviduru war's promotion
// turning into a sign-up at the war's start, the reward messages that never come up by
// themselves, the feed stories, and the spurtz cannon build message's one-placement listener.
#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "event_fixture.hpp"
#include "replayableEvents/messages/EventMessages.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {
namespace {

using Json = value::Json;
using frontPage::MessagePtr;

class EventMessagesTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    usePage(Json{{"gamestatsb", 1}});
    // The thanks for a sign-up names this address, so it has to be set before a promotion is
    // pressed.
    LOGIN::_email() = "wren@example.org";
  }
  // The window's button in a holder, as the front page's pane holds it.
  std::shared_ptr<Button> paneButton() {
    // The fixture owns the holder, so the button still has a parent after this returns. A later
    // call puts a new holder in its place.
    holder = std::make_shared<Sprite>();
    auto b = createBoundClip<Button>("Button_CLIP");
    b->setPosition(30, 40);
    holder->addChild(b);
    return b;
  }
  std::vector<Json> feeds() const { return pageCalls("sendFeed"); }
  std::vector<std::string> statNames() const {
    std::vector<std::string> out;
    for (const Json& stat : pageCalls("kq.recordEvent")) out.push_back(stat[0].get<std::string>());
    return out;
  }
  std::shared_ptr<Sprite> holder;
};

TEST_F(EventMessagesTest, EachMessageHasItsKeywordButtonAndPicture) {
  struct Case {
    MessagePtr message;
    const char* name;
    std::string button;
    const char* image;
    bool comesUp;
  };
  // An empty button text stands for a message without a button. The last column is false for the
  // reward messages of the three events, while the cannon's own reward messages do come up by
  // themselves. Two pairs of classes share a name, and with it title and picture: the war's end
  // and final attack differ in the button, the war's reward and the third cannon reward in whether
  // they come up.
  const Case cases[] = {
      {std::make_shared<MonsterBlitzkriegPromoMessage1>(), "event2pop1", test::english("btn_keepposted"), "fp_event2pop1.v2.jpg", true},
      {std::make_shared<MonsterBlitzkriegPromoMessage3>(), "event2pop3", test::english("btn_keepposted"), "fp_event2pop3.v2.jpg", true},
      {std::make_shared<MonsterBlitzkriegStartMessage>(), "event2start", test::english("btn_nextwave"), "fp_event2start.v2.jpg", true},
      {std::make_shared<MonsterBlitzkriegEndMessage>(), "event2end", "", "fp_event2start.v2.jpg", true},
      {std::make_shared<MonsterBlitzkriegRewardMessage>(), "event2reward", test::english("btn_brag"), "fp_event2start.v2.jpg", false},
      {std::make_shared<VeruvavoverPromoMessage2>(), "event1pop2", test::english("btn_keepposted"), "fp_event1pop2.v2.jpg", true},
      {std::make_shared<VeruvavoverStartMessage>(), "event1start", test::english("btn_attack"), "fp_event1start.v2.jpg", true},
      {std::make_shared<VeruvavoverEndMessage>(), "event1end", "", "fp_event1end.v2.jpg", true},
      {std::make_shared<VeruvavoverRewardMessage>(), "event1reward", test::english("btn_brag"), "fp_event1reward.v2.jpg", false},
      {std::make_shared<ZeviduruWarPromoMessage1>(), "event_bruwarpromo1", test::english("btn_rsvp"), "fp_event_bruwarpromo1.jpg", true},
      {std::make_shared<ZeviduruWarEndMessage>(), "event_bruwarfinal", "", "fp_event_bruwarfinal.jpg", true},
      {std::make_shared<ZeviduruWarFinalAttackMessage>(), "event_bruwarfinal", test::english("btn_attack"), "fp_event_bruwarfinal.jpg", true},
      {std::make_shared<ZeviduruWarRewardMessage>(), "event_bruwarreward3", test::english("btn_brag"), "fp_event_bruwarreward3.jpg", false},
      {std::make_shared<SpurtzCannonRewardMessage3>(), "event_bruwarreward3", test::english("btn_brag"), "fp_event_bruwarreward3.jpg", true},
      {std::make_shared<SpurtzCannonRewardMessage1>(), "event_bruwarreward1", test::english("btn_buildnow"), "fp_event_bruwarreward1.jpg", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message->name, c.name);
    const std::string titleKey = std::string("fp_") + c.name + "_title";
    // Checked first, because two empty texts would pass the comparison below. For "event2pop1" the
    // key is "fp_event2pop1_title".
    EXPECT_FALSE(test::english(titleKey).empty()) << titleKey;
    EXPECT_EQ(c.message->title, test::english(titleKey));
    EXPECT_EQ(c.message->_buttonCopy, c.button);
    EXPECT_EQ(c.message->imageURL, std::string("popups/front_page/") + c.image);
    EXPECT_EQ(c.message->areRequirementsMet(), c.comesUp);
  }
}

TEST_F(EventMessagesTest, OnTheOutsidePortalsAPromotionWithoutItsOwnKeyHasNoButton) {
  GLOBAL::_flags()["gameportal"] = 1;
  // The button text is settled when the message is constructed, so each check builds a new message
  // under the flags of that moment.
  EXPECT_EQ(ReplayableEventPromoMessage("event2pop1")._buttonCopy, "");
  EXPECT_EQ(ZeviduruWarPromoMessage2()._buttonCopy, test::english("btn_rsvp"));
  GLOBAL::_flags().erase("gameportal");
  EXPECT_EQ(ReplayableEventPromoMessage("event2pop1")._buttonCopy, test::english("btn_keepposted"));
}

TEST_F(EventMessagesTest, ThePromotionsStoneButtonSignsUpClosesAndThanks) {
  ReplayableEventHandler::activeEvent() = ReplayableEventLibrary::MONSTER_BLITZKRIEG();
  auto promo = std::make_shared<MonsterBlitzkriegPromoMessage1>();
  auto button = paneButton();
  // No button is handed back: the promotion takes the pane's button out and puts its stone button
  // into the same holder at the same place, 30, 40. From then on the button is reached through
  // stoneButton().
  EXPECT_EQ(promo->setupButton(button), nullptr);
  const auto stone = promo->stoneButton();
  ASSERT_TRUE(stone);
  EXPECT_EQ(button->parent(), nullptr) << "taken out";
  EXPECT_EQ(stone->parent(), holder.get());
  EXPECT_EQ(stone->x(), 30);
  EXPECT_EQ(stone->y(), 40);
  EXPECT_EQ(stone->artName(), ReplayableEventPromoMessage::k_STONE_BUTTON);
  EXPECT_EQ(stone->child<TextField>("tLabel")->text(), test::english("btn_keepposted"));
  // One click sets off the post, the closing, the thanks and a statistic that bears the button's
  // text as its name.
  stone->dispatchEvent(MouseEvent(events::kClick));
  settle();
  const auto sent = posts("emailoptin");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["eventid"], "2");
  EXPECT_FALSE(stone->visible());
  EXPECT_FALSE(stone->Enabled());
  EXPECT_EQ(lastMessage(), test::english("msg_rsvpconfirmed", {{"v1", "wren@example.org"}}));
  EXPECT_EQ(statNames(), (std::vector<std::string>{test::english("btn_keepposted")})) << "the front page's click statistic";
}

TEST_F(EventMessagesTest, WithoutAnActiveEventThePromotionOnlyCloses) {
  auto promo = std::make_shared<VeruvavoverPromoMessage1>();
  promo->setupButton(paneButton());
  // With no active event the handler refuses the sign-up, and the thanks depend on its answer. The
  // settle that follows gives a stray post time to reach the log.
  promo->stoneButton()->dispatchEvent(MouseEvent(events::kClick));
  settle();
  EXPECT_TRUE(posts("emailoptin").empty());
  EXPECT_EQ(lastMessage(), "") << "nothing was signed up for: no thanks";
}

TEST_F(EventMessagesTest, TheWarsPromotionOpensItsPageUntilTheWarStartsThenSignsUp) {
  std::vector<std::string> opened;
  // The opener records the address instead of opening it. It holds a reference to the local list,
  // so it may only be called while this test's body runs.
  GLOBAL::urlOpener() = [&opened](const std::string& url, const std::string&) { opened.push_back(url); };
  GameContext::current().settings().extra = Json{{"zeviduruWarPage", "https://example.org/war"}};
  ReplayableEventHandler::activeEvent() = ReplayableEventLibrary::ZEVIDURU_EVENT();
  auto promo = std::make_shared<ZeviduruWarPromoMessage1>();

  // One second before the war's start the button still leads to the page; at the start itself,
  // further down, it signs up.
  GLOBAL::t() = 1342724400 - 1;
  auto before = paneButton();
  promo->setupButton(before);
  EXPECT_EQ(before->label(), test::english("btn_rsvp"));
  before->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/war"}));
  settle();
  EXPECT_TRUE(posts("emailoptin").empty());

  GLOBAL::t() = 1342724400;
  // The same message is set up again on a new button. The label is chosen at each set-up from the
  // clock, and the first button's listener plays no part in the second click.
  auto after = paneButton();
  promo->setupButton(after);
  EXPECT_EQ(after->label(), test::english("btn_keepposted"));
  after->dispatchEvent(MouseEvent(events::kClick));
  settle();
  EXPECT_EQ(posts("emailoptin").size(), 1u);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(statNames().empty()) << "no statistic for the war's promotion";
}

TEST_F(EventMessagesTest, RewardButtonsPostTheirFeedStory) {
  auto reward = std::make_shared<MonsterBlitzkriegRewardMessage>();
  reward->onButtonClick();
  // The four values are the story's name, title, body and picture. The name is written with a
  // hyphen, the text keys without one.
  EXPECT_EQ(feeds(), (std::vector<Json>{Json::array({"event2-reward", test::english("event2reward_streamtitle"), test::english("event2reward_streambody"), "event2reward_stream.v2.png"})}));
}

TEST_F(EventMessagesTest, TheStartButtonActsOnTheActiveEventOnly) {
  // A press is only counted here. The start message finds the event through the handler's
  // activeEvent(), so the counter shows which event was acted on.
  struct Counting : test::TestEvent {
    int presses = 0;
    void pressedActionButton() override { ++presses; }
  };
  auto counting = std::make_shared<Counting>();
  MonsterBlitzkriegStartMessage start;
  start.onButtonClick();  // nothing active: nothing happens
  ReplayableEventHandler::activeEvent() = counting;
  start.onButtonClick();
  EXPECT_EQ(counting->presses, 1);
  // The handler's slot outlives the test body, so the test's own event is taken out again.
  ReplayableEventHandler::activeEvent() = nullptr;
}

TEST_F(EventMessagesTest, TheCannonMessageReportsTheNextPlacementOnceAndBragsOnlyForACannon) {
  // This points at the catalogue's own record, so a change to block is what the message sees when
  // it is pressed.
  catalogue::BuildingProps* record = GLOBAL::catalogue().record(catalogue::Table::Main, SpurtzCannonBuildMessage::k_SPURTZ_CANNON);
  ASSERT_TRUE(record);
  record->block = true;
  auto blocked = std::make_shared<SpurtzCannonRewardMessage1>();
  blocked->onButtonClick();
  EXPECT_FALSE(blocked->listening()) << "the cannon may not be built yet";
  record->block = false;
  struct Case {
    const char* what;
    int placedType;
    std::size_t feeds;
  };
  // Type 136 is the spurtz cannon. Both placements are reported as a statistic, but only 136 earns
  // a feed story.
  for (const Case& c : {Case{"another building first", 14, 0}, Case{"a spurtz cannon", 136, 1}}) {
    SCOPED_TRACE(c.what);
    page->clearCalls();
    auto cannon = std::make_shared<SpurtzCannonRewardMessage1>();
    cannon->onButtonClick();
    // The press may leave a new building waiting to be placed. Cancelling it must not end the
    // listening, as the next check confirms.
    if (GLOBAL::_newBuilding()) GLOBAL::_newBuilding()->Cancel();
    ASSERT_TRUE(cannon->listening());
    BFOUNDATION placed;
    placed._type = c.placedType;
    GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &placed));
    EXPECT_FALSE(cannon->listening());
    // The first placement has already ended the listening, so this repeat must add neither a
    // statistic nor a story.
    GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, &placed));
    EXPECT_EQ(statNames(), (std::vector<std::string>{"Cannon_Placed"}));
    EXPECT_EQ(feeds().size(), c.feeds);
  }
}

}  // namespace
}  // namespace qf
