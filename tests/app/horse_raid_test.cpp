// The yard scripts/play opens with QF_PLAY_HORSE: the golden battle's fixture yard as the
// player's own, a trojan horse placed outside its tower ring by the devserver's test control
// (as the raid planner places one in the live game). The client runs as the executable does;
// once the player answers the horse's letter, a real raid follows: the monsters land at the
// horse, walk in, break ring walls and strike the yard's buildings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING27.hpp"
#include "game_fixture.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {
namespace {

// Outside the tower ring, on the grid: the monsters have the ring walls to break.
constexpr int kHorseX = 560, kHorseY = 160;

std::string fixtureYard() {
  std::ifstream in(std::string(QF_SOURCE_DIR) + "/tests/battle/golden_yard.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct HorseRaid : GameFixture {
  static bool yardOpen() { return GAME::_firstLoadComplete() && !BASE::_loading() && !GLOBAL::_catchup(); }
  static BUILDING27* horse() {
    for (BUILDING27* h : InstanceManager::getInstancesByClass<BUILDING27>())
      if (h) return h;
    return nullptr;
  }
  // Health by building id, walls apart.
  static std::map<std::uint32_t, double> health(bool walls) {
    std::map<std::uint32_t, double> out;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && (b->_type == 17) == walls && b->_type != BUILDING27::TYPE) out[b->_id] = b->health();
    return out;
  }
};

TEST_F(HorseRaid, TheAnsweredHorseLetsOutARaidThatBreaksWallsAndStrikesBuildings) {
  DevServer& server = serve();
  const DevServer::Player player = server.addPlayer("rider");
  server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
  server.seedYard(player.id, 0, fixtureYard());
  const auto placed = server.control(
      "horse", {{"userid", std::to_string(player.id)}, {"X", std::to_string(kHorseX)}, {"Y", std::to_string(kHorseY)}});
  ASSERT_EQ(placed["error"], 0) << placed.dump();
  runTimers();
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));

  BUILDING27* h = horse();
  ASSERT_TRUE(h) << "the load made no horse";
  EXPECT_EQ(h->_id, placed["id"].get<std::uint32_t>());
  const auto wallsBefore = health(true), buildingsBefore = health(false);

  // The horse pressed where the player sees it, and the letter's answer pressed on screen.
  ScreenPlayer screen(stage, [this] { frame(); });
  hoverYardPoint({h->x, h->y});
  ASSERT_TRUE(screen.press(*h->_mcHit));
  auto letter = std::dynamic_pointer_cast<YardWindow>(POPUPS::currentWindow());
  ASSERT_TRUE(letter) << "no letter";
  ASSERT_EQ(letter->buttons.size(), 2u);
  ASSERT_TRUE(screen.draws(*letter)) << "the horse's letter is drawn";
  ASSERT_TRUE(screen.pressText(letter->buttons[1].label));
  ASSERT_TRUE(h->_spewed);

  // A building hit: lower health than before, or gone from the yard (a wall broken to rubble).
  // Counted while the raid runs: once it is over the yard starts its repairs.
  std::set<std::uint32_t> wallsHit, buildingsHit;
  const auto noteHits = [](const std::map<std::uint32_t, double>& before, const std::map<std::uint32_t, double>& now,
                           std::set<std::uint32_t>& hit) {
    for (const auto& [id, hp] : before) {
      auto at = now.find(id);
      if (at == now.end() || at->second < hp) hit.insert(id);
    }
  };

  // The stream lasts 1110 frames; the monsters then have a minute and a half to fight.
  std::set<const MonsterBase*> walked;
  for (int i = 0; i < 4800; ++i) {
    frame();
    for (const MonsterBase* m : CREEPS::m_attackingCreeps())
      if (m && std::hypot(m->_tmpPoint->x - m->_spawnPoint.x, m->_tmpPoint->y - m->_spawnPoint.y) > 150)
        walked.insert(m);
    if (i % 10 == 0) {
      noteHits(wallsBefore, health(true), wallsHit);
      noteHits(buildingsBefore, health(false), buildingsHit);
    }
  }
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), 51u);
  EXPECT_GT(walked.size(), 20u) << "the monsters stayed at the horse";
  EXPECT_GT(wallsHit.size(), 0u) << "no ring wall was broken into";
  EXPECT_GT(buildingsHit.size(), 3u) << "the raid struck no buildings";
}

}  // namespace
}  // namespace qf::test
