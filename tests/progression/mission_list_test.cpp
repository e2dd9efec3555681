// The HUD's mission list: which quests it lists and in what order, the pinned priority, the
// viewport, the folded size and its slide, the rows' states and clicks, the description cut
// and the detail window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maproom_advanced/PopupInfoMonster.hpp"
#include "missions/MISSIONS_INFO.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/text/text_field.hpp"
#include "quest_ui_fixture.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using clips::LibraryClip;

// Cases build a quest table, set the completion map and then create the panel, which reads both.
// In that map 1 marks a quest completed but not yet collected, and 2 one whose reward has been
// collected. Set them before the panel exists, or call Update() afterwards, as the yard-changing
// cases do.
class MissionListTest : public QuestUiTest {
 protected:
  // Use this where a case presses the toggle, since a press during the slide is ignored. Cases
  // that check the size straight after the rebuild call create() themselves.
  std::shared_ptr<UI_MISSIONMENU> panel() {
    auto p = UI_MISSIONMENU::create();
    run(600);  // the opening slide
    return p;
  }
  // The listed rows' quest ids, then "|" and the pinned one.
  static std::vector<std::string> rows(const UI_MISSIONMENU& p) {
    // Reads the display children rather than _ActiveMissions, so the order compared is the one on
    // display.
    std::vector<std::string> out;
    for (int i = 0; i < p._Missions->numChildren(); ++i)
      out.push_back(std::static_pointer_cast<MISSIONS_ITEM>(p._Missions->getChildAt(i))->_missionKey);
    for (int i = 0; i < p._Priority->numChildren(); ++i)
      out.push_back("|" + std::static_pointer_cast<MISSIONS_ITEM>(p._Priority->getChildAt(i))->_missionKey);
    return out;
  }
  // A row is 34 high, so a mask of 170 shows five rows and one of 136 shows four.
  static double viewport(const UI_MISSIONMENU& p) { return p.frame->getChildByName("mcMask")->height(); }
  // Finds pinned rows as well as listed ones. The result is null for a quest without a row, and
  // most callers dereference it unchecked, so ask for ids the case is sure to list.
  static std::shared_ptr<MISSIONS_ITEM> row(const UI_MISSIONMENU& p, const std::string& id) {
    for (const auto& r : p._ActiveMissions)
      if (r->_missionKey == id) return r;
    return nullptr;
  }
  static std::string toggleLabel(const UI_MISSIONMENU& p) { return p.mcToggle->currentFrameLabel(); }
};

TEST_F(MissionListTest, CompletedRowsComeFirstThenTenOpenOnesEachByOrder) {
  QuestTable t;
  // The last argument is the order rows sort by, and it falls as the id rises: O0 has 40 and O11
  // has 29. Ascending order therefore starts at O11, and the limit of ten drops O1 (39) and O0
  // (40).
  for (int i = 0; i < 12; ++i) t.push_back(quest("O" + std::to_string(i), 0, 40 - i));
  // Orders 88 to 90 lie behind every open quest's, so these rows can lead the list just by being
  // completed.
  for (int i = 0; i < 3; ++i) t.push_back(quest("K" + std::to_string(i), 0, 90 - i));
  table(t);
  QUESTS::_completed() = Json{{"K0", 1}, {"K1", 1}, {"K2", 1}};
  auto p = UI_MISSIONMENU::create();
  EXPECT_EQ(viewport(*p), 170) << "no priority on the main yard: the rebuild shows five rows";
  run(600);
  EXPECT_EQ(viewport(*p), 136) << "the opening slide brings it to four";
  EXPECT_EQ(rows(*p), (std::vector<std::string>{"K2", "K1", "K0", "O11", "O10", "O9", "O8", "O7", "O6", "O5", "O4",
                                                "O3", "O2"}));
  // Three completed and ten open rows: the limit of ten does not count the completed ones.
  EXPECT_EQ(p->_counter, 13);
  // 34 apart, backgrounds alternating from "off".
  auto second = std::static_pointer_cast<MISSIONS_ITEM>(p->_Missions->getChildAt(1));
  EXPECT_EQ(second->y(), 34);
  EXPECT_EQ(std::static_pointer_cast<MISSIONS_ITEM>(p->_Missions->getChildAt(0))->child<LibraryClip>("bg")->currentFrameLabel(), "off1");
  EXPECT_EQ(second->child<LibraryClip>("bg")->currentFrameLabel(), "on1");
}

TEST_F(MissionListTest, OnePriorityIsPinnedAndTheOtherListed) {
  QuestRecord a = quest("P70", 0, 70), b = quest("P17", 0, 17), c = quest("Q", 0, 50);
  // Both quests ask for the pinned place. P17 gets it with the lower order, and P70 falls back
  // into the list, sorted after Q (50) by its own 70.
  a.priority = b.priority = 1;
  table({a, b, c});
  QUESTS::_completed() = Json{{"Z", 2}};  // a change, so the list builds
  auto p = UI_MISSIONMENU::create();
  EXPECT_EQ(rows(*p), (std::vector<std::string>{"Q", "P70", "|P17"}));
  EXPECT_EQ(row(*p, "P17")->child<LibraryClip>("bg")->currentFrameLabel(), "radud1");
  EXPECT_EQ(viewport(*p), 136) << "a pinned quest leaves four rows";
}

// A prerequisite counts as met once it is collected (2), not when merely completed (1). So PRE at
// 1 keeps L1 and L2 locked, even though L1 is itself completed, while GONE at 2 frees N. GONE has
// been collected and drops out of the list too.
TEST_F(MissionListTest, LockedAndBlockedQuestsAreNeverListed) {
  QuestRecord lockedDone = quest("L1", 0, 1), lockedOpen = quest("L2", 0, 2), blocked = quest("B", 0, 3);
  lockedDone.prereq = "PRE";
  lockedOpen.prereq = "PRE";
  blocked.block = true;
  // With a priority, B would be a candidate for the pinned place, so the zero priority counter
  // below shows that blocking covers that place as well.
  blocked.priority = 1;
  QuestRecord later = quest("N", 0, 9);
  later.prereq = "GONE";
  table({quest("PRE", 0, 0), lockedDone, lockedOpen, blocked, later, quest("GONE", 0, 8)});
  QUESTS::_completed() = Json{{"PRE", 1}, {"L1", 1}, {"GONE", 2}};
  auto p = panel();
  EXPECT_EQ(rows(*p), (std::vector<std::string>{"PRE", "N"}));
  EXPECT_EQ(p->_prioritycounter, 0);
}

TEST_F(MissionListTest, ARowKeyOutsideTheTableMakesNoRowAndAStaleRowOpensNothing) {
  table({quest("A", 0, 1), quest("B", 0, 2)});
  // Row keys are table positions written as text. With two quests "0" and "1" are valid, so "2" is
  // just past the end.
  EXPECT_EQ(MISSIONS_ITEM::create("2"), nullptr);
  EXPECT_EQ(MISSIONS_ITEM::create("x1"), nullptr);
  EXPECT_EQ(MISSIONS_INFO::create("-1"), nullptr);
  QUESTS::_completed() = Json{{"A", 1}};
  auto p = panel();
  EXPECT_EQ(p->AddItem("7"), 0);
  auto a = row(*p, "A");
  ASSERT_TRUE(a);
  // The table is swapped without an Update(), so the row still holds mission key A while its
  // position now belongs to B. The click must open neither quest.
  table({quest("B", 0, 2), quest("A", 0, 1)});  // the key "0" now names B
  click(a);
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_FALSE(QUESTS::_open());
}

TEST_F(MissionListTest, TheSavedFoldDecidesTheStartingSize) {
  table({quest("A")});
  // A stored 1 starts the panel folded, with its frame at 0, and 2 starts it open, with the frame
  // at -178. Starting folded leaves the stored value as it was.
  GLOBAL::StatSet("missionmin", 1, false);
  auto folded = panel();
  EXPECT_FALSE(folded->_open);
  EXPECT_TRUE(folded->_enabled);
  EXPECT_EQ(toggleLabel(*folded), "on1");
  EXPECT_EQ(folded->frame->y(), 0);
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 1);

  GLOBAL::StatSet("missionmin", 2, false);
  auto open = panel();
  EXPECT_TRUE(open->_open);
  EXPECT_EQ(toggleLabel(*open), "close1");
  EXPECT_EQ(open->frame->y(), -178);
}

TEST_F(MissionListTest, TheToggleSlidesAndStoresTheFoldButNotDuringASlide) {
  table({quest("A")});
  auto p = panel();
  ASSERT_TRUE(p->_open);
  // The fold flag, the stored value and the label change at once on the press; the frame's
  // position and the hidden footer and scroll bar are checked when the slide is over.
  click(p->mcToggle, events::kMouseDown);
  EXPECT_FALSE(p->_open);
  EXPECT_TRUE(p->_animating);
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 1);
  EXPECT_EQ(toggleLabel(*p), "on1");
  run(200);
  click(p->mcToggle, events::kMouseDown);  // mid-slide
  EXPECT_FALSE(p->_open);
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 1);
  EXPECT_EQ(toggleLabel(*p), "on1");
  // With the 200 already run this makes up the 600 of a full slide, so the ignored press neither
  // restarted nor reversed it.
  run(400);
  EXPECT_FALSE(p->_animating);
  EXPECT_EQ(p->frame->y(), 0);
  EXPECT_FALSE(p->footer->visible());
  EXPECT_FALSE(p->_ScrollBar->visible());

  click(p->mcToggle, events::kMouseDown);
  run(600);
  EXPECT_TRUE(p->_open);
  // Opening by the toggle stores 0, not the 2 used in the case above, so code reading this value
  // must not take 2 as the one sign of an open panel.
  EXPECT_EQ(GLOBAL::StatGet("missionmin"), 0);
  EXPECT_EQ(p->frame->y(), -178);
  EXPECT_EQ(viewport(*p), 136) << "opening animates to four rows";
  EXPECT_TRUE(p->_ScrollBar->visible());
}

TEST_F(MissionListTest, BeforeTheTutorialEndsTheToggleIsHiddenAndDeaf) {
  table({quest("A")});
  TUTORIAL::_stage() = 50;
  auto p = panel();
  EXPECT_FALSE(p->mcToggle->visible());
  // The event goes straight to the toggle, so hiding it is not enough: the press itself has to be
  // refused at this stage.
  click(p->mcToggle, events::kMouseDown);
  EXPECT_TRUE(p->_open);
  TUTORIAL::_stage() = 205;
  p->Update();
  EXPECT_TRUE(p->mcToggle->visible());
}

TEST_F(MissionListTest, TheDescriptionIsCutPastFiftyCharactersNeverInsideMarkup) {
  const std::string fifty(50, 'a');
  struct Case {
    std::string in, out;
  };
  // Up to 50 characters pass unchanged; a longer text keeps 46 and gains "...". If that cut falls
  // inside a tag or an entity it moves back to its start: 44 before "<b>", 43 before "&amp;". An
  // entity starting exactly at 46 needs no move. The last case counts characters, not bytes: 40
  // letters and six two-byte ones make 46, where 46 bytes would keep just three of the six.
  const Case cases[] = {
      {fifty, fifty},
      {fifty + "b", std::string(46, 'a') + "..."},
      {std::string(44, 'a') + "<b>bold</b>", std::string(44, 'a') + "..."},
      {std::string(43, 'a') + "&amp;" + std::string(10, 'z'), std::string(43, 'a') + "..."},
      {std::string(46, 'a') + "&amp;" + std::string(10, 'z'), std::string(46, 'a') + "..."},
      {std::string(40, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(8, 'b'),
       std::string(40, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..."},
  };
  for (const Case& c : cases) EXPECT_EQ(MISSIONS_ITEM::shortDescription(c.in), c.out) << c.in;
}

TEST_F(MissionListTest, AwayFromHomeRowsAreDisabledAndDeaf) {
  table({quest("A", 0, 1), quest("B", 0, 2)});
  QUESTS::_completed() = Json{{"A", 1}};
  auto p = panel();
  EXPECT_EQ(row(*p, "A")->currentFrame(), MISSIONS_ITEM::kCompleted);
  EXPECT_EQ(row(*p, "B")->currentFrame(), MISSIONS_ITEM::kOpen);
  BASE::yardType() = EnumYardType::OUTPOST;
  // Rows do not follow the yard type by themselves; Update() here and Resize() further down bring
  // their frames up to date.
  p->Update();
  EXPECT_EQ(row(*p, "A")->currentFrame(), MISSIONS_ITEM::kCompletedDisabled);
  EXPECT_EQ(row(*p, "B")->currentFrame(), MISSIONS_ITEM::kOpenDisabled);
  EXPECT_FALSE(row(*p, "A")->buttonMode());
  click(row(*p, "A"));
  EXPECT_FALSE(POPUPS::currentWindow());
  BASE::yardType() = EnumYardType::MAIN_YARD;
  p->Resize();
  EXPECT_EQ(row(*p, "A")->currentFrame(), MISSIONS_ITEM::kCompleted);
  click(row(*p, "A"));
  EXPECT_EQ(popupsOfArt(MISSIONS_INFO::kArt), 1);
  EXPECT_TRUE(QUESTS::_open());
}

TEST_F(MissionListTest, BeforeTheTutorialEndsOnlyACompletedRowOpensFromStageTwentySix) {
  table({quest("A", 0, 1), quest("B", 0, 2)});
  QUESTS::_completed() = Json{{"A", 1}};
  struct Case {
    int stage;
    const char* id;
    int windows;
  };
  // The pairs sit on both sides of each limit: a completed row is deaf at 25 and opens at 26,
  // while an open one is still deaf at 100 and opens at 205.
  for (const Case& c : {Case{25, "A", 0}, Case{26, "A", 1}, Case{100, "B", 0}, Case{205, "B", 1}}) {
    TUTORIAL::_stage() = c.stage;
    auto p = panel();
    click(row(*p, c.id));
    EXPECT_EQ(popupsOfArt(MISSIONS_INFO::kArt), c.windows) << c.id << " at " << c.stage;
    // Two of the cases open no window, so the flag is set by hand to give Hide() the same starting
    // state each round. The windows are cleared as well, or the next count would include this
    // one's.
    QUESTS::_open() = true;
    QUESTS::Hide();
    POPUPS::Setup();
  }
}

TEST_F(MissionListTest, TheDetailShowsTheQuestAndCollectsIt) {
  KEYS::languageFileJson().update(Json{{"A_d", "Plant #giftssent# trees"}});
  QuestRecord monsters = quest("MON", 0, 2);
  // No ordinary reward and a creature count of 0, so the creature id is all that marks this as a
  // monster reward.
  monsters.reward = {};
  monsters.monster_reward = 0;
  monsters.reward_creatureid = "C14";
  table({quest("A", 0, 1), monsters});
  // Fills the #giftssent# placeholder, giving "Plant 3 trees" in the description.
  QUESTS::_global()["bonus_gifts"] = 3;
  QUESTS::_completed() = Json{{"A", 1}};
  auto p = panel();
  click(row(*p, "A"));
  auto info = std::dynamic_pointer_cast<MISSIONS_INFO>(POPUPS::currentWindow());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->currentFrame(), MISSIONS_INFO::kCompletedFrame);
  EXPECT_EQ(info->child<TextField>("tDescription")->text(), test::english("q_ui_completed") + "\nPlant 3 trees\n");
  EXPECT_EQ(info->child<TextField>("tHint")->text(), "");
  EXPECT_TRUE(info->child<Button>("bCollect")->Highlight());
  EXPECT_TRUE(info->child<DisplayObject>("mcArrow")->visible());
  // A press on the collect button reaches it: the frame's art lies beneath the content.
  const auto collect = info->child<Button>("bCollect");
  const Rect box = collect->getBounds(GLOBAL::stage().get());
  bool reached = false;
  // The hit may land on a child of the button, so the walk goes up through the parents until it
  // meets the button or runs out.
  for (const DisplayObject* o = GLOBAL::stage()->hitTarget(box.x + box.width / 2, box.y + box.height / 2); o && !reached;
       o = o->parent())
    reached = o == collect.get();
  EXPECT_TRUE(reached);
  click(info->child<Button>("bCollect"));
  // Collecting moves the quest from 1 to 2, closes the window and clears the open flag.
  EXPECT_EQ(QUESTS::completion("A"), 2);
  EXPECT_FALSE(QUESTS::_open());
  EXPECT_EQ(popupsOfArt(MISSIONS_INFO::kArt), 0);

  // A monster reward of 0 still takes the place of the five boxes.
  auto mon = MISSIONS_INFO::create("1");
  ASSERT_TRUE(mon);
  EXPECT_EQ(mon->currentFrame(), MISSIONS_INFO::kOpenFrame);
  EXPECT_TRUE(mon->_monsterRewardMC);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(mon->child<DisplayObject>("R" + std::to_string(n))->visible());
  EXPECT_FALSE(mon->child<Button>("bCollect")->Enabled());
}

TEST_F(MissionListTest, APendingPurchaseLeavesTheDetailsCollectDisabledAndDeaf) {
  table({quest("A", 0, 1)});
  QUESTS::_completed() = Json{{"A", 1}};
  // Set before the window is created, which is when the button's state is checked.
  BASE::_pendingPurchase() = PendingPurchase{"QFAN", 1, 1, "quest", false};
  auto info = MISSIONS_INFO::create("0");
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->child<Button>("bCollect")->Enabled());
  click(info->child<Button>("bCollect"));
  // Still 1: a collected quest would read 2.
  EXPECT_EQ(QUESTS::completion("A"), 1);
}

// The panel lives on from yard to yard: in the realm yard it lists the realm's quests, on the
// screen, and back on the surface the surface's again.
TEST_F(MissionListTest, EachRealmsYardListsItsOwnQuests) {
  table({quest("S1", 0, 1), quest("S2", 0, 2)});
  auto p = panel();
  GLOBAL::_layerUI()->addChild(p);
  p->Resize();  // at the screen's bottom right, as every yard build places it
  ASSERT_EQ(rows(*p), (std::vector<std::string>{"S1", "S2"}));

  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::_loadmode() = "ibuild";
  // Loads the quests that belong to the new yard type and load mode, so both are set first. The
  // same panel is then updated, not created anew.
  QUESTS::Setup();
  p->Update();
  const QuestTable& realm = QUESTS::_quests();
  // Without rows the loop below would pass with nothing checked, and front() would be undefined.
  ASSERT_FALSE(p->_ActiveMissions.empty());
  ScreenPlayer screen(GLOBAL::stage());
  for (const auto& row : p->_ActiveMissions) {
    SCOPED_TRACE(row->_missionKey);
    EXPECT_TRUE(std::any_of(realm.begin(), realm.end(), [&](const QuestRecord& q) { return q.id == row->_missionKey; }))
        << "not a quest of the realm";
    EXPECT_EQ(row->child<TextField>("tName")->text(), row->_missionObject.nameText());
  }
  const auto& first = p->_ActiveMissions.front();
  EXPECT_TRUE(screen.draws(*first->child<TextField>("tName"))) << "the realm's first quest is on the screen";

  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::_loadmode() = "build";
  QUESTS::Setup();
  // Setup() has replaced the case's own quests with the surface's, so the two are put back before
  // the list is compared.
  table({quest("S1", 0, 1), quest("S2", 0, 2)});
  p->Update();
  EXPECT_EQ(rows(*p), (std::vector<std::string>{"S1", "S2"}));
}

TEST_F(MissionListTest, AnAshdeepYardUsesTheSecondSkinAndFourRows) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::_loadmode() = "ibuild";
  QUESTS::Setup();
  // Completing the realm's first quest puts its row at the front, where the last check expects a
  // completed and disabled one.
  QUESTS::_completed() = Json{{QUESTS::_quests().front().id, 1}};
  auto p = UI_MISSIONMENU::create();
  // Read before the slide, where the main yard's rebuild without a priority shows 170.
  EXPECT_EQ(viewport(*p), 136) << "a realm yard's rebuild shows four rows";
  run(600);
  p->Update();
  EXPECT_EQ(p->footer->currentFrame(), 2);
  EXPECT_EQ(toggleLabel(*p), "close2");
  // The realm yard is not home: its rows are disabled.
  EXPECT_EQ(p->_ActiveMissions.front()->currentFrame(), MISSIONS_ITEM::kCompletedDisabled);
}

}  // namespace
}  // namespace qf::test
