// The hex map's cell card over the real cell store: its lines, stronghold bonuses, button row
// and badge for each kind of cell, its place on the stage, the bookmark buttons that swap in
// place, pictures that arrive after it moved on, and the mail and invitation roads against
// the devserver.
#include "support/alliances.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "alliances/ALLIANCES.hpp"
#include "hud/hud_fixture.hpp"
#include "mailbox/Message.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "support/game_roots.hpp"
#include "support/message_boxes.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Plain numbers put straight into cell records as owners. The cases that need the devserver to
// know the recipient use the id of a player registered there instead.
constexpr int kThem = 5001, kThird = 5002;
// Well inside the 30 by 30 map, so the neighbours one step away and the extra cells up to kX + 6
// exist as well.
constexpr int kX = 10, kY = 10;  // the cell every case shows

// Cells reach the card the way they do in the game: parse() feeds records to the store, at()
// fetches the cell, and Show() builds the lines and the button row from it. The cases then read
// the result back through lines() and row(), or press a button with click(). Relations, alliances,
// bookmarks and the current map are state shared beyond one card, so each set-up puts them in a
// known condition.
class CellMouseoverTest : public test::HudTest {
 protected:
  // The order matters: the addresses are set before anything can send a request, the store exists
  // before the map and the bookmarks are given it, and the card is made only once its pictures are
  // loaded, because its box and buttons are measured from them.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    // Requests go to the test's own devserver, whose log the cases read to see what was posted.
    GLOBAL::_apiURL() = server.apiUrl();
    GLOBAL::_allianceURL() = server.baseUrl() + "alliance/";
    MapRoomManager::instance().init(true, "");
    // The map starts with a size but no cells; each case adds just the records it needs.
    store = std::make_shared<MapRoom3Data>(Json{{"width", 30}, {"height", 30}, {"data", Json::array()}});
    MapRoom3::current()->setData(store);
    MapRoomManager::instance().isOpen = true;  // stronghold relations are kept while the map is open
    BookmarksManager::instance().Setup(Json(), store);
    // The player's alliance is kept outside the fixture, and it decides whether the invite button
    // shows, so the default is set here to none.
    ALLIANCES::Clear();
    // The card's pictures, so that its box and buttons have their sizes.
    MapRoom3AssetCache::instance().Load();
    // Loading only asks for the pictures. They are waited for here, so that the check on the next
    // line sees the finished state.
    drainImages();
    ASSERT_TRUE(MapRoom3AssetCache::instance().areAssetsLoaded());
    panel = MapRoom3CellMouseover::Create();
    // The card stays hidden until a case calls Show(), so nothing can be seen from the set-up
    // alone.
    panel->setVisible(false);
    GLOBAL::_layerUI()->addChild(panel);
  }
  // Undone in the reverse order of SetUp: the card lets go of its cell and its buttons first, then
  // the bookmarks are cleaned up, and the base fixture closes last.
  void TearDown() override {
    panel->Clear();
    panel.reset();
    BookmarksManager::instance().Cleanup();
    HudTest::TearDown();
  }
  MapRoom3Cell* at(int x, int y) { return store->GetMapRoom3Cell(x, y); }
  // Wraps the records in the shape of a map server reply and merges them into the store. Parsing a
  // second record for the same coordinates describes that cell anew, which lets a loop reuse one
  // cell for many cases.
  void parse(const std::vector<Json>& records, const Json& alliances = Json::array()) {
    store->ParseCellData(Json{{"celldata", Json(records)}, {"alliancedata", alliances}});
  }
  // The row's buttons by the middle of their tool-tip keys ("scout_attack", "add_bookmark" ...).
  std::vector<std::string> row() const {
    std::vector<std::string> out;
    for (const auto& b : panel->rowButtons()) {
      const std::string& key = b->toolTipKey();
      // Drops the four characters of "mr3_" in front and the nine of "_tool_tip" behind:
      // "mr3_scout_attack_tool_tip" has 25 characters, so 12 are kept from position 4,
      // "scout_attack". A key without both parts would give a meaningless name.
      out.push_back(key.substr(4, key.size() - 4 - std::string("_tool_tip").size()));
    }
    return out;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& t : panel->shownLines()) out.push_back(t->text());
    return out;
  }
  // Takes the full tool-tip key, unlike the short names from row(). The event goes straight to the
  // button, so neither the pointer's position nor what lies above the button plays a part.
  void click(const std::string& key) {
    MouseEvent e(events::kClick);
    panel->button(key)->dispatchEvent(e);
  }
  // The path as the server's log holds it, used both to look up posted forms and to send raw
  // requests. The alliance calls do not live under this prefix and are written out where they are
  // needed.
  static std::string api(const std::string& name) { return "/api/v1.0.7-beta/" + name; }
  // Counts exact path matches only; a comparison that holds adds one.
  std::size_t requests(const std::string& path) {
    std::size_t n = 0;
    for (const auto& e : server.log()) n += e["path"] == path;
    return n;
  }
  std::size_t customCount() { return BookmarksManager::instance().GetBookmarksOfType(BookmarksManager::TYPE_CUSTOM)->size(); }

  // A yard record: "l" is the level of the base and "pl" that of the player. Leaving the player
  // level at 0 makes the card show the base level beside the name. The base id follows from the
  // position, for example 700 + 10 * 30 + 10 = 1010 for the shown cell, so two yards on this map
  // do not share one.
  static Json yard(int x, int y, std::int64_t uid, const std::string& name, int level, int playerLevel = 0) {
    return Json{{"x", x}, {"y", y}, {"b", 101}, {"bid", 700 + x * 30 + y}, {"uid", uid}, {"n", name}, {"l", level},
                {"pl", playerLevel}};
  }
  // A stronghold record. Its owner and level decide the bonus it gives to a neighbouring cell; for
  // a stronghold of the wild monsters, with owner 0, the tribe takes the owner's part.
  static Json stronghold(int x, int y, std::int64_t uid, int level, int tribe = 0) {
    return Json{{"x", x}, {"y", y}, {"b", 103}, {"bid", 800 + x * 30 + y}, {"uid", uid},
                {"n", "Keep"}, {"l", level}, {"r", 3}, {"tid", tribe}};
  }
  // The record is taken by value, so the caller's stays as it was. Keys already present are
  // overwritten and new ones are added.
  static Json with(Json record, const Json& more) {
    record.update(more);
    return record;
  }

  std::shared_ptr<MapRoom3Data> store;
  std::shared_ptr<MapRoom3CellMouseover> panel;
};

TEST_F(CellMouseoverTest, EachKindOfCellShowsItsLinesButtonsAndBadge) {
  const std::int64_t me = owner.id;
  // One row of the table: the records to parse, the player's alliance, and what the card must then
  // show. The buttons are listed from left to right and the lines from top to bottom, so their
  // order is checked too.
  struct Case {
    const char* name;
    std::vector<Json> records;  // the shown cell first
    int myAlliance;             // 0: the player is in none
    std::vector<std::string> buttons;
    std::vector<std::string> lines;
    bool truce;
  };
  // Owner 0 and a tribe make a cell of wild monsters. It is shared by two cases, the second of
  // which needs the tribe to match or differ from a stronghold's.
  const Json wild = with(yard(kX, kY, 0, "Zoda", 12), {{"tid", 2}});
  // The cell-type line with its level, and a stronghold bonus line with its percentage.
  const auto home = [](int level) { return test::english("mr3_starter_cell_name") + " (" + std::to_string(level) + ")"; };
  const auto bonus = [](const char* key, int percent) { return test::english(key, {{"v1", std::to_string(percent)}}); };
  // Bonus percentages add up per side. Own strongholds of level 30 and 50 beside a foreign cell
  // give 10 + 30 = 40 for the player's monsters, while those of level 35 and 60 add nothing.
  // Strongholds of the cell's owner strengthen its towers instead, and beside an own cell the two
  // merge into one line. A third player's stronghold counts for neither side.
  const std::vector<Case> cases = {
      {"wild monsters", {wild}, 7, {"scout_attack", "add_bookmark"}, {"Zoda (12)", home(12)}, false},
      {"own cell", {yard(kX, kY, me, "Wren", 20, 31)}, 0, {"enter_owned_base", "add_bookmark"},
       {"Wren (31)", home(20)}, false},
      {"own cell by an own level-40 stronghold", {yard(kX, kY, me, "Wren", 20, 31), stronghold(kX + 1, kY, me, 40)}, 0,
       {"enter_owned_base", "add_bookmark"}, {"Wren (31)", home(20), bonus("mr3_shbuff_towermonster", 20)}, false},
      {"foreign cell by own level 30 and 50, not 35 or 60",
       {yard(kX, kY, kThem, "Ash", 9, 14), stronghold(kX + 1, kY, me, 30), stronghold(kX - 1, kY, me, 50),
        stronghold(kX, kY + 1, me, 35), stronghold(kX, kY - 1, me, 60)},
       0, {"scout_attack", "send_message", "request_truce", "add_bookmark"}, {"Ash (14)", home(9), bonus("mr3_shbuff_monster", 40)}, false},
      {"foreign cell by its owner's level 50, not a third player's",
       {yard(kX, kY, kThem, "Ash", 9, 14), stronghold(kX + 1, kY, kThem, 50), stronghold(kX - 1, kY, kThird, 50)}, 0,
       {"scout_attack", "send_message", "request_truce", "add_bookmark"}, {"Ash (14)", home(9), bonus("mr3_shbuff_tower", 30)}, false},
      {"wild cell by a stronghold of its own tribe only",
       {wild, stronghold(kX + 1, kY, 0, 40, 2), stronghold(kX - 1, kY, 0, 50, 3)}, 0,
       {"scout_attack", "add_bookmark"}, {"Zoda (12)", home(12), bonus("mr3_shbuff_tower", 20)}, false},
      {"both bonus lines make four lines",
       {yard(kX, kY, kThem, "Ash", 9, 14), stronghold(kX + 1, kY, me, 30), stronghold(kX - 1, kY, kThem, 40)}, 0,
       {"scout_attack", "send_message", "request_truce", "add_bookmark"},
       {"Ash (14)", home(9), bonus("mr3_shbuff_monster", 10), bonus("mr3_shbuff_tower", 20)}, false},
      {"a player in an alliance, the cell in none", {yard(kX, kY, kThem, "Ash", 9, 14)}, 7,
       {"scout_attack", "send_message", "invite_to_alliance", "request_truce", "add_bookmark"}, {"Ash (14)", home(9)},
       false},
      {"a cell of the player's own alliance", {with(yard(kX, kY, kThem, "Ash", 9, 14), {{"aid", 7}})}, 7,
       {"scout_attack", "send_message", "request_truce", "add_bookmark"}, {"Ash (14)", "Quills", home(9)}, false},
      {"a cell of another alliance", {with(yard(kX, kY, kThem, "Ash", 9, 14), {{"aid", 8}})}, 7,
       {"scout_attack", "send_message", "invite_to_alliance", "request_truce", "add_bookmark"},
       {"Ash (14)", "Fens", home(9)}, false},
      {"a cell under truce", {with(yard(kX, kY, kThem, "Ash", 9, 14), {{"t", 1}})}, 0,
       {"scout_attack", "send_message", "add_bookmark"}, {"Ash (14)", home(9)}, true},
      {"player level 0 shows the base level", {yard(kX, kY, kThem, "Ash", 9, 0)}, 0,
       {"scout_attack", "send_message", "request_truce", "add_bookmark"}, {"Ash (9)", home(9)}, false},
      {"locked, destroyed and out of range change nothing",
       {with(yard(kX, kY, kThem, "Ash", 9, 14), {{"lo", 1}, {"d", 1}, {"rel", 2}})}, 0,
       {"scout_attack", "send_message", "request_truce", "add_bookmark"}, {"Ash (14)", home(9)}, false},
  };
  // Handed over with every case, even where the cell has no "aid"; the alliance line must come
  // from the cell's own id and not from the mere presence of the list.
  const Json alliances = Json::array({Json{{"alliance_id", 7}, {"name", "Quills"}, {"image", 3}},
                                      Json{{"alliance_id", 8}, {"name", "Fens"}, {"image", 4}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Relations outlive a single cell. Left in place, a stronghold of the previous case would
    // still lend its bonus to this one.
    MapRoom3Cell::ClearAllRelations();
    // The block of nine cells covers the shown cell and its direct neighbours, which is as far as
    // any case places a stronghold.
    for (int x = kX - 1; x <= kX + 1; ++x)
      for (int y = kY - 1; y <= kY + 1; ++y) at(x, y)->ClearData();
    parse(c.records, alliances);
    ALLIANCES::Clear();
    // Joined only after the clearing above, so that a case with 0 really runs without an alliance
    // instead of with the one before.
    if (c.myAlliance) test::joinAlliance(c.myAlliance);
    panel->Show(at(kX, kY), 380, 300, true);
    EXPECT_EQ(panel->selectedCell(), at(kX, kY));
    EXPECT_EQ(row(), c.buttons);
    EXPECT_EQ(lines(), c.lines);
    for (const auto& line : panel->shownLines()) EXPECT_EQ(test::cutOf(*line), "") << line->text();
    EXPECT_EQ(panel->truceIcon()->visible(), c.truce);
    ASSERT_FALSE(panel->shownLines().empty());
    // Up to three lines start 6 down, at 6, 18 and 30. A fourth needs the room, so the block
    // starts at the top: 0, 12, 24 and 36.
    EXPECT_EQ(panel->shownLines().front()->y(), c.lines.size() <= 3 ? 6 : 0);
    for (std::size_t i = 1; i < panel->shownLines().size(); ++i)
      EXPECT_EQ(panel->shownLines()[i]->y() - panel->shownLines()[i - 1]->y(), 12);
  }
}

// The neighbours 29, 31, 45 and 51 show that the level must match exactly. With thresholds or
// steps, 35 would count as 30 and 60 as 50.
TEST_F(CellMouseoverTest, OnlyLevelsThirtyFortyAndFiftyGiveABonus) {
  for (int level : {0, 29, 30, 31, 35, 40, 45, 50, 51, 60})
    EXPECT_EQ(MapRoom3CellMouseover::GetPercentageBuffFromStrongholdLevel(level),
              level == 30 ? 10 : level == 40 ? 20 : level == 50 ? 30 : 0)
        << level;
}

TEST_F(CellMouseoverTest, TheTribePictureIsAskedOnlyForAPlainName) {
  struct Case {
    std::string name, picture;
  };
  // The name becomes part of a picture's path, in lower case. Letters, digits, underscore and
  // hyphen pass; a dot, slash, space, percent sign, question mark or a letter outside ASCII means
  // no picture is asked for at all, and so does an empty name.
  const Case cases[] = {
      {"Zoda", "worldmap/rollover/tribe_zoda.png"},
      {"Dizara_da-ZUV2", "worldmap/rollover/tribe_dizara_da-zuv2.png"},
      {"", ""},
      {"../../ui/x", ""},
      {"zoda.png?x", ""},
      {"Zo da", ""},
      {"Z%2F", ""},
      {"\xc3\x89lan", ""},
  };
  // Each name is tried on the helper alone and then through a shown cell, so the card cannot build
  // its request by some other way than the helper.
  for (const Case& c : cases) {
    EXPECT_EQ(MapRoom3CellMouseover::tribeImageFor(c.name), c.picture) << c.name;
    parse({with(yard(kX, kY, 0, c.name, 5), {{"tid", 1}})});
    panel->Show(at(kX, kY), 380, 300, false);
    EXPECT_EQ(panel->portraitRequest(), c.picture) << c.name;
  }
}

TEST_F(CellMouseoverTest, ServerTextShowsLiterallyInTheLines) {
  // Read as markup, the tags would vanish and the entity would turn into a bare ampersand.
  // Comparing with the same characters catches both.
  const std::string hostile = "<b>x</b>&amp;";
  // The one text serves as player name and as alliance name, since the two reach the card by
  // different routes: the cell record and the alliance list.
  parse({with(yard(kX, kY, kThem, hostile, 9, 14), {{"aid", 9}})},
        Json::array({Json{{"alliance_id", 9}, {"name", hostile}, {"image", 2}}}));
  panel->Show(at(kX, kY), 380, 300, true);
  EXPECT_EQ(lines(), (std::vector<std::string>{hostile + " (14)", hostile, test::english("mr3_starter_cell_name") + " (9)"}));
}

TEST_F(CellMouseoverTest, AddThenRemoveSwapsInPlaceAndLeavesTheListAsBefore) {
  parse({yard(kX, kY, kThem, "Ash", 9, 14)});
  panel->Show(at(kX, kY), 380, 300, true);
  // Looks up the last button afresh at each call, because the swap changes which one stands there.
  const auto slot = [&] { return panel->rowButtons().back(); };
  const double x = slot()->x();
  // The number of saves so far is noted first, so that the final check counts only the two made by
  // the clicks.
  const std::size_t before = test::postedForms(server, api("player/savebookmarks")).size();
  click("mr3_add_bookmark_tool_tip");
  EXPECT_TRUE(BookmarksManager::instance().IsBookmarked(at(kX, kY)));
  EXPECT_EQ(row().back(), "remove_bookmark");
  EXPECT_EQ(slot()->x(), x);
  // Scout, message, truce and bookmark: without an alliance there is no invite button, and the
  // swap must neither add a button nor lose one.
  EXPECT_EQ(panel->rowButtons().size(), 4u);
  click("mr3_remove_bookmark_tool_tip");
  EXPECT_FALSE(BookmarksManager::instance().IsBookmarked(at(kX, kY)));
  EXPECT_EQ(row().back(), "add_bookmark");
  EXPECT_EQ(customCount(), 0u);
  // The card changes at once but the saves travel to the server, so their arrival is waited for:
  // one for the adding and one for the removing.
  ASSERT_TRUE(waitFor([&] { return test::postedForms(server, api("player/savebookmarks")).size() == before + 2; }));
}

TEST_F(CellMouseoverTest, AFullListShowsItsMessageYetTheSlotSwitchesAndItsRemoveRemovesNothing) {
  // Fills the list with 50 different cells in two rows: i = 0 to 24 lie in row 20 and i = 25 to 49
  // in row 21, the last at (24, 21). None of them is the shown cell, so its own bookmark would be
  // number 51. Each cell is parsed before it is bookmarked, because the bookmark is made from the
  // cell.
  for (int i = 0; i < 50; ++i) {
    parse({yard(i % 25, 20 + i / 25, kThird, "N" + std::to_string(i), 3)});
    BookmarksManager::instance().AddBookmark(at(i % 25, 20 + i / 25), BookmarksManager::TYPE_CUSTOM, false);
  }
  ASSERT_EQ(customCount(), 50u);
  parse({yard(kX, kY, kThem, "Ash", 9, 14)});
  panel->Show(at(kX, kY), 380, 300, true);
  click("mr3_add_bookmark_tool_tip");
  EXPECT_EQ(test::messageBoxTexts().back(), test::english("mr3_bookmarks_full_message", {{"v1", "50"}}));
  EXPECT_FALSE(BookmarksManager::instance().IsBookmarked(at(kX, kY)));
  // The slot follows the click and not the outcome of the adding, so it now offers to remove a
  // bookmark that was not made. The next click must therefore leave the 50 others alone and bring
  // the add button back.
  EXPECT_EQ(row().back(), "remove_bookmark");
  click("mr3_remove_bookmark_tool_tip");
  EXPECT_EQ(customCount(), 50u);
  EXPECT_EQ(row().back(), "add_bookmark");
}

TEST_F(CellMouseoverTest, TheCardStaysInsideTheStageAndDropsBelowTheHexNearTheTop) {
  parse({yard(kX, kY, kThem, "Ash", 9, 14)});
  // The visible area need not begin at 0, so the edges are taken from the stage and the cases are
  // placed relative to them.
  const double left = GLOBAL::StageX(), right = GLOBAL::StageX() + GLOBAL::StageWidth(), top = GLOBAL::StageY();
  struct Case {
    const char* name;
    double x, y, zoom;
    bool below;
  };
  // Three pixels from a side, a box centred on the hex would stick out, so it has to shift. At 90
  // below the top there is no room above the hex, so the card goes underneath, at either zoom.
  const Case cases[] = {{"middle", 380, 400, 1, false},
                        {"left edge", left + 3, 400, 1, false},
                        {"right edge", right - 3, 400, 1, false},
                        {"near the top", 380, top + 90, 1, true},
                        {"near the top, zoomed out", 380, top + 90, 0.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Show(), which uses the zoom to work out the distance between card and hex.
    panel->setVerticalZoom(c.zoom);
    panel->Show(at(kX, kY), c.x, c.y, true);
    const double boxLeft = panel->x() + panel->infoDisplay()->x();
    const double boxWidth = panel->infoWidth();
    // The box has its own offset inside the card, so its stage position is the sum of the two. The
    // tiny allowance absorbs rounding in the division by which it is centred.
    EXPECT_GE(boxLeft, left - 1e-9);
    EXPECT_LE(boxLeft + boxWidth, right + 1e-9);
    if (c.below) {
      // The card's origin is at its lower end, so below the hex the whole height of the box is
      // added: at zoom 0.5 that is 9 under the hex plus the box height. Above the hex only the gap
      // counts, for example 400 - 18 = 382.
      EXPECT_EQ(panel->y(), c.y + 18 * c.zoom + panel->infoHeight());
    } else {
      EXPECT_EQ(panel->y(), c.y - 18 * c.zoom);
      EXPECT_GE(panel->y() + panel->infoDisplay()->y(), top + MapRoom3CellMouseover::STAGE_TOP_MARGIN);
    }
  }
}

TEST_F(CellMouseoverTest, ButtonsTakeTheMouseOnlyWhileShown) {
  parse({yard(kX, kY, kThem, "Ash", 9, 14)});
  panel->Show(at(kX, kY), 380, 300, false);
  EXPECT_FALSE(panel->buttonDisplay()->visible());
  EXPECT_FALSE(panel->mouseEnabled());
  // The lower edge of the box reaches 8 below the anchor. With the row shown it moves up by the
  // row's height and so still overlaps the top of the buttons by the same 8.
  EXPECT_EQ(panel->infoDisplay()->y() + panel->infoHeight(), 8);
  panel->Show(at(kX, kY), 380, 300, true);
  EXPECT_TRUE(panel->buttonDisplay()->visible());
  EXPECT_TRUE(panel->mouseEnabled());
  // With a height of 0 the two positions of the box would be equal and the next checks would prove
  // nothing.
  ASSERT_GT(panel->rowHeight(), 0);
  EXPECT_EQ(panel->infoDisplay()->y() + panel->infoHeight(), 8 - panel->rowHeight());
  EXPECT_EQ(panel->buttonDisplay()->y(), -panel->rowHeight());
  // The row ends at the anchor, centred on it, without gaps.
  const auto buttons = panel->rowButtons();
  // Adds up the widths to find where the next button must start. The sum is also the width of the
  // row, and half of it to the left centres the row: four buttons of 40 would put it at -80.
  double x = 0;
  for (const auto& b : buttons) {
    EXPECT_EQ(b->x(), x);
    EXPECT_GT(b->buttonWidth(), 0);
    x += b->buttonWidth();
  }
  EXPECT_EQ(panel->buttonDisplay()->x(), -x / 2);
  // Hiding lets go of the cell and empties the row as well, so a hidden card holds no stale
  // selection.
  panel->Hide();
  EXPECT_FALSE(panel->visible());
  EXPECT_EQ(panel->selectedCell(), nullptr);
  EXPECT_TRUE(panel->rowButtons().empty());
}

TEST_F(CellMouseoverTest, TheToolTipFollowsThePointerOnTheHudLayer) {
  parse({yard(kX, kY, kThem, "Ash", 9, 14)});
  panel->Show(at(kX, kY), 380, 300, true);
  const auto& b = panel->button("mr3_send_message_tool_tip");
  MouseEvent over(events::kMouseOver);
  b->dispatchEvent(over);
  // One bubble is shared by the buttons. Pointing at a button fills it and hangs it on the UI
  // layer, and leaving must both take it off and blank its text.
  const auto bubble = MapRoom3CellMouseoverButton::s_ButtonToolTip();
  EXPECT_TRUE(b->showsRollover());
  EXPECT_EQ(bubble->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(bubble->getChild<TextField>("mcText")->text(), test::english("mr3_send_message_tool_tip"));
  MouseEvent out(events::kMouseOut);
  b->dispatchEvent(out);
  EXPECT_FALSE(b->showsRollover());
  EXPECT_EQ(bubble->parent(), nullptr);
  EXPECT_EQ(bubble->getChild<TextField>("mcText")->text(), "");
  // Hidden under the pointer, the card takes its bubble with it.
  b->dispatchEvent(over);
  // No mouse-out event is sent here, so Hide() itself has to end the rollover and take the bubble
  // down.
  panel->Hide();
  EXPECT_FALSE(b->showsRollover());
  EXPECT_EQ(bubble->parent(), nullptr);
}

TEST_F(CellMouseoverTest, APictureArrivingAfterTheCardMovedOnIsDropped) {
  parse({with(yard(kX, kY, 0, "Zoda", 12), {{"tid", 2}}), yard(kX + 2, kY, kThem, "Ash", 9, 14)});
  panel->Show(at(kX, kY), 380, 300, false);
  ASSERT_EQ(panel->portraitRequest(), "worldmap/rollover/tribe_zoda.png");
  panel->Show(at(kX + 2, kY), 380, 300, false);  // moved on before the picture came
  drainImages();
  // Proves that the picture did arrive. Without this the portrait would also stay empty if nothing
  // had been loaded, and the next two checks would pass for the wrong reason.
  ASSERT_TRUE(ImageCache::cached("worldmap/rollover/tribe_zoda.png"));
  EXPECT_FALSE(panel->wildMonsterPortrait()->visible());
  EXPECT_EQ(panel->wildMonsterPortrait()->bitmapData(), nullptr);
  // Shown again, the cached picture lands at once, scaled to the portrait square.
  panel->Show(at(kX, kY), 380, 300, false);
  drainImages();
  ASSERT_TRUE(panel->wildMonsterPortrait()->visible());
  EXPECT_EQ(panel->wildMonsterPortrait()->width(), 50);
  EXPECT_EQ(panel->wildMonsterPortrait()->height(), 50);
}

// The social picture service: the devserver's own, configured as the setting names it.
class CellMouseoverServerTest : public CellMouseoverTest {
 protected:
  // Adds the picture service on top of the base set-up. This must be done before a card is shown,
  // because the portrait's address is built from the setting: the service address, the player's id
  // and then "/picture".
  void SetUp() override {
    CellMouseoverTest::SetUp();
    Settings s = GameContext::current().settings();
    s.extra["profilePictureUrl"] = server.baseUrl() + "social/";
    GameContext::current().settings() = s;
    // The client accepts only the origins listed, so the devserver has to be named for its
    // pictures to be fetched.
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    // A player the server really has, so that pictures, mail and invitations addressed to this id
    // can succeed.
    them = server.addPlayer("Ash");
  }
  test::DevServer::Player them;
};

TEST_F(CellMouseoverServerTest, APlayersPortraitComesFromThePictureServiceByTheirId) {
  parse({with(yard(kX, kY, them.id, "Ash", 9, 14), {{"fbid", std::to_string(them.id)}}),
         with(yard(kX + 2, kY, kThird, "Nobody", 9, 14), {{"fbid", "99999999"}}),
         with(yard(kX + 4, kY, kThird, "Odd", 9, 14), {{"fbid", "1/../../assets/x"}})});
  panel->Show(at(kX, kY), 380, 300, false);
  EXPECT_EQ(panel->portraitRequest(), server.baseUrl() + "social/" + std::to_string(them.id) + "/picture");
  ASSERT_TRUE(waitFor([&] { return panel->profilePicture()->visible(); }));
  EXPECT_EQ(panel->profilePicture()->width(), 50);
  // An unknown id is refused by the service and leaves the portrait empty; an id that is not
  // letters and digits is never asked for.
  panel->Show(at(kX + 2, kY), 380, 300, false);
  // Waits until the refused request shows up in the log; only then does an empty portrait say
  // something about the answer.
  ASSERT_TRUE(waitFor([&] { return requests("/social/99999999/picture") == 1; }));
  EXPECT_FALSE(panel->profilePicture()->visible());
  panel->Show(at(kX + 4, kY), 380, 300, false);
  EXPECT_EQ(panel->portraitRequest(), "");
}

TEST_F(CellMouseoverServerTest, TheCardIsDrawnOverTheStage) {
  // A backdrop colour to measure against: a pixel that still has it was not covered by the card.
  stage->setColor(0x1F3F5F);
  HeadlessPresenter presenter(*stage, *clock);
  parse({with(yard(kX, kY, them.id, "Ash", 9, 14), {{"fbid", std::to_string(them.id)}, {"aid", 3}, {"t", 1}}),
         stronghold(kX + 1, kY, them.id, 50)},
        Json::array({Json{{"alliance_id", 3}, {"name", "Quills of the Fen"}, {"image", 3}}}));
  panel->Show(at(kX, kY), 380, 330, true);
  // The portrait is fetched apart from the card's own pictures, so it has its own wait on the next
  // line before the frame is rendered.
  drainImages();
  ASSERT_TRUE(waitFor([&] { return panel->profilePicture()->visible(); }));
  ASSERT_TRUE(panel->allianceIcon()->visible());
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/map3_cell_card.png");
  // The box, the portrait and the first button cover the stage's colour.
  const BitmapData& frame = presenter.lastFrame();
  // Turns a point inside a display object into a stage pixel and compares its colour with the
  // backdrop, leaving out the alpha byte.
  auto drawn = [&](const DisplayObjectPtr& d, double dx, double dy) {
    const Point p = d->localToGlobal({dx, dy});
    return (frame.getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF) != 0x1F3F5F;
  };
  // Taken near the right edge of the box at half height, a spot that is covered only if the plate
  // is drawn at its full width. The portrait is probed at 25, 25, the middle of its 50 by 50
  // square.
  EXPECT_TRUE(drawn(panel->infoDisplay(), panel->infoWidth() - 4, panel->infoHeight() / 2));
  EXPECT_TRUE(drawn(panel->profilePicture(), 25, 25));
  EXPECT_TRUE(drawn(panel->rowButtons().front(), 20, 20));
}

// The card's box holds its portrait, bar and lines without an empty band: no run of rows across
// the box shows the plate alone for more than a line's height.
TEST_F(CellMouseoverServerTest, TheCardsBoxHasNoEmptyBand) {
  stage->setColor(0x1F3F5F);
  HeadlessPresenter presenter(*stage, *clock);
  // The damage makes the bar appear, so the box is examined with its portrait, alliance, lines and
  // bar together.
  parse({with(yard(kX, kY, them.id, "Ash", 9, 14), {{"fbid", std::to_string(them.id)}, {"aid", 3}, {"dm", 40}})},
        Json::array({Json{{"alliance_id", 3}, {"name", "Quills of the Fen"}, {"image", 3}}}));
  panel->Show(at(kX, kY), 380, 330, false);
  drainImages();
  ASSERT_TRUE(waitFor([&] { return panel->profilePicture()->visible(); }));
  ASSERT_TRUE(panel->damageBarIcon()->visible());
  presenter.present(stage->render());
  const BitmapData& frame = presenter.lastFrame();
  const Point corner = panel->infoDisplay()->localToGlobal({0, 0});
  // Three pixels are left out on each side so that the rim of the box does not count as content in
  // every row.
  const int left = static_cast<int>(corner.x) + 3, right = static_cast<int>(corner.x + panel->infoWidth()) - 3;
  const int top = static_cast<int>(corner.y) + 3, bottom = static_cast<int>(corner.y + panel->infoHeight()) - 3;
  // The plate's colour: the commonest of the box.
  std::map<std::uint32_t, int> counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++counts[frame.getPixel32(x, y) & 0xFFFFFF];
  const std::uint32_t plate =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  // A pixel belongs to the plate if none of its red, green and blue values differs by more than
  // 12. With a plate value of 0x20, 0x2C still counts and 0x2D does not, so slight shading is not
  // taken for content.
  const auto near = [&](std::uint32_t px) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(static_cast<int>((px >> (8 * k)) & 0xFF) - static_cast<int>((plate >> (8 * k)) & 0xFF)) > 12)
        return false;
    return true;
  };
  int run = 0, longest = 0;
  for (int y = top; y < bottom; ++y) {
    bool plain = true;
    // Stops at the first pixel that differs, since one is enough to make the row count as filled.
    for (int x = left; x < right && plain; ++x) plain = near(frame.getPixel32(x, y) & 0xFFFFFF);
    // A filled row starts the count again, so only rows of bare plate that directly follow one
    // another add up.
    run = plain ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 16) << "rows of plate alone in a box " << panel->infoHeight() << " high";
}

// Each button of the row carries its own mark, drawn in its middle, and the pointer over it
// keeps the mark: a plain plate in the middle is a button the player cannot tell apart.
TEST_F(CellMouseoverServerTest, EachButtonOfTheRowShowsItsMark) {
  stage->setColor(0x1F3F5F);
  HeadlessPresenter presenter(*stage, *clock);
  ALLIANCES::Clear();
  test::joinAlliance(7);
  // Four cells that between them bring out the different buttons: wild monsters, a foreign yard,
  // an own yard, and a yard under truce. The last is bookmarked beforehand so that its slot offers
  // removal.
  parse({with(yard(kX, kY, 0, "Zoda", 12), {{"tid", 2}}), yard(kX + 2, kY, kThem, "Ash", 9, 14),
         yard(kX + 4, kY, owner.id, "Wren", 20, 31), with(yard(kX + 6, kY, kThem, "Ash", 9, 14), {{"t", 1}})});
  BookmarksManager::instance().AddBookmark(at(kX + 6, kY));
  // The middle 24 by 24 of a button: how much of it stands out from its commonest colour.
  auto markedShare = [&](const DisplayObjectPtr& button) {
    // Renders anew at each call, so the same button can be measured first at rest and then under
    // the pointer.
    presenter.present(stage->render());
    const BitmapData& frame = presenter.lastFrame();
    const Point corner = button->localToGlobal({8, 8});
    std::map<std::uint32_t, int> counts;
    std::vector<std::uint32_t> px;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        px.push_back(frame.getPixel32(static_cast<int>(corner.x) + x, static_cast<int>(corner.y) + y) & 0xFFFFFF);
        ++counts[px.back()];
      }
    std::uint32_t common = 0;
    // Looking up colour 0 may add it to the map during the loop. That is harmless, as a std::map
    // keeps its iterators on insertion and the new entry counts 0, so the first real colour
    // replaces it.
    for (const auto& [colour, n] : counts)
      if (n > counts[common]) common = colour;
    int marked = 0;
    for (std::uint32_t c : px) {
      // The largest difference among the three colour channels decides, so a mark that differs
      // strongly in just one of them is still seen. More than 70 is needed, which keeps soft
      // shading out.
      int most = 0;
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((common >> shift) & 0xFF)));
      marked += most > 70;
    }
    // The square holds 576 pixels, so the limit of 0.1 below asks for at least 58 that stand out.
    return static_cast<double>(marked) / static_cast<double>(px.size());
  };
  std::set<std::string> seen;
  for (int dx : {0, 2, 4, 6}) {
    panel->Show(at(kX + dx, kY), 380, 330, true);
    drainImages();
    for (const auto& b : panel->rowButtons()) {
      SCOPED_TRACE(b->toolTipKey());
      seen.insert(b->toolTipKey());
      EXPECT_GT(markedShare(b), 0.1) << "the button's middle shows its mark";
      test::ScreenPlayer screen(stage);
      ASSERT_TRUE(screen.hover(*b));
      EXPECT_GT(markedShare(b), 0.1) << "and so does its rollover";
      // The pointer leaves before the next button is measured, so one rollover does not carry over
      // into the following measurement.
      screen.leave();
    }
  }
  // Scout, enter, message, invite, truce, add and remove make seven. If a cell stopped offering
  // one of them, the loop would pass without having looked at it.
  EXPECT_EQ(seen.size(), 7u) << "every kind of button was looked at";
}

TEST_F(CellMouseoverServerTest, ATruceRequestOpensTheComposeWindowAndSendsTheMail) {
  parse({with(yard(kX, kY, them.id, "Ash", 9, 14), {{"fbid", std::to_string(them.id)}})});
  panel->Show(at(kX, kY), 380, 300, true);
  // Counted before the first window opens, so the later checks do not depend on blockers that were
  // already there.
  const std::size_t blockers = GLOBAL::_blockerList().size();
  click("mr3_request_truce_tool_tip");
  // Kept in a variable because the card soon points to another window, and this one must still be
  // asked whether it left the layer.
  const auto first = panel->mailboxMessage();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(first->requestType, "trucerequest");
  EXPECT_EQ(first->subject_txt->text(), test::english("mr3_trucerequest", {{"v1", "Ash"}}));
  EXPECT_EQ(first->body_txt->text(), test::english("map_trucemessage"));
  EXPECT_EQ(first->picker.selected()->userid, them.id);
  EXPECT_EQ(first->picker.selected()->pic, server.baseUrl() + "social/" + std::to_string(them.id) + "/picture");
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  // A second window from the card takes the first one's place, and its blocker.
  click("mr3_send_message_tool_tip");
  const auto second = panel->mailboxMessage();
  EXPECT_NE(second, first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  EXPECT_EQ(second->requestType, "message");
  // A truce request comes with its texts filled in, but a plain message starts empty and has to be
  // written before it can go.
  EXPECT_FALSE(second->canSend()) << "an empty subject and body";
  second->subject_txt->setText("Hello");
  second->body_txt->setText("Nice yard.");
  ASSERT_TRUE(second->canSend());
  second->Send();
  // The window closes only when the server has accepted the mail, so its leaving the layer marks
  // the end of the exchange.
  ASSERT_TRUE(waitFor([&] { return second->parent() == nullptr; }));
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers);
  const Json forms = test::postedForms(server, api("player/sendmessage"));
  ASSERT_EQ(forms.size(), 1u);
  std::vector<std::string> names;
  // The names are gathered in the order they were posted, so the comparison checks the order of
  // the fields as well as their presence.
  for (const auto& [k, v] : forms[0].items()) names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"threadid", "targetid", "targetbaseid", "type", "subject", "message"}));
  EXPECT_EQ(forms[0]["targetid"], std::to_string(them.id));
  // Asks the server for the recipient's mails, which shows that the message was stored and not
  // merely sent.
  const Json mails = server.control("mails", {{"id", std::to_string(them.id)}})["mails"];
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["from"], owner.id);
  EXPECT_EQ(mails[0]["message"], "Nice yard.");
  // A sent truce request hands the recipient's first name to its share handler.
  click("mr3_request_truce_tool_tip");
  const auto truce = panel->mailboxMessage();
  std::string shared;
  // Set before sending, because it is called once the mail has gone through. The name it receives
  // is what ends the wait below.
  truce->truceShareHandler = [&](const std::string& name) { shared = name; };
  truce->Send();
  ASSERT_TRUE(waitFor([&] { return !shared.empty(); }));
  EXPECT_EQ(shared, "Ash");
  EXPECT_EQ(server.control("mails", {{"id", std::to_string(them.id)}})["mails"][1]["type"], "trucerequest");
  // Escape closes a window and lifts its blocker.
  click("mr3_send_message_tool_tip");
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  KeyboardEvent escape(events::kKeyDown);
  escape.keyCode = keys::kEscape;
  panel->mailboxMessage()->dispatchEvent(escape);
  EXPECT_EQ(panel->mailboxMessage()->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers);
}

TEST_F(CellMouseoverServerTest, ComposeRulesAndARefusedMail) {
  struct Case {
    const char* subject;
    const char* body;
    bool sendable;
  };
  // The text is judged without its outer white space: " a \n\t" leaves one letter, which is too
  // short, whereas "ok" and "a b" pass. The subject may not be blank, nor may it be the bare word
  // "Subject".
  const Case cases[] = {{"Hi", "ok", true},       {"Subject", "fine", false}, {"  \t", "fine", false},
                        {"Hi", " a \n\t", false}, {"Hi", "a b", true},        {"", "fine", false}};
  auto m = Message::Create();
  auto contact = std::make_shared<Contact>(std::to_string(them.id), Json{{"first_name", "ash"}});
  EXPECT_FALSE(m->canSend()) << "no recipient";
  m->picker.preloadSelection(contact);
  EXPECT_EQ(m->picker.selectedName(), "ASH");
  // One window serves for the whole table. Both fields are set in each round, so nothing is left
  // over from the case before.
  for (const Case& c : cases) {
    m->subject_txt->setText(c.subject);
    m->body_txt->setText(c.body);
    EXPECT_EQ(m->canSend(), c.sendable) << c.subject << "|" << c.body;
  }
  // Writing to oneself is refused by the server: the window says so and can send again.
  auto self = Message::Create();
  self->picker.preloadSelection(std::make_shared<Contact>(std::to_string(owner.id), Json{{"first_name", "me"}}));
  self->subject_txt->setText("Hi");
  self->body_txt->setText("me again");
  // Put on the layer so that the last check, that the window is still open after the refusal, has
  // something to find.
  GLOBAL::_layerWindows()->addChild(self);
  self->Send();
  // Checked straight after Send(), while the request is on its way; the texts are unchanged, so
  // only the pending send can hold it back.
  EXPECT_FALSE(self->canSend()) << "one send at a time";
  ASSERT_TRUE(waitFor([&] { return !self->sending(); }));
  EXPECT_EQ(self->status_txt->text(), test::english("mail_messagefailed"));
  EXPECT_TRUE(self->canSend());
  EXPECT_EQ(self->parent(), GLOBAL::_layerWindows().get());
}

TEST_F(CellMouseoverServerTest, TheDevserverRefusesForgedMailAndKeepsNothing) {
  const std::string to = std::to_string(them.id), me = std::to_string(owner.id);
  // Starts from a form the server accepts and applies the changes, so that each case is wrong in
  // just the point its name gives.
  auto form = [&](std::vector<std::pair<std::string, std::string>> changes) {
    std::vector<std::pair<std::string, std::string>> f = {{"threadid", "0"},       {"targetid", to},
                                                           {"targetbaseid", "0"},   {"type", "message"},
                                                           {"subject", "Hi"},       {"message", "Hello there"}};
    for (auto& [k, v] : changes) {
      bool found = false;
      for (auto& [fk, fv] : f)
        if (fk == k) fv = v, found = true;
      // A field the basic form does not have is added at the end, as happens with "baseid" in the
      // invitations.
      if (!found) f.emplace_back(k, v);
    }
    std::string body;
    // Values are encoded, so spaces, tabs and the like reach the server as they stand in the case.
    for (const auto& [k, v] : f) body += (body.empty() ? "" : "&") + k + "=" + net::urlEncode(v);
    return body;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;
  };
  const Case cases[] = {
      {"unknown recipient", {{"targetid", "99999999"}}},
      {"oneself", {{"targetid", me}}},
      {"no recipient", {{"targetid", "-3"}}},
      {"another thread", {{"threadid", "12"}}},
      {"blank subject", {{"subject", " 	"}}},
      {"one-letter body", {{"message", " x "}}},
      {"over-long body", {{"message", std::string(2001, 'a')}}},
      {"unknown kind", {{"type", "adminnotice"}}},
      {"invitation to another's yard", {{"type", "migraterequest"}, {"baseid", to}}},
      {"invitation without a yard", {{"type", "migraterequest"}}},
  };
  // Posted directly and not through the compose window, whose own rules would hold several of
  // these forms back before the server saw them.
  for (const Case& c : cases) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", api("player/sendmessage"), form(c.changes),
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    const Json reply = json::decode(r.body);
    // A refusal carries a text in "error", whereas success carries the number 0, so the type is
    // tested along with the content.
    EXPECT_TRUE(reply["error"].is_string() && !reply["error"].get<std::string>().empty()) << c.name << " " << r.body;
  }
  // Both mailboxes are looked at, because one of the cases is addressed to the sender.
  EXPECT_TRUE(server.control("mails", {{"id", to}})["mails"].empty());
  EXPECT_TRUE(server.control("mails", {{"id", me}})["mails"].empty());
  // The same form untouched goes through, and an invitation offers only the sender's own yard.
  for (const auto& changes : {std::vector<std::pair<std::string, std::string>>{},
                              {{"type", "migraterequest"}, {"baseid", me}}}) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", api("player/sendmessage"), form(changes),
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(json::decode(r.body)["error"], 0) << r.body;
  }
  EXPECT_EQ(server.control("mails", {{"id", to}})["mails"].size(), 2u);
}

TEST_F(CellMouseoverServerTest, AMigrationInvitationCarriesItsYardLast) {
  auto m = Message::Create();
  m->picker.preloadSelection(std::make_shared<Contact>(std::to_string(them.id), Json{{"first_name", "ash"}}));
  m->requestType = "migraterequest";
  // Held as a floating-point number, yet it must be posted as a whole one; the last check compares
  // it with the plain digits of the id.
  m->baseID = static_cast<double>(owner.id);
  m->subject_txt->setText("Move here");
  m->body_txt->setText("Beside me");
  m->Send();
  ASSERT_TRUE(waitFor([&] { return test::postedForms(server, api("player/sendmessage")).size() == 1; }));
  const Json form = test::postedForms(server, api("player/sendmessage"))[0];
  std::vector<std::string> names;
  for (const auto& [k, v] : form.items()) names.push_back(k);
  EXPECT_EQ(names.back(), "baseid");
  EXPECT_EQ(form["baseid"], std::to_string(owner.id));
}

TEST_F(CellMouseoverServerTest, TheInviteButtonPostsTheInvitationAndTellsTheOutcome) {
  parse({with(yard(kX, kY, them.id, "Ash", 9, 14), {{"fbid", std::to_string(them.id)}})});
  // Only the client is told of the alliance here. That is enough for the card to offer the button,
  // while the server still refuses.
  test::joinAlliance(7);
  panel->Show(at(kX, kY), 380, 300, true);
  // The server knows the player in no alliance yet: it refuses with its text and code.
  const std::string failed = test::english("msg_err_processinginvite_long") + " - ";
  const std::string sent = test::english("msg_allianceinvitesent");
  click("mr3_invite_to_alliance_tool_tip");
  ASSERT_TRUE(waitFor([] { return !test::messageBoxTexts().empty(); }));
  EXPECT_EQ(test::messageBoxTexts().back(), failed + "You are not in an alliance: 1");
  server.control("alliance", {{"id", std::to_string(owner.id)}, {"alliance_id", "7"}});
  click("mr3_invite_to_alliance_tool_tip");
  // Compares the latest box, since the one from the refusal is still in the list and a mere check
  // for a box would pass at once.
  ASSERT_TRUE(waitFor([&] { return test::messageBoxTexts().back() == sent; }));
  const Json invites = server.control("alliance", {{"id", std::to_string(owner.id)}, {"alliance_id", "7"}})["invites"];
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0]["user_id"], them.id);
  Json forms = test::postedForms(server, "/alliance/inviteuserclient");
  // The refused attempt was posted too, so the accepted one is the second.
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0], (Json{{"user_id", std::to_string(them.id)}}));
  // A player of another alliance: the server's text and code.
  server.control("alliance", {{"id", std::to_string(them.id)}, {"alliance_id", "8"}});
  click("mr3_invite_to_alliance_tool_tip");
  ASSERT_TRUE(waitFor([&] { return test::messageBoxTexts().back() != sent; }));
  EXPECT_EQ(test::messageBoxTexts().back(), failed + "That player is in another alliance: 5");
  // Taken out of the other alliance again, so that the next answer can come only from the injected
  // reply.
  server.control("alliance", {{"id", std::to_string(them.id)}, {"alliance_id", "0"}});
  // The server's texts are shown as they came, never read as markup.
  server.inject("alliance/inviteuserclient",
                {.count = 1, .body = R"({"error": "<b>Busy</b>", "error_code": "<i>9</i>"})"});
  click("mr3_invite_to_alliance_tool_tip");
  ASSERT_TRUE(waitFor([] { return test::messageBoxTexts().back().find("Busy") != std::string::npos; }));
  EXPECT_EQ(test::messageBoxTexts().back(), failed + "<b>Busy</b>: <i>9</i>");
  // Without an alliance nothing is sent.
  ALLIANCES::Clear();
  // Called directly and not through the button, to show that the call itself checks for an
  // alliance and answers with a message.
  ALLIANCES::AllianceInvite(them.id);
  EXPECT_EQ(test::messageBoxTexts().back(), test::english("msg_notinalliance"));
  // The four clicks on the button: refused, sent, refused for the other alliance, and the injected
  // reply. The call without an alliance added no fifth.
  EXPECT_EQ(test::postedForms(server, "/alliance/inviteuserclient").size(), 4u);
}

// Over the devserver's own hex world: a player whose name holds markup, and the scout button.
class CellMouseoverWorldTest : public test::HudTest {
 protected:
  static constexpr int kSide = 30;
  // The server makes the world first and gives the player a place in it second. The store is then
  // built from the header the server hands out, so its size and contents are the server's and not
  // the test's.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_apiURL() = server.apiUrl();
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}});
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    store = std::make_shared<MapRoom3Data>(
        json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body));
    MapRoom3::current()->setData(store);
    panel = MapRoom3CellMouseover::Create();
  }
  void TearDown() override {
    panel->Clear();
    panel.reset();
    HudTest::TearDown();
  }
  // The cell as the map server describes it now.
  MapRoom3Cell* fetched(int id) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", "/worldmapv3/getcells", "cellids=%5B" + std::to_string(id) + "%5D",
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    store->ParseCellData(json::decode(r.body));
    return store->GetMapRoom3Cell((id - 1) % kSide, (id - 1) / kSide);
  }
  std::shared_ptr<MapRoom3Data> store;
  std::shared_ptr<MapRoom3CellMouseover> panel;
};

TEST_F(CellMouseoverWorldTest, ANameHoldingMarkupShowsLiterallyAndScoutingLoadsTheYard) {
  const std::string hostile = "<b>x</b>&amp;";
  const auto player = server.addPlayer(hostile);
  const int home = server.control("hexworld", {{"id", std::to_string(player.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
  // The alliance gets the same text as its name, so both lines are tested with markup that has
  // passed through the server.
  server.control("alliance", {{"id", std::to_string(player.id)}, {"alliance_id", "4"}, {"name", hostile}, {"image", "2"}});
  // Fetched only after the player and the alliance are in place, because the cell is described as
  // it is at the time of asking.
  MapRoom3Cell* cell = fetched(home);
  // Makes sure that the id was turned into the right cell before its texts are judged.
  ASSERT_EQ(cell->userID(), player.id);
  panel->Show(cell, 380, 300, true);
  ASSERT_EQ(panel->shownLines().size(), 3u);
  EXPECT_EQ(panel->shownLines()[0]->text(), hostile + " (10)");
  EXPECT_EQ(panel->shownLines()[1]->text(), hostile);
  EXPECT_EQ(Bookmark::MakeDefaultBookmarkName(*cell), test::english("bm_starter_cell_name", {{"fname", hostile}}));
  MouseEvent e(events::kClick);
  panel->scoutAttackButton()->dispatchEvent(e);
  // Looks through the posted loads for one that names this cell, as the fixture may have loaded a
  // yard of its own before. A form without a cell id reads as empty and is passed over.
  ASSERT_TRUE(waitFor([&] {
    for (const Json& f : test::postedForms(server, "/base/load"))
      if (f.value("cellid", Json("")) == std::to_string(home)) return true;
    return false;
  }));
  // The button serves both scouting and attacking; a click on it must load the yard for viewing.
  EXPECT_EQ(GLOBAL::_loadmode(), "view");
}

}  // namespace
}  // namespace qf
