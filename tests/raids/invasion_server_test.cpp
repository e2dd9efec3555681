// The invasion's stats in a yard the devserver keeps: a won wave during the event's week is
// stored, while a dormant event, a jump of several waves or a forged teaser stat keep what the
// server had.
#include <gtest/gtest.h>

#include <string>

#include "developed_yard_fixture.hpp"
#include "ai/WMATTACK.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "monsters/CREEPS.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Invasion = SPECIALEVENT;

class InvasionServerTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    develop(6);
  }
  // The server's week from `start`, the player's won waves as the server keeps them.
  void serverEvent(std::int64_t start, int won) {
    server.control("invasion", {{"start", std::to_string(start)}, {"id", std::to_string(owner.id)}, {"wave", std::to_string(won)}});
  }
  // The yard opened, the event set up on the same start.
  void openWith(std::int64_t start) {
    open();
    Invasion::state() = Invasion::State{};
    Invasion::state().startConstant = start;
    Invasion::Setup();
  }
  // The round's raid ends by its own rules once no attacker is left, which lifts its save block.
  static void raidOver() {
    CREEPS::Clear();
    CREEPS::_creepCount() = 0;
    for (int i = 0; i < 200 && WMATTACK::_inProgress(); ++i) WMATTACK::Tick();
    ASSERT_FALSE(WMATTACK::_inProgress());
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
  }
  Json stored(const char* key) {
    const Json other = loadReply()["stats"]["other"];
    return other.is_object() && other.contains(key) ? other[key] : Json();
  }
};

TEST_F(InvasionServerTest, AWaveWonInTheEventsWeekIsKept) {
  serverEvent(kNow - 1000, 9);
  openWith(kNow - 1000);
  ASSERT_EQ(Invasion::wave(), 10);
  ASSERT_TRUE(Invasion::EventActive());
  Invasion::StartRound();
  Invasion::EndRound(true);
  raidOver();
  saveNow();
  EXPECT_EQ(stored("wmi_wave"), 110);
}

TEST_F(InvasionServerTest, ForgedInvasionStatsKeepWhatTheServerHad) {
  struct Row {
    const char* what;
    std::int64_t start;  // the server's, 0 unset
    const char* key;
    double sent;
    Json kept;
  };
  const std::vector<Row> rows = {
      {"a dormant event wins nothing", 0, "wmi_wave", 110, 109},
      {"one wave at a time", kNow - 1000, "wmi_wave", 115, 109},
      {"nothing after the week", kNow - 700000, "wmi_wave", 110, 109},
      {"no wave lost back", kNow - 1000, "wmi_wave", 105, 109},
      {"a teaser stat out of range", 0, "lasttdpopup", 109, Json()},
      {"the end window only once the event began", 0, "wmi_end", 101, Json()},
  };
  for (const Row& row : rows) {
    serverEvent(row.start, 9);
    openWith(row.start);
    GLOBAL::StatSet(row.key, row.sent);
    saveNow();
    EXPECT_EQ(stored(row.key), row.kept) << row.what;
  }
  serverEvent(0, 9);
  openWith(0);
  Invasion::ShowDefenseEventPopup("now");
  saveNow();
  EXPECT_EQ(stored("lasttdpopup"), 100) << "the teaser's own stat is kept";
}

}  // namespace
}  // namespace qf
