// The bookmark views over the open hex map, against the devserver's hex world: the list's
// geometry and stepping, the strip rows, the expandable frame's moves and looks, and the
// bookmarks window with its rows (loading text, hover, navigation, removal and its save).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/popups.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom3/Bookmark.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/bookmarks/BookmarkDisplay.hpp"
#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"
#include "maproom3/bookmarks/BookmarksPopup.hpp"
#include "maproom3/bookmarks/BookmarksPopupMenuItem.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "ui/frame.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/game_roots.hpp"
#include "support/support.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/ScrollSet.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;
using BM = BookmarksManager;
using Position = MapRoom3Data::Position;

// The path under which the devserver logs bookmark saves; posts() filters by it, so it has to
// match the address the manager posts to or no save would be counted.
constexpr const char* kBookmarkSavePath = "/api/v1.0.7-beta/player/savebookmarks";

// Prepares a world, the player's home and the map's pictures, but leaves opening the map to the
// tests. Some of them must first change cells on the server or hand over saved bookmarks, which
// has to happen before openMap.
class BookmarkViewsTest : public test::HudTest {
 protected:
  static constexpr int kSide = 60;

  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_apiURL() = server.apiUrl();
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    const Json home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
    // Kept as a coordinate pair, the form in which the cells and the window's heading are
    // compared.
    homeAt = {home["x"].get<int>(), home["y"].get<int>()};
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoom3AssetCache::instance().Load();
    drainImages();
    // Rows take their thumbnails and damage segments from this cache, so the tests start from a
    // filled one; the case of an empty cache is made on purpose further down.
    ASSERT_TRUE(MapRoom3AssetCache::instance().areAssetsLoaded());
  }
  void TearDown() override {
    while (POPUPS::currentWindow()) POPUPS::Next();
    // The current map may be missing or not open if a test stopped early, so both are checked
    // before hiding it.
    if (MapRoom3* map = MapRoom3::current(); map && map->isOpen()) map->Hide();
    HudTest::TearDown();
  }

  // Opens the map as the game does; saved bookmarks are handed to it first.
  void openMap(const Json& savedBookmarks = Json(), const std::function<void()>& beforeShow = nullptr) {
    MapRoom3& map = *MapRoom3::current();
    ASSERT_TRUE(waitFor([&] { return map.data() != nullptr; }));
    // Cells are created over several ticks, so the map is ticked until they are all there. The
    // high limit ends the loop if creation should stall.
    for (int frame = 0; frame < 100000 && !map.data()->areAllCellsCreated(); ++frame) map.TickFast();
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    drainImages();
    // Saved bookmarks go in before Setup, in the order the helper promises; a null argument leaves
    // the map without any.
    if (!savedBookmarks.is_null()) map.bookmarkData(savedBookmarks);
    map.Setup();
    ASSERT_TRUE(waitFor([&] {
      map.TickFast();
      return map.ReadyToShow();
    }));
    // The last moment before the opening's own requests: the map is ready but not shown. A test
    // can arrange here for the next request to be delayed without slowing the ones that came
    // earlier.
    if (beforeShow) beforeShow();
    map.ShowDelayed();
    ASSERT_NE(MapRoom3::mapRoom3Window(), nullptr);
  }
  // Needs the map's data to be there, so it is for use after openMap.
  MapRoom3Data& store() { return *MapRoom3::current()->data(); }
  MapRoom3Cell* cell(int x, int y) { return store().GetMapRoom3Cell(x, y); }
  // The reverse of the split used for ids elsewhere: row by row, starting at 1. On a side of 60,
  // the cell (58, 58) has id 58 * 60 + 58 + 1 = 3539.
  static int cellId(int x, int y) { return y * kSide + x + 1; }
  // Gives the player the first `count` resource cells of the world (before the opening).
  std::vector<Position> ownResources(int count) {
    std::vector<Position> out;
    const Json header = json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body);
    // A store of its own, read from the header, tells which cells are resources while the real map
    // is still closed.
    MapRoom3Data terrain(header);
    // Stops at the wanted number or at the end of the world, so the result can be shorter than
    // asked for; callers check its size.
    for (int id = 1; id <= kSide * kSide && static_cast<int>(out.size()) < count; ++id) {
      MapRoom3Cell* c = terrain.GetMapRoom3Cell((id - 1) % kSide, (id - 1) / kSide);
      // The home cell is left out, since giving it a resource record would overwrite the player's
      // own yard.
      if (c->cellType() != EnumYardType::RESOURCE || Position{c->cellX(), c->cellY()} == homeAt) continue;
      // The base id is derived from the cell id so that no two of the records share one.
      server.control("hexworld", {{"cellid", std::to_string(id)},
                                  {"record", json::encode(Json{{"b", EnumYardType::RESOURCE}, {"bid", 9000 + id},
                                                               {"uid", owner.id}, {"l", 3}})}});
      out.push_back({c->cellX(), c->cellY()});
    }
    return out;
  }
  // A list of bookmarks on the first cells of a row, outside the manager.
  BM::BookmarkList plainList(int n, int row = 2) {
    BM::BookmarkList out;
    // Bookmarks are made straight from cells and the manager does not know them, so a test can
    // shape or shrink the list without touching saved data. The map must already be open for the
    // cells to exist.
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<Bookmark>(cell(i, row)));
    return out;
  }
  static BookmarksDisplayList::RowMaker stripRows() {
    return [](const std::shared_ptr<Bookmark>& b, int i) -> DisplayObjectPtr {
      // The background follows the row's index, and the picture is looked up when the row is made,
      // so the cache's state at that moment counts.
      return BookmarkDisplay::Create(
          b, BookmarkDisplay::BackgroundLabelFor(i),
          MapRoom3AssetCache::instance().GetAsset(MapRoom3AssetCache::HUD_BOOKMARK_THUMBNAIL_RESOURCE));
    };
  }
  // Where the window is headed: the cell it was last sent to.
  static Position heading() {
    // Navigation is checked by where the window was last told to centre, so the tests need not
    // wait for any movement to finish.
    const Point p = MapRoom3::mapRoom3Window()->centerPointForLoading();
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  static void frames(int n) {
    // Broadcasts the frame event to its listeners directly. Code that acts once per frame moves
    // on, which makes it possible to check the state just before and just after a given frame.
    for (int i = 0; i < n; ++i) EventDispatcher::broadcast(events::kEnterFrame);
  }
  Json posts() { return test::postedForms(server, kBookmarkSavePath); }
  std::shared_ptr<BookmarksPopupMenuItem> popupRow(const BookmarksPopup& popup, std::size_t i) {
    // Throws if there is no such row and gives null if the row is of another type; the popup must
    // be showing, as it has no list otherwise.
    return std::dynamic_pointer_cast<BookmarksPopupMenuItem>(popup.displayList()->rows().at(i));
  }
  // The custom list holding bookmarks on the first n cells of row 3 (the last one first).
  void addCustom(int n) {
    // A new bookmark goes to the front. After three calls the list reads (2,3), (1,3), (0,3), an
    // order the window tests depend on.
    for (int i = 0; i < n; ++i) BM::instance().AddBookmark(cell(i, 3), BM::TYPE_CUSTOM, false);
  }

  Position homeAt;
};

// --- the list ---

TEST_F(BookmarkViewsTest, TheListStacksItsRowsAndShowsAtMostItsVisibleRows) {
  openMap();
  const struct {
    // A limit of -1 means no limit: four rows are then all visible and nothing scrolls.
    int rows, maxVisible;
    int visibleRows;  // the visible height in rows
    bool scrolls;
  } cases[] = {
      {2, 3, 2, false}, {5, 3, 3, true}, {3, 3, 3, false}, {0, 3, 0, false}, {4, -1, 4, false}, {12, 10, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, at most " + std::to_string(c.maxVisible));
    // The display list is given a pointer to this vector, so the vector has to outlive it.
    const BM::BookmarkList bookmarks = plainList(c.rows);
    auto list = BookmarksDisplayList::Create(&bookmarks, stripRows(), c.maxVisible);
    ASSERT_EQ(list->rows().size(), static_cast<std::size_t>(c.rows));
    // With no rows there is nothing to measure, and the expected height and width become 0.
    const double rowHeight = c.rows ? list->rows()[0]->height() : 0;
    double y = 0;
    for (const auto& row : list->rows()) {
      EXPECT_EQ(row->x(), 0);
      EXPECT_EQ(row->y(), y);
      y += row->height();
    }
    // The smaller of the row count and the limit decides: 5 rows with a limit of 3 show 3 and
    // scroll, while 3 rows with the same limit fill the area exactly and need no bar.
    EXPECT_DOUBLE_EQ(list->maxDisplayListHeight(), c.visibleRows * rowHeight);
    EXPECT_EQ(list->scrollBarShown(), c.scrolls);
    // The visible area: as wide as the rows, white at 0.01, not in the pointer's way.
    const Rect area = list->scrollMask()->getBounds(list.get());
    EXPECT_DOUBLE_EQ(area.height, list->maxDisplayListHeight());
    EXPECT_DOUBLE_EQ(area.width, c.rows ? list->rows()[0]->width() : 0);
    EXPECT_FALSE(list->scrollMask()->mouseEnabled());
    if (c.rows) {
      const auto pixel = list->scrollMask()->graphics().bounds();
      EXPECT_GT(pixel.height, 0);
      // The bar sits inside the rows' width, against their right edge, so it does not make the
      // list any wider.
      EXPECT_EQ(list->scrollBar()->x(), list->rows()[0]->width() - ScrollBarBase::kBarWidth);
    }
    list->Clear();
    EXPECT_EQ(list->numChildren(), 0) << "rows, area, bar and container all gone";
  }
}

TEST_F(BookmarkViewsTest, TheStripRowsAlternateLightAndDarkAndShowNameCoordinatesAndDamage) {
  // The cells are given away before the map opens, so that the opening finds them as the player's
  // and fills the resource list with them.
  const std::vector<Position> resources = ownResources(3);
  ASSERT_EQ(resources.size(), 3u);
  openMap();
  const BM::BookmarkList* list = BM::instance().GetBookmarksOfType(BM::TYPE_PLAYER_RESOURCES);
  ASSERT_EQ(list->size(), 3u);
  // One of them half destroyed.
  MapRoom3Cell* damaged = (*list)[1]->mapCell();
  // Feeds a record straight into the store, as a server answer would, with damage 50 for the
  // middle cell. The rows are built afterwards and so read the new value.
  store().ParseCellData(Json{{"celldata", Json::array({Json{{"x", damaged->cellX()}, {"y", damaged->cellY()},
                                                            {"b", EnumYardType::RESOURCE}, {"bid", 77}, {"uid", owner.id},
                                                            {"l", 3}, {"dm", 50}}})}});
  auto strip = BookmarksDisplayList::Create(list, stripRows(), 3);
  const char* expected[] = {"bgLight", "bgDark", "bgLight"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto row = std::dynamic_pointer_cast<BookmarkDisplay>(strip->rows()[i]);
    ASSERT_TRUE(row);
    const MapRoom3Cell* c = (*list)[i]->mapCell();
    EXPECT_EQ(row->art()->child<Clip>("background")->currentLabel(), expected[i]);
    EXPECT_EQ(row->art()->child<TextField>("nameText")->text(), (*list)[i]->displayName());
    EXPECT_EQ(row->art()->child<TextField>("nameText")->getTextFormat().bold, true);
    EXPECT_EQ(row->art()->child<TextField>("descriptionText")->text(),
              test::english("mr3_bookmark_coordinates_info",
                            {{"v1", std::to_string(c->cellX())}, {"v2", std::to_string(c->cellY())}}));
    EXPECT_TRUE(row->buttonMode());
    ASSERT_TRUE(row->thumbnailIcon());
    EXPECT_EQ(row->thumbnailIcon()->parent(), row->art()->child<Sprite>("imageHolder").get());
    ASSERT_TRUE(row->damageBarIcon());
    // Puts the damage bar's lower edge on the thumbnail's lower edge.
    EXPECT_EQ(row->damageBarIcon()->y(), row->thumbnailIcon()->height() - row->damageBarIcon()->height());
    // Compares the bitmap with the one the cache gives for the cell's damage, so the right segment
    // is checked without looking at pixels.
    EXPECT_EQ(row->damageBarIcon()->bitmapData(),
              MapRoom3AssetCache::instance().GetDamageBarSegmentAsset(c->damagePercentage()));
  }
  EXPECT_NE(std::dynamic_pointer_cast<BookmarkDisplay>(strip->rows()[0])->damageBarIcon()->bitmapData(),
            std::dynamic_pointer_cast<BookmarkDisplay>(strip->rows()[1])->damageBarIcon()->bitmapData())
      << "the damaged cell shows another segment";
  // A click on a row sends the map to its cell.
  click(strip->rows()[2]);
  // The third row was clicked, and the coordinates expected come from the third bookmark, so rows
  // and list must be in the same order.
  EXPECT_EQ(heading(), (Position{(*list)[2]->cellX(), (*list)[2]->cellY()}));
  strip->Clear();
}

TEST_F(BookmarkViewsTest, ARowBeforeTheMapsPicturesHaveArrivedHasNoDamageSegment) {
  openMap();
  // Swaps the filled cache for a fresh one after the opening, since openMap itself relies on
  // loaded pictures. The row must then be built without a damage bar instead of failing.
  GameContext::current().service<MapRoom3AssetCache>() = MapRoom3AssetCache{};
  const BM::BookmarkList bookmarks = plainList(1);
  auto row = std::dynamic_pointer_cast<BookmarkDisplay>(stripRows()(bookmarks[0], 0));
  EXPECT_FALSE(row->damageBarIcon());
}

TEST_F(BookmarkViewsTest, HeaderClicksStepThroughTheListAndWrap) {
  const std::vector<Position> resources = ownResources(2);
  ASSERT_EQ(resources.size(), 2u);
  openMap();
  const BM::BookmarkList* list = BM::instance().GetBookmarksOfType(BM::TYPE_PLAYER_RESOURCES);
  ASSERT_EQ(list->size(), 2u);
  auto strip = BookmarksDisplayList::Create(list, stripRows(), 3);
  auto bar = BookmarksExpandableFrame::Create(strip, "Resources (2)", static_cast<int>(strip->maxDisplayListHeight()));
  // A weak pointer, so that the header's listener does not keep the list alive beyond the test.
  std::weak_ptr<BookmarksDisplayList> weak = strip;
  bar->frameHeader()->addEventListener(events::kClick, [weak](Event& e) {
    if (auto l = weak.lock()) l->NavigateToNextBookmark(&e);
  });
  const Position first{(*list)[0]->cellX(), (*list)[0]->cellY()}, second{(*list)[1]->cellX(), (*list)[1]->cellY()};
  // The index starts before the first bookmark, so the first click goes to entry 0, the second to
  // 1, and the third wraps back to 0.
  for (const Position& expected : {first, second, first}) {
    click(bar->frameHeader());
    EXPECT_EQ(heading(), expected);
  }
  // A list that shrank below the index starts again at its first bookmark.
  BM::BookmarkList shrinking = plainList(3);
  auto other = BookmarksDisplayList::Create(&shrinking, stripRows());
  other->NavigateToNextBookmark();
  other->NavigateToNextBookmark();
  other->NavigateToNextBookmark();
  EXPECT_EQ(other->lastSelectedBookmarkIndex(), 2);
  // The index is 2 and just entries 0 and 1 remain. The list is read live through its pointer, so
  // the step has to check the new size before using the index.
  shrinking.resize(2);
  other->NavigateToNextBookmark();
  EXPECT_EQ(other->lastSelectedBookmarkIndex(), 0);
  // The first bookmark of a plain list lies at column 0 of row 2.
  EXPECT_EQ(heading(), (Position{0, 2}));
  bar->Clear();
  strip->Clear();
  other->Clear();
}

TEST_F(BookmarkViewsTest, AnEmptyStripHasNoHeightNoButtonAndAnInertHeader) {
  openMap();
  // The player has been given no stronghold in this world, so the list exists but is empty.
  const BM::BookmarkList* list = BM::instance().GetBookmarksOfType(BM::TYPE_PLAYER_STRONGHOLDS);
  ASSERT_TRUE(list->empty());
  auto strip = BookmarksDisplayList::Create(list, stripRows(), 3);
  auto bar = BookmarksExpandableFrame::Create(strip, KEYS::Get("mr3_resource_bookmarks_header", Json{{"v1", 0}}),
                                              static_cast<int>(strip->maxDisplayListHeight()));
  EXPECT_EQ(bar->maxExpandedHeight(), 0);
  EXPECT_FALSE(bar->collapseExpandButton()->visible());
  EXPECT_EQ(bar->headerText()->text(), test::english("mr3_resource_bookmarks_header", {{"v1", "0"}}));
  const Position before = heading();
  bar->frameHeader()->addEventListener(events::kClick, [strip](Event& e) { strip->NavigateToNextBookmark(&e); });
  click(bar->frameHeader());
  EXPECT_EQ(heading(), before);
  // The index still has its starting value, which shows that a step through an empty list leaves
  // its state as well as the map alone.
  EXPECT_EQ(strip->lastSelectedBookmarkIndex(), -1);
  bar->Clear();
  strip->Clear();
}

// --- the expandable frame ---

class ExpandableFrameTest : public BookmarkViewsTest {
 protected:
  // Opens the map itself, so it is meant to be called once per test. A height of -1 is replaced
  // here by the strip's visible height, three rows of the five; it is not passed on to the frame.
  std::shared_ptr<BookmarksExpandableFrame> make(bool up, int height = -1) {
    openMap();
    bookmarks = plainList(5);
    strip = BookmarksDisplayList::Create(&bookmarks, stripRows(), 3);
    auto f = BookmarksExpandableFrame::Create(strip, "Five", height == -1 ? static_cast<int>(strip->maxDisplayListHeight()) : height, up);
    GLOBAL::_layerUI()->addChild(f);
    return f;
  }
  static DisplayObjectPtr part(const BookmarksExpandableFrame& f, const char* name) {
    return f.art()->child<DisplayObject>(name);
  }
  static double headerBottom(const BookmarksExpandableFrame& f) {
    // The line below which the contents unfold. Positions are given relative to it, so the checks
    // do not depend on the size of the header art.
    return f.frameHeader()->y() + f.frameHeader()->height();
  }
  static double footerHeight(const BookmarksExpandableFrame& f) { return part(f, "frameFooter")->height(); }
  void TearDown() override {
    // Cleared while the map is still up, and skipped when a test ended before make() built the
    // strip.
    if (strip) strip->Clear();
    BookmarkViewsTest::TearDown();
  }
  // Declared before the strip on purpose to keep in mind: members are destroyed in reverse order,
  // so the strip, which points at this list, goes first.
  BM::BookmarkList bookmarks;
  std::shared_ptr<BookmarksDisplayList> strip;
};

// Checks both resting states and one moment in between. The move takes 500 ms, and the waits of
// 510 ms in total step just past its end.
TEST_F(ExpandableFrameTest, ItStartsCollapsedAndOpensAndClosesInHalfASecond) {
  auto f = make(false);
  const int h = f->maxExpandedHeight();
  ASSERT_EQ(h, static_cast<int>(3 * strip->rows()[0]->height()));
  EXPECT_FALSE(f->expanded());
  EXPECT_EQ(part(*f, "background")->height(), 0);
  EXPECT_EQ(part(*f, "frameBorders")->height(), 0);
  // Collapsed, the footer is tucked up behind the header with its lower edge on the header's lower
  // edge, so nothing sticks out beneath.
  EXPECT_EQ(part(*f, "frameFooter")->y(), headerBottom(*f) - footerHeight(*f));
  EXPECT_EQ(f->collapseExpandButton()->currentFrame(), 1);
  EXPECT_TRUE(f->collapseExpandButton()->visible());
  EXPECT_TRUE(f->collapseExpandButton()->buttonMode());
  EXPECT_FALSE(f->headerText()->mouseEnabled());
  EXPECT_FALSE(part(*f, "frameBorders")->mouseEnabled());
  // The contents sit in the container, masked by the background.
  auto container = f->art()->child<Sprite>("contentsContainer");
  EXPECT_EQ(strip->parent(), container.get());
  // The background doubles as the mask: as its height grows from 0, more of the strip comes into
  // view, and the strip itself does not have to be resized.
  EXPECT_EQ(container->mask(), part(*f, "background"));

  click(f->collapseExpandButton());
  EXPECT_TRUE(f->expanded());
  EXPECT_EQ(f->collapseExpandButton()->currentFrame(), 2);
  advance(250);
  // Strictly between 0 and the full height, which tells a real animation from a jump to either
  // end.
  const double midway = part(*f, "background")->height();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, h);
  advance(260);
  EXPECT_DOUBLE_EQ(part(*f, "background")->height(), h);
  EXPECT_DOUBLE_EQ(part(*f, "frameBorders")->height(), h);
  // Open, the footer follows directly after the full height of the contents.
  EXPECT_DOUBLE_EQ(part(*f, "frameFooter")->y(), headerBottom(*f) + h);
  EXPECT_EQ(f->y(), 0) << "a downward frame stays where it is";

  f->Expand();
  // Checked without letting time pass: had a second Expand started over from the collapsed state,
  // the height would have dropped at once.
  EXPECT_DOUBLE_EQ(part(*f, "background")->height(), h) << "already open: nothing";
  click(f->collapseExpandButton());
  EXPECT_FALSE(f->expanded());
  EXPECT_EQ(f->collapseExpandButton()->currentFrame(), 1);
  advance(510);
  EXPECT_DOUBLE_EQ(part(*f, "background")->height(), 0);
  EXPECT_DOUBLE_EQ(part(*f, "frameFooter")->y(), headerBottom(*f) - footerHeight(*f));
  // Unanimated moves land at once.
  f->Expand(false);
  EXPECT_DOUBLE_EQ(part(*f, "background")->height(), h);
  f->Clear();
  EXPECT_EQ(strip->parent(), nullptr) << "the contents are taken out";
  click(f->collapseExpandButton());
  // The frame was open when cleared, so a button that still worked would have collapsed it.
  EXPECT_TRUE(f->expanded()) << "the button's handler is gone";
}

TEST_F(ExpandableFrameTest, AnUpwardFrameRisesAsItOpensAndComesBackAsItCloses) {
  auto f = make(true);
  // Opening adds the contents and the footer, which was hidden behind the header, below the
  // header's edge. Rising by the sum of the two keeps the frame's lower edge where it was.
  const double shift = f->maxExpandedHeight() + footerHeight(*f);
  EXPECT_EQ(f->y(), 0) << "made collapsed in its place";
  f->Expand();
  advance(510);
  EXPECT_DOUBLE_EQ(f->y(), -shift);
  EXPECT_DOUBLE_EQ(part(*f, "frameFooter")->y(), headerBottom(*f) + f->maxExpandedHeight());
  // Closing and opening again mid-way keeps the frame's places.
  f->Collapse();
  // Turned round 200 ms into the 500 ms close, while the frame is at an in-between height. Its
  // resting places must not be taken from that moment, or each interruption would shift the frame
  // a little.
  advance(200);
  f->Expand();
  advance(510);
  EXPECT_DOUBLE_EQ(f->y(), -shift);
  f->Collapse();
  advance(510);
  // Back at exactly 0, so the interrupted move has left no remainder behind.
  EXPECT_DOUBLE_EQ(f->y(), 0);
  f->Clear();
}

TEST_F(ExpandableFrameTest, MinusOneTakesTheContentsHeightInWholePixels) {
  auto f = make(false, -1);
  // make() passes the strip's visible height; a frame of its own over the whole list:
  auto whole = BookmarksExpandableFrame::Create(strip, "Whole");
  // Leaving the height out makes the frame measure its contents, with the fraction cut off: 100.7
  // would give 100.
  EXPECT_EQ(whole->maxExpandedHeight(), static_cast<int>(std::trunc(strip->height())));
  whole->Clear();
  f->Clear();
}

TEST_F(BookmarkViewsTest, TheFrameWearsTheAshdeepLookInAshdeepYards) {
  openMap();
  const struct {
    std::uint32_t yard;
    int frame;
  } cases[] = {{EnumYardType::MAIN_YARD, 1},
               {EnumYardType::OUTPOST, 1},
               {EnumYardType::ASHDEEP_YARD, 2},
               {EnumYardType::ASHDEEP_OUTPOST, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yard);
    // Set before the frame is made, as the look is chosen from the current yard type.
    BASE::yardType() = c.yard;
    // A frame without contents and with height 0 is enough here, since just the art of its three
    // parts is looked at.
    auto f = BookmarksExpandableFrame::Create(nullptr, "", 0);
    for (const char* name : {"frameHeader", "frameBorders", "frameFooter"})
      EXPECT_EQ(f->art()->child<clips::LibraryClip>(name)->currentFrame(), c.frame) << name;
  }
  // The yard type is global state and the last case leaves an outpost there, so it is put back.
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

// --- the bookmarks window ---

TEST_F(BookmarkViewsTest, TheWindowQueuesTenRowsAtATimeAndScrollsThroughTwelve) {
  openMap();
  addCustom(12);
  auto popup = BookmarksPopup::Create();
  EXPECT_EQ(popup->art()->child<TextField>("titleText")->text(), test::english("mr3_bookmarks_popup_title"));
  EXPECT_FALSE(popup->art()->child<DisplayObject>("contentsFrame")->mouseEnabled());
  EXPECT_FALSE(popup->art()->child<DisplayObject>("contentsMask")->mouseEnabled());
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  EXPECT_EQ(POPUPS::currentWindow(), popup);
  ASSERT_TRUE(popup->displayList());
  EXPECT_EQ(popup->displayList()->parent(), popup->art()->child<Sprite>("contentsContainer").get());
  ASSERT_EQ(popup->displayList()->rows().size(), 12u);
  const double rowHeight = popup->displayList()->rows()[0]->height();
  // Twelve rows with ten visible, so the list is two rows longer than its window.
  EXPECT_DOUBLE_EQ(popup->displayList()->maxDisplayListHeight(), 10 * rowHeight);
  ASSERT_TRUE(popup->displayList()->scrollBarShown());
  // Ten rows show through the window's mask; dragging the thumb to the bottom shows the last.
  const Rect mask = popup->art()->child<DisplayObject>("contentsMask")->getBounds(popup.get());
  EXPECT_NEAR(mask.height, 10 * rowHeight, 0.5);
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  auto bar = popup->displayList()->scrollBar();
  // Injected mouse events use stage coordinates, so a point a little inside the thumb is converted
  // from the thumb's own space.
  const Point grab = bar->thumb()->localToGlobal({5, 5});
  stage->injectMouseMove(grab.x, grab.y);
  stage->injectMouseDown(grab.x, grab.y);
  // Far more than the track is long, so the thumb has to stop at its end, and the position checked
  // below is the lowest the list can reach.
  stage->injectMouseMove(grab.x, grab.y + 1000);
  frames(1);
  stage->injectMouseUp(grab.x, grab.y + 1000);
  // The container has moved up by the two rows that do not fit, 12 - 10, with half a pixel allowed
  // for rounding along the track.
  EXPECT_NEAR(popup->displayList()->container()->y(), -2 * rowHeight, 0.5);

  // Show again: the old rows go, the window is queued once more and shows the live list.
  BM::instance().AddBookmark(cell(20, 3), BM::TYPE_CUSTOM, false);
  // Column 20 is not among the twelve cells bookmarked before, so the count rises to 13. The popup
  // is shown again while it is up, and the empty queue below proves that it was not added a second
  // time.
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  EXPECT_EQ(POPUPS::currentWindow(), popup);
  EXPECT_EQ(popup->displayList()->rows().size(), 13u);
  EXPECT_EQ(POPUPS::QueueCount(), 0);
  // The window's close button hides it and drops the rows.
  auto rows = popup->displayList();
  popup->art()->child<frame>("mcFrame")->BtnClose();
  EXPECT_EQ(POPUPS::currentWindow(), nullptr);
  EXPECT_FALSE(popup->displayList());
  EXPECT_TRUE(rows->rows().empty());
}

TEST_F(BookmarkViewsTest, HidingLeavesAnotherWindowOnShowAlone) {
  openMap();
  auto popup = BookmarksPopup::Create();
  auto other = test::drawnWindow();
  POPUPS::Push(other);
  ASSERT_EQ(POPUPS::currentWindow(), other);
  // The popup was created but not shown, so hiding it must not advance the queue and close the
  // window that happens to be current.
  popup->Hide();
  EXPECT_EQ(POPUPS::currentWindow(), other);
}

TEST_F(BookmarkViewsTest, APopupRowShowsItsCellHoversAndTakesTheMapThere) {
  openMap();
  addCustom(2);
  // Both cells' records are in.
  store().ParseCellData(Json{{"celldata", Json::array({Json{{"x", 0}, {"y", 3}, {"b", EnumYardType::RESOURCE}, {"l", 4}},
                                                      Json{{"x", 1}, {"y", 3}, {"b", EnumYardType::RESOURCE}, {"l", 5}}})}});
  auto popup = BookmarksPopup::Create();
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  // Row 0 belongs to the bookmark added last, cell (1,3), whose record above has level 5; the name
  // below is built from that level.
  auto row = popupRow(*popup, 0);
  const std::shared_ptr<Bookmark> bookmark = row->bookmark();
  EXPECT_EQ(row->coordinatesText()->text(), "(1,3)") << "the last added is first";
  EXPECT_EQ(row->nameText()->text(), test::english("bm_resource_cell_name", {{"v1", "5"}}));
  // An empty result means that no part of the name is cut off by its field.
  EXPECT_EQ(test::cutOf(*row->nameText()), "");
  EXPECT_FALSE(row->waitingForRecord());
  EXPECT_FALSE(row->nameText()->mouseEnabled());
  EXPECT_FALSE(row->coordinatesText()->mouseEnabled());
  EXPECT_TRUE(row->buttonMode());
  EXPECT_EQ(row->removeButton()->labelField()->text(), test::english("mr3_bookmarks_popup_remove_button_label"));
  auto background = row->art()->child<Clip>("background");
  EXPECT_EQ(background->currentLabel(), "default");
  MouseEvent over(events::kRollOver);
  row->dispatchEvent(over);
  EXPECT_EQ(background->currentLabel(), "mouseover");
  MouseEvent out(events::kRollOut);
  row->dispatchEvent(out);
  EXPECT_EQ(background->currentLabel(), "default");

  click(row);
  EXPECT_EQ(heading(), (Position{1, 3}));
  EXPECT_EQ(POPUPS::currentWindow(), nullptr) << "the row closes the window";
  EXPECT_FALSE(popup->displayList());
  // The test's own pointer keeps the row alive after the window has dropped it, which makes it
  // possible to see that its bookmark was released.
  EXPECT_FALSE(row->bookmark()) << "the row was cleared";
}

TEST_F(BookmarkViewsTest, RemovingARowSavesRebuildsTheRowsAndKeepsTheWindowOpen) {
  openMap();
  addCustom(3);
  BM::instance().SaveBookmarks();
  // Waits until the first save is answered, so the count taken next includes it and the removal's
  // save is the single new one.
  ASSERT_TRUE(waitFor([] { return !BM::instance().isSaving(); }));
  const std::size_t savesBefore = posts().size();
  auto popup = BookmarksPopup::Create();
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  const Position before = heading();
  auto row = popupRow(*popup, 1);
  MapRoom3Cell* removed = row->bookmark()->mapCell();
  // The order is (2,3), (1,3), (0,3), so the middle row stands for the cell (1,3).
  ASSERT_EQ(removed, cell(1, 3));

  click(row->removeButton());
  // The button sits inside a row that navigates and closes the window when clicked, so an
  // unchanged heading and a window still open show that the row did not react.
  EXPECT_EQ(heading(), before) << "the remove is not a click on the row";
  EXPECT_EQ(POPUPS::currentWindow(), popup);
  ASSERT_TRUE(popup->displayList());
  ASSERT_EQ(popup->displayList()->rows().size(), 2u);
  EXPECT_EQ(popupRow(*popup, 0)->coordinatesText()->text(), "(2,3)");
  EXPECT_EQ(popupRow(*popup, 1)->coordinatesText()->text(), "(0,3)");
  // The last row moves up into the gap: it now starts right after one row's height.
  EXPECT_EQ(popupRow(*popup, 1)->y(), popupRow(*popup, 0)->height());
  EXPECT_FALSE(BM::instance().IsBookmarked(removed));
  ASSERT_TRUE(waitFor([] { return !BM::instance().isSaving(); }));
  // Exactly one more request than before, so a removal neither skips its save nor sends it twice.
  ASSERT_EQ(posts().size(), savesBefore + 1);
  // The whole text is compared, which fixes the order of the remaining cells, newest first, along
  // with the empty names and the two empty lists.
  EXPECT_EQ(posts().back()["bookmarks"],
            R"({"v":"mr3","c":[{"x":2,"y":3,"n":""},{"x":0,"y":3,"n":""}],"e":[],"f":[]})");
  // The cell's panel offers to add it again.
  auto panel = MapRoom3::mapRoom3Window()->mouseoverInfo();
  panel->Show(removed, 380, 300, true);
  bool offersAdd = false;
  // Gathers over all the buttons, because the add button's place in the row does not matter.
  for (const auto& b : panel->rowButtons()) offersAdd |= b->toolTipKey() == "mr3_add_bookmark_tool_tip";
  EXPECT_TRUE(offersAdd);
}

TEST_F(BookmarkViewsTest, ARowReadsTheLoadingTextUntilTheDelayedRecordArrives) {
  // A far cell the opening's view does not reach, bookmarked in the saved set.
  const Position far{kSide - 2, kSide - 2};
  // Were the cell near the home, its record would come with the first view and the row would have
  // nothing to wait for.
  ASSERT_GT(std::abs(far.first - homeAt.first) + std::abs(far.second - homeAt.second), 20);
  server.control("hexworld", {{"cellid", std::to_string(cellId(far.first, far.second))},
                              {"record", json::encode(Json{{"b", EnumYardType::RESOURCE}, {"bid", 4242}, {"uid", 0}, {"l", 2}})}});
  // Has the same shape as the text the manager saves, with one custom entry and the other lists
  // left out.
  const Json saved{{"v", "mr3"}, {"c", Json::array({Json{{"x", far.first}, {"y", far.second}, {"n", ""}}})}};
  // The view's cells come at once; the request the opening sends for the bookmarks is held.
  openMap(saved, [&] { server.inject("worldmapv3/getcells", {.latencyMs = 600, .count = 1}); });
  MapRoom3Cell* target = cell(far.first, far.second);
  // The precondition for what follows: the bookmark request is still held, so the cell exists
  // without a record.
  ASSERT_FALSE(target->isDataLoaded());

  auto popup = BookmarksPopup::Create();
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  auto row = popupRow(*popup, 0);
  EXPECT_EQ(row->nameText()->text(), test::english("msg_loading"));
  EXPECT_TRUE(row->waitingForRecord());
  // Several frames pass while the request is held; a row that gave up after its first look would
  // show a wrong name or stop checking.
  frames(3);
  EXPECT_EQ(row->nameText()->text(), test::english("msg_loading")) << "still on its way";
  ASSERT_TRUE(waitFor([&] { return target->isDataLoaded(); }));
  // The record is in the store, but the row looks for it on a frame and not when it arrives, so
  // the old text stays for this moment.
  EXPECT_EQ(row->nameText()->text(), test::english("msg_loading")) << "read on the next frame";
  frames(1);
  EXPECT_EQ(row->nameText()->text(), test::english("bm_resource_cell_name", {{"v1", "2"}}));
  EXPECT_EQ(row->nameText()->text(), row->bookmark()->displayName());
  // Once the name is shown the row no longer waits, so later frames have nothing left to do for
  // it.
  EXPECT_FALSE(row->waitingForRecord());

  // A row cleared while it waits stops checking.
  target->ClearData();
  auto waiting = BookmarksPopupMenuItem::Create(row->bookmark());
  EXPECT_TRUE(waiting->waitingForRecord());
  // A cleared row must leave the frame event, or it would go on looking at a bookmark it has given
  // up.
  waiting->Clear();
  EXPECT_FALSE(waiting->waitingForRecord());
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

// Pictures of the views over the open map with the English texts (kept under the build's
// test-shots folder): both strips at the top, the resource strip open; the bookmarks window.
class BookmarkViewsShot : public BookmarkViewsTest {
 protected:
  void SetUp() override {
    BookmarkViewsTest::SetUp();
    stage->setColor(0x1F3F5F);
    // Made after the base setup, which provides the stage and the clock it draws from.
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
  }
  void keepShot(const char* name) {
    // Two seconds are well over the half second a frame needs to open, so the picture shows the
    // resting state.
    advance(2000);
    presenter->present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  }
  std::shared_ptr<BookmarksExpandableFrame> strip(int type, const char* key, const std::string& thumb) {
    const BM::BookmarkList* list = BM::instance().GetBookmarksOfType(type);
    auto rows = BookmarksDisplayList::Create(
        list,
        [thumb](const std::shared_ptr<Bookmark>& b, int i) -> DisplayObjectPtr {
          return BookmarkDisplay::Create(b, BookmarkDisplay::BackgroundLabelFor(i),
                                         MapRoom3AssetCache::instance().GetAsset(thumb));
        },
        3);
    // Remembered so that TearDown can clear the lists even when the test stops early.
    lists.push_back(rows);
    // The number in the header is read once, when the frame is made; it does not follow later
    // changes of the list.
    return BookmarksExpandableFrame::Create(rows, KEYS::Get(key, Json{{"v1", list->size()}}),
                                            static_cast<int>(rows->maxDisplayListHeight()));
  }
  void TearDown() override {
    // Runs before the base TearDown hides the map, so the strips are gone before the things they
    // show.
    for (const auto& l : lists) l->Clear();
    BookmarkViewsTest::TearDown();
  }
  std::unique_ptr<HeadlessPresenter> presenter;
  std::vector<std::shared_ptr<BookmarksDisplayList>> lists;
};

TEST_F(BookmarkViewsShot, TheStripsAndTheBookmarksWindowOverTheMap) {
  // As in the other tests, the cells are given away before the opening. Five of them are more than
  // the three visible rows, so the picture includes a scroll bar.
  ASSERT_EQ(ownResources(5).size(), 5u);
  openMap();
  drainImages();
  for (int frame = 0; frame < 10; ++frame) MapRoomManager::instance().TickFast();
  auto resources = strip(BM::TYPE_PLAYER_RESOURCES, "mr3_resource_bookmarks_header",
                         MapRoom3AssetCache::HUD_BOOKMARK_THUMBNAIL_RESOURCE);
  auto strongholds = strip(BM::TYPE_PLAYER_STRONGHOLDS, "mr3_stronghold_bookmarks_header",
                           MapRoom3AssetCache::HUD_BOOKMARK_THUMBNAIL_STRONGHOLD);
  auto bar = std::make_shared<Sprite>();
  strongholds->setX(resources->width() + 10);
  bar->addChild(resources);
  bar->addChild(strongholds);
  // Centres the two strips as one group, which is why both were added before the width is read.
  // Cutting to a whole pixel keeps the texts sharp in the picture.
  bar->setX(std::trunc(GLOBAL::StageX() + GLOBAL::StageWidth() * 0.5 - bar->width() * 0.5));
  bar->setY(GLOBAL::StageY());
  GLOBAL::_layerUI()->addChild(bar);
  resources->Expand();
  keepShot("bookmark-strips");
  EXPECT_EQ(resources->headerText()->text(), test::english("mr3_resource_bookmarks_header", {{"v1", "5"}}));
  // Reads the height after the shot has let the time pass, so the opening move has finished.
  EXPECT_DOUBLE_EQ(resources->art()->child<DisplayObject>("background")->height(), resources->maxExpandedHeight());

  // Twelve of the player's own bookmarks around the home cell, ten on show.
  for (int i = 0; i < 12; ++i)
    BM::instance().AddBookmark(cell(homeAt.first + i % 4 - 3, homeAt.second + i / 4 - 1), BM::TYPE_CUSTOM, false);
  auto popup = BookmarksPopup::Create();
  popup->Show(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM));
  keepShot("bookmarks-popup");
  EXPECT_EQ(POPUPS::currentWindow(), popup);
  popup->Hide();
  resources->Clear();
  strongholds->Clear();
}

}  // namespace
}  // namespace qf
