// The bottom menu against the devserver's pictures: the buttons by yard and map generation,
// the store and map rules, the layout on the board and on the screen, the stone buttons'
// backgrounds, greying and badges, and the extra HUD elements shown with the menu.
#include "ui/UI_BOTTOM.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "progression/QUESTS.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "invasion/UI_NEXTWAVE.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

class BottomMenuTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  }
  // Builds the menu and lets its pictures arrive.
  UI_MENU& build() {
    UI_BOTTOM::Setup();
    drainImages();
    EXPECT_TRUE(UI_BOTTOM::_mc()->_loaded);
    return *UI_BOTTOM::_mc();
  }
  static std::vector<std::string> labels(const UI_MENU& menu) {
    std::vector<std::string> out;
    for (const auto& b : menu.row()) out.push_back(b->label);
    return out;
  }
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
};

TEST_F(BottomMenuTest, ASecondGenerationOutpostHasKitsFirstAndAStoreAndMapWithoutBuildings) {
  useYardType(EnumYardType::OUTPOST);
  MapRoomManager::instance().setMapRoomVersion(2);
  UI_MENU& menu = build();
  EXPECT_EQ(labels(menu), (std::vector<std::string>{"Kits", "Build", "Quests", "Store", "Map"}));
  EXPECT_TRUE(menu.bStore->Enabled());
  EXPECT_TRUE(menu.bMap->Enabled());
  EXPECT_TRUE(menu.bBuild->Enabled());
  EXPECT_EQ(asked(server, "/assets/ui/wood1.png"), 1);

  // Laid out from the board's margin, 3 px apart, the board 10 px past the last button.
  double x = 10;
  for (const auto& b : menu.row()) {
    EXPECT_EQ(b->x(), x) << b->label;
    EXPECT_EQ(b->y(), menu.wood->innerHeight() / 2 - b->getButtonHeight() / 2.0);
    EXPECT_EQ(b->getButtonHeight(), StoneButton::kHeight);
    x += b->getButtonWidth() + 3;
  }
  EXPECT_EQ(menu.wood->innerWidth(), menu.bMap->x() + menu.bMap->getButtonWidth() + 10);
  // 10 px from the screen's right and bottom, unless the mission list's frame carries it.
  UI_BOTTOM::_missions() = nullptr;
  menu.Resize();
  EXPECT_EQ(menu.x(), std::trunc(760 - (menu.wood->innerWidth() + 10)));
  EXPECT_EQ(menu.y(), std::trunc(670 - menu.wood->innerHeight() - 10));

  // The kits button puts the help window through the popup queue.
  click(menu.bKits);
  const auto shown = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->artName(), "popup_prefab_help");
}

TEST_F(BottomMenuTest, TheAshdeepMainYardHasBuildStoreAndMapOnTheStoneBoard) {
  GLOBAL::_loadmode() = "ibuild";
  useYardType(EnumYardType::ASHDEEP_YARD);
  for (int map : {2, 3}) {
    SCOPED_TRACE(map);
    MapRoomManager::instance().setMapRoomVersion(map);
    UI_MENU& menu = build();
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Build", "Store", "Map"}));
    EXPECT_EQ(menu.bQuests->parent(), nullptr);
    EXPECT_TRUE(menu.bStore->Enabled());
    EXPECT_TRUE(menu.bBuild->Enabled());
    EXPECT_EQ(menu.bBuild->backgroundKey().rfind("ui/lava", 0), 0u);
    UI_BOTTOM::Clear();
  }
  EXPECT_EQ(asked(server, "/assets/ui/stonemenu2.png"), 1);
  EXPECT_EQ(asked(server, "/assets/ui/wood1.png"), 0);
  EXPECT_EQ(asked(server, "/assets/ui/stone1.png"), 0);
}

TEST_F(BottomMenuTest, AMainYardWithoutAStoreGreysStoreButTheClickStillReachesTheStore) {
  MapRoomManager::instance().setMapRoomVersion(2);
  UI_MENU& menu = build();
  EXPECT_FALSE(menu.bStore->Enabled());
  EXPECT_FALSE(menu.bMap->Enabled());
  EXPECT_TRUE(menu.bQuests->Enabled());
  click(menu.bStore);
  EXPECT_EQ(lastMessage(), "Build a store first!");
  EXPECT_TRUE(STORE::state().opened.empty());
  click(menu.bQuests);
  EXPECT_TRUE(QUESTS::_open());
  EXPECT_NE(QUESTS::_mc(), nullptr);
}

TEST_F(BottomMenuTest, AThirdGenerationResourceYardLocksBuildQuestsAndStore) {
  useYardType(EnumYardType::RESOURCE);
  MapRoomManager::instance().setMapRoomVersion(3);
  UI_MENU& menu = build();
  EXPECT_FALSE(menu.bBuild->Enabled());
  EXPECT_FALSE(menu.bQuests->Enabled());
  EXPECT_FALSE(menu.bQuests->mouseEnabled());
  EXPECT_FALSE(menu.bStore->Enabled());
  EXPECT_TRUE(menu.bMap->Enabled());  // not a main yard
  click(menu.bStore);
  EXPECT_EQ(lastMessage(), "");
  EXPECT_TRUE(STORE::state().opened.empty());
  // Updates never enable the build button again.
  UI_BOTTOM::Update();
  EXPECT_FALSE(menu.bBuild->Enabled());
}

TEST_F(BottomMenuTest, TheBackgroundOfLeastWidthDifferenceTheFirstOnATie) {
  struct Case {
    int labelWidth;
    bool ashdeep;
    const char* key;
  };
  const Case cases[] = {{45, false, "ui/stone2.png"}, {30, true, "ui/lava3.png"}, {10, false, "ui/stone1.png"},
                        {80, false, "ui/stone3.png"}, {60, true, "ui/lava1.png"}, {36, true, "ui/lava2.png"}};
  for (const Case& c : cases)
    EXPECT_STREQ(StoneButton::chooseBackground(c.labelWidth + 24, c.ashdeep), c.key) << c.labelWidth;
}

TEST_F(BottomMenuTest, AButtonWaitsForItsStoneAndRedrawsOnlyOnARealChange) {
  auto b = std::make_shared<StoneButton>();
  b->Setup("Build");
  EXPECT_GT(b->getButtonWidth(), 24);
  EXPECT_EQ(b->getButtonHeight(), 0);
  drainImages();
  ASSERT_EQ(b->getButtonHeight(), 36);
  EXPECT_EQ(b->_bmd->width(), b->getButtonWidth());
  const BitmapDataPtr drawn = b->_bmd;
  b->setEnabled(true);
  EXPECT_EQ(b->_bmd, drawn);
  b->setEnabled(false);
  EXPECT_NE(b->_bmd, drawn);
  EXPECT_FALSE(b->buttonMode());

  b->setAlert("3");
  ASSERT_TRUE(b->alertMC);
  EXPECT_EQ(Point(b->alertMC->x(), b->alertMC->y()), Point(b->getButtonWidth() - 7, 7));
  EXPECT_EQ(b->alertMC->path<TextField>("mcCounter.t")->text(), "3");
  const auto badge = b->alertMC;
  b->setAlert("0");
  EXPECT_FALSE(b->alertMC);
  EXPECT_EQ(b->Alert(), "");
  EXPECT_EQ(badge->parent(), nullptr);
}

TEST_F(BottomMenuTest, TheLayoutWaitsForEveryButton) {
  UI_BOTTOM::Setup();
  UI_MENU& menu = *UI_BOTTOM::_mc();
  EXPECT_FALSE(menu._loaded);
  menu.Resize();  // unplaced until loaded
  EXPECT_EQ(Point(menu.x(), menu.y()), Point(0, 0));
  drainImages();
  EXPECT_TRUE(menu._sorted);
  // A button without its picture stops the layout and leaves the others where they are.
  menu.bBuild->setX(999);
  const double width = menu.wood->innerWidth();
  menu.bMap->Clear();
  EXPECT_FALSE(menu.sortAll());
  EXPECT_EQ(menu.bBuild->x(), 999);
  EXPECT_EQ(menu.wood->innerWidth(), width);
}

// The yard changes while the board's picture is on its way: the menu keeps the row it was made
// with (the next yard's load makes its own) instead of asking for a button it never made.
TEST_F(BottomMenuTest, AYardChangedBeforeTheBoardArrivesKeepsTheRowTheMenuWasMadeWith) {
  UI_BOTTOM::Setup();
  UI_MENU& menu = *UI_BOTTOM::_mc();
  useYardType(EnumYardType::OUTPOST);
  MapRoomManager::instance().setMapRoomVersion(2);
  drainImages();
  ASSERT_TRUE(menu._loaded);
  EXPECT_TRUE(menu._sorted);
  EXPECT_EQ(labels(menu), (std::vector<std::string>{"Build", "Quests", "Store", "Map"}));
}

TEST_F(BottomMenuTest, TheBarSitsOnTheMissionListsFrame) {
  UI_BOTTOM::_missions() = std::make_shared<UI_MISSIONMENU>();
  UI_BOTTOM::_missions()->setY(500);
  UI_BOTTOM::_missions()->frame = std::make_shared<Sprite>();
  UI_BOTTOM::_missions()->addChild(UI_BOTTOM::_missions()->frame);
  UI_BOTTOM::_missions()->frame->setY(20);
  UI_MENU& menu = build();
  EXPECT_EQ(menu.y(), std::trunc(520 - menu.wood->innerHeight()));
}

TEST_F(BottomMenuTest, ShowAndHideTakeTheExtraElementsAlongButNotTheMissionList) {
  UI_MENU& menu = build();
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), stray = std::make_shared<Sprite>();
  UI_BOTTOM::addChild(a);
  UI_BOTTOM::addChild(b);
  EXPECT_EQ(a->parent(), GLOBAL::_layerUI().get());
  UI_BOTTOM::Show();
  EXPECT_TRUE(menu.visible() && a->visible() && b->visible());
  UI_BOTTOM::Hide();
  EXPECT_FALSE(menu.visible() || a->visible() || b->visible());
  EXPECT_TRUE(UI_BOTTOM::_missions()->visible());
  EXPECT_FALSE(UI_BOTTOM::_nextwave()->visible());

  UI_BOTTOM::removeChild(stray);
  EXPECT_EQ(UI_BOTTOM::_children(), (std::vector<DisplayObjectPtr>{a, b}));
  UI_BOTTOM::removeChild(a);
  EXPECT_EQ(UI_BOTTOM::_children(), (std::vector<DisplayObjectPtr>{b}));
  EXPECT_EQ(a->parent(), nullptr);

  // The mission list outlives the menu; a new set-up reuses it and forgets the extras.
  const auto missions = UI_BOTTOM::_missions();
  UI_BOTTOM::Clear();
  EXPECT_FALSE(UI_BOTTOM::_mc());
  UI_BOTTOM::Setup();
  EXPECT_EQ(UI_BOTTOM::_missions(), missions);
  EXPECT_TRUE(UI_BOTTOM::_children().empty());
}

}  // namespace
}  // namespace qf
