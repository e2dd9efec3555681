// The realm map's list over the realm's board: rows for players and tribes, the sort restored
// from the open map's record and handed back to it (a stored number out of range sorts by
// battles), the pages and arrows, the row texts, the portraits asked for page by page from the
// devserver, and an attack from a row that confirms and loads the neighbour's realm yard.
#include "maproom_ashdeep/ListView.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "list_helpers.hpp"
#include "map_front_fixture.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "player/Player.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/loads_asked.hpp"
#include "support/message_boxes.hpp"
#include "support/support.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;
using test::english;
using Column = maproom::ListView::Column;

// Runs the realm's ListView over a real PlayerLayer, with the neighbour records handed in directly
// instead of fetched. The fixture's listOf joins the two and calls Setup, then reply merges the
// records and dispatches the layer's completion event, at which the list builds its rows or, on
// later replies, lays out those it has. The sort is read from the bridge record before that first
// event and goes back through two callbacks, which the fixture collects. Last-seen times count
// back from this clock value.
constexpr std::int64_t kNow = 100000;

// A realm neighbour list entry with the fields the list reads.
Json player(std::int64_t id, const std::string& name, std::int64_t battles, std::int64_t saved = 0, int level = 20) {
  // The name gets a suffix that the row's ownerName comes back without. All battles go into
  // attacksto and attacksfrom stays zero, so the count a row shows is the battles argument itself.
  return Json{{"baseid", id},      {"basename", name + "'s Realm"}, {"level", level},   {"userid", id},
              {"baseseed", id * 7}, {"saved", saved},                {"friend", 0},      {"attackpermitted", 1},
              {"attacksto", battles}, {"attacksfrom", 0},           {"trucestate", ""}, {"pic", ""}};
}
// Carries neither a battle count nor a last-seen time; the list gives the tribe's row its own
// values, 5 and 0.
Json tribe(std::int64_t id, const std::string& name, int level = 20) {
  return Json{{"baseid", id}, {"basename", name}, {"level", level}, {"wm", 1}, {"friend", 0}, {"pic", ""}};
}

// Names in sort order over all pages, not just the page in view.
std::vector<std::string> namesOf(const ListView& list) {
  std::vector<std::string> out;
  for (const auto& row : list.rows()) out.push_back(row->ownerName);
  return out;
}
using maptest::sorterFrame;
// Dereferences the lookup at once, so the row's clip must have the field; parts a tribe's row
// lacks are tested with getChildByName instead.
std::string textOf(const maproom::ListViewItem& row, const char* field) {
  return row.clip()->child<TextField>(field)->text();
}

class RealmListTest : public maptest::MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    GLOBAL::t() = kNow;
    // The descent level is global, so TearDown sets it back to 1.
    MAPROOM_DESCENT::SetDescentLevel(14, false);
    bridge = std::make_shared<MapRoomBridge>();
    bridge->playerBaseID = 77;
    // A sort arrives as two calls, number first. This one opens a pair with -1 as its direction
    // and the next callback fills it in; a direction without a number before it would have no pair
    // to write to.
    bridge->setLastSort = [this](int n) { reported.push_back({n, -1}); };
    bridge->setLastSortReversed = [this](int n) { reported.back()[1] = n; };
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
    // Sound counts are global too; a test below expects an exact number of clicks.
    SOUNDS::state().concurrent.clear();
  }
  void TearDown() override {
    if (list) list->Clear();
    MapRoom::BRIDGE().reset();
    MAPROOM_ASHDEEP::_open() = false;
    MAPROOM_DESCENT::SetDescentLevel(1, false);
    MapFrontTest::TearDown();
  }
  // A list over the realm's board after its first completed fetch with these bases.
  std::shared_ptr<ListView> listOf(const Json& bases, const Json& tribes = Json::array()) {
    layer = PlayerLayer::create();
    list = ListView::create();
    // The layer is assigned before Setup, and the first reply comes after it, so that the list is
    // ready when the completion event is dispatched.
    list->players = layer;
    list->Setup();
    reply(bases, tribes);
    return list;
  }
  // Create merges the records without a request, and the event is dispatched by hand to stand for
  // the end of a fetch. Further calls reach the same layer, so known players are updated, not
  // added again.
  void reply(const Json& bases, const Json& tribes = Json::array()) {
    layer->Create(Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}});
    layer->dispatchEvent(Event(PlayerLayer::kComplete));
  }
  // Battles fall from 50 by one per player, so the default sort keeps the order of creation and
  // row i is player 1000 + i.
  static Json numbered(int n) {
    Json bases = Json::array();
    for (int i = 0; i < n; ++i) bases.push_back(player(1000 + i, "P" + std::to_string(10 + i), 50 - i));
    return bases;
  }
  // Headers and arrows answer to the mouse going down; the row's attack button is driven by a
  // click event instead.
  static void press(const std::shared_ptr<DisplayObject>& target) { target->dispatchEvent(MouseEvent(events::kMouseDown)); }
  // Reads the devserver's request log, so it tells what was asked for, whether or not the picture
  // loaded.
  std::vector<std::string> portraitsAsked() {
    std::vector<std::string> out;
    for (const Json& r : server.log()) {
      const std::string path = r.value("path", "");
      if (path.rfind("/social/", 0) == 0) out.push_back(path);
    }
    return out;
  }

  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<PlayerLayer> layer;
  std::shared_ptr<ListView> list;
  std::vector<std::array<int, 2>> reported;  // (sort number, reversed) as handed to the record
};

TEST_F(RealmListTest, TheListTakesTheOpenRealmMapsRecordAtSetup) {
  listOf(Json::array());
  EXPECT_EQ(list->_BRIDGE(), bridge);
  // Within the descent's window the descent's record is taken.
  auto descent = std::make_shared<MapRoomBridge>();
  // The realm's own open flag is still set from SetUp, so this also shows that the descent goes
  // first when both are open.
  MAPROOM_DESCENT::_open() = true;
  DescentMapRoom::BRIDGE() = descent;
  auto other = ListView::create();
  other->players = layer;
  other->Setup();
  EXPECT_EQ(other->_BRIDGE(), descent);
  // The descent's record and flag are global and TearDown does not touch them, so the test puts
  // them back itself.
  other->Clear();
  DescentMapRoom::BRIDGE().reset();
  MAPROOM_DESCENT::_open() = false;
}

TEST_F(RealmListTest, PagesOfSevenAndTheArrowsBeyondThem) {
  struct Case {
    // The limit is the index of the last page, not the number of pages: 7 rows still give 0, 8
    // give 1 and 15 give 2.
    int bases, pageLimit;
    bool arrows;
  } cases[] = {{0, 0, false}, {7, 0, false}, {8, 1, true}, {15, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bases);
    reported.clear();
    listOf(numbered(c.bases));
    EXPECT_EQ(list->rows().size(), static_cast<std::size_t>(c.bases));
    EXPECT_EQ(list->pageLimit(), c.pageLimit);
    EXPECT_EQ(list->bNext()->visible(), c.arrows);
    EXPECT_EQ(list->bPrevious()->visible(), c.arrows);
    EXPECT_EQ(list->bNext()->active(), c.pageLimit > 0);
    EXPECT_FALSE(list->bPrevious()->active());
    // Column 3 is battles, and 0 means not reversed.
    EXPECT_EQ(reported, (std::vector<std::array<int, 2>>{{3, 0}})) << "the sort runs and is reported, rows or none";
    for (int i = 0; i < c.bases; ++i) {
      const auto& row = list->rows()[static_cast<std::size_t>(i)];
      // Pages lie side by side in one holder, seven rows deep. Row 9 is on page 9 / 7 = 1 in slot
      // 9 % 7 = 2, so it stands one page width to the right at y = 26 + 100 = 126.
      EXPECT_DOUBLE_EQ(row->x(), 8 + list->pageWidth() * (i / 7)) << i;
      EXPECT_DOUBLE_EQ(row->y(), 26 + 50 * (i % 7)) << i;
    }
  }
  // The third page of 15 holds one row; the next arrow on the last page only clicks.
  press(list->bNext());
  press(list->bNext());
  EXPECT_EQ(list->page(), 2);
  EXPECT_FALSE(list->bNext()->active());
  press(list->bNext());
  EXPECT_EQ(list->page(), 2);
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 3);
  // The page number changes with the press but the holder slides there, so its position is
  // compared once the animation has ended.
  finishAnimations();
  // Two page widths to the left bring the third page under the mask; the rows keep their places
  // inside the holder, as the next check shows.
  EXPECT_DOUBLE_EQ(list->rowHolder()->x(), list->child<DisplayObject>("mask_mc")->x() - 2 * list->pageWidth());
  EXPECT_EQ(list->rows()[14]->x(), 8 + 2 * list->pageWidth());
}

TEST_F(RealmListTest, SortsRestoreTheStoredPairAndReportEveryPress) {
  // Upper and lower case are mixed on purpose of the name sort: by character code "Mokka" would
  // come before "bran", but the list is expected to ignore case.
  const Json bases = Json::array({player(1, "bran", 6, kNow - 100, 12), player(2, "Alda", 4, kNow - 5000, 30),
                                  player(3, "cole", 0, kNow - 10, 4)});
  // Equal in level and battles, so the two tribes show what happens on a tie.
  const Json tribes = Json::array({tribe(101, "Zoviza", 16), tribe(102, "Mokka", 16)});
  struct Case {
    const char* name;
    int lastSort, lastReversed;
    // For last seen the newest comes first: cole 10 seconds ago, bran 100, Alda 5000, then the
    // tribes, whose time is 0.
    std::vector<std::string> order;
    int column;
    bool reversed;
  } cases[] = {
      // Battles, most first: a tribe counts 5, equal tribes by status then as listed.
      {"default", 3, 0, {"bran", "Zoviza", "Mokka", "Alda", "cole"}, Column::kBattles, false},
      {"name reversed", 2, 1, {"Zoviza", "Mokka", "cole", "bran", "Alda"}, Column::kName, true},
      {"out of range", 9, 0, {"bran", "Zoviza", "Mokka", "Alda", "cole"}, Column::kBattles, false},
      // A number the list never stores is no sort to restore, and neither is its direction.
      {"below range, reversed", -1, 1, {"bran", "Zoviza", "Mokka", "Alda", "cole"}, Column::kBattles, false},
      {"last seen", 1, 0, {"cole", "bran", "Alda", "Zoviza", "Mokka"}, Column::kLastSeen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    // Both numbers have to be in the record before the list is made, because its first completed
    // fetch sorts by them.
    bridge->_lastSort = c.lastSort;
    bridge->_lastSortReversed = c.lastReversed;
    listOf(bases, tribes);
    EXPECT_EQ(namesOf(*list), c.order);
    EXPECT_EQ(list->currentColumn(), c.column);
    EXPECT_EQ(list->reversed(), c.reversed);
    // A header's arrow has three frames: 1 when another column sorts, 2 for the column's first
    // direction, 3 for reversed.
    EXPECT_EQ(sorterFrame(*list, c.column), c.reversed ? 3 : 2);
    // A number out of range is not handed back: the record receives the battles sort that was used
    // in its place.
    EXPECT_EQ(reported.back(), (std::array<int, 2>{c.column, c.reversed ? 1 : 0}));
  }
  // Name twice: A to Z, then Z to A; level then name: A to Z again.
  press(list->header(Column::kName));
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Alda", "bran", "cole", "Mokka", "Zoviza"}));
  press(list->header(Column::kName));
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Zoviza", "Mokka", "cole", "bran", "Alda"}));
  EXPECT_EQ(reported.back(), (std::array<int, 2>{2, 1}));
  press(list->header(Column::kLevel));
  // Highest level first: Alda is at 30, the tribes at 16, bran at 12 and cole at 4.
  EXPECT_EQ(namesOf(*list).front(), "Alda");
  press(list->header(Column::kName));
  EXPECT_EQ(namesOf(*list).front(), "Alda");
  // Alda also led the level sort, so it is the reported 0 that proves the name column forgot its
  // earlier reversal.
  EXPECT_EQ(reported.back(), (std::array<int, 2>{2, 0}));
  EXPECT_EQ(sorterFrame(*list, Column::kLevel), 1);
}

TEST_F(RealmListTest, RowsAreBuiltOnceAndLaterFetchesOnlyLayThemOut) {
  listOf(Json::array({player(1, "Ada", 1), player(2, "Bo", 2)}));
  // One press gives Ada, Bo and the second Bo, Ada, the same order as by battles; the rows are now
  // in a reversed name sort.
  press(list->header(Column::kName));
  press(list->header(Column::kName));
  ASSERT_EQ(namesOf(*list), (std::vector<std::string>{"Bo", "Ada"}));
  list->scrollToPage(0);
  // Cy is new to the layer and, with 5 battles, would lead a battles sort, so an added row or a
  // fresh default sort would show in the names.
  reply(Json::array({player(1, "Ada", 1, kNow - 3), player(2, "Bo", 2), player(3, "Cy", 5)}));
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Bo", "Ada"})) << "no new row, no new sort";
  EXPECT_EQ(list->rowHolder()->numChildren(), 2);
  EXPECT_EQ(list->rows()[1]->online, kNow - 3) << "the row follows its record";
  EXPECT_EQ(list->rows()[1]->clip()->child<Clip>("dot")->currentFrame(), 2);
}

TEST_F(RealmListTest, RowTextsOnlineDotBattlesAndTheTribesRow) {
  // 62 and 63 seconds lie on either side of the online limit: the first still lights the dot
  // (frame 2), the second does not (frame 1).
  listOf(Json::array({player(1, "Near", 2, kNow - 62), player(2, "Gone", 0, kNow - 63), player(3, "One", 1, 0, 7)}),
         Json::array({tribe(101, "Zov<i>iza", 16)}));
  // Sorting by name fixes the indices used below: Gone, Near, One, Zov<i>iza. By battles the tribe
  // would come first with its 5.
  press(list->header(Column::kName));
  const auto& gone = list->rows()[0];
  const auto& near = list->rows()[1];
  const auto& one = list->rows()[2];
  const auto& zoviza = list->rows()[3];
  ASSERT_EQ(near->ownerName, "Near");
  EXPECT_EQ(near->clip()->child<Clip>("dot")->currentFrame(), 2);
  EXPECT_EQ(gone->clip()->child<Clip>("dot")->currentFrame(), 1);
  // The count picks both text and colour: exactly one battle takes the singular text, and zero is
  // grey where one or more is dark red.
  struct Case {
    const maproom::ListViewItem* row;
    std::string text;
    std::uint32_t colour;
  } cases[] = {{gone.get(), english("map_battles", {{"v1", "0"}}), 0x666666u},
               {one.get(), english("map_battle", {{"v1", "1"}}), 0x990000u},
               {near.get(), english("map_battles", {{"v1", "2"}}), 0x990000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textOf(*c.row, "attacks_txt"), c.text);
    EXPECT_EQ(c.row->clip()->child<TextField>("attacks_txt")->getTextFormat().color, c.colour);
  }
  EXPECT_EQ(textOf(*one, "userid_txt"), english("label_userid", {{"v1", "3"}}));
  EXPECT_EQ(one->clip()->path<TextField>("levelStar.lv_txt")->text(), "7");
  EXPECT_EQ(one->truceBtn->labelKey(), "map_truce_btn");
  EXPECT_EQ(one->truceBtn->labelField()->text(), english("map_truce_btn"));
  // The tribe's row: the realm's art and name line, the view and attack buttons only.
  ASSERT_TRUE(std::dynamic_pointer_cast<WMListViewItem>(zoviza));
  // The tags in the tribe's name have to show as plain characters and not be taken for formatting.
  EXPECT_EQ(textOf(*zoviza, "name_txt"), english("ash_ai_tribe_listview", {{"v1", "Zov<i>iza"}, {"v2", "16"}}));
  for (const char* gonePart : {"dot", "attacks_txt", "status_txt", "extraStatus_txt"})
    EXPECT_FALSE(zoviza->clip()->getChildByName(gonePart)) << gonePart;
  // A tribe's row leaves these two pointers empty, so code that walks the rows must test them
  // before use.
  EXPECT_FALSE(zoviza->truceBtn);
  EXPECT_FALSE(zoviza->msgBtn);
  EXPECT_TRUE(zoviza->attackBtn->Enabled());
  // These are the values the sorts use: 5 puts a tribe between 6 and 4 battles, and 0 puts it last
  // by last seen.
  EXPECT_EQ((std::vector<double>{zoviza->online, zoviza->attackStarPoints}), (std::vector<double>{0, 5}));
  EXPECT_EQ(zoviza->status, "enemy");
}

TEST_F(RealmListTest, PortraitsArePerPageFromTheConfiguredHostsOnly) {
  // Nine rows make a first page of rows 0 to 6 and a second of rows 7 and 8.
  Json bases = numbered(9);
  for (int i = 0; i < 9; ++i) bases[static_cast<std::size_t>(i)]["pic"] = server.baseUrl() + "social/" + std::to_string(me.id + 1000 + i) + "/picture";
  bases[1]["pic"] = server.baseUrl() + "social/" + std::to_string(me.id) + "/picture";  // the one that loads
  bases[2]["pic"] = "http://pictures.elsewhere.invalid/2.png";                          // not a configured host
  bases[3]["pic"] = "";
  listOf(bases);
  ASSERT_TRUE(settle());
  std::vector<std::string> firstPage = portraitsAsked();
  EXPECT_EQ(firstPage.size(), 5u) << "seven rows, less the foreign host and the empty address";
  // Number 1007 belongs to row 7, the first one of the second page.
  for (const auto& path : firstPage) {
    EXPECT_EQ(path.find(std::to_string(me.id + 1007)), std::string::npos) << "second page asked too soon";
  }
  const auto loaded = list->rows()[1]->clip()->child<DisplayObjectContainer>("placeholder");
  // The picture is added on top of the placeholder's own child, so two children mean that it has
  // arrived, and it is brought to a width of 50.
  ASSERT_TRUE(waitFor([&] { return loaded->numChildren() == 2; }));
  EXPECT_DOUBLE_EQ(loaded->getChildAt(1)->width(), 50);
  EXPECT_EQ(list->rows()[0]->clip()->child<DisplayObjectContainer>("placeholder")->numChildren(), 1)
      << "a failed load leaves the placeholder";
  press(list->bNext());
  ASSERT_TRUE(settle());
  // The log is cumulative: five from the first page and two from the second.
  EXPECT_EQ(portraitsAsked().size(), 7u) << "the second page's two";
  press(list->bPrevious());
  ASSERT_TRUE(settle());
  EXPECT_EQ(portraitsAsked().size(), 7u) << "a page shown before asks nothing again";
}

TEST_F(RealmListTest, AttackingANeighbourFromARowConfirmsAndLoadsItsRealmYard) {
  GLOBAL::_flags() = Json{{"maproom", 1}, {"attacking", 1}, {"ashdeep", 1}};
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  CREATURELOCKER::Setup();
  GLOBAL::player() = std::make_shared<Player>();
  // One housed monster gives the player something to attack with.
  GLOBAL::player()->addMonster("C1");
  HOUSING::HousingSpace();
  // Passes the row's request on to the real loader, putting in the one argument, false, that the
  // bridge's signature does not have.
  bridge->LoadBase = [](const std::string& url, double userid, double baseid, const std::string& mode, int type) {
    return BASE::LoadBase(url, userid, baseid, mode, false, type);
  };
  bridge->setVisitingFriend = [](bool) {};
  // Tracing starts before the click, so that a load asked for too early would be caught as well.
  test::traceLoads();
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  listOf(Json::array({player(ivo.id, "Ivo", 2)}));
  list->rows()[0]->attackBtn->dispatchEvent(Event(events::kClick));
  ASSERT_EQ(test::messageBoxTexts(), std::vector<std::string>{english("map_msg_attackconfirm", {{"v1", "Ivo"}})});
  EXPECT_TRUE(test::loadsAsked().empty()) << "nothing loads before the confirmation";
  std::shared_ptr<MESSAGE> box;
  // The box is looked up among the top layer's children; if there were several, the last and
  // therefore uppermost would be used.
  for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) box = b;
  ASSERT_TRUE(box);
  EXPECT_EQ(box->bAction()->label(), english("map_attack_btn2"));
  box->bAction()->dispatchEvent(Event(events::kClick));
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].mode, "iattack");
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::ASHDEEP_YARD);
  // The trace shows that the game asked for the load; the request itself travels asynchronously,
  // so the test waits until the devserver has logged it.
  ASSERT_TRUE(waitFor([&] { return !posted("qf/base/load").empty(); }));
  const Json forms = posted("qf/base/load");
  EXPECT_EQ(forms[0]["baseid"], std::to_string(ivo.id));
  EXPECT_EQ(forms[0]["type"], "iattack");
}

TEST_F(RealmListTest, TheListPictured) {
  // Puts the row kinds into one picture: online, seen a while ago, no last-seen time, and two
  // tribes. By battles they stand as Bryn 6, the tribes with 5 each, Cato 1, Dell 0.
  listOf(Json::array({player(1, "Bryn", 6, kNow - 10, 22), player(2, "Cato", 1, kNow - 900, 19),
                      player(3, "Dell", 0, 0, 18)}),
         Json::array({tribe(101, "Zoviza", 16), tribe(102, "Mokka", 12)}));
  GLOBAL::_layerWindows()->addChild(list);
  list->setPosition(40, 60);
  keepShot("realm_list");
  // The list leaves the window layer before TearDown clears it.
  GLOBAL::_layerWindows()->removeChild(list);
}

}  // namespace
}  // namespace qf::maproom_ashdeep
