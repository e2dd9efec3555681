// The build menu over the player's own yard from the devserver: ten tiles a page, the
// arrows' look against their paging, the order of the tiles before and after the tutorial,
// the count lines and badges of a tile, the radio hidden from the first listing, tiles
// opening the options window, and the HUD's build button opening the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/inventory/InventoryManager.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using catalogue::BuildingProps;

class BuildMenuTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openOwnYard();
    test::useEnglish();
    GLOBAL::setMode("build");
    TUTORIAL::_stage() = TUTORIAL::_endstage;
  }
  void TearDown() override {
    BUILDINGS::Hide();
    HudTest::TearDown();
  }

  static catalogue::PropsTable& table() { return *GLOBAL::_buildingProps(); }
  static BuildingProps& record(int type) { return table()[static_cast<std::size_t>(type - 1)]; }

  // Only these types are listed, on tab 1, in the given order of `order`.
  static void onlyOnTabOne(const std::vector<int>& types) {
    for (BuildingProps& rec : table()) rec.group = 999;
    int order = 1;
    for (int type : types) {
      BuildingProps& rec = record(type);
      rec.group = 1;
      rec.subgroup.reset();
      rec.block = false;
      rec.locked = false;
      rec.order = order++;
      // Met requirements: no silhouette, so after the tutorial the status follows the counts.
      if (rec.costs && !rec.costs->empty()) rec.costs->front().re.clear();
    }
  }
  static std::shared_ptr<BUILDINGSPOPUP> open(int tab = 1, int subTab = 1) {
    BUILDINGS::_menuA() = tab;
    BUILDINGS::_menuB() = subTab;
    BUILDINGS::_page() = 0;
    BUILDINGS::Show();
    EXPECT_TRUE(BUILDINGS::_mc());
    return BUILDINGS::_mc();
  }
  static std::vector<int> tileTypes(const BUILDINGSPOPUP& menu) {
    std::vector<int> out;
    for (const auto& t : menu.tiles()) out.push_back(t->_id);
    return out;
  }
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // A building of the type standing in the yard, registered as the yard model registers one.
  static void stand(int type) {
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
  }
  static std::vector<int> allowances(int value, int highest) {
    std::vector<int> q(11, value);
    q.back() = highest;
    return q;
  }
};

// Not the general store (12): a main yard without the radio moves it up the order.
const std::vector<int> kEleven = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13};

TEST_F(BuildMenuTest, ElevenListedMakeTwoPagesAndTheSecondShowsOneTileAtTheFirstPlace) {
  onlyOnTabOne(kEleven);
  for (int type : kEleven) record(type).quantity = allowances(100, 100);  // all buildable: `order` decides
  const auto menu = open();
  ASSERT_EQ(menu->tiles().size(), 10u);
  EXPECT_EQ(menu->_pageCount, 2);
  // Two rows of five from the tiles' corner, 130 across and 170 down.
  const auto tiles = menu->tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->x(), static_cast<double>(i % 5) * 130);
    EXPECT_EQ(tiles[i]->y(), static_cast<double>(i / 5) * 170);
  }
  EXPECT_EQ(menu->_thumbnailsMC->x(), 60);
  EXPECT_EQ(menu->_thumbnailsMC->y(), 140);
  EXPECT_FALSE(menu->bPrevious()->active);
  EXPECT_TRUE(menu->bNext()->active);
  EXPECT_EQ(menu->bPrevious()->child<clips::LibraryClip>("mcArrow")->currentFrame(), 1);
  EXPECT_EQ(menu->bNext()->child<clips::LibraryClip>("mcArrow")->currentFrame(), 2);

  click(menu->bNext());
  EXPECT_EQ(BUILDINGS::_page(), 1);
  ASSERT_EQ(tileTypes(*menu), std::vector<int>{13});
  EXPECT_EQ(menu->tiles()[0]->x(), 0);
  EXPECT_EQ(menu->tiles()[0]->y(), 0);
  EXPECT_TRUE(menu->bPrevious()->active);
  EXPECT_FALSE(menu->bNext()->active);
  click(menu->bNext());
  EXPECT_EQ(BUILDINGS::_page(), 1) << "no page past the last";
  click(menu->bPrevious());
  EXPECT_EQ(BUILDINGS::_page(), 0);
  EXPECT_EQ(menu->tiles().size(), 10u);
}

// Before stage 200 the next arrow looks inactive, yet it pages; before the tutorial's end the
// tiles follow `order` alone and no status is written.
TEST_F(BuildMenuTest, BeforeTheTutorialEndsTheNextArrowStillPagesAndOrderAloneSorts) {
  struct Case {
    int stage;
    bool nextLooksActive;
  };
  for (const Case c : {Case{150, false}, Case{199, false}, Case{200, true}}) {
    SCOPED_TRACE(c.stage);
    TUTORIAL::_stage() = c.stage;
    onlyOnTabOne(kEleven);
    // The first one cannot be built more: after the tutorial it would sort last.
    stand(1);
    record(1).quantity = allowances(buildMenuCount(1), 100);
    for (int type : kEleven) record(type).buildStatus = 0;
    const auto menu = open();
    EXPECT_EQ(menu->bNext()->active, c.nextLooksActive);
    EXPECT_EQ(tileTypes(*menu).front(), 1) << "by order alone";
    for (int type : kEleven) EXPECT_EQ(record(type).buildStatus.value_or(0), 0) << type;
    click(menu->bNext());
    EXPECT_EQ(BUILDINGS::_page(), 1);
    EXPECT_EQ(tileTypes(*menu), std::vector<int>{13});
    BUILDINGS::Hide();
  }
}

TEST_F(BuildMenuTest, ATabWithNothingListedShowsTheComingSoonTileAndNoPages) {
  onlyOnTabOne({});
  const auto menu = open();
  EXPECT_TRUE(menu->tiles().empty());
  EXPECT_EQ(menu->_pageCount, 0);
  ASSERT_EQ(menu->_thumbnailsMC->numChildren(), 1);
  const auto soon = std::dynamic_pointer_cast<clips::LibraryClip>(menu->_thumbnailsMC->getChildAt(0));
  ASSERT_TRUE(soon);
  EXPECT_EQ(soon->artName(), "BUILDINGBUTTONSOON");
  EXPECT_EQ(soon->child<TextField>("t")->text(), "More coming soon!");
  EXPECT_FALSE(menu->bPrevious()->active);
  EXPECT_FALSE(menu->bNext()->active);
}

// After the tutorial: buildable first, then the silhouettes, then those at this level's
// allowance, then those at the highest; `order` only inside one status.
TEST_F(BuildMenuTest, AfterTheTutorialTilesSortByStatusThenOrder) {
  // Listed in this order of `order`; the statuses put them the other way round.
  const int atHighest = 6, atLevel = 7, silhouette = 8, buildable = 9, decoration = 10;
  onlyOnTabOne({atHighest, atLevel, silhouette, buildable, decoration});
  const int townHallLevel = GLOBAL::townHall() ? GLOBAL::townHall()->_lvl.Get() : 0;
  ASSERT_LT(townHallLevel, 10) << "the level's allowance stands below the highest";
  stand(atHighest);
  stand(atLevel);
  for (int type : {silhouette, buildable}) ASSERT_EQ(buildMenuCount(type), 0) << type;
  ASSERT_EQ(buildMenuCount(atHighest), 1);
  ASSERT_EQ(buildMenuCount(atLevel), 1);
  record(atHighest).quantity = allowances(1, 1);
  record(atLevel).quantity = allowances(1, 4);
  record(buildable).quantity = allowances(3, 3);
  record(silhouette).quantity = allowances(3, 3);
  record(silhouette).upgradeImgData = catalogue::ButtonImageData{
      "buildingbuttons/", {{1, catalogue::ButtonSet{"8.1.jpg", std::string("8.1.silhouette.jpg")}}}};
  record(silhouette).rewarded = false;
  record(silhouette).costs->at(0).re = {catalogue::Requirement{14, 3, 10}};  // not in a starter yard
  record(decoration).type = "decoration";
  record(decoration).buildStatus = 7;
  record(15).buildStatus = 9;  // on another tab

  const auto menu = open();
  EXPECT_EQ(tileTypes(*menu), (std::vector<int>{buildable, silhouette, atLevel, atHighest, decoration}));
  EXPECT_EQ(record(buildable).buildStatus, 1);
  EXPECT_EQ(record(silhouette).buildStatus, 2);
  EXPECT_EQ(record(atLevel).buildStatus, 3);
  EXPECT_EQ(record(atHighest).buildStatus, 4);
  EXPECT_EQ(record(decoration).buildStatus, 7) << "decorations keep theirs";
  EXPECT_EQ(record(15).buildStatus, 9) << "records off the tab keep theirs";

  // What the tiles show of it: the silhouette, the red count line, the shroud and the tick.
  const auto tiles = menu->tiles();
  EXPECT_EQ(tiles[1]->pictureKey(), "buildingbuttons/8.1.silhouette.jpg");
  struct Look {
    std::size_t tile;
    std::string line;
    bool red, shroud, tick;
  };
  for (const Look& l : {Look{0, "0 / 3", false, false, false}, Look{2, "1 / 1", true, true, false},
                        Look{3, "1 / 1", true, true, true}}) {
    SCOPED_TRACE(l.tile);
    EXPECT_EQ(tiles[l.tile]->tQuantity()->text(), l.line);
    // A full count is red, and white once the tile is shrouded, so that it reads there.
    EXPECT_EQ(tiles[l.tile]->tQuantity()->htmlText().find(l.shroud ? "FFFFFF" : "CC0000") != std::string::npos, l.red);
    EXPECT_EQ(tiles[l.tile]->mcShroud()->visible(), l.shroud);
    EXPECT_EQ(tiles[l.tile]->mcCheck()->visible(), l.tick);
  }
}

// A decoration's count line: what storage holds, else the store's price, else nothing.
TEST_F(BuildMenuTest, ADecorationShowsItsStorageOrItsRadudPriceOrAnEmptyLine) {
  const int type = 10;
  onlyOnTabOne({type});
  record(type).type = "decoration";
  struct Case {
    int stored;
    bool sold;
    std::string line, colour;
  };
  for (const Case& c : {Case{0, true, "25 Radud", "333333"}, Case{2, true, "2 in storage", "0000CC"},
                        Case{0, false, "", ""}}) {
    SCOPED_TRACE(c.line);
    BASE::_buildingsStored().clear();
    for (int i = 0; i < c.stored; ++i) InventoryManager::buildingStorageAdd(type);
    STORE::_storeItems() = value::Json::object();
    if (c.sold) STORE::_storeItems()["BUILDING10"] = value::Json{{"c", {25}}};
    const auto menu = open();
    ASSERT_EQ(menu->tiles().size(), 1u);
    const auto line = menu->tiles()[0]->tQuantity();
    EXPECT_EQ(line->text(), c.line);
    if (!c.colour.empty()) EXPECT_NE(line->htmlText().find(c.colour), std::string::npos) << line->htmlText();
    BUILDINGS::Hide();
  }
}

// The radio is hidden in a main yard whose server flags do not offer it, from the first
// listing on; the general store then takes its place in the order.
TEST_F(BuildMenuTest, TheRadioIsNeverListedInAMainYardWithoutTheFlag) {
  TUTORIAL::_stage() = 0;  // by order alone: the radio would be the first tile
  struct Case {
    value::Json flags;
    bool listed;
  };
  for (const Case& c : {Case{value::Json::object(), false}, Case{value::Json{{"radio", 1}}, true}}) {
    SCOPED_TRACE(c.flags.dump());
    GLOBAL::_flags() = c.flags;
    record(113).block = false;
    record(113).order = -1;
    const auto menu = open(2);
    const auto types = tileTypes(*menu);
    EXPECT_EQ(std::count(types.begin(), types.end(), 113), c.listed ? 1 : 0);
    EXPECT_EQ(record(113).isBlocked(), !c.listed);
    if (!c.listed) EXPECT_EQ(record(12).order, 2);
    BUILDINGS::Hide();
  }
}

// The sale badge follows the record; the new badges show only with the new-things switch on.
TEST_F(BuildMenuTest, TheSaleAndNewBadgesFollowTheRecordAndTheNewThingsSwitch) {
  struct Case {
    int sale;
    bool isNew, newThings;
    bool saleShown, newShown;
  };
  onlyOnTabOne({1});
  for (const Case& c : {Case{1, false, false, true, false}, Case{0, true, false, false, false},
                        Case{0, true, true, false, true}, Case{2, false, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.sale << c.isNew << c.newThings);
    record(1).sale = c.sale;
    record(1).isNew = c.isNew;
    GLOBAL::_newThings() = c.newThings;
    const auto menu = open();
    ASSERT_EQ(menu->tiles().size(), 1u);
    const auto tile = menu->tiles()[0];
    EXPECT_EQ(tile->mcSale()->visible(), c.saleShown);
    EXPECT_EQ(tile->mcSale()->child<TextField>("t")->text(), "SALE");
    EXPECT_EQ(tile->mcNew()->visible(), c.newShown);
    EXPECT_EQ(tile->mcNew()->child<TextField>("t")->text(), "NEW");
    EXPECT_EQ(menu->mcNew()->visible(), c.newThings);
    BUILDINGS::Hide();
  }
  GLOBAL::_newThings() = false;
}

TEST_F(BuildMenuTest, ABlockedTypeIsListedOnceOneIsInStorage) {
  onlyOnTabOne({1, 2});
  record(2).block = true;
  EXPECT_EQ(tileTypes(*open()), std::vector<int>{1});
  BUILDINGS::Hide();
  InventoryManager::buildingStorageAdd(2);
  EXPECT_EQ(tileTypes(*open()), (std::vector<int>{1, 2}));
}

TEST_F(BuildMenuTest, ATileOpensTheOptionsWindowAndALockedTileRunsOnlyItsCallback) {
  onlyOnTabOne({1, 2, 3});
  for (int type : {1, 2, 3}) record(type).quantity = allowances(100, 100);
  record(2).locked = true;
  record(3).locked = true;
  int teased = 0;
  BUILDINGBUTTON::setOnClickedWhenLockedCallback(3, [&] { ++teased; });
  const auto menu = open();
  ASSERT_EQ(tileTypes(*menu), (std::vector<int>{1, 2, 3}));
  const auto tiles = menu->tiles();
  EXPECT_EQ(tiles[1]->tQuantity()->text(), "") << "a locked tile has no count line";
  EXPECT_TRUE(tiles[1]->mcShroud()->visible());

  click(tiles[1]);
  EXPECT_FALSE(menu->info()) << "no callback: nothing happens";
  click(tiles[2]);
  EXPECT_EQ(teased, 1);
  EXPECT_FALSE(menu->info());

  const std::size_t blockers = GLOBAL::_blockerList().size();
  click(tiles[0]);
  ASSERT_TRUE(menu->info());
  EXPECT_EQ(menu->info()->mode(), "build");
  EXPECT_EQ(menu->info()->buildingType(), 1);
  EXPECT_EQ(BUILDINGS::_buildingID(), 1);
  EXPECT_EQ(menu->info()->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);

  // A page opened over a page replaces it, blocker and all: closing it leaves none behind.
  click(tiles[0]);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  menu->HideInfo();
  EXPECT_FALSE(menu->info());
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers);
}

TEST_F(BuildMenuTest, TabsAndSubTabsSwitchAndTheMenuOpensOnBuildingsWithoutATownHall) {
  const auto menu = open(3);
  EXPECT_TRUE(menu->tabButton(3)->Highlight());
  EXPECT_TRUE(menu->subButtons().empty());
  click(menu->tabButton(4));
  EXPECT_EQ(BUILDINGS::_menuA(), 4);
  EXPECT_EQ(BUILDINGS::_menuB(), 0);
  ASSERT_EQ(menu->subButtons().size(), 5u);
  EXPECT_EQ(menu->subButtons()[0]->labelField()->text(), "Evil");
  EXPECT_TRUE(menu->subButtons()[0]->Highlight());
  click(menu->subButtons()[3]);
  EXPECT_EQ(BUILDINGS::_menuB(), 3);
  EXPECT_TRUE(menu->subButtons()[3]->Highlight());
  for (const auto& tile : menu->tiles()) EXPECT_EQ(tile->_buildingProps->subgroup.value_or(-1), 3) << tile->_id;
  // A disabled tab ignores the press.
  menu->tabButton(1)->Enabled(false);
  click(menu->tabButton(1));
  EXPECT_EQ(BUILDINGS::_menuA(), 4);
  BUILDINGS::Hide();

  GLOBAL::_bTownhall() = nullptr;
  BUILDINGS::_menuA() = 3;
  BUILDINGS::Show();
  EXPECT_EQ(BUILDINGS::_menuA(), 2);
  EXPECT_TRUE(BUILDINGS::_mc()->tabButton(2)->Highlight());
}

// The HUD's build button opens the menu over the yard; its tiles' pictures come from the
// content server's generated art. The picture is kept in the build's test-shots.
TEST_F(BuildMenuTest, TheHudsBuildButtonOpensTheMenuOverTheYard) {
  stage->setColor(0x4A6A3A);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::RefreshScreen();
  GLOBAL::_render() = true;
  STORE::_storeItems()["BUILDING51"] = value::Json{{"c", {25}}};
  UI2::Setup();
  drainImages();
  ASSERT_TRUE(UI_BOTTOM::_mc());
  BUILDINGS::_menuA() = 1;
  click(UI_BOTTOM::_mc()->bBuild);
  ASSERT_TRUE(BUILDINGS::_open());
  const auto menu = BUILDINGS::_mc();
  ASSERT_FALSE(menu->tiles().empty());
  drainImages();
  advance(1000);
  for (const auto& tile : menu->tiles()) {
    SCOPED_TRACE(tile->pictureKey());
    EXPECT_TRUE(tile->mcBG()->hasPicture());
    for (const auto& e : server.log())
      if (e.value("path", "") == "/assets/" + tile->pictureKey()) EXPECT_FALSE(e.value("placeholder", false));
  }
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/build-menu.png");
  const Rect placed = menu->getBounds(stage.get());
  EXPECT_GE(placed.x, -1);
  EXPECT_GE(placed.y, -1);
  EXPECT_LE(placed.right(), 761) << "on the screen";

  // The decorations tab: a price under each tile the store sells, the stored count under one.
  InventoryManager::buildingStorageAdd(55);
  InventoryManager::buildingStorageAdd(55);
  for (int type : {56, 57, 58, 59, 60}) STORE::_storeItems()["BUILDING" + std::to_string(type)] = value::Json{{"c", {type * 5}}};
  click(menu->tabButton(4));
  click(menu->subButtons()[1]);  // the plants
  drainImages();
  advance(1000);
  presenter.present(stage->render());
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/build-menu-decorations.png");
  std::vector<std::string> lines;
  for (const auto& tile : menu->tiles()) lines.push_back(tile->tQuantity()->text());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2 in storage"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "280 Radud"), lines.end());
  GLOBAL::_render() = false;
}

// Every tile of every tab and page shows its name whole: a long name ("Hatchery Control
// Centre", "Wild Monster Baiter") takes a second line between its words instead of losing its
// ends. The buildings tab's first page is kept in the build's test-shots.
TEST_F(BuildMenuTest, EveryTileOfEveryTabShowsItsNameWhole) {
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::RefreshScreen();
  GLOBAL::_render() = true;
  UI2::Setup();
  UI2::Show("bottom");
  drainImages();
  ASSERT_TRUE(UI_BOTTOM::_mc());
  BUILDINGS::_menuA() = 2;
  ASSERT_TRUE(screen().press(UI_BOTTOM::_mc()->bBuild));
  ASSERT_TRUE(BUILDINGS::_open());
  const auto menu = BUILDINGS::_mc();
  std::vector<std::string> names;
  const auto walkPages = [&] {
    for (int page = 0;; ++page) {
      SCOPED_TRACE("tab " + std::to_string(BUILDINGS::_menuA()) + " page " + std::to_string(page));
      for (const auto& tile : menu->tiles()) names.push_back(tile->tName()->text());
      for (const std::string& cut : test::cutTexts(screen(), menu.get())) ADD_FAILURE() << cut;
      if (page + 1 >= menu->_pageCount) break;
      ASSERT_TRUE(screen().press(menu->bNext()));
    }
  };
  for (int tab = 1; tab <= 4; ++tab) {
    ASSERT_TRUE(screen().press(menu->tabButton(tab)));
    ASSERT_EQ(BUILDINGS::_menuA(), tab);
    if (tab < 4) {
      walkPages();
      continue;
    }
    for (std::size_t sub = 0; sub < menu->subButtons().size(); ++sub) {
      ASSERT_TRUE(screen().press(menu->subButtons()[sub]));
      walkPages();
    }
  }
  for (const char* name : {"Hatchery Control Centre", "Wild Monster Baiter"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " has a tile";

  ASSERT_TRUE(screen().press(menu->tabButton(2)));
  drainImages();
  advance(1000);
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/build-menu-whole-names.png");
  GLOBAL::_render() = false;
}

}  // namespace
}  // namespace qf
