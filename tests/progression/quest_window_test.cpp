// The quest window: its groups and quest column, the detail with its texts and reward, the
// collect button's states and where collecting leads, and pictures that arrive late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maproom_advanced/PopupInfoMonster.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTSPOPUP.hpp"
#include "progression/QuestDetail.hpp"
#include "progression/SpecialRewardInfo.hpp"
#include "quest_ui_fixture.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using clips::LibraryClip;

// Opens the quest window through QUESTS::Show and reads back its groups, its quest column and its
// detail panel. A test first writes the quest table and the completion map, because the window
// chooses its group and quest while it opens. In that map 1 means done and waiting to be
// collected, and 2 means collected. The helpers flatten groups and rows into vectors, so a whole
// layout is compared in one line. Clicks go straight to the display objects, except in the last
// test, which presses through the stage's hit test.
class QuestWindowTest : public QuestUiTest {
 protected:
  // The window belongs to QUESTS::_mc(), so this reference lasts only until the window closes. A
  // test that reads the window after that must hold its own shared pointer first.
  QUESTSPOPUP& open() {
    QUESTS::Show();
    auto w = std::dynamic_pointer_cast<QUESTSPOPUP>(QUESTS::_mc());
    EXPECT_TRUE(w);
    return *w;
  }
  // The frame carries the group's state: 1 is plain, 2 is the selected group, 3 is a group with a
  // completed quest. Selection wins when both apply.
  static std::vector<int> groupFrames(const QUESTSPOPUP& w) {
    std::vector<int> out;
    for (int i = 0; i < w._groupsMC->numChildren(); ++i)
      out.push_back(std::static_pointer_cast<LibraryClip>(w._groupsMC->getChildAt(i))->currentFrame());
    return out;
  }
  // The quest column as "label:frame".
  static std::vector<std::string> column(const QUESTSPOPUP& w) {
    std::vector<std::string> out;
    // Until a group is listed there is no column at all. An empty vector lets a test compare that
    // case like the others.
    if (!w._questsMC) return out;
    for (int i = 0; i < w._questsMC->numChildren(); ++i) {
      auto row = std::static_pointer_cast<LibraryClip>(w._questsMC->getChildAt(i));
      out.push_back(row->child<TextField>("tLabel")->text() + ":" + std::to_string(row->currentFrame()));
    }
    return out;
  }
  // Looks the button up in the panel now shown. The panel is replaced with each quest shown, so
  // call this again after a change instead of keeping the pointer; a detail must be open.
  static std::shared_ptr<Button> collect(const QUESTSPOPUP& w) { return w._infoMC->child<Button>("bCollect"); }
  static std::string text(const QUESTSPOPUP& w, const char* field) { return w._infoMC->child<TextField>(field)->text(); }
};

// With no completed quest the window picks no group: _groupID stays at -1, and neither column nor
// detail is built, although the table has open quests.
TEST_F(QuestWindowTest, WithNothingCompletedItShowsTheFiveGroupsAndNothingElse) {
  table({quest("A", 0), quest("B", 1)});
  QUESTSPOPUP& w = open();
  EXPECT_EQ(w.child<TextField>("title_txt")->text(), test::english("quests_title"));
  EXPECT_EQ(groupFrames(w), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(w._groupID, -1);
  EXPECT_TRUE(column(w).empty());
  EXPECT_EQ(w._infoMC, nullptr);
}

TEST_F(QuestWindowTest, ItOpensOnTheFirstCompletedQuestWithCollectHighlighted) {
  // C and D wait in group 1 and E in group 3, so the window opens on group 1 with C. A in group 0
  // is only open and does not draw the selection to its group.
  table({quest("A", 0), quest("B", 1), quest("C", 1), quest("D", 1), quest("E", 3)});
  QUESTS::_completed() = Json{{"D", 1}, {"C", 1}, {"E", 1}};
  QUESTSPOPUP& w = open();
  EXPECT_EQ(w._groupID, 1);
  EXPECT_EQ(w._questID, "C");
  EXPECT_EQ(groupFrames(w), (std::vector<int>{1, 2, 1, 3, 1})) << "selected beats completed";
  // Rows use the same frames as groups: C is selected (2), D is completed (3), B is open (1). B
  // stands before C in the table, yet the completed quests move ahead of it.
  EXPECT_EQ(column(w), (std::vector<std::string>{"C:2", "D:3", "B:1"})) << "completed first, then open";
  EXPECT_TRUE(collect(w)->Enabled());
  EXPECT_TRUE(collect(w)->Highlight());
  EXPECT_TRUE(w._infoMC->child<DisplayObject>("mcArrow")->visible());
  EXPECT_TRUE(QUESTS::_displayedInstructions());

  // An open quest's detail: collect disabled, the pointer hidden.
  w.ShowQuestB("B");
  EXPECT_FALSE(collect(w)->Enabled());
  EXPECT_FALSE(w._infoMC->child<DisplayObject>("mcArrow")->visible());
}

TEST_F(QuestWindowTest, TheColumnHoldsThirteenRowsCompletedFirstAndSkippedQuestsTakeNone) {
  QuestTable t;
  // Twelve open quests are almost enough to fill the column alone, so the two completed ones added
  // last must push others out.
  for (int i = 0; i < 12; ++i) t.push_back(quest("O" + std::to_string(i), 2));
  QuestRecord blocked = quest("X", 2);
  blocked.block = true;
  t.push_back(blocked);
  t.push_back(quest("FAN", 2));  // held back while the flag is off
  t.push_back(quest("INVITE5", 2));
  t.push_back(quest("K1", 2));
  t.push_back(quest("K2", 2));
  t.push_back(quest("K3", 2));
  table(t);
  // K2 and K3 wait, so they take rows 0 and 1. O11 is already collected at 2 and drops out, which
  // leaves O0 to O10 for rows 2 to 12. That makes 13, and K1 would have been the fourteenth.
  QUESTS::_completed() = Json{{"K2", 1}, {"K3", 1}, {"O11", 2}};
  QUESTSPOPUP& w = open();
  const std::vector<std::string> rows = column(w);
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], "K2:2");
  EXPECT_EQ(rows[1], "K3:3");
  EXPECT_EQ(rows[2], "O0:1");
  EXPECT_EQ(rows[12], "O10:1") << "the collected O11 and the skipped quests take no row; K1 is cut";

  // There were already more candidates than rows, so turning the flag on cannot lengthen the list,
  // and the first open quest still follows the two completed ones at index 2.
  GLOBAL::SetFlags(Json{{"fanfriendbookmarkquests", 1}});
  EXPECT_EQ(QUESTSPOPUP::listable(2).size(), 13u);
  EXPECT_EQ(QUESTSPOPUP::listable(2)[2]->id, "O0");
}

TEST_F(QuestWindowTest, ClickingAGroupListsItAndOpensItsFirstCompletedQuest) {
  table({quest("A", 0), quest("B", 1), quest("C", 1)});
  QUESTS::_completed() = Json{{"C", 1}};
  QUESTSPOPUP& w = open();
  // The window opened on C, so this click also shows that a detail already on screen is taken away
  // when the new group has nothing completed.
  click(w._groupsMC->getChildAt(0));
  EXPECT_EQ(w._groupID, 0);
  EXPECT_EQ(w._infoMC, nullptr) << "no completed quest in the group: no detail";
  EXPECT_EQ(column(w), (std::vector<std::string>{"A:1"}));
  click(w._groupsMC->getChildAt(1));
  EXPECT_EQ(w._questID, "C");
  ASSERT_NE(w._infoMC, nullptr);
}

TEST_F(QuestWindowTest, TheDetailFillsMarkersOnceAndShowsTheCompletedPrefixAndHintRules) {
  // The fixture's quest() sets the description key to the id plus "_d", so these entries reach M
  // and N without more wiring. Hint keys have to be set on the record.
  KEYS::languageFileJson().update(Json{{"M_d", "#mushroomspicked# of #v1#, still #mushroomspicked#"},
                                       {"M_h", "Look in #v1#"},
                                       {"N_d", "Done"},
                                       {"N_h", "Never shown"}});
  QuestRecord m = quest("M");
  m.keyvars = Json{{"v1", "the woods"}};
  m.hint = "M_h";
  QuestRecord n = quest("N");
  n.hint = "N_h";
  table({m, n});
  // A marker can be filled from the quest's own keyvars or from the global counters. M's text uses
  // both.
  QUESTS::_global()["mushroomspicked"] = 7;
  QUESTS::_completed() = Json{{"N", 1}};
  QUESTSPOPUP& w = open();
  // N is the completed quest, so the window opens on it. Its description gains the completed
  // prefix on a line of its own, and its hint is left out although the record names one.
  EXPECT_EQ(text(w, "tDescription"), test::english("q_ui_completed") + "\nDone");
  EXPECT_EQ(text(w, "tHint"), "");
  // Both sides are put in lower case, so the check holds whichever case the field uses when it
  // writes its tags.
  EXPECT_NE(lowerHtml(w._infoMC->child<TextField>("tDescription")->htmlText()).find("<b>" + lowerHtml(test::english("q_ui_completed")) + "</b>"),
            std::string::npos);
  w.ShowQuestB("M");
  // The counter 7 fills only the first #mushroomspicked#; the second stays as written. A change
  // that replaces every occurrence fails here.
  EXPECT_EQ(text(w, "tDescription"), "7 of the woods, still #mushroomspicked#");
  EXPECT_EQ(text(w, "tHint"), test::english("q_ui_hint") + " Look in the woods");
  // Only the hint's own words are in italics. The prefix checked above stays outside the tags.
  EXPECT_NE(lowerHtml(w._infoMC->child<TextField>("tHint")->htmlText()).find("<i>look in the woods</i>"),
            std::string::npos);
}

TEST_F(QuestWindowTest, TheRewardIsMonstersThenAWeaponThenFiveBoxes) {
  QuestRecord monsters = quest("MON");
  // quest() pays 100 twigs by default. The amounts are cleared so that the monsters are the only
  // reward on this quest.
  monsters.reward = {};
  monsters.monster_reward = 5;
  monsters.reward_creatureid = "C14";
  QuestRecord weapon = quest("SW");
  weapon.reward = {};
  weapon.siegeweapon_reward = "decoy";
  weapon.siegeweapon_rewardcount = 0;
  QuestRecord plain = quest("P");
  plain.reward = {1500, 0, 30, 0, 2};
  table({monsters, weapon, plain});
  QUESTSPOPUP& w = open();
  const auto boxesShown = [&w] {
    int n = 0;
    // Adds each box's visible flag as 0 or 1, so the result runs from 0 to 5.
    for (int i = 1; i <= 5; ++i) n += w._infoMC->child<DisplayObject>("R" + std::to_string(i))->visible();
    return n;
  };
  // Nothing is completed, so the window opened without a detail and each quest has to be shown by
  // hand.
  w.ShowQuestB("MON");
  EXPECT_EQ(boxesShown(), 0);
  ASSERT_TRUE(w._monsterRewardMC);
  // The monster picture takes the place of the first box, which is hidden at that moment but still
  // gives the position.
  EXPECT_EQ(w._monsterRewardMC->x(), w._infoMC->child<DisplayObject>("R1")->x());
  EXPECT_EQ(w._specialReward, nullptr);

  w.ShowQuestB("SW");
  EXPECT_EQ(boxesShown(), 0);
  ASSERT_TRUE(w._specialReward);
  // The expected name is read from the weapon table, so renaming the weapon does not break this
  // test.
  const SiegeWeapon* decoy = SiegeWeapons::getWeapon("decoy");
  ASSERT_NE(decoy, nullptr);
  EXPECT_EQ(w._specialReward->child<TextField>("tName")->text(), decoy->name) << "no count for 0";
  // The counterpart of the count of 0 above: from 1 upwards the number follows the name.
  EXPECT_EQ(SpecialRewardInfo::text("Decoy", 1), "<b>Decoy: 1</b>");

  w.ShowQuestB("P");
  // All five boxes show even though two amounts are 0. The monster picture shown earlier must be
  // gone, or it would lie over R1.
  EXPECT_EQ(boxesShown(), 5);
  EXPECT_EQ(w._monsterRewardMC, nullptr);
  auto r1 = w._infoMC->child<LibraryClip>("R1");
  EXPECT_EQ(r1->currentFrame(), 1);
  EXPECT_EQ(r1->child<TextField>("tTitle")->text(), test::english("#r_twigs#"));
  EXPECT_EQ(r1->child<TextField>("tValue")->text(), "1,500");
  EXPECT_EQ(w._infoMC->path<TextField>("R2.tValue")->text(), "0") << "a zero still shows";
  // In a home yard the frame is the box's own number, which picks the resource's picture. The
  // realm yard test below expects other frames.
  EXPECT_EQ(w._infoMC->child<LibraryClip>("R5")->currentFrame(), 5);
}

// The table's largest reward is a million; a box shows it whole, whichever resource it is.
TEST_F(QuestWindowTest, AMillionInEveryRewardBoxShowsWhole) {
  QuestRecord big = quest("BIG");
  big.reward = {1000000, 1000000, 1000000, 1000000, 1000000};
  table({big});
  QUESTSPOPUP& w = open();
  // The quest is open, not completed, so the window does not select it by itself.
  w.ShowQuestB("BIG");
  // Each box is measured on its own text field, so a single field too narrow for the nine
  // characters of 1,000,000 is reported by its number.
  for (int i = 1; i <= 5; ++i) {
    const auto value = w._infoMC->path<TextField>("R" + std::to_string(i) + ".tValue");
    EXPECT_EQ(value->text(), "1,000,000");
    EXPECT_EQ(cutOf(*value), "") << "box R" << i;
  }
}

TEST_F(QuestWindowTest, CollectingMovesToTheNextCompletedQuestAnywhereAndTheLastCloses) {
  table({quest("A", 0), quest("B", 0), quest("C", 4)});
  QUESTS::_completed() = Json{{"A", 1}, {"C", 1}};
  QUESTSPOPUP& w = open();
  const auto alive = w.shared_from_this();  // the closing lets go of the window
  ASSERT_EQ(w._questID, "A");
  click(collect(w));
  EXPECT_EQ(QUESTS::completion("A"), 2);
  // Resource 1 is twigs, and 100 is what quest() pays.
  EXPECT_EQ(BASE::_resources().get(1), 100);
  // B shares A's group but is only open, so the window leaves group 0 for C in group 4.
  EXPECT_EQ(w._groupID, 4);
  EXPECT_EQ(w._questID, "C");
  // The button is fetched again because C's panel has replaced A's. With nothing left to collect,
  // this click closes the window.
  click(collect(w));
  EXPECT_EQ(QUESTS::completion("C"), 2);
  EXPECT_FALSE(QUESTS::_open());
  EXPECT_EQ(QUESTS::_mc(), nullptr);
  EXPECT_EQ(w.parent(), nullptr);
}

TEST_F(QuestWindowTest, AHousingRefusalShowsTheFirstCompletedQuestAgain) {
  // Monsters need housing room, which this yard does not give them, so collecting is refused.
  QuestRecord monsters = quest("MON", 1);
  monsters.reward = {};
  monsters.monster_reward = 2;
  monsters.reward_creatureid = "C14";
  struct Case {
    const char* what;
    Json completed;
    const char* after;
  };
  // After a refusal the window starts again from the first completed quest in the table. Alone
  // that is MON itself; with A also completed it is A, which stands earlier, even though the
  // player was looking at MON.
  for (const Case& c : {Case{"alone", Json{{"MON", 1}}, "MON"}, Case{"behind an earlier one", Json{{"A", 1}, {"MON", 1}}, "A"}}) {
    table({quest("A", 3), monsters});
    QUESTS::_completed() = c.completed;
    QUESTSPOPUP& w = open();
    // In the second case the window opens on A in group 3, so MON's group and detail are chosen by
    // hand before the click.
    w.ListQuestsB(1);
    w.ShowQuestB("MON");
    click(collect(w));
    // The quest stays at 1, so its reward is still there to collect once there is room.
    EXPECT_EQ(QUESTS::completion("MON"), 1) << c.what;
    EXPECT_EQ(messageBoxTexts().back(), test::english("msg_quest_housing")) << c.what;
    EXPECT_EQ(w._questID, c.after) << c.what;
    EXPECT_TRUE(collect(w)->Enabled()) << c.what;
    // Closes the window so that the next case opens a new one on its own completions.
    QUESTS::Hide();
  }
}

TEST_F(QuestWindowTest, APendingPurchaseDisablesCollectAndItsClickDoesNothing) {
  table({quest("A", 0)});
  QUESTS::_completed() = Json{{"A", 1}};
  BASE::_pendingPurchase() = PendingPurchase{"QFAN", 1, 1, "quest", false};
  // Confirms that the record above counts as pending. Without this the checks below could fail for
  // the wrong reason.
  ASSERT_TRUE(BASE::purchasePending());
  QUESTSPOPUP& w = open();
  EXPECT_FALSE(collect(w)->Enabled());
  // The event is sent to the button itself, so looking disabled is not enough: the quest must stay
  // at 1 and no twigs may be paid.
  click(collect(w));
  EXPECT_EQ(QUESTS::completion("A"), 1);
  EXPECT_EQ(BASE::_resources().get(1), 0);
  EXPECT_TRUE(QUESTS::_open());
}

TEST_F(QuestWindowTest, ABlockedCompletedQuestColoursItsGroupAndOpensOnItsOwn) {
  QuestRecord hidden = quest("H", 2);
  // A blocked quest takes no row in the column, but once completed its reward can still be
  // collected, so the window has to offer it.
  hidden.block = true;
  table({quest("A", 2), hidden});
  QUESTS::_completed() = Json{{"H", 1}};
  QUESTSPOPUP& w = open();
  EXPECT_EQ(w._questID, "H");
  EXPECT_EQ(column(w), (std::vector<std::string>{"A:1"}));
  ASSERT_NE(w._infoMC, nullptr);
  EXPECT_TRUE(collect(w)->Enabled());
  // Selecting group 0 uncovers group 2's other state. While selected it showed frame 2; now frame
  // 3 tells that H waits there.
  w.ListQuestsB(0);
  EXPECT_EQ(groupFrames(w), (std::vector<int>{2, 1, 3, 1, 1}));
}

TEST_F(QuestWindowTest, AnAshdeepYardShowsTheRealmFramesAndNames) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::_loadmode() = "ibuild";
  // Setup comes after the yard type and load mode, so that the quests read below are the realm's.
  QUESTS::Setup();
  GLOBAL::_resourceNames() = {"#r_bone#", "#r_coal#", "#r_sulfur#", "#r_magma#", "#r_radud#", "#r_time#"};
  ASSERT_FALSE(QUESTS::_quests().empty());
  const QuestRecord& first = QUESTS::_quests().front();
  // Completes whichever quest comes first instead of a fixed id, so the test does not depend on
  // the realm table's order.
  QUESTS::_completed() = Json{{first.id, 1}};
  QUESTSPOPUP& w = open();
  ASSERT_EQ(w._questID, first.id);
  // The realm's frames follow the home yard's with an offset of 6: R1 stands on frame 7 and R5 on
  // frame 11.
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(w._infoMC->child<LibraryClip>("R" + std::to_string(n))->currentFrame(), n + 6);
  EXPECT_EQ(w._infoMC->path<TextField>("R1.tTitle")->text(), test::english("#r_bone#"));
  for (int g = 1; g < 5; ++g) EXPECT_TRUE(QUESTSPOPUP::listable(g).empty()) << "only the first group has quests";
}

TEST_F(QuestWindowTest, APictureForAReplacedPanelIsDropped) {
  table({quest("A"), quest("B")});
  QUESTSPOPUP& w = open();
  w.ShowQuestB("A");
  std::weak_ptr<LibraryClip> first = w._infoMC;
  // This second, owning pointer keeps the replaced panel alive. The weak pointer can therefore
  // still be locked, and the picture must be refused because the window no longer owns the panel,
  // not because the panel is gone.
  const auto firstPanel = w._infoMC;
  w.ShowQuestB("B");
  auto picture = std::make_shared<const BitmapData>(4, 4);
  const auto current = [&w](const LibraryClip& panel) { return w.ownsPanel(panel); };
  questdetail::pictureArrived(first, picture, current);
  EXPECT_EQ(firstPanel->child<Sprite>("mcImage")->numChildren(), 0);
  // The same call with the panel now shown adds the picture, which proves that the refusal above
  // came from the panel and not from the picture.
  questdetail::pictureArrived(w._infoMC, picture, current);
  EXPECT_EQ(w._infoMC->child<Sprite>("mcImage")->numChildren(), 1);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// A press at the middle of what the player sees of the object, through the stage's hit test.
void pressOnScreen(const DisplayObject& target) {
  Stage& stage = *GLOBAL::stage();
  // The bounds are taken in the stage's coordinates, so the position and scale of the parents
  // count. An object seen at x 100 and 40 wide is pressed at 120.
  const Rect r = target.getBounds(&stage);
  const double x = r.x + r.width / 2, y = r.y + r.height / 2;
  stage.injectMouseMove(x, y);
  stage.injectClick(x, y);
}

TEST_F(QuestWindowTest, TheLastCollectLeavesTheCollectedWindowItQueuedStanding) {
  QuestRecord fed = quest("A", 0);
  // This quest has a stream title, and collecting it queues a second window while the quest window
  // is closing.
  fed.streamTitle = "A_stream";
  table({fed});
  QUESTS::_completed() = Json{{"A", 1}};
  QUESTSPOPUP& w = open();
  // Lets the opening tweens run for eight steps of 50 ms. The press goes by where the button is
  // seen, so it should have come to rest.
  run(400);
  pressOnScreen(*collect(w));
  EXPECT_EQ(QUESTS::completion("A"), 2);
  EXPECT_FALSE(QUESTS::_open()) << "the last collect closes the quest window";
  // Closing the quest window must not take the queued window with it: the popup queue still holds
  // it, and it hangs in the top layer.
  const DisplayObjectPtr collected = POPUPS::currentWindow();
  ASSERT_TRUE(collected) << "the collected window is shown";
  EXPECT_EQ(collected->parent(), GLOBAL::_layerTop().get());
  EXPECT_TRUE(POPUPS::_open());
  run(400);
  // Its button is what the pointer reaches there, and it closes it.
  const auto brag = std::dynamic_pointer_cast<DisplayObjectContainer>(collected)->getChildByName("bAction");
  ASSERT_TRUE(brag);
  pressOnScreen(*brag);
  EXPECT_FALSE(POPUPS::_open());
  EXPECT_EQ(POPUPS::currentWindow(), nullptr);
  EXPECT_EQ(collected->parent(), nullptr);
}

}  // namespace
}  // namespace qf::test
