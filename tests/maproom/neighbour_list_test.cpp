// The neighbour map's list: the sorts by each column and the one restored at opening, the
// pages and their arrows, the rows' texts, and rows made once at the first list.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "list_helpers.hpp"
#include "map_front_fixture.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/ListView.hpp"
#include "shell/SOUNDS.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"

namespace qf {
namespace neighbour_list_test {

using Json = value::Json;
using test::english;
using maproom::ListView;
using maproom::ListViewArrow;
using maproom::ListViewItem;
using maproom::MapRoom;
using maproom::PlayerLayer;

// Tests write saves as offsets back from this instant, so kNow - 62 is a save 62 seconds old.
constexpr std::int64_t kNow = 100000;

// A neighbour list entry with the fields the list reads.
Json entry(std::int64_t id, const std::string& name, int level, std::int64_t saved = 0, int battles = 0, int friendly = 0) {
  // The user id doubles as the base id, and the basename is the given name plus a suffix that the
  // rows' ownerName comes without. With attacksfrom at 0, the battles argument alone is the battle
  // count the row shows and sorts by. An entry left at saved 0 ties with its like under the
  // last-seen column.
  return Json{{"baseid", id},       {"basename", name + "'s Yard"}, {"level", level},  {"userid", id},
              {"baseseed", id * 7}, {"saved", saved},               {"friend", friendly}, {"attackpermitted", 1},
              {"attacksto", battles}, {"attacksfrom", 0},          {"trucestate", ""},   {"pic", ""}};
}

// Reads the rows in the order of rows(), which is the sorted order, so comparing this with a list
// of names checks a whole sort at once.
std::vector<std::string> namesOf(const ListView& list) {
  std::vector<std::string> out;
  for (const auto& row : list.rows()) out.push_back(row->ownerName);
  return out;
}

std::string textOf(const ListViewItem& row, const char* field) { return row.clip()->child<TextField>(field)->text(); }

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int frameOf(const Clip& clip) { return clip.currentFrame(); }
using maptest::sorterFrame;

class NeighbourListTest : public maptest::MapFrontTest {
 protected:
  // The bridge must stand before any list is made: a sort reports its column and direction through
  // these callbacks, and the tests then read them back from MAPROOM and the stats. The click
  // counts are cleared so that each test counts from zero.
  void SetUp() override {
    MapFrontTest::SetUp();
    GLOBAL::t() = kNow;
    GLOBAL::_otherStats() = Json::object();
    // A bridge that reports the sorts to the front, as the open map's does.
    auto bridge = std::make_shared<MapRoomBridge>();
    bridge->setLastSort = [](int n) { MAPROOM::setLastSort(n); };
    bridge->setLastSortReversed = [](int n) { MAPROOM::setLastSortReversed(n); };
    bridge->Log = [this](const std::string& type, const std::string& line) { logged.push_back(type + " " + line); };
    MapRoom::BRIDGE() = bridge;
    SOUNDS::state().concurrent.clear();
  }
  // The list is cleared while the bridge still stands, and the bridge goes before the base fixture
  // takes down its own state. The check on list is for tests that never made one or have already
  // let theirs go.
  void TearDown() override {
    if (list) list->Clear();
    MapRoom::BRIDGE().reset();
    MapFrontTest::TearDown();
  }
  // A list over a layer that has merged one reply with these entries.
  std::shared_ptr<ListView> listOf(const Json& bases) {
    // The list is set up on the layer before the reply comes, because it makes its rows on hearing
    // kComplete; an event sent before Setup would leave it empty.
    layer = std::make_shared<PlayerLayer>(77, 1234, "");
    layer->init();
    list = ListView::create();
    list->Setup(layer);
    reply(bases);
    return list;
  }
  // Merges the entries first and then sends kComplete by hand, so whoever listens finds the
  // records already in the layer. No request to the server is involved.
  void reply(const Json& bases) {
    layer->Create(Json{{"error", 0}, {"bases", bases}});
    layer->dispatchEvent(Event(PlayerLayer::kComplete));
  }
  // Sends the mouse-down straight to the target without any hit test, so neither its place on the
  // stage nor what covers it matters here.
  static void press(const std::shared_ptr<DisplayObject>& target) { target->dispatchEvent(MouseEvent(events::kMouseDown)); }

  std::shared_ptr<PlayerLayer> layer;
  std::shared_ptr<ListView> list;
  std::vector<std::string> logged;
};

TEST_F(NeighbourListTest, EachHeaderSortsItsWayAndAnotherPressFlipsIt) {
  // Names, levels, last saves and battles chosen so that every column gives its own order.
  listOf(Json::array({entry(1, "bran", 12, kNow - 100, 2), entry(2, "Alda", 30, kNow - 5000, 0),
                      entry(3, "cole", 4, kNow - 10, 9, 1), entry(4, "Dorn", 20, kNow - 900, 5)}));
  // The battles are 2, 0, 9 and 5, so that column starts cole, Dorn, bran, Alda. Level and battles
  // start with the highest, last seen with the newest save, and name from A to Z. The mixed
  // capitals matter: by plain byte order Dorn would come before bran, so the expected name order
  // holds only when case is ignored.
  struct Case {
    int column;
    std::vector<std::string> first, second;
  } cases[] = {
      {ListView::kLevel, {"Alda", "Dorn", "bran", "cole"}, {"cole", "bran", "Dorn", "Alda"}},
      {ListView::kLastSeen, {"cole", "bran", "Dorn", "Alda"}, {"Alda", "Dorn", "bran", "cole"}},
      {ListView::kName, {"Alda", "bran", "cole", "Dorn"}, {"Dorn", "cole", "bran", "Alda"}},
      {ListView::kBattles, {"cole", "Dorn", "bran", "Alda"}, {"Alda", "bran", "Dorn", "cole"}},
  };
  for (const Case& c : cases) {
    // Pressing the column already sorted would flip it, so each case must arrive from a different
    // column to get the first direction.
    SCOPED_TRACE(c.column);
    // Another column first, so the press starts the column afresh.
    press(list->header(c.column == ListView::kStatus ? ListView::kName : ListView::kStatus));
    press(list->header(c.column));
    EXPECT_EQ(namesOf(*list), c.first);
    // The sorter's frames are 1 for a column not in use, 2 for its first direction and 3 for the
    // reversed one; the header itself goes between 1 and 2.
    EXPECT_EQ(sorterFrame(*list, c.column), 2);
    EXPECT_EQ(frameOf(*list->header(c.column)), 2);
    EXPECT_EQ(sorterFrame(*list, ListView::kStatus), 1) << "the last header is reset";
    EXPECT_EQ(frameOf(*list->header(ListView::kStatus)), 1);
    // The direction travels from the list over the bridge to MAPROOM and ends in this stat: 0
    // after the first press, 1 after the flip.
    EXPECT_EQ(GLOBAL::StatGet("mrlsr"), 0);
    press(list->header(c.column));
    EXPECT_EQ(namesOf(*list), c.second);
    EXPECT_EQ(sorterFrame(*list, c.column), 3);
    EXPECT_EQ(MAPROOM::_lastSort(), c.column);
    EXPECT_EQ(GLOBAL::StatGet("mrlsr"), 1);
    press(list->header(c.column));
    EXPECT_EQ(namesOf(*list), c.first) << "a third press goes back";
    EXPECT_EQ(list->page(), 0);
  }
}

TEST_F(NeighbourListTest, RowsEqualInTheColumnGoByTheirStatusAndTribesCountFiveBattlesAndNeverSeen) {
  // Built by hand and not with listOf, since the reply also needs a wmbases array for the tribe,
  // and listOf passes only bases.
  layer = std::make_shared<PlayerLayer>(77, 1234, "");
  layer->init();
  list = ListView::create();
  list->Setup(layer);
  // Friends sorts before Unknown; the friend comes last in the reply.
  layer->Create(Json{{"error", 0},
                     {"wmbases", Json::array({Json{{"baseid", 101}, {"basename", "Legion"}, {"level", 16}, {"wm", 1},
                                                    {"pic", "monsters/tribe_legion.png"}}})},
                     {"bases", Json::array({entry(1, "Odo", 16, kNow - 30, 6), entry(2, "Ena", 16, kNow - 40, 4, 1)})}});
  layer->dispatchEvent(Event(PlayerLayer::kComplete));
  ASSERT_EQ(list->rows().size(), 3u);
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Odo", "Legion", "Ena"})) << "battles, most first; the tribe at 5";
  // All three are level 16, so the status text alone decides: enemy, Friends, Unknown. In byte
  // order a small e comes after a capital F, so this order also shows that the tie ignores case.
  press(list->header(ListView::kLevel));
  EXPECT_EQ(list->rows()[0]->status, "enemy");
  EXPECT_EQ(list->rows()[1]->status, english("map_status_friends"));
  EXPECT_EQ(list->rows()[2]->status, "Unknown");
  press(list->header(ListView::kLastSeen));
  EXPECT_EQ(namesOf(*list).back(), "Legion") << "a tribe was never seen";
}

TEST_F(NeighbourListTest, PagesOfSevenWithArrowsBeyondThem) {
  struct Case {
    // pageLimit is the index of the last page, not the number of pages: (records - 1) / 7 gives 0
    // for 7 rows, 1 for 8 and 2 for 15.
    int records, pageLimit;
    bool arrows;
  } cases[] = {{7, 0, false}, {8, 1, true}, {15, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    Json bases = Json::array();
    // The battles fall from the record count down to 1, so the opening sort by battles keeps the
    // order of creation and row i is record i, which the position checks below rely on.
    for (int i = 0; i < c.records; ++i) bases.push_back(entry(i + 1, "N" + std::to_string(i + 10), 10, 0, c.records - i));
    listOf(bases);
    EXPECT_EQ(list->pageLimit(), c.pageLimit);
    EXPECT_EQ(list->bNext()->visible(), c.arrows);
    EXPECT_EQ(list->bPrevious()->visible(), c.arrows);
    EXPECT_EQ(list->bNext()->active(), c.pageLimit > 0);
    EXPECT_FALSE(list->bPrevious()->active());
    // Row i on page i / 7, at 8 + page width × page across and 26 + 50 × (i mod 7) down.
    const auto& last = list->rows().back();
    // With 15 records the last row is i = 14: page 2, first line, so x is 8 plus two page widths
    // and y is 26. With 7 records it is i = 6: page 0, at x 8 and y 326.
    const int i = c.records - 1;
    EXPECT_DOUBLE_EQ(last->x(), 8 + list->pageWidth() * (i / 7));
    EXPECT_DOUBLE_EQ(last->y(), 26 + 50 * (i % 7));
    // Only the shown page's rows load their portraits.
    for (int r = 0; r < c.records; ++r) EXPECT_EQ(list->rows()[r]->displayed(), r < 7) << r;
  }
  // Turning the pages of 15 rows: to the end and no further, each press a click.
  press(list->bNext());
  press(list->bNext());
  // From page 0 the three presses lead to 1, 2 and 2 again. The last one turns nothing but still
  // plays its click, hence the count of 3.
  press(list->bNext());
  EXPECT_EQ(list->page(), 2);
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 3);
  EXPECT_FALSE(list->bNext()->active());
  EXPECT_TRUE(list->bPrevious()->active());
  // Row 14 lies on page 2, so its portrait is asked for only once that page is turned to.
  EXPECT_TRUE(list->rows()[14]->displayed());
  finishAnimations();
  // The holder slides left one page width for each page behind the mask, so it rests at the mask's
  // x less two widths. The slide is animated, so the place is exact only after finishAnimations.
  EXPECT_DOUBLE_EQ(list->rowHolder()->x(), list->child<DisplayObject>("mask_mc")->x() - 2 * list->pageWidth());
  press(list->bPrevious());
  EXPECT_EQ(list->page(), 1);
}

TEST_F(NeighbourListTest, ARowShowsOnlineWithinSixtyTwoSecondsItsBattlesAndItsNameAsWritten) {
  // The two saves straddle the limit: 62 seconds old still counts as online, 63 does not.
  Json nearEntry = entry(1, "Near", 5, kNow - 62, 1);
  nearEntry["pic"] = server.baseUrl() + "social/" + std::to_string(me.id) + "/picture";
  Json goneEntry = entry(2, "Gone", 5, kNow - 63, 0);
  goneEntry["pic"] = "http://pictures.elsewhere.invalid/2.png";  // not a configured server
  listOf(Json::array({nearEntry, goneEntry, entry(3, "<b>x</b>&amp;", 5, 0, 3)}));
  // Sorting by name fixes the indexes used below: the markup name begins with a sign that sorts
  // before letters, then come Gone and Near.
  press(list->header(ListView::kName));
  const auto& markup = list->rows()[0];
  const auto& gone = list->rows()[1];
  const auto& near = list->rows()[2];
  ASSERT_EQ(near->ownerName, "Near");
  // Frame 2 of the dot is online, frame 1 is not.
  EXPECT_EQ(frameOf(*near->clip()->child<Clip>("dot")), 2);
  EXPECT_EQ(frameOf(*gone->clip()->child<Clip>("dot")), 1);
  // Exactly one battle takes the singular text, while zero takes the plural; the colour differs
  // too, red with a battle and grey with none.
  EXPECT_EQ(textOf(*near, "attacks_txt"), english("map_battle", {{"v1", "1"}}));
  EXPECT_EQ(near->clip()->child<TextField>("attacks_txt")->getTextFormat().color, 0x990000u);
  EXPECT_EQ(textOf(*gone, "attacks_txt"), english("map_battles", {{"v1", "0"}}));
  EXPECT_EQ(gone->clip()->child<TextField>("attacks_txt")->getTextFormat().color, 0x666666u);
  EXPECT_EQ(textOf(*markup, "name_txt"), "<b>x</b>&amp;");
  EXPECT_EQ(textOf(*near, "userid_txt"), english("label_userid", {{"v1", "1"}}));
  EXPECT_EQ(near->clip()->path<TextField>("levelStar.lv_txt")->text(), "5");
  // The portraits of the shown page: one from the picture service at 50 by 50, one never asked for.
  const auto place = near->clip()->child<DisplayObjectContainer>("placeholder");
  // The placeholder holds one child from the start and the portrait is added as the second. The
  // picture comes over the network, so the test has to wait for it.
  ASSERT_TRUE(waitFor([&] { return place->numChildren() == 2; }));
  EXPECT_DOUBLE_EQ(place->getChildAt(1)->width(), 50);
  EXPECT_EQ(gone->clip()->child<DisplayObjectContainer>("placeholder")->numChildren(), 1);
  // The whole log is compared, so the refused address is logged once and neither the loaded
  // portrait nor the entry with an empty pic adds a line.
  EXPECT_EQ(logged, std::vector<std::string>{"err MapRoom ListViewItem Display: the portrait's address was refused"});
  // A record's later change reaches its row.
  layer->recordFor(2)->Update(entry(2, "Gone", 5, kNow - 1, 0));
  EXPECT_EQ(frameOf(*gone->clip()->child<Clip>("dot")), 2);
}

// Every relation and extra status a row can show, drawn whole in its column.
TEST_F(NeighbourListTest, EachStatusARowCanShowIsDrawnWhole) {
  // Takes the entry by value, so the changes go into a copy, and a key that entry() has already
  // set is overwritten.
  const auto with = [](Json e, const Json& more) {
    for (const auto& [k, v] : more.items()) e[k] = v;
    return e;
  };
  // Two batches of five, each within the seven rows of one page, so every row is in view when the
  // texts are measured.
  const Json pages[] = {
      Json::array({with(entry(1, "Fa", 5), {{"friend", 1}}), with(entry(2, "Ho", 5), {{"attacksfrom", 2}}),
                   with(entry(3, "Ta", 5), {{"trucestate", "requested"}}),
                   with(entry(4, "Tb", 5), {{"trucestate", "accepted"}, {"truceexpire", 14 * 86400 - 60}}),
                   with(entry(5, "Tc", 5), {{"trucestate", "rejected"}})}),
      Json::array({with(entry(6, "Lo", 5), {{"attackpermitted", 3}}),
                   with(entry(7, "Ve", 5), {{"attackpermitted", 4}, {"retaliatecount", 12}}),
                   with(entry(8, "Dp", 5), {{"attackpermitted", 5}}), with(entry(9, "Sp", 5), {{"attackpermitted", 6}}),
                   with(entry(10, "Ua", 5), {{"attackpermitted", 7}})}),
  };
  for (const Json& bases : pages) {
    listOf(bases);
    // Texts can be checked for cutting only as drawn, so the list has to be on the stage before
    // the screen player looks at it.
    GLOBAL::_layerWindows()->addChild(list);
    const test::ScreenPlayer screen(stage);
    std::vector<std::string> shown;
    for (const auto& row : list->rows())
      for (const char* field : {"status_txt", "extraStatus_txt"}) shown.push_back(textOf(*row, field));
    EXPECT_EQ(test::cutTexts(screen, list.get()), std::vector<std::string>{}) << testing::PrintToString(shown);
    GLOBAL::_layerWindows()->removeChild(list);
    // The list leaves the stage before it is cleared, or the next batch would be drawn over it.
    // Resetting the pointer keeps TearDown from clearing the same list twice.
    list->Clear();
    list.reset();
  }
}

TEST_F(NeighbourListTest, RowsAreMadeOnceAtTheFirstList) {
  listOf(Json::array({entry(1, "Ada", 5, 0, 1), entry(2, "Bo", 5, 0, 2)}));
  // Both saves are 0 and both statuses are alike, so nothing separates the rows, and the order by
  // battles, Bo then Ada, has to survive the sort.
  press(list->header(ListView::kLastSeen));
  // These saves would put Ada, 3 seconds old, ahead of Bo, 9 seconds old, if the list sorted
  // again; the third entry would add a row if rows were made again.
  reply(Json::array({entry(1, "Ada", 5, kNow - 3, 1), entry(2, "Bo", 5, kNow - 9, 2), entry(3, "Cy", 5, kNow, 9)}));
  EXPECT_EQ(layer->baseData.size(), 3u);
  // Bo first by battles; the tie in last seen kept that order, and the newer saves don't sort again.
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Bo", "Ada"})) << "no new row, and no sort";
  EXPECT_EQ(list->rows()[1]->online, kNow - 3) << "the row follows its record";
  EXPECT_EQ(list->rowHolder()->numChildren(), 2);
  // The map opened again lists it.
  auto reopened = ListView::create();
  reopened->Setup(layer);
  layer->dispatchEvent(Event(PlayerLayer::kComplete));
  EXPECT_EQ(reopened->rows().size(), 3u);
  reopened->Clear();
}

TEST_F(NeighbourListTest, AnActiveArrowWobblesAtOnceAndEveryEightyFrames) {
  auto arrow = ListViewArrow::create();
  nextFrame();
  EXPECT_EQ(arrow->wobbleCountdown(), 0) << "an inactive arrow keeps still";
  arrow->Trigger(true);
  EXPECT_EQ(arrow->mcArrow()->currentFrame(), 2);
  EXPECT_TRUE(arrow->useHandCursor());
  // The first frame after activation finds the countdown at 0, starts a wobble and leaves 79 to
  // go.
  nextFrame();
  EXPECT_EQ(arrow->wobbleCountdown(), 79);
  // The arrow moves out to -20 in the first 600 ms and is back at -15 after 601 more.
  clock->advance(600);
  GLOBAL::tweener().update();
  EXPECT_DOUBLE_EQ(arrow->mcArrow()->x(), -20);
  clock->advance(1);
  GLOBAL::tweener().update();
  clock->advance(600);
  GLOBAL::tweener().update();
  EXPECT_DOUBLE_EQ(arrow->mcArrow()->x(), -15);
  // 79 frames bring the countdown to 0 and the 80th starts the next wobble, which makes the period
  // 80 frames.
  for (int f = 0; f < 79; ++f) nextFrame();
  EXPECT_EQ(arrow->wobbleCountdown(), 0);
  nextFrame();
  EXPECT_EQ(arrow->wobbleCountdown(), 79) << "the next wobble";
  arrow->Trigger(false);
  EXPECT_EQ(arrow->mcArrow()->currentFrame(), 1);
  EXPECT_FALSE(arrow->useHandCursor());
}

// --- opened from the map room, against the devserver's list ---

class OpenedListTest : public maptest::MapFrontTest {
 protected:
  // Stage 200 lies beyond the tutorial stages that keep neighbours off the board or hold back a
  // saved list view.
  void SetUp() override {
    MapFrontTest::SetUp();
    mapRoom(true);
    MAPROOM::initMaproomSetup() = true;
    TUTORIAL::_stage() = 200;
  }
  // Waits until the first reply has been merged. The check is an EXPECT because gtest's ASSERT
  // macros work only in functions returning void; callers must test the result, which is null when
  // no map is open.
  std::shared_ptr<ListView> openList() {
    GLOBAL::ShowMap();
    EXPECT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
    return MAPROOM::_mc() ? MAPROOM::_mc()->lv : nullptr;
  }
};

TEST_F(OpenedListTest, OpensOnTheSavedSortAndALevelSortIsNotKeptAcrossARestart) {
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  // Enough neighbours for a second page.
  for (const char* name : {"Alder", "Bramble", "Cinder", "Drift", "Ember", "Fennick", "Gorse", "Heath", "Juniper"})
    server.addPlayer(name);
  // Overrides the entry the server sends to this player: 4 and 3 make 7 battles, which puts this
  // neighbour first in the opening sort.
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(ivo.id)},
                                     {"fields", R"({"attacksto":4,"attacksfrom":3})"}});
  struct Case {
    Json stats;
    int column;
    bool reversed;
  } cases[] = {{Json::object(), ListView::kBattles, false}, {Json{{"mrls", 2}, {"mrlsr", 1}}, ListView::kName, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The saved sort is read as the map opens, so the stats must be in place before openList.
    // Without a column stat the front's own last sort holds, which is battles.
    GLOBAL::_otherStats() = c.stats;
    const auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentColumn(), c.column);
    EXPECT_EQ(list->reversed(), c.reversed);
    EXPECT_EQ(sorterFrame(*list, c.column), c.reversed ? 3 : 2);
    EXPECT_EQ(list->rows().size(), MAPROOM::_mc()->players->baseData.size());
    if (c.column == ListView::kBattles) EXPECT_EQ(list->rows().front()->ownerName, "Ivo");
    if (c.column == ListView::kName) {
      // Compares neighbouring rows from Z to A with case folded, as the sort does; equal names are
      // allowed.
      for (std::size_t i = 1; i < list->rows().size(); ++i)
        EXPECT_GE(lowered(list->rows()[i - 1]->ownerName), lowered(list->rows()[i]->ownerName));
    }
    MAPROOM::Hide();
  }
  // A level sort holds while the program runs, but its column 0 is no stat to find later.
  const auto list = openList();
  ASSERT_TRUE(list);
  // Column 0 is not written as a stat, and the one left by the name sort is removed, so the level
  // sort lives only in MAPROOM's memory. That is why the reopened map below still finds it.
  list->sortBy(ListView::kLevel);
  EXPECT_FALSE(GLOBAL::_otherStats().contains("mrls")) << "the name sort's stat is gone";
  MAPROOM::Hide();
  EXPECT_EQ(openList()->currentColumn(), ListView::kLevel);
  MAPROOM::Hide();
  // A fresh program: no column stat came back with the yard, and the front starts at 3.
  GLOBAL::_otherStats() = Json::object();
  // A restart loses both places the sort is kept in, so the test resets the variable along with
  // the stats; resetting the stats alone would still open on level.
  MAPROOM::_lastSort() = 3;
  EXPECT_EQ(openList()->currentColumn(), ListView::kBattles);
  MAPROOM::Hide();
}

TEST_F(OpenedListTest, ANameWithMarkupFromTheServerShowsAsWrittenInItsRow) {
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  // Enough neighbours for a second page.
  for (const char* name : {"Alder", "Bramble", "Cinder", "Drift", "Ember", "Fennick", "Gorse", "Heath", "Juniper"})
    server.addPlayer(name);
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(ivo.id)},
                                     {"fields", R"({"basename":"<b>x</b>&amp;'s Yard"})"}});
  const auto list = openList();
  ASSERT_TRUE(list);
  // Counts the matching rows, since a loop that never met this base would otherwise pass without
  // checking anything.
  int shown = 0;
  for (const auto& row : list->rows())
    if (row->data->baseid.Get() == ivo.id) {
      EXPECT_EQ(textOf(*row, "name_txt"), "<b>x</b>&amp;");
      ++shown;
    }
  EXPECT_EQ(shown, 1);
  MAPROOM::Hide();
}

// Where a text's glyphs are drawn, on the stage: its lines, not its box.
Rect inkOf(const TextField& t, const Stage& stage) {
  // Gathers the layout lines into one rectangle. Both corners of a line are converted to stage
  // coordinates, so any scaling of the parents is included, and the result is cut to the stage at
  // the end.
  Rect ink;
  for (const LayoutLine& line : t.layout().lines) {
    const Point a = t.localToGlobal({line.x, line.top});
    const Point b = t.localToGlobal({line.x + line.width, line.top + line.height()});
    ink = ink.united(Rect{a.x, a.y, b.x - a.x, b.y - a.y});
  }
  return ink.intersected(Rect{0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())});
}

// Each header's name is drawn whole beside its sort box, whichever way the column is sorted.
TEST_F(OpenedListTest, EachHeaderReadsWholeBesideItsSortBox) {
  server.addPlayer("Ivo");
  // This stat makes the map open on its list, which has to be the view on show for its headers to
  // be pressed and drawn.
  GLOBAL::_otherStats() = Json{{"mrlv", 1}};
  const auto list = openList();
  ASSERT_TRUE(list);
  settle();
  test::ScreenPlayer screen(stage);
  // Each header is pressed twice to cover both directions, and after each press all headers are
  // measured, because the previous column's sort box changes as well.
  for (int pressed = 0; pressed < ListView::kColumns; ++pressed)
    for (int turn = 0; turn < 2; ++turn) {
      SCOPED_TRACE(testing::Message() << ListView::kHeaders[static_cast<std::size_t>(pressed)] << " pressed, turn " << turn);
      ASSERT_TRUE(screen.press(*list->header(pressed)));
      ASSERT_EQ(list->currentColumn(), pressed);
      for (int c = 0; c < ListView::kColumns; ++c) {
        const auto& header = list->header(c);
        const auto label = std::dynamic_pointer_cast<TextField>(header->getChildByName("tLabel"));
        const auto sorter = header->getChildByName("sorter_mc");
        // Either lookup can give null, so this must come before the pointers are used.
        ASSERT_TRUE(label && sorter);
        ASSERT_TRUE(screen.draws(*label) && screen.draws(*sorter)) << ListView::kHeaders[static_cast<std::size_t>(c)];
        EXPECT_EQ(test::cutOf(*label), "") << label->text();
        // Measured by the drawn lines, because the text field's own box may reach under the sort
        // box while its letters do not.
        const Rect ink = inkOf(*label, *stage), box = screen.onScreen(*sorter);
        EXPECT_LE(ink.right(), box.x) << "\"" << label->text() << "\" runs under its sort box by "
                                      << ink.right() - box.x << " px";
      }
    }
  MAPROOM::Hide();
}

TEST_F(OpenedListTest, TheListPictured) {
  GLOBAL::t() = std::time(nullptr);  // the server's clock: who saved lately shows online
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  // Enough neighbours for a second page.
  for (const char* name : {"Alder", "Bramble", "Cinder", "Drift", "Ember", "Fennick", "Gorse", "Heath", "Juniper"})
    server.addPlayer(name);
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(ivo.id)},
                                     {"fields", R"({"attacksto":1,"friend":1})"}});
  GLOBAL::_otherStats() = Json{{"mrlv", 1}};
  const auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(MapRoom::currentView(), DisplayObjectPtr(list));
  settle();
  keepShot("neighbour_list");
  // Sorted by name from Z to A, on its second page.
  list->sortBy(ListView::kName);
  // The second call on the same column flips it, giving Z to A.
  list->sortBy(ListView::kName);
  list->bNext()->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(list->page(), 1);
  // The page turn is animated, so the picture waits until the slide has come to rest.
  settle();
  keepShot("neighbour_list_by_name");
  MAPROOM::Hide();
}

}  // namespace neighbour_list_test
}  // namespace qf
