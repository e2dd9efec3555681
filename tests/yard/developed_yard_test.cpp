// The devserver's developed yard, loaded by the client: the same seed gives the same yard,
// the command line's new player gets it too, every housed monster fits and is drawn in a pen,
// the base value is the client's own count, the housing record still wins over the
// hatcheries' building records after the server restarts, and the defences are what the
// town hall allows.
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/display/event.hpp"
#include "rendering/GRID.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class DevelopedYardTest : public test::YardServerTest {
 protected:
  static constexpr std::int64_t kNow = 2000000;

  void SetUp() override {
    YardServerTest::SetUp();
    server.setClock(kNow);
  }
  void TearDown() override {
    InstanceManager::removeAll();
    YardServerTest::TearDown();
  }
  void develop(std::int64_t user, int seed, int townHall) {
    server.control("yard", {{"userid", std::to_string(user)},
                            {"developed", "1"},
                            {"seed", std::to_string(seed)},
                            {"townhall", std::to_string(townHall)}});
  }
  Json replyFor(const std::string& token) {
    test::RawReply r = test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                                     {{"Authorization", "Bearer " + token},
                                      {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  // Frames until the catch-up ends and the yard opens (its monsters drawn).
  static bool opened() {
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    return !GLOBAL::_catchup();
  }
  static std::vector<BFOUNDATION*> ofType(int type) {
    std::vector<BFOUNDATION*> out;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->_type == type) out.push_back(b);
    return out;
  }
  static std::int64_t total(const Json& housed) {
    std::int64_t n = 0;
    for (const auto& [id, count] : housed.items()) n += count.get<std::int64_t>();
    return n;
  }
};

TEST_F(DevelopedYardTest, TheSameSeedGivesTheSameYard) {
  const test::DevServer::Player other = server.addPlayer("Ash");
  develop(owner.id, 3, 6);
  develop(other.id, 3, 6);
  const Json mine = loadReply(), theirs = replyFor(other.token);
  for (const char* field : {"buildingdata", "monsters", "lockerdata", "points", "basevalue"})
    EXPECT_EQ(mine[field], theirs[field]) << field;
  develop(other.id, 4, 6);
  EXPECT_NE(replyFor(other.token)["monsters"], mine["monsters"]);
  EXPECT_THROW(develop(other.id, 4, 11), std::exception);
}

TEST_F(DevelopedYardTest, TheCommandLinesNewPlayerGetsItToo) {
  develop(owner.id, 5, 4);
  const Json seeded = loadReply();
  server.stop();
  const test::CommandResult made = test::runDevServerCommand(
      {"--data", server.dataDir().string(), "--new-player", "Ash", "--yard", "developed", "--yard-seed", "5",
       "--townhall", "4"});
  ASSERT_EQ(made.exitCode, 0) << made.out;
  std::string token = made.out.substr(0, made.out.find('\n'));
  server.startAgain();
  const Json theirs = replyFor(token);
  EXPECT_EQ(theirs["buildingdata"], seeded["buildingdata"]);
  EXPECT_EQ(theirs["monsters"]["housed"], seeded["monsters"]["housed"]);
  // Without the option a new player still starts on the starter yard.
  server.stop();
  const test::CommandResult plain = test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "Oak"});
  ASSERT_EQ(plain.exitCode, 0);
  server.startAgain();
  EXPECT_EQ(replyFor(plain.out.substr(0, plain.out.find('\n')))["buildingdata"], Json::object());
}

TEST_F(DevelopedYardTest, EveryHousedMonsterFitsAndIsPennedAndTheValueIsTheClients) {
  develop(owner.id, 3, 6);
  const Json reply = loadReply();
  loadThroughClient();
  ASSERT_TRUE(opened());
  const Json& housed = reply["monsters"]["housed"];
  ASSERT_GT(total(housed), 0);
  for (const auto& [id, count] : housed.items()) EXPECT_EQ(GLOBAL::player()->numCreepsByID(id), count.get<int>()) << id;
  HOUSING::HousingSpace();
  EXPECT_EQ(HOUSING::_housingCapacity().Get(), reply["monsters"]["space"].get<std::int64_t>());
  EXPECT_GE(HOUSING::_housingSpace().Get(), 0);
  EXPECT_EQ(static_cast<std::int64_t>(CREATURES::_creatures().size()), total(housed));
  EXPECT_EQ(BASE::CalcBaseValue(), reply["basevalue"].get<double>());
  // Town hall 6: five hatcheries hatching, the centre, three houses, the juicer.
  EXPECT_EQ(ofType(13).size(), 5u);
  EXPECT_EQ(ofType(16).size(), 1u);
  EXPECT_EQ(ofType(15).size(), 3u);
  EXPECT_EQ(ofType(9).size(), 1u);
  for (BFOUNDATION* h : ofType(13)) EXPECT_FALSE(h->_inProduction.empty());
}

TEST_F(DevelopedYardTest, AfterARestartTheHousingRecordWinsOverTheBuildingRecords) {
  develop(owner.id, 3, 4);
  Json record = loadReply();
  const Json& monsters = record["monsters"];
  ASSERT_FALSE(monsters["hid"].empty());
  const std::string id = std::to_string(monsters["hid"][0].get<int>());
  // The building record says otherwise than the housing record.
  record["buildingdata"][id]["rIP"] = "C2";
  record["buildingdata"][id]["rCP"] = 999;
  const Json stored{{"buildingdata", record["buildingdata"]}, {"monsters", monsters},
                    {"lockerdata", record["lockerdata"]}, {"savetime", kNow}};
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", stored.dump()}});
  server.restart();
  server.setClock(kNow);
  pointAtServer();
  loadThroughClient();
  BFOUNDATION* hatchery = BASE::getBuildingByID(static_cast<std::uint32_t>(std::stoul(id)));
  ASSERT_NE(hatchery, nullptr);
  EXPECT_EQ(hatchery->_inProduction, monsters["h"][0][0].get<std::string>());
  EXPECT_EQ(hatchery->_countdownProduce.Get(), monsters["h"][0][1].get<std::int64_t>());
}

// Every tower, trap and wooden block the town hall allows, at the highest levels it allows,
// beside the General Store; loaded by the client, none overlaps another building.
TEST_F(DevelopedYardTest, TheDefencesAreEveryTowerTrapAndWallTheTownHallAllows) {
  struct Case {
    int townHall;
    std::map<int, std::size_t> counts;   // type -> number
    std::map<int, std::int64_t> levels;  // type -> level of every one
  };
  const std::vector<Case> cases = {
      {1, {{20, 2}, {21, 2}, {23, 0}, {24, 0}, {117, 0}, {17, 0}, {12, 1}}, {{20, 1}, {21, 1}}},
      {6,
       {{20, 6}, {21, 6}, {23, 3}, {25, 3}, {115, 2}, {118, 3}, {24, 35}, {117, 8}, {17, 220}, {12, 1}},
       {{20, 7}, {21, 6}, {23, 3}, {24, 1}, {117, 1}, {17, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("town hall " + std::to_string(c.townHall));
    develop(owner.id, 3, c.townHall);
    const Json reply = loadReply();
    std::map<int, std::size_t> counts;
    for (const auto& [id, b] : reply["buildingdata"].items()) {
      const int type = b["t"].get<int>();
      ++counts[type];
      if (c.levels.count(type)) {
        EXPECT_EQ(b.value("l", 1), c.levels.at(type)) << "type " << type;
      }
    }
    for (const auto& [type, count] : c.counts) EXPECT_EQ(counts[type], count) << "type " << type;
  }

  loadThroughClient();  // the town hall 6 yard
  ASSERT_EQ(ofType(17).size(), 220u);
  std::vector<Rect> taken;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b) continue;
    const Point at = GRID::FromISO(b->x, b->y);
    for (const Rect& r : b->_footprint) {
      const Rect here{at.x + r.x, at.y + r.y, r.width, r.height};
      for (const Rect& other : taken)
        EXPECT_FALSE(here.x < other.x + other.width && other.x < here.x + here.width &&
                     here.y < other.y + other.height && other.y < here.y + here.height)
            << "type " << b->_type << " at " << at.x << "," << at.y;
      taken.push_back(here);
    }
  }
}

}  // namespace
}  // namespace qf
