// Rara Zadodoz against the devserver: the points of a counted attack (every building of the
// attacked yard) posted as one score gain, the battle summary it pushes, the attack types that
// do not count, where the event qualifies, and its promotions on the second- and
// third-generation maps.
#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/json.hpp"
#include "support/support.hpp"
#include "event_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "replayableEvents/RaraZadodozBattleSummary.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "replayableEvents/messages/EventMessages.hpp"
#include "shell/events/AttackEvent.hpp"
#include "ui/Button.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each test makes its own event object, so its score starts unset and no list from the server is
// needed. Attacks are not played: yardOf() lays out the buildings and attackEnds() dispatches the
// event that closes an attack.
class RaraZadodozTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    test::useEnglish();
    FrontPageLibrary::initialize();
    // Version 3 is the map on which the event qualifies; tests about the other maps change it
    // themselves.
    MapRoomManager::instance().setMapRoomVersion(3);
  }
  // A yard of n buildings, the first `destroyed` of them wrecked.
  void yardOf(int n, int destroyed) {
    for (int i = 0; i < n; ++i) {
      // Rows of ten, 60 units apart, keep the buildings from sharing a place: the 42nd (i = 41)
      // stands at X -240, Y -60. Ids start at 1.
      BFOUNDATION& b = place(Json{{"t", 7}, {"X", (i % 10) * 60 - 300}, {"Y", (i / 10) * 60 - 300}, {"id", i + 1}, {"l", 1}});
      if (i < destroyed) b.health = 0;
    }
  }
  // The type decides whether the attack counts for the event; `destroyed` tells whether the yard
  // fell.
  static void attackEnds(bool destroyed, std::int32_t type) {
    GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, destroyed, type, {}));
  }
  static std::vector<std::shared_ptr<clips::LibraryClip>> summaries() {
    std::vector<std::shared_ptr<clips::LibraryClip>> out;
    // Picks the battle summaries out of the open popups by their art name, as other windows may be
    // open as well.
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(w); clip && clip->artName() == RaraZadodozBattleSummary::kArt)
        out.push_back(clip);
    return out;
  }
  std::shared_ptr<RaraZadodoz> event = std::make_shared<RaraZadodoz>();
};

TEST_F(RaraZadodozTest, ACountedAttackScoresEveryBuildingOfTheYardAndPostsOneGain) {
  // With 30 of the 42 buildings wrecked, a score of 42 shows that the standing ones count too.
  yardOf(42, 30);
  event->initialize();
  // The second call must not add a second listener, or one attack would be scored and posted
  // twice.
  event->initialize();
  ASSERT_TRUE(event->listeningForAttackEnd());
  // A negative score marks one that is not set yet. The first gain counts from zero, so the result
  // is exactly 42.
  ASSERT_LT(event->score(), 0) << "unset when the program starts";
  attackEnds(true, RaraZadodoz::k_raraZadodozTribeID);
  settle();
  EXPECT_EQ(event->score(), 42);
  const Json gains = posts("updatescore");
  ASSERT_EQ(gains.size(), 1u) << "one listener however often the event starts, and the first attack counts";
  EXPECT_EQ(gains[0]["eventid"], "7");
  EXPECT_EQ(gains[0]["delta"], "42");
  const auto shown = summaries();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->child<TextField>("tBody")->text(), ">YOU GOT SUM POINTS, LOL :42");
  EXPECT_EQ(shown[0]->child<Button>("bAction")->label(), KEYS::Get("btn_openmap"));

  // A yard that did not fall scores just the same: 42 + 42 = 84. The post again carries the gain
  // of 42, not the total.
  attackEnds(false, RaraZadodoz::k_raraZadodozTribeID);
  settle();
  EXPECT_EQ(event->score(), 84);
  ASSERT_EQ(posts("updatescore").size(), 2u);
  EXPECT_EQ(posts("updatescore")[1]["delta"], "42");
}

TEST_F(RaraZadodozTest, AttacksOfAnotherTypeChangeNothing) {
  yardOf(5, 0);
  event->initialize();
  // Type 3 is not the event's own tribe id, so even a destroyed yard leaves the score unset, posts
  // nothing and opens no summary.
  attackEnds(true, 3);
  settle();
  EXPECT_LT(event->score(), 0);
  EXPECT_TRUE(posts("updatescore").empty());
  EXPECT_TRUE(summaries().empty());
}

TEST_F(RaraZadodozTest, ItQualifiesOnlyOnTheThirdGenerationMap) {
  for (const auto& [map, qualifies] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}}) {
    MapRoomManager::instance().setMapRoomVersion(map);
    EXPECT_EQ(event->doesQualify(), qualifies) << "map " << map;
  }
}

TEST_F(RaraZadodozTest, PromotionsInviteToTheNewMapFromTheSecondGenerationMap) {
  struct Case {
    int map;
    const char* titleKey;
    const char* button;
    bool invites;
  };
  // The map version is read when the message is made, so it is set before each one. The same
  // promotion gets another title, button and role on map 2 than on map 3, while its picture stays
  // the same.
  for (const Case& c : {Case{2, "fp_rarazadodozpop2_upgrade_title", "btn_joinnow", true},
                        Case{3, "fp_rarazadodozpop2_title", "btn_rsvp", false}}) {
    SCOPED_TRACE(c.map);
    MapRoomManager::instance().setMapRoomVersion(c.map);
    auto promo = std::make_shared<RaraZadodozPromoMessage>("rarazadodozpop2");
    EXPECT_EQ(promo->title, KEYS::Get(c.titleKey));
    EXPECT_EQ(promo->name, c.titleKey) << "its seen state is kept under its title key";
    EXPECT_EQ(promo->_buttonCopy, KEYS::Get(c.button));
    EXPECT_EQ(promo->imageURL, "popups/front_page/fp_rarazadodozpop2.jpg");
    EXPECT_EQ(promo->invitesToMove(), c.invites);
  }
  MapRoomManager::instance().setMapRoomVersion(2);
  auto promo = std::make_shared<RaraZadodozPromoMessage>("rarazadodozpop1");
  // The promotion is put on screen before its button is pressed, so that the window's replacement
  // by the opt-in can be seen.
  POPUPS::Push(FrontPageGraphic::create(promo));
  auto window = std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  promo->onButtonClick();
  EXPECT_EQ(frontPageTitles(), std::vector<std::string>{KEYS::Get("fp_nwm_title")}) << "the opt-in replaces the promotion";
}

TEST_F(RaraZadodozTest, TheStartMessageClosesTheFrontPageAndPointsToTheDetails) {
  // This object is never pushed; the window shown below holds another one. Its button still closes
  // the front page, so the click acts on the open window and not on the message's own.
  RaraZadodozStartMessage start;
  EXPECT_EQ(start._buttonCopy, KEYS::Get("btn_info"));
  POPUPS::Push(FrontPageGraphic::create(std::make_shared<RaraZadodozStartMessage>()));
  ASSERT_EQ(frontPages(), 1);
  start.onButtonClick();
  EXPECT_EQ(frontPages(), 0);
  EXPECT_EQ(lastMessage(), ">Show Event Details Page");
}

}  // namespace
}  // namespace qf
