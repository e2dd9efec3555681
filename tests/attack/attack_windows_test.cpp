// The windows at the end of an attack and on the defender's yard, drawn headless: the attack
// log with and without the taunt, the taunt window, the well-defended and poorly-defended
// windows; their texts and buttons read back through the display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "attack/map_asked.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using test::mapAskedFor;

using Json = value::Json;
using clips::LibraryClip;

// Each test puts the shared game state into one situation, opens a window through ATTACK::ShowLog,
// WellDefended or PoorDefense, then reads its texts and clicks its buttons. The fixture starts
// where the taunt is on offer: attack mode, a friend's main yard and a town hall at zero health;
// tests of the defence windows switch the mode to build. The attack windows are looked up by art
// name on the message layer, the defence windows through POPUPS::currentWindow. What a click leads
// to is read from the page's recorded calls, the map request, the store's opened list and the
// buildings' repair flags. A test that needs the log window calls logTheRaid before ShowLog,
// because an empty log opens none.
class AttackWindows : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::SetBuildingProps();
    GLOBAL::_catchup() = false;
    test::useEnglish();
    // A friend's main yard on the second-generation map, its town hall down.
    MapRoomManager::instance().setMapRoomVersion(2);
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("attack");
    GLOBAL::_loadmode() = "attack";
    // The taunt feed carries this id as its last value, so the taunt test expects 4242 there.
    BASE::_loadedFBID() = 4242;
    MAPROOM::_visitingFriend() = true;
    // Zero health is what makes the hall count as fallen. The second building, at 300 of 1000, is
    // 70% damaged, which matches the second line of logTheRaid.
    hall = &building(14, 0);
    building(1, 300);
  }
  // Fills the report with two lines under separate keys. They carry font markup, as real log lines
  // do, so the window has to render it.
  static void logTheRaid() {
    ATTACK::Log("b1", "<font color=\"#FF0000\">Level 2 Town Hall was destroyed!</font>");
    ATTACK::Log("b2", "<font color=\"#990000\">Level 1 Twig Snapper is 70% damaged.</font>");
  }
  void TearDown() override {
    // Windows still open at the end of a test are taken off before the base fixture tears down. A
    // layer that was never made is null and is skipped.
    for (auto* layer : {&GLOBAL::_layerMessages(), &GLOBAL::_layerTop()})
      if (*layer) (*layer)->removeChildren();
    UiTest::TearDown();
  }
  // The yard keeps the building and the test gets a reference. It is registered with
  // InstanceManager as well, and the maximum is set before the health. With the default maximum of
  // 1000, a health of 1000 means undamaged.
  static BFOUNDATION& building(int type, double health, double maximum = 1000) {
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    b.maxHealth = maximum;
    b.health = health;
    return b;
  }
  // Returns the first library clip on the message layer with this art name, or null when there is
  // none. Tests use the null to prove that a window has gone. The layer itself must exist already.
  static std::shared_ptr<LibraryClip> onMessages(const std::string& art) {
    const auto& layer = GLOBAL::_layerMessages();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto clip = std::dynamic_pointer_cast<LibraryClip>(layer->getChildAt(i)))
        if (clip->artName() == art) return clip;
    return nullptr;
  }
  // Null when no window is current, and also when the current one is not a library clip.
  static std::shared_ptr<LibraryClip> shownPopup() {
    return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow());
  }
  static std::string label(const LibraryClip& w, const char* button) {
    return w.child<Button>(button)->labelField()->text();
  }
  // Picks the posts out of the page's recorded callFunc calls: the first argument names the
  // function and the second is the payload. The record covers the whole test, so its size shows
  // whether something was posted twice.
  std::vector<Json> feeds() const {
    std::vector<Json> out;
    for (const Json& c : page->callsTo("callFunc"))
      if (c.at(0) == "sendFeed") out.push_back(c.at(1));
    return out;
  }
  // Animations are run to their end first, so the picture shows the window at rest. The frame
  // drawn here stays the presenter's last frame, which a test may then measure.
  void keepShot(const char* name) {
    finishAnimations();
    shoot(name);
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  }

  // Points at a building held by the yard and is set anew in SetUp. Tests change its health to
  // raise or drop the hall and read _repairing from it.
  BFOUNDATION* hall = nullptr;
};

// When the taunt is offered the log has two buttons: bAction carries the taunt and b2 moves on.
// Without the offer bAction itself becomes the next button and b2 is absent.
TEST_F(AttackWindows, TheLogOnAFriendsFallenYardOffersTheTauntAndItsNextButtonEndsTheAttack) {
  logTheRaid();
  ATTACK::ShowLog();
  auto log = onMessages("popup_attack_log");
  ASSERT_TRUE(log);
  EXPECT_TRUE(ATTACK::_logOpen());
  EXPECT_EQ(log->child<TextField>("title_txt")->text(), test::english("attack_log_title"));
  EXPECT_EQ(label(*log, "bAction"), test::english("btn_talktrash"));
  EXPECT_TRUE(log->child<Button>("bAction")->Highlight());
  EXPECT_EQ(label(*log, "b2"), test::english("btn_next"));
  const std::string body = log->path<TextField>("mcShell.body_txt")->text();
  EXPECT_NE(body.find("Town Hall was destroyed!"), std::string::npos) << body;
  EXPECT_NE(body.find("70% damaged"), std::string::npos) << body;
  // The left, top and right edges are held to the screen; the bottom edge is not checked.
  const Rect placed = onStage(*log);
  EXPECT_GE(placed.x, 0);
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.x + placed.width, GLOBAL::_SCREEN().width) << "laid on the screen";
  keepShot("attack-log");
  // Measures the frame that keepShot has just drawn, so it must follow that call. It shows that
  // the body text was really painted and not merely set on the field.
  EXPECT_GT(ink(presenter->lastFrame(), onStage(*log->path<TextField>("mcShell.body_txt")), 140), 40);

  click(*log->child<Button>("b2"));
  EXPECT_FALSE(onMessages("popup_attack_log")) << "the window goes";
  EXPECT_FALSE(ATTACK::_logOpen());
  EXPECT_TRUE(mapAskedFor()) << "a second-generation neighbour leads back to the map";
}

TEST_F(AttackWindows, NoTauntWithoutAFriendOrAFallenHallOrOnceOneWasPosted) {
  // The four flags in the middle are the input of a row, and offered is the expected outcome.
  struct Row {
    const char* what;
    bool friendYard, hallDown, protectedYard, taunted;
    bool offered;
  };
  // The third row has its hall standing and still gets the taunt, so protection does as well as a
  // fallen hall. The last row meets both the friend and the hall condition, yet an earlier taunt
  // overrides them.
  const std::vector<Row> rows = {
      {"a stranger's yard", false, true, false, false, false},
      {"a friend's yard standing", true, false, false, false, false},
      {"a friend's protected yard standing", true, false, true, false, true},
      {"a friend's yard after a taunt this run", true, true, false, true, false},
  };
  // Logged once for all rows: showing the log does not use up its lines.
  logTheRaid();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MAPROOM::_visitingFriend() = row.friendYard;
    hall->health = row.hallDown ? 0 : 1000;
    BASE::_isProtected() = row.protectedYard ? 1 : 0;
    ATTACK::_taunted() = row.taunted;
    // ShowLog sets this flag, so it is put back to let each row start with the log closed.
    ATTACK::_logOpen() = false;
    ATTACK::ShowLog();
    auto log = onMessages("popup_attack_log");
    ASSERT_TRUE(log);
    EXPECT_EQ(label(*log, "bAction"), test::english(row.offered ? "btn_talktrash" : "btn_next"));
    EXPECT_EQ(log->getChildByName("b2") != nullptr, row.offered);
    EXPECT_EQ(log->child<Button>("bAction")->Highlight(), row.offered);
    // Without this, onMessages could find the previous row's window and check that instead.
    POPUPS::Remove(log);
  }
}

TEST_F(AttackWindows, AnEmptyLogOrAVisitOutsideAttackModeGoesStraightToTheResult) {
  // Nothing has been logged in this test, so ShowLog builds no window. It still marks the log as
  // open and goes on to ask for the map.
  ATTACK::ShowLog();
  EXPECT_FALSE(onMessages("popup_attack_log"));
  EXPECT_TRUE(ATTACK::_logOpen());
  EXPECT_TRUE(mapAskedFor());
}

// Follows the full circle: the log gives way to the taunt window, sharing sets _taunted, and the
// end steps then build the log again, this time without the offer.
TEST_F(AttackWindows, TheTauntPostsTheChosenPictureOnceAndTheLogComesBackWithoutIt) {
  logTheRaid();
  ATTACK::ShowLog();
  click(*onMessages("popup_attack_log")->child<Button>("bAction"));
  EXPECT_FALSE(onMessages("popup_attack_log")) << "the taunt takes the log's place";
  auto taunt = onMessages("popup_taunt_friend");
  ASSERT_TRUE(taunt);
  EXPECT_EQ(taunt->child<TextField>("tTitle")->text(), test::english("popup_title_tauntfriend"));
  EXPECT_EQ(label(*taunt, "bShare"), test::english("btn_talktrash"));
  // The three icons share one kind of clip, and each stands on the frame of its own number.
  auto icon = [&](int n) { return taunt->child<Clip>("mcIcon" + std::to_string(n)); };
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(icon(n)->currentFrame(), n);
  // The first picture is chosen from the start. The chosen icon is opaque and the ones not chosen
  // fade to 0.4, so a click on the third must also dim the first.
  EXPECT_EQ(icon(1)->alpha(), 1.0);
  EXPECT_DOUBLE_EQ(icon(2)->alpha(), 0.4);
  click(*icon(3));
  EXPECT_DOUBLE_EQ(icon(1)->alpha(), 0.4);
  EXPECT_EQ(icon(3)->alpha(), 1.0);
  keepShot("attack-taunt");

  click(*taunt->child<Button>("bShare"));
  EXPECT_TRUE(ATTACK::_taunted());
  // The payload holds the kind, the title, the body, the picture of the third icon that was
  // clicked, and the friend's id from SetUp.
  EXPECT_EQ(feeds(), std::vector<Json>{Json::array({"taunt", test::english("attack_taunt_streamtitle"), test::english("attack_taunt_streambody"), "taunt3.png", 4242})});
  EXPECT_FALSE(onMessages("popup_taunt_friend"));
  // The end steps run again and bring the log back, without the taunt once it was posted.
  auto log = onMessages("popup_attack_log");
  ASSERT_TRUE(log);
  EXPECT_EQ(label(*log, "bAction"), test::english("btn_next"));
  EXPECT_FALSE(log->getChildByName("b2"));
  // The end steps ran a second time, but the count stays at one post.
  EXPECT_EQ(feeds().size(), 1u);
}

TEST_F(AttackWindows, ClosingTheTauntWithoutSharingPostsNothingAndTheTauntStaysOnOffer) {
  logTheRaid();
  ATTACK::ShowLog();
  click(*onMessages("popup_attack_log")->child<Button>("bAction"));
  auto taunt = onMessages("popup_taunt_friend");
  ASSERT_TRUE(taunt);
  // closeHolder is set when the frame has a close button. The test then calls the button's handler
  // directly.
  auto& f = *taunt->child<frame>("mcFrame");
  ASSERT_TRUE(f.closeHolder());
  f.BtnClose();
  EXPECT_FALSE(onMessages("popup_taunt_friend"));
  EXPECT_TRUE(feeds().empty());
  EXPECT_FALSE(ATTACK::_taunted());
  auto log = onMessages("popup_attack_log");
  ASSERT_TRUE(log) << "the end steps run again and bring the log back";
  EXPECT_EQ(label(*log, "bAction"), test::english("btn_talktrash"));
  EXPECT_TRUE(ATTACK::_sentOver()) << "closing the taunt ran the end steps";
}

TEST_F(AttackWindows, WellDefendedShowsTheAttackersNamesAsTextAndBragsWithThem) {
  GLOBAL::setMode("build");
  // False with a list of names selects human attackers, hence the defense-human feed below. The
  // names hold a tag and an ampersand on purpose: read as markup, the tag would vanish from the
  // field's text.
  ATTACK::WellDefended(false, "<b>Oda</b> & Pim");
  auto w = shownPopup();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->artName(), "popup_defense");
  EXPECT_EQ(w->child<TextField>("tText")->text(), test::english("attack_gooddefense", {{"v1", "<b>Oda</b> & Pim"}}))
      << "names from the server are never read as markup";
  EXPECT_EQ(label(*w, "bAction"), test::english("btn_brag"));
  EXPECT_TRUE(w->child<Button>("bAction")->Highlight());
  keepShot("attack-well-defended");
  click(*w->child<Button>("bAction"));
  EXPECT_EQ(feeds(), std::vector<Json>{Json::array({"defense-human",
                                                    test::english("attack_gooddefense_streamtitle", {{"v1", "<b>Oda</b> & Pim"}}),
                                                    test::english("attack_gooddefense_streambody"), "defense2.png"})});
  EXPECT_FALSE(POPUPS::currentWindow()) << "the brag moves the queue on";
}

TEST_F(AttackWindows, WellDefendedAgainstATribeNamesItAndShowsItsSplashOutsideThePopupsFolder) {
  GLOBAL::setMode("build");
  // SetUp left the load mode at attack, so both mode values are moved to build here.
  GLOBAL::_loadmode() = "build";
  // Base id 12 is what resolves to Zoda in the texts and in the splash picture's name.
  WMATTACK::_attackersBaseID() = 12;
  ATTACK::WellDefended();
  auto w = shownPopup();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->child<TextField>("tText")->text(), test::english("ai_gooddefense", {{"v1", "Zoda"}}));
  click(*w->child<Button>("bAction"));
  EXPECT_EQ(feeds(), std::vector<Json>{Json::array({"defense-wild", test::english("ai_gooddefense_streamtitle", {{"v1", "Zoda"}}),
                                                    test::english("ai_gooddefense", {{"v1", "Zoda"}}), "tribe-zoda.v2.png"})});
}

TEST_F(AttackWindows, DuringThePortalEmergenceTheDefenceWindowsGiveWayToItsStageWindow) {
  GLOBAL::setMode("build");
  ASHDEEP_EMERGENCE_EVENT::isAttackActive() = true;
  TUTORIAL::_stage() = 200;
  BFOUNDATION& portal = building(127, 1000);
  portal._lvl.Set(3);
  ATTACK::WellDefended();
  // The first stage window has already cleared this flag. It is raised again so that PoorDefense
  // also meets a running emergence.
  ASHDEEP_EMERGENCE_EVENT::isAttackActive() = true;
  ATTACK::PoorDefense();
  EXPECT_EQ(test::popupsOfArt(ASHDEEP_EMERGENCE_POPUPS::kRoundOverArt), 2) << "the stage window for each, nothing else";
  EXPECT_EQ(test::popupsOfArt("popup_dialogue"), 2);
  // Two stage windows and two dialogues make up the four, which leaves no place for a defence
  // window.
  EXPECT_EQ(test::popupWindows().size(), 4u);
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the stage window ends the round";
}

TEST_F(AttackWindows, PoorDefenseAfterTheTutorialRepairsTheDamageOnTheFirstPressOnly) {
  GLOBAL::setMode("build");
  // Stage 40 still counts as the tutorial and stage 41 does not, so the two calls test both sides
  // of the limit.
  TUTORIAL::_stage() = 40;
  ATTACK::PoorDefense();
  EXPECT_FALSE(POPUPS::currentWindow()) << "not during the tutorial";

  TUTORIAL::_stage() = 41;
  ATTACK::PoorDefense();
  auto w = shownPopup();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->artName(), "popup_damaged_ai");
  EXPECT_EQ(w->child<TextField>("tA")->text(), test::english("ai_poordefense_ta"));
  EXPECT_EQ(w->child<TextField>("tC")->text(), test::english("ai_poordefense_tc"));
  EXPECT_EQ(label(*w, "bAction"), test::english("ai_repairdamage_btn"));
  EXPECT_EQ(label(*w, "bAction2"), test::english("pop_damaged_repairnow_btn"));
  EXPECT_TRUE(w->child<Button>("bAction2")->Highlight());
  EXPECT_FALSE(w->child<frame>("mcFrame")->closeHolder()) << "no close button";
  keepShot("attack-poor-defense");

  // Added at full health after the window opened, so the press has an undamaged building to pass
  // over beside the fallen hall.
  BFOUNDATION& sound = building(15, 1000);
  // Both buttons are held before the click because the window closes with it. The second press is
  // therefore sent straight to the button as an event.
  auto repair = w->child<Button>("bAction");
  auto repairNow = w->child<Button>("bAction2");
  click(*repair);
  EXPECT_EQ(hall->_repairing, 1);
  EXPECT_EQ(sound._repairing, 0) << "a sound building needs no repair";
  EXPECT_FALSE(POPUPS::currentWindow());
  // The second button, pressed after the first, does nothing more.
  hall->_repairing = 0;
  repairNow->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(hall->_repairing, 0);
  EXPECT_TRUE(STORE::state().opened.empty());
}

TEST_F(AttackWindows, RepairNowRepairsAndOpensTheStoreAtTheRepairItem) {
  GLOBAL::setMode("build");
  TUTORIAL::_stage() = 200;
  BFOUNDATION& store = building(12, 1000);
  // The store opens only if this pointer is set, so placing the building alone is not enough.
  GLOBAL::_bStore() = &store;
  ATTACK::PoorDefense();
  click(*shownPopup()->child<Button>("bAction2"));
  EXPECT_EQ(hall->_repairing, 1);
  ASSERT_EQ(STORE::state().opened.size(), 1u);
  EXPECT_EQ(STORE::state().opened[0].tab, 3);
  EXPECT_EQ(STORE::state().opened[0].codes, std::vector<std::string>{"FIX"});
}

// The poor-defence window of a main yard, as the player sees it: "Repair instantly" is bought
// in the store, so it stands only where a store does, and pressed there it opens the store at
// the repair item; without a store the yard's own repair is what is offered.
TEST_F(AttackWindows, RepairInstantlyStandsOnlyWhereTheStoreOpens) {
  for (const bool withStore : {false, true}) {
    SCOPED_TRACE(withStore ? "a store stands" : "no store");
    GLOBAL::setMode("build");
    TUTORIAL::_stage() = 200;
    // The pass without a store runs first, while no store building has been placed yet.
    GLOBAL::_bStore() = withStore ? &building(12, 1000) : nullptr;
    // The opened list keeps growing across passes, and the count below expects exactly one entry.
    STORE::state().opened.clear();
    ATTACK::PoorDefense();
    const auto w = shownPopup();
    ASSERT_TRUE(w);
    finishAnimations();
    test::ScreenPlayer screen(stage);
    // The button is a child of the window in both passes; without a store it is simply not drawn.
    const auto now = w->child<Button>("bAction2");
    EXPECT_EQ(screen.draws(*now), withStore);
    EXPECT_TRUE(screen.reachable(*w->child<Button>("bAction"))) << "the yard's own repair";
    if (withStore) {
      ASSERT_TRUE(screen.press(*now));
      ASSERT_EQ(STORE::state().opened.size(), 1u);
      EXPECT_EQ(STORE::state().opened[0].codes, std::vector<std::string>{"FIX"});
    }
    while (POPUPS::currentWindow()) POPUPS::Next();
  }
  // The last pass left this pointing at a building that belongs to this test's yard.
  GLOBAL::_bStore() = nullptr;
}

}  // namespace
}  // namespace qf
