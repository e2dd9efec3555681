// The hex map's cell store against the devserver's hex world on the fake clock: cells made in
// short slices, the two requests of an opening, the spiral loading around the view with its
// expiry, one request out at a time, failures given back for the next step, and records that
// name no position on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Position = MapRoom3Data::Position;
using Ids = std::vector<std::int64_t>;

// Gives each test a fresh 20 x 20 world on the devserver, with the player's home in it and an open
// map whose store was built from that world's header. Tests drive the store directly, then compare
// what it holds with the requests the server logged. The store sends and receives through the
// game's HTTP client, so a test has to wait with waitFor before it looks at a reply's effects.
class CellStoreTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    makeWorld(20);
  }
  // Replaces the world, the home cell and the store together; a test that needs another size calls
  // it again. The order matters: the world must exist before the home is placed in it, and the
  // header is fetched after both, so the store's size and terrain match the server's.
  void makeWorld(int side) {
    this->side = side;
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(side)}, {"height", std::to_string(side)}});
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    header = json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body);
    store = std::make_shared<MapRoom3Data>(header);
    MapRoom3::current()->setData(store);
    // The store keeps range relations only while this is set.
    MapRoomManager::instance().isOpen = true;
  }
  // Ids count from 1, row by row. On a side of 20, (3, 4) is 4 * 20 + 3 + 1 = 84, and at(84) takes
  // 83 % 20 = 3 and 83 / 20 = 4 back out.
  int id(int x, int y) const { return y * side + x + 1; }
  Position at(int cellId) const { return {(cellId - 1) % side, (cellId - 1) / side}; }
  // The ids of every "getcells" the server received, oldest first.
  std::vector<Ids> asked() {
    std::vector<Ids> out;
    for (const Json& f : test::postedForms(server, "/worldmapv3/getcells"))
      out.push_back(json::decode(f["cellids"].get<std::string>()).get<Ids>());
    return out;
  }
  // One loading step, answered.
  void step(Position centre) {
    store->UpdateCellLoading(centre);
    // When no cell is due nothing is sent and this passes at once. A failed ASSERT here leaves
    // step() but not the calling test.
    ASSERT_TRUE(waitFor([&] { return store->pendingCellDataRequest().is_null(); }));
  }
  // Gives the newest request of the whole test, which may come from an earlier step. To show that
  // a step sent something, compare asked().size() before and after.
  Ids lastAsked() {
    const auto all = asked();
    return all.empty() ? Ids{} : all.back();
  }
  void openMap() {
    store->LoadInitialCellData();
    ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
    // Loading only collects the replies; this call applies them to the cells, so it has to come
    // after the wait.
    store->ParseInitialCellData();
  }
  static Ids sorted(Ids v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  int side = 0, home = 0;
  Json header;
  std::shared_ptr<MapRoom3Data> store;
};

TEST_F(CellStoreTest, CellsAreMadeInSlicesColumnByColumnFromTheTerrain) {
  clock->setAutoAdvance(1);  // every clock read is a millisecond later: a slice makes a few cells
  // The constructor already makes the first slice, which is why cells exist below before
  // UpdateCellCreation() is called.
  MapRoom3Data sliced(header);
  EXPECT_FALSE(sliced.areAllCellsCreated());
  // What exists is a run of whole columns and the top of the next, and nothing past it.
  int made = 0;
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y) {
      const bool exists = sliced.GetMapRoom3Cell(x, y) != nullptr;
      // made counts the cells found so far, so it equals the cell's place in column order only if
      // there was no gap before it. On a side of 20, (2, 5) must have exactly 45 cells ahead of
      // it.
      if (exists) EXPECT_EQ(made, x * side + y) << x << "," << y;
      made += exists;
    }
  EXPECT_GT(made, 0);
  EXPECT_LT(made, side * side);
  int slices = 1;
  // The cap turns a creation that makes no progress into a failed assertion instead of an endless
  // loop.
  while (!sliced.areAllCellsCreated() && slices < 10000) {
    sliced.UpdateCellCreation();
    ++slices;
  }
  ASSERT_TRUE(sliced.areAllCellsCreated());
  EXPECT_GT(slices, 2);
  // The header lists its terrain row by row, unlike the order of creation, so entry i belongs to
  // the cell with id i + 1.
  for (int i = 0; i < side * side; ++i) {
    const auto [x, y] = at(i + 1);
    const MapRoom3Cell* cell = sliced.GetMapRoom3Cell(x, y);
    ASSERT_NE(cell, nullptr);
    // The cell keeps the low seven bits of the height.
    EXPECT_EQ(cell->cellHeightBits(), header["data"][i]["h"].get<int>() & 0x7f) << i;
    const int t = header["data"][i]["t"].get<int>();
    // A terrain type of -1 in the header becomes cell type 100; other types pass through
    // unchanged.
    EXPECT_EQ(static_cast<int>(cell->cellType()), t == -1 ? 100 : t) << i;
  }
}

TEST_F(CellStoreTest, AnOpeningAsksForThePlayersCellsThenTheSquareAroundTheCentre) {
  const struct {
    const char* name;
    std::optional<Position> centre;
  } cases[] = {{"near the corner", Position{0, 0}}, {"at the home cell", std::nullopt}};
  // The square is up to 61 cells wide, so a side of 80 is needed for it to be smaller than the
  // map.
  makeWorld(80);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->Clear();  // the last opening's map closed
    const std::size_t before = asked().size();
    store->LoadInitialCellData(c.centre);
    ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
    ASSERT_EQ(asked().size(), before + 1);
    const Position centre = c.centre.value_or(at(home));
    Ids expected;  // column by column, each column top to bottom
    // The square reaches 30 cells each way and is clipped at the map's edges. Around (0, 0) that
    // leaves columns and rows 0 to 30, hence 31 * 31 = 961 ids.
    for (int x = std::max(0, centre.first - 30); x < std::min(side, centre.first + 31); ++x)
      for (int y = std::max(0, centre.second - 30); y < std::min(side, centre.second + 31); ++y)
        expected.push_back(id(x, y));
    EXPECT_EQ(lastAsked(), expected);
    if (c.centre) EXPECT_EQ(expected.size(), 31u * 31u);
    // Nothing is marked until the replies are applied, and then the home cell leads.
    EXPECT_FALSE(store->expiryOf(centre.first, centre.second).has_value());
    store->ParseInitialCellData();
    ASSERT_NE(store->homeCell(), nullptr);
    EXPECT_EQ(store->homeCell()->cellId(), home);
    EXPECT_EQ(store->playerOwnedCells().size(), 1u) << "the home cell came in both replies";
    // before counted getcells requests, but an opening sends one request of each kind, so the same
    // number serves here.
    EXPECT_EQ(test::postedForms(server, "/worldmapv3/initworldmap").size(), before + 1);
  }
}

TEST_F(CellStoreTest, TheSpiralAsksForAtMostFiveHundredCentreFirstWithOneRequestOut) {
  makeWorld(40);
  clock->advance(5000);
  store->UpdateCellLoading({20, 20});
  store->UpdateCellLoading({20, 20});  // the first is still out: nothing more is sent
  ASSERT_TRUE(waitFor([&] { return store->pendingCellDataRequest().is_null(); }));
  ASSERT_EQ(asked().size(), 1u);
  const Ids first = lastAsked();
  ASSERT_EQ(first.size(), 500u);
  // The spiral steps right, down, left twice, up twice, then right three times, with y growing
  // downwards; each run is as long as the one before or one longer.
  const std::vector<Position> start = {{20, 20}, {21, 20}, {21, 21}, {20, 21}, {19, 21}, {19, 20},
                                       {19, 19}, {20, 19}, {21, 19}, {22, 19}, {22, 20}};
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(first[i], id(start[i].first, start[i].second)) << i;
  // Within offsets -29..+30 on both axes, and nothing twice.
  for (const std::int64_t cell : first) {
    const auto [x, y] = at(static_cast<int>(cell));
    EXPECT_TRUE(x >= 20 - 29 && x <= 20 + 30 && y >= 20 - 29 && y <= 20 + 30) << cell;
  }
  EXPECT_EQ(std::set<std::int64_t>(first.begin(), first.end()).size(), 500u);
  // The next step goes on with the cells not yet fetched.
  step({20, 20});
  const Ids second = lastAsked();
  ASSERT_EQ(second.size(), 500u);
  // The first 500 now have an expiry in the future, so the spiral passes over them and fills the
  // second request from further out.
  for (const std::int64_t cell : second) EXPECT_EQ(std::count(first.begin(), first.end(), cell), 0) << cell;
}

TEST_F(CellStoreTest, CellsAreAskedForAgainOnceTheirDataGrowsOld) {
  clock->advance(5000);
  const std::int64_t t = clock->nowMs();
  step({10, 10});
  // All 400 cells fit under the limit of 500, so one step fetches the map and stamps its cells at
  // the same time t.
  ASSERT_EQ(lastAsked().size(), 400u);  // the whole 20 x 20 map
  const Position h = at(home);
  EXPECT_EQ(store->expiryOf(h.first, h.second), t + 30000);
  EXPECT_EQ(store->expiryOf(0, 0), t + 120000);
  Ids others;
  for (int i = 1; i <= 400; ++i)
    if (i != home) others.push_back(i);
  // The rows build on each other, since each fetch renews the expiry. Home, fetched at t + 30000,
  // is due again from t + 60000 and is asked for once at t + 119999. That moves it to t + 149999,
  // so a millisecond later the other 399 cells are wanted without it.
  const struct {
    std::int64_t at;
    Ids wanted;
  } steps[] = {
      {t + 29999, {}},
      {t + 30000, {home}},  // own cells grow old after 30 s, now fetched again
      {t + 119999, {home}},
      {t + 120000, others},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at - t);
    clock->set(s.at);
    const std::size_t before = asked().size();
    step({10, 10});
    EXPECT_EQ(asked().size(), before + (s.wanted.empty() ? 0 : 1));
    // The request comes in spiral order and the wanted ids are ascending, so it is sorted before
    // comparing.
    if (!s.wanted.empty()) EXPECT_EQ(sorted(lastAsked()), s.wanted);
  }
  EXPECT_EQ(store->playerOwnedCells().size(), 1u) << "an own cell parsed again is listed once";
}

TEST_F(CellStoreTest, AFailedOrRefusedLoadingRequestIsAskedAgainTheNextStep) {
  const struct {
    const char* name;
    test::DevServer::Fault fault;
  } cases[] = {
      {"server error", {.status = 500, .count = 1}},
      {"error in the reply", {.count = 1, .body = R"({"error": "busy"})"}},
      {"no records", {.count = 1, .body = R"({"error": 0, "celldata": {}})"}},
  };
  clock->advance(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the cells loaded by the previous case would still be fresh, and the step would
    // not ask for all 400.
    store->Clear();
    server.inject("worldmapv3/getcells", c.fault);
    step({10, 10});
    const Ids failed = lastAsked();
    ASSERT_EQ(failed.size(), 400u);
    // A failed request stamps no expiry, which is what makes the same cells due again at the next
    // step.
    EXPECT_FALSE(store->expiryOf(10, 10).has_value());
    clock->advance(1000);
    step({10, 10});
    EXPECT_EQ(lastAsked(), failed);
    EXPECT_EQ(store->expiryOf(10, 10), clock->nowMs() + 120000);
    server.resetInjections();
  }
}

TEST_F(CellStoreTest, AFailedInitialRequestIsSentAgainASecondLaterAndTheThirdFailureEndsTheWait) {
  const struct {
    // The fault hits just this route, and the counts below follow it alone.
    const char* route;
    int failures;
    bool loads;
  } cases[] = {
      {"worldmapv3/initworldmap", 1, true},
      {"worldmapv3/getcells", 2, true},
      {"worldmapv3/initworldmap", 3, false},
      {"worldmapv3/getcells", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " x" + std::to_string(c.failures));
    server.resetInjections();
    server.inject(c.route, {.status = 500, .count = c.failures});
    auto sent = [&] { return test::postedForms(server, "/" + std::string(c.route)).size(); };
    const std::size_t before = sent();
    store->LoadInitialCellData(Position{5, 5});
    for (int second = 0; second < 5; ++second) {
      // Each attempt ends in one of three states: loaded, given up, or waiting for its retry.
      // Stopping at the first one seen keeps the fake clock from moving while a request is still
      // out.
      ASSERT_TRUE(waitFor([&] {
        return store->isInitialCellDataLoaded() || store->hasInitialLoadingFailed() || store->isInitialRetryWaiting();
      }));
      if (!store->isInitialRetryWaiting()) break;
      const std::size_t n = sent();
      clock->advance(999);
      // The retry has no timer of its own here: UpdateCellCreation() sends it once the clock has
      // moved a full second.
      store->UpdateCellCreation();
      EXPECT_EQ(sent(), n) << "not due yet";
      clock->advance(1);
      store->UpdateCellCreation();
    }
    // A load that succeeds takes one request more than its failures, so 2 failures make 3
    // requests. Three failures also make 3, with no fourth sent.
    EXPECT_EQ(sent(), before + (c.loads ? c.failures + 1 : 3));
    EXPECT_EQ(store->isInitialCellDataLoaded(), c.loads);
    EXPECT_EQ(store->hasInitialLoadingFailed(), !c.loads);
  }
}

TEST_F(CellStoreTest, AReplyArrivingAfterTheMapClosedIsDropped) {
  server.inject("worldmapv3/getcells", {.latencyMs = 200});
  store->UpdateCellLoading({10, 10});
  store->Clear();
  EXPECT_TRUE(store->pendingCellDataRequest().is_null());
  // The request has to reach the server first, or the check below would pass merely because no
  // reply was on its way.
  ASSERT_TRUE(waitFor([&] { return !server.log().empty() && asked().size() == 1; }));
  // This waits in real time, well past the 200 ms latency, and keeps polling so that the late
  // reply is really delivered to the client.
  const auto until = qf::test::waitLimit(std::chrono::milliseconds(600));
  while (std::chrono::steady_clock::now() < until) GameContext::current().http().poll(std::chrono::milliseconds(10));
  EXPECT_FALSE(store->GetMapRoom3Cell(10, 10)->isDataLoaded());
  EXPECT_FALSE(store->expiryOf(10, 10).has_value());
}

TEST_F(CellStoreTest, BookmarkedCellsOnTheMapAreAskedForOnceInOrder) {
  // On a side of 20, (-1, 2) and (20, 0) lie off the map and the second (3, 4) is a repeat, which
  // leaves ids 84 and 28.
  store->LoadBookmarkedCells({{3, 4}, {-1, 2}, {20, 0}, {7, 1}, {3, 4}});
  store->UpdateCellLoading({10, 10});  // waits for the bookmarks' request
  ASSERT_TRUE(waitFor([&] { return store->pendingCellDataRequest().is_null(); }));
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_EQ(lastAsked(), (Ids{id(3, 4), id(7, 1)}));
  EXPECT_TRUE(store->GetMapRoom3Cell(7, 1)->isDataLoaded());
}

TEST_F(CellStoreTest, ARecordWithoutAPositionOnTheMapIsSkipped) {
  // The first three lie just outside the 20 x 20 map; the rest give x as text, as a fraction, or
  // not at all. None may be read as column 0.
  const std::vector<Json> records = {
      Json{{"x", -1}, {"y", 0}, {"i", 5}, {"b", 101}, {"bid", 9}},
      Json{{"x", 20}, {"y", 0}, {"i", 5}, {"b", 101}, {"bid", 9}},
      Json{{"x", 0}, {"y", 20}, {"i", 5}, {"b", 101}, {"bid", 9}},
      Json{{"x", "0"}, {"y", 0}, {"i", 5}, {"bid", 9}},
      Json{{"x", 0.5}, {"y", 0}, {"i", 5}, {"bid", 9}},
      Json{{"y", 0}, {"i", 5}, {"bid", 9}},
  };
  const int altitude = store->GetMapRoom3Cell(0, 0)->cellHeightBits();
  for (const Json& r : records) store->ParseCellData(Json{{"celldata", Json::array({r})}});
  // A position off the map yields a border cell instead of null, and the record for (-1, 0) must
  // not have written into it.
  const MapRoom3Cell* border = store->GetMapRoom3Cell(-1, 0);
  EXPECT_EQ(border->cellHeightBits(), 100);
  EXPECT_EQ(border->cellType(), 127u);
  EXPECT_FALSE(border->isDataLoaded());
  EXPECT_FALSE(store->GetMapRoom3Cell(0, 0)->isDataLoaded());
  EXPECT_EQ(store->GetMapRoom3Cell(0, 0)->cellHeightBits(), altitude);
}

TEST_F(CellStoreTest, RangeRelationsAreKeptOnlyWhileTheMapIsOpen) {
  // The player's uid makes this an own cell with range 2, so it covers (11, 11) but not (13, 10),
  // three columns away.
  const Json own{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 2}, {"uid", owner.id}, {"bid", 5}};
  const Json stronghold{{"x", 4}, {"y", 4}, {"b", 103}, {"r", 1}, {"bid", 6}};
  // With the map closed, parsing still lists the own cell but marks no neighbours.
  MapRoomManager::instance().isOpen = false;
  store->ParseCellData(Json{{"celldata", Json::array({own, stronghold})}});
  EXPECT_FALSE(store->GetMapRoom3Cell(11, 11)->isInAttackRange());
  EXPECT_FALSE(store->GetMapRoom3Cell(4, 5)->isInRangeOfStronghold());
  EXPECT_EQ(store->playerOwnedCells().size(), 1u);
  MapRoomManager::instance().isOpen = true;
  // The same records are parsed again because opening the map does not by itself add the relations
  // skipped before.
  store->ParseCellData(Json{{"celldata", Json::array({own, stronghold})}});
  EXPECT_TRUE(store->GetMapRoom3Cell(11, 11)->isInAttackRange());
  EXPECT_FALSE(store->GetMapRoom3Cell(13, 10)->isInAttackRange());
  EXPECT_TRUE(store->GetMapRoom3Cell(4, 5)->isInRangeOfStronghold());
  EXPECT_EQ(store->playerOwnedCells().size(), 1u);
}

TEST_F(CellStoreTest, ANewOpeningForgetsTheLastOnesCellsAndAlliances) {
  openMap();
  // 4 and 4.0 are the same alliance id, so the later record takes the earlier one's place instead
  // of adding a second entry.
  store->ParseCellData(Json{{"celldata", Json::array()},
                            {"alliancedata", Json::array({Json{{"alliance_id", 4}, {"name", "Old"}},
                                                          Json{{"alliance_id", 4.0}, {"name", "New"}}})}});
  ASSERT_EQ(store->allianceDataById().size(), 1u);
  EXPECT_EQ(store->allianceDataById().at(4)->name(), "New");
  const Position h = at(home);
  ASSERT_TRUE(store->GetMapRoom3Cell(h.first, h.second)->isDataLoaded());
  store->Clear();
  EXPECT_TRUE(store->allianceDataById().empty());
  EXPECT_TRUE(store->GetMapRoom3Cell(h.first, h.second)->isDataLoaded()) << "cells keep their data until reopened";
  store->LoadInitialCellData(h);
  // Checked before the wait: starting to load already resets the cells and the list of owned ones,
  // without any reply.
  EXPECT_FALSE(store->GetMapRoom3Cell(h.first, h.second)->isDataLoaded());
  EXPECT_TRUE(store->playerOwnedCells().empty());
  ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
  store->ParseInitialCellData();
  EXPECT_EQ(store->homeCell(), store->GetMapRoom3Cell(h.first, h.second));
}

}  // namespace
}  // namespace qf
