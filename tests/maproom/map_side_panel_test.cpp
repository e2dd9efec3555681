// The map window's side panel on an opened map against the devserver: jumps typed as
// coordinates, the bookmark menu driven by clicks through the stage, the new-bookmark popup
// and its dimming, the hover panel and the resource bars.
#include <gtest/gtest.h>

#include "support/english.hpp"
#include "support/alliances.hpp"
#include "alliances/AllyInfo.hpp"
#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "platform/core/settings.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"
#include "support/http_wait.hpp"
#include "shell/KEYS.hpp"
#include "shell/utils/HolderSet.hpp"
#include "ui/Button.hpp"
#include "ui/bubblepopup.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Every test here runs on a map window opened against the devserver. The fixture keeps that window
// in w and drives its buttons through stage clicks, while some tests call the window's methods
// directly or read its members to see the outcome.
class SidePanelTest : public test::WorldMovesTest {
 protected:
  // The base fixture comes first because openMap works on what it prepared. The fatal assertion at
  // the end makes gtest skip the test body when no window is on the stage, so the tests use w
  // without checking it again.
  void SetUp() override {
    WorldMovesTest::SetUp();
    openMap();
    w = MapRoom::_mc();
    ASSERT_TRUE(w && w->onScreen());
  }
  // Bounds are taken in the stage's own space and the click goes to their centre, so a position is
  // clicked rather than an object. The target therefore has to be laid out and uncovered at the
  // moment of the call.
  void click(const DisplayObjectPtr& target) {
    const Rect box = target->getBounds(stage.get());
    stage->injectClick(box.x + box.width / 2, box.y + box.height / 2);
  }
  // The count of dimming layers now up. The cast lets tests compare it with plain int literals
  // without mixing signed and unsigned.
  int blockers() const { return static_cast<int>(GLOBAL::_blockerList().size()); }
  // Saves a bookmark through the add popup as the player would.
  MapRoom::AddResult addThroughPopup(Point at, const std::string& name) {
    // The cell only carries the coordinates into the popup. It is a local, but it lives until the
    // function returns, which is after settle() has waited for the save.
    MapRoomCell cell;
    cell.setCellXY(static_cast<int>(at.x), static_cast<int>(at.y));
    w->ShowBookmarkAddPopup(&cell);
    w->_popupBookmarkAdd->child<TextField>("tName")->setText(name);
    click(w->_popupBookmarkAdd->child<Button>("bSave"));
    // This has to be EXPECT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns a result.
    EXPECT_TRUE(settle());
    // The result is rebuilt from what the player would see. The window keeps its pointer to the
    // add popup after closing it, so a missing parent, not a null pointer, is the sign that it
    // closed.
    return {w->_popupBookmarkAdd->parent() == nullptr, lastMessage()};
  }
  // The start point is kept apart from GLOBAL::_mapHome(): a typed jump moves it, while the home
  // button and a bookmark leave it alone.
  Point startPoint() const { return MapRoom::_homePoint(); }

  std::shared_ptr<MapRoomPopup> w;
};

TEST_F(SidePanelTest, TypedCoordinatesAreReadCutAndCheckedAgainstTheWorld) {
  struct Case {
    const char *column, *row;
    std::string message;
    Point to;
  };
  // Empty text reads as 0. Spaces are dropped and fractions cut toward zero, so " 12.9 " gives 12
  // and "-0.5" gives 0, which is still on the map. 99 is the last column and row accepted and 100
  // the first refused, on either axis. 4294967308 is 4294967296 + 12, so it wraps to 12.
  const Case cases[] = {{"", "", "", {0, 0}},
                        {" 12.9 ", "-0.5", "", {12, 0}},
                        {"99", "99", "", {99, 99}},
                        {"100", "5", test::english("map_coordinateoffmap"), {}},
                        {"5", "100", test::english("map_coordinateoffmap"), {}},
                        {"4294967308", "3", "", {12, 3}},  // past 32 bits the value wraps
                        {"ten", "3", test::english("map_notanumber"), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + "," + c.row);
    // The window and its list of jumps are shared by all cases, so each case is measured against
    // the length just before it.
    const std::size_t jumps = w->jumps.size();
    EXPECT_EQ(w->JumpToCoordinate(c.column, c.row), c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(w->jumps.size(), jumps);
    } else {
      // Fatal on purpose: back() on an empty list would be undefined behaviour.
      ASSERT_EQ(w->jumps.size(), jumps + 1);
      EXPECT_EQ(w->jumps.back(), c.to);
      // An accepted jump also moves the start point, which the home button and bookmark tests rely
      // on when they check that it stays put.
      EXPECT_EQ(startPoint(), c.to);
    }
  }
}

TEST_F(SidePanelTest, TheJumpPopupStaysOpenOnARefusalAndClosesOnAJump) {
  click(w->art()->child<Button>("bJump"));
  ASSERT_TRUE(w->_popupJump);
  EXPECT_EQ(blockers(), 1);
  // Only the column is typed for the refusal; 150 is beyond the last column, 99, so the row does
  // not matter here.
  w->_popupJump->child<TextField>("tX")->setText("150");
  click(w->_popupJump->child<Button>("bJump"));
  EXPECT_EQ(lastMessage(), test::english("map_coordinateoffmap"));
  // The refusal's message is cleared before the second try, so the later check for zero blockers
  // speaks of the jump popup alone.
  closeMessages();
  ASSERT_TRUE(w->_popupJump) << "left open for a correction";
  w->_popupJump->child<TextField>("tX")->setText("7");
  w->_popupJump->child<TextField>("tY")->setText("8");
  click(w->_popupJump->child<Button>("bJump"));
  // Unlike the add popup, the jump popup's pointer is itself empty after closing, so the test asks
  // the pointer and not its parent.
  EXPECT_FALSE(w->_popupJump);
  EXPECT_EQ(blockers(), 0);
  EXPECT_EQ(w->jumps.back(), (Point{7, 8}));
  // Home jumps without moving the start point.
  click(w->art()->child<Button>("bHome"));
  EXPECT_EQ(w->jumps.back(), GLOBAL::_mapHome());
  EXPECT_EQ(startPoint(), (Point{7, 8}));
}

// The limit is checked from both sides: 21 characters are refused and nothing is stored, 20 are
// saved from the same popup without opening it again.
TEST_F(SidePanelTest, TheAddPopupKeepsAnOverLongNameOpenAndSavesTwentyCharacters) {
  const auto r = addThroughPopup({12, 34}, std::string(21, 'a'));
  EXPECT_FALSE(r.hide);
  EXPECT_EQ(r.message, test::english("newmap_bm_long"));
  closeMessages();
  EXPECT_EQ(blockers(), 1) << "the popup's own dimming stays";
  EXPECT_TRUE(MapRoom::_bookmarks().empty());
  // The popup on screen is corrected in place. It still holds the position 12, 34 from the first
  // try, which the stored value below confirms.
  w->_popupBookmarkAdd->child<TextField>("tName")->setText(std::string(20, 'a'));
  click(w->_popupBookmarkAdd->child<Button>("bSave"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(w->_popupBookmarkAdd->parent(), nullptr);
  EXPECT_EQ(blockers(), 0);
  ASSERT_EQ(MapRoom::_bookmarks().size(), 1u);
  // A place is stored as one number, column times 10000 plus row: 12 * 10000 + 34 = 120034.
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbm0"), 120034);
  // A second one on the same place is refused with the popup closed.
  const auto again = addThroughPopup({12, 34}, "Twice");
  // A duplicate place is judged differently from a long name: there is nothing to correct, so the
  // popup goes away and only the message remains.
  EXPECT_TRUE(again.hide);
  EXPECT_EQ(again.message, test::english("newmap_bm_done"));
}

// Entries and stored keys are numbered by position, so deleting the first shifts all that follow.
// The test checks that the remaining entries act on the shifted bookmarks and not on the positions
// they were built with.
TEST_F(SidePanelTest, DeletingFromTheMenuLeavesEntriesThatActOnTheirOwnBookmarks) {
  EXPECT_FALSE(w->art()->child<Button>("bBookmarks")->Enabled());
  addThroughPopup({10, 10}, "First");
  addThroughPopup({20, 20}, "Second");
  addThroughPopup({30, 30}, "Third");
  // The button's state is read only after Update(), here as well as at the end once the last
  // bookmark is gone.
  w->Update();
  ASSERT_TRUE(w->art()->child<Button>("bBookmarks")->Enabled());
  click(w->art()->child<Button>("bBookmarks"));
  ASSERT_TRUE(w->_menuShown);
  ASSERT_EQ(w->_popupBookmarkMenu.size(), 3u);
  // The first entry's height is noted before the deletion, to show that the next entry moves up
  // into the gap.
  const double top = w->_popupBookmarkMenu[0]->y();
  click(w->_popupBookmarkMenu[0]->child<DisplayObject>("bDelete"));
  ASSERT_TRUE(settle());
  ASSERT_EQ(w->_popupBookmarkMenu.size(), 2u);
  EXPECT_EQ(w->_popupBookmarkMenu[0]->y(), top);
  // The stored data is renumbered without a hole: the count drops to 2, "Second" moves to index 0
  // as 20 * 10000 + 20 = 200020, and "Third" moves from index 2 to index 1.
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbms"), 2);
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbm0"), 200020);
  EXPECT_EQ(MapRoom::BookmarkDataGetStr("mbmn1"), "Third");
  // The entry now first jumps to its own bookmark and leaves the start point.
  const Point start = startPoint();
  // Holding the entry keeps the object alive after the menu drops it, so the final getChildIndex()
  // call gets a valid pointer to look for.
  const auto third = w->_popupBookmarkMenu[1];
  click(w->_popupBookmarkMenu[0]->child<DisplayObject>("mcBG"));
  EXPECT_FALSE(w->_menuShown);
  EXPECT_EQ(w->jumps.back(), (Point{20, 20}));
  EXPECT_EQ(startPoint(), start);
  // Reopened, the two delete their own; the last one closes the menu and greys the button.
  click(w->art()->child<Button>("bBookmarks"));
  // "Third" is deleted from the second position first, so a handler still using an old index would
  // remove the wrong bookmark or none.
  click(w->_popupBookmarkMenu[1]->child<DisplayObject>("bDelete"));
  ASSERT_TRUE(settle());
  ASSERT_EQ(MapRoom::_bookmarks().size(), 1u);
  EXPECT_EQ(MapRoom::_bookmarks()[0].name, "Second");
  click(w->_popupBookmarkMenu[0]->child<DisplayObject>("bDelete"));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(w->_menuShown);
  // An index of -1 means the entry is no longer a child of the window, so nothing of it is left on
  // screen.
  EXPECT_EQ(w->mc->getChildIndex(third.get()), -1);
  // Deleting the last bookmark leaves an empty object rather than a count of zero.
  EXPECT_EQ(MapRoom::_bookmarkData(), Json::object());
  w->Update();
  EXPECT_FALSE(w->art()->child<Button>("bBookmarks")->Enabled());
}

TEST_F(SidePanelTest, AnotherPlayersBookmarkNameIsShownAsTyped) {
  // AddBookmark() takes only a name, so the place it saves has to be set as the current position
  // beforehand.
  MapRoom::_currentPosition() = Point{40, 40};
  MapRoom::AddBookmark("a&lt;b&gt;");  // markup is stripped, the entities read as text
  click(w->art()->child<Button>("bBookmarks"));
  ASSERT_EQ(w->_popupBookmarkMenu.size(), 1u);
  // The angle brackets must reach the field as characters; read as markup, "<b>" would vanish and
  // leave only "a".
  EXPECT_EQ(w->_popupBookmarkMenu[0]->child<TextField>("tName")->text(), "a<b>");
}

TEST_F(SidePanelTest, TheHoverPanelDescribesTheCell) {
  auto info = w->art()->child<Sprite>("mcInfo");
  // A cell of the open window is borrowed and refilled for each step. The panel is one shared
  // sprite, so every ShowInfo() must also undo what the previous cell left on it.
  MapRoomCell& cell = *w->_cells[20];
  cell.Reset();
  w->ShowInfo(&cell);
  EXPECT_FALSE(info->visible()) << "a cell without data shows nothing";
  // The record has no alliance id and no portrait, so the alliance line shows the fallback text
  // and the alliance picture stays hidden. The tags in the name check that it is not taken as
  // markup.
  cell.Setup(Json{{"b", 2}, {"bid", 9}, {"n", "<b>Rex</b>"}, {"uid", 77}, {"i", 120}});
  w->ShowInfo(&cell);
  ASSERT_TRUE(info->visible());
  EXPECT_EQ(info->getChild<TextField>("tOwner")->text(), "<b>Rex</b>") << "shown as typed";
  EXPECT_EQ(info->getChild<TextField>("tAlliance")->text(), test::english("newmap_ey"));
  EXPECT_EQ(info->getChild<TextField>("tLocation")->text(), std::to_string(cell.X) + " x " + std::to_string(cell.Y));
  EXPECT_TRUE(info->getChild<TextField>("tUserId")->visible());
  EXPECT_FALSE(info->getChild<Sprite>("mcAlliancePic")->visible());
  // In an alliance: its name, as typed; its picture only beside a portrait.
  ALLIANCES::ProcessAlliances(Json::array({Json{{"alliance_id", 5}, {"name", "<i>Reds</i>"}, {"image", 3}}}));
  // Id 5 is looked up among the alliances processed just above, so that call has to come before
  // the cell is shown.
  cell.Setup(Json{{"b", 3}, {"bid", 9}, {"n", "Rex"}, {"uid", 77}, {"i", 120}, {"aid", 5}});
  w->ShowInfo(&cell);
  EXPECT_EQ(info->getChild<TextField>("tAlliance")->text(), "<i>Reds</i>");
  EXPECT_FALSE(info->getChild<Sprite>("mcAlliancePic")->visible()) << "no portrait asked";
  cell.Setup(Json{{"b", 3}, {"bid", 9}, {"n", "Rex"}, {"uid", 77}, {"i", 120}, {"aid", 5},
                  {"pic_square", "portraits/rex.png"}});
  w->ShowInfo(&cell);
  EXPECT_TRUE(info->getChild<Sprite>("mcAlliancePic")->visible());
  ALLIANCES::Setup();
  MapRoomCell& sea = *w->_cells[21];
  // A record with nothing but a low "i" counts as water, which the assertion confirms before the
  // panel is checked.
  sea.Setup(Json{{"i", 10}});
  ASSERT_TRUE(sea.water());
  w->ShowInfo(&sea);
  EXPECT_EQ(info->getChild<TextField>("tStatus")->text(), test::english("status_water"));
  // The owner and user id shown for the previous cell must be gone, not merely left behind under
  // the water status.
  EXPECT_EQ(info->getChild<TextField>("tOwner")->text(), "");
  EXPECT_FALSE(info->getChild<TextField>("tUserId")->visible());
}

TEST_F(SidePanelTest, PortraitsComeOnlyFromTheImageRootOrThePictureService) {
  ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  // The settings are copied, changed and put back whole, so the other values stay as they were.
  Settings s = GameContext::current().settings();
  s.extra["profilePictureUrl"] = server.baseUrl() + "social/";
  GameContext::current().settings() = s;
  const auto them = server.addPlayer("Rex");
  auto holder = w->art()->path<Sprite>("mcInfo.mcProfilePic.mcImage");
  // Counts the server's log entries whose path matches exactly. Each comparison adds 0 or 1 to the
  // total.
  auto requests = [&](const std::string& path) {
    int n = 0;
    for (const auto& e : server.log()) n += e["path"] == path;
    return n;
  };
  // This address reaches the same devserver under a different host name. If the client did ask for
  // it, the request would show up in the log and the zero below would fail.
  const std::string other = "http://localhost:" + std::to_string(server.port()) + "/assets/portraits/far.png";
  const std::string underRoot = server.baseUrl() + "assets/portraits/near.png";
  MapRoomCell& cell = *w->_cells[20];
  cell.Setup(Json{{"b", 2}, {"bid", 9}, {"n", "Rex"}, {"uid", them.id}, {"i", 120}, {"pic_square", other}});
  w->ShowInfo(&cell);
  // Waiting first gives a wrongly sent request time to arrive, otherwise a count of zero would
  // prove nothing.
  settle();
  EXPECT_EQ(requests("/assets/portraits/far.png"), 0) << "another host is never asked";
  EXPECT_EQ(holder->numChildren(), 0);
  cell.Setup(Json{{"b", 2}, {"bid", 9}, {"n", "Rex"}, {"uid", them.id}, {"i", 120}, {"pic_square", underRoot}});
  w->ShowInfo(&cell);
  ASSERT_TRUE(test::pollHttpUntil([&] { return holder->numChildren() == 1; }));
  EXPECT_EQ(requests("/assets/portraits/near.png"), 1);
  // The portrait is fitted to a width of 50, whatever size the file has.
  EXPECT_EQ(holder->getChildAt(0)->width(), 50);
  // With the portal flag the social id asks the picture service; a fill that moves on before
  // the picture comes drops it.
  GLOBAL::_flags()["appportal"] = 1;
  cell.Setup(Json{{"b", 2}, {"bid", 9}, {"n", "Rex"}, {"uid", them.id}, {"i", 120}, {"fbid", them.id}});
  w->ShowInfo(&cell);
  MapRoomCell& sea = *w->_cells[21];
  sea.Setup(Json{{"i", 10}});
  // The water cell is shown before the portrait's answer has been waited for. When the picture
  // does arrive, the panel has moved on and the holder must stay empty.
  w->ShowInfo(&sea);
  settle();
  EXPECT_EQ(holder->numChildren(), 0);
  w->ShowInfo(&cell);
  ASSERT_TRUE(test::pollHttpUntil([&] { return holder->numChildren() == 1; }));
  // At least one, not exactly one, because the fill that was dropped may have sent a request of
  // its own.
  EXPECT_GE(requests("/social/" + std::to_string(them.id) + "/picture"), 1);
  // The flag lives in GLOBAL and not in the window, so it is taken out by hand.
  GLOBAL::_flags().erase("appportal");
}

TEST_F(SidePanelTest, PowerIconsFillRowsOfThreeLeftwardsAndTheFirstColumnsBubbleOpensFurtherLeft) {
  // An hour ahead of the game's clock, so none of the powers runs out while the test looks at
  // them.
  const double later = static_cast<double>(GLOBAL::Timestamp()) + 3600;
  for (const char* name : {"ap_armament", "ap_conquest", "ap_declarewar", "ap_fourth"})
    test::holdPowerInEveryMode(name, later);
  w->Update();
  auto holder = w->art()->child<Sprite>("mcBuffHolder");
  ASSERT_EQ(holder->numChildren(), 4);
  // Icon i stands at x = -36 * (i % 3) and y = 36 * (i / 3). The fourth, i = 3, is therefore back
  // in the first column one row down, at (0, 36).
  const Point expected[] = {{0, 0}, {-36, 0}, {-72, 0}, {0, 36}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(holder->getChildAt(i)->x(), expected[i].x) << i;
    EXPECT_EQ(holder->getChildAt(i)->y(), expected[i].y) << i;
  }
  DisplayObject& first = *holder->getChildAt(0);
  w->BuffShow(first);
  ASSERT_TRUE(w->_popupBuff);
  // For the first column the bubble is moved 60 to the left and its arrow 60 to the right inside
  // it, so the arrow still points at the middle of the icon.
  EXPECT_EQ(w->_popupBuff->x(), holder->x() + first.width() / 2 - 60);
  EXPECT_EQ(w->_popupBuff->child<DisplayObject>("mcArrow")->x(), 60);
  EXPECT_FALSE(w->_popupBuff->mcTextDuration()->text().empty());
  w->BuffHide();
  DisplayObject& second = *holder->getChildAt(1);
  w->BuffShow(second);
  // From the second column on there is no shift: the bubble sits at the icon's own offset of -36
  // plus half its width.
  EXPECT_EQ(w->_popupBuff->x(), holder->x() - 36 + second.width() / 2);
  // No power left: the icons go and so does the bubble.
  POWERUPS::Clear();
  w->Update();
  EXPECT_EQ(holder->numChildren(), 0);
  // The second icon's bubble was never hidden by the test, so it is Update() that has to remove it
  // with the icons.
  EXPECT_FALSE(w->_popupBuff);
}

TEST_F(SidePanelTest, ResourceBarsFollowTheCapUpToNinety) {
  struct Case {
    std::int64_t amount, cap;
    double width;
  };
  // The width is the filled share in percent, cut to a whole number and held at 90: 1000/1000
  // would be 100 but gives 90, 500/1000 gives 50 and 333/1000 gives 33. A cap of 0 must give an
  // empty bar rather than a division by zero.
  for (const Case& c : {Case{1000, 1000, 90}, Case{500, 1000, 50}, Case{5, 0, 0}, Case{333, 1000, 33}}) {
    (*GLOBAL::_resources())["r2"].Set(static_cast<double>(c.amount));
    (*GLOBAL::_resources())["r2max"].Set(static_cast<double>(c.cap));
    // The bar is redrawn by Tick(), so it has to run after both values are set.
    w->Tick();
    EXPECT_EQ(w->art()->path<DisplayObject>("mcR2.mcBar")->width(), c.width) << c.amount << "/" << c.cap;
  }
}

}  // namespace
}  // namespace qf
