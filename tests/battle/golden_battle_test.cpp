// The golden battle: the fixture yard attacked by a fixed list of attackers on a fixed seed,
// plain ones and every kind with a class of its own, powered up. Its end state is pinned by an
// MD5 (a determinism pin: any change of outcome shows), and the same battle shows rules that
// hold whatever the numbers: a go-easy raider retreats after its 21st building blow, a wall
// breaker's path stops at a ring wall and names it, a powered-up level-1 DIVE fires its
// missiles two at a time with half its damage each, a dying level-1 slimeattikus leaves
// two disposable children, a trap that hit drops to 0 health and never acts again, and the
// cannons and snipers fire every rate x 2 steps while they have targets, 30 steps after each
// search, and every other kind of the fixture fires: lasers, teslas (a burst of `rate` bolts
// among them), flak at the fliers, railguns; and every kind's ability acts. It ends on the
// same golden at 2 and at 8 steps a frame, drawn or not, with the clock standing still or
// running on during the path finder's work.
//
// When a rule changes on purpose, rewrite the golden (README, "The golden battle"):
//   QF_REWRITE_GOLDEN=1 build/release/tests/qf_battle_tests --gtest_filter='GoldenBattle*.EndsOnItsStoredHash*'
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/battle_scene.hpp"
#include "golden_files.hpp"
#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/BUILDING22.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "platform/display/image_codec.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

constexpr std::int64_t kBattleSteps = 6400;  // 80 seconds of battle

// What the battle showed along the way, sampled after every frame.
struct Facts {
  std::map<std::size_t, int> retreatedAtHits;  // go-easy raider (spawn index) -> building blows
  std::set<std::uint32_t> wallsNamed;          // ring walls a wall breaker's path stopped at
  std::set<std::uint32_t> ringWalls;
  // The attacking dives' missiles by shot id; each volley (one dive, one frame) with its count.
  std::set<std::int32_t> diveMissiles;
  std::map<std::pair<std::int64_t, const MonsterBase*>, int> diveVolleys;
  std::vector<std::string> wrongMissiles;  // a missile not carrying half its dive's damage
  // Slimeattikus deaths and the children that appeared, frame by frame.
  std::set<const MonsterBase*> slimes, slimesDead, children;
  int slimeDeaths = 0;
  std::vector<std::string> wrongSplits;
  // Each cannon's and sniper's fire countdown as last seen, and its shots and searches by
  // step: the countdown rises to rate x 2 at a shot and to 30 at a search.
  struct TowerCadence {
    int type = 0, rate = 0, lastTick = 0;
    std::vector<std::pair<std::int64_t, bool>> events;  // step, shot (else search)
  };
  std::map<std::uint32_t, TowerCadence> towers;
  // Traps that hit something, with their search countdown when they did; a spent trap that
  // shows life again.
  std::map<std::uint32_t, int> trapsFired;
  std::vector<std::string> wrongTraps;
  // The other kinds' shots, and the bolts of each tesla burst.
  test::TowerShotCounter kinds;
  // The acts of the abilities by kind, at the battle's end.
  std::map<std::string, int> abilityActs;
};

// The kinds with an ability of their own among the attackers and defenders: blasts (Fink,
// Bandito, ProjectX, Wormzer, King Wormzer), the blink (Bolt), venom (Fang), vanishing
// (Brain), glaives (Teratorn), splits (Slimeattikus) and raisings (Rezghul).
constexpr std::array<const char*, 11> kAbilityKinds{"C3", "C4", "C7", "C8", "C9", "C11", "C13", "C14", "C17", "C19", "IC8"};

// The bunkers' releases, frame by frame: by whom and when, and where a door stood when it
// stopped working (the bunker below half health, its worn pictures without the door strip).
struct BunkerFacts {
  std::size_t joinedSeen = 0;
  std::map<const BUILDING22*, std::vector<std::int64_t>> releases;
  std::map<const BUILDING22*, bool> attached;
  std::map<const BUILDING22*, int> doorWhenDetached;
  std::vector<std::string> wrong;

  void note(const test::BattleScene& scene) {
    const auto& joined = scene.joined();
    for (; joinedSeen < joined.size(); ++joinedSeen) {
      const MonsterBase* m = joined[joinedSeen].get();
      const auto* home = m ? dynamic_cast<const BUILDING22*>(m->_homeBunker.get()) : nullptr;
      if (!home) continue;
      std::vector<std::int64_t>& at = releases[home];
      if (!at.empty() && scene.steps() - at.back() < Bunker::kReleaseEverySteps)
        wrong.push_back("bunker " + std::to_string(home->_id) + " let two out within 30 steps");
      auto shut = doorWhenDetached.find(home);
      if (shut != doorWhenDetached.end() && shut->second < BUILDING22::kDoorOpen)
        wrong.push_back("bunker " + std::to_string(home->_id) + " released after its door was shut and stopped");
      at.push_back(scene.steps());
    }
    for (const BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>()) {
      if (!b) continue;
      const bool now = b->doorWorks();
      if (attached[b] && !now && !doorWhenDetached.count(b)) doorWhenDetached[b] = b->door();
      attached[b] = now;
    }
  }
};

class GoldenBattle : public ::testing::Test {
 protected:
  // Runs the battle; at every frame, notes the facts when asked.
  std::string fight(const test::BattleRun& run, Facts* facts = nullptr, BunkerFacts* bunkers = nullptr,
                    std::vector<std::uint8_t>* halfway = nullptr) {
    test::BattleScene scene(server, run.stepsPerFrame);
    EXPECT_TRUE(test::openFor(scene, run)) << scene.failure();
    scene.spawn(test::goldenAttackers());
    if (facts)
      for (const BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
        if (b && b->_type == 17) facts->ringWalls.insert(b->_id);
    while (scene.steps() < kBattleSteps) {
      scene.frame();
      if (facts) note(scene, *facts);
      if (bunkers) bunkers->note(scene);
      if (halfway && halfway->empty() && scene.steps() >= kBattleSteps / 2) *halfway = scene.screenshot();
    }
    if (facts)
      for (const char* kind : kAbilityKinds) facts->abilityActs[kind] = AbilityTally::current().of(kind);
    return scene.endState();
  }

  static void noteDives(const test::BattleScene& scene, Facts& facts) {
    FIREBALLS::state().pass([&](const FIREBALL& shot) {
      // The attackers' dives, shooting from their range (the defending one's missiles at a
      // monster beside it may land before the frame ends).
      const MonsterBase* dive = shot._source.monster();
      if (!dive || dive->_friendly || dive->_creatureID != "C12" || shot._type != FIREBALL::TYPE_MISSILE ||
          !facts.diveMissiles.insert(shot._id).second)
        return;
      ++facts.diveVolleys[{scene.steps(), dive}];
      if (shot._damage != std::trunc(dive->damage() / 2))
        facts.wrongMissiles.push_back(std::to_string(shot._damage) + " from a dive of " + std::to_string(dive->damage()));
    });
  }

  // Slimes of either side (the scene's, raised ones) and the children that appear, frame by frame.
  static void noteSplits(const test::BattleScene& scene, Facts& facts) {
    std::vector<const MonsterBase*> present;
    for (const auto& s : scene.spawned()) present.push_back(s.monster.get());
    for (const MonsterHandle& m : scene.joined()) present.push_back(m.get());
    int died = 0, born = 0;
    for (const MonsterBase* m : present) {
      if (!m) continue;
      if (m->_creatureID == "C17") {
        if (!m->dead())
          facts.slimes.insert(m);
        else if (facts.slimes.count(m) && facts.slimesDead.insert(m).second)
          ++died;
      }
      if (m->_creatureID == "C18" && facts.children.insert(m).second) {
        ++born;
        if (!m->isDisposable) facts.wrongSplits.push_back("a child that is not disposable");
      }
    }
    facts.slimeDeaths += died;
    if (born != 2 * died)
      facts.wrongSplits.push_back(std::to_string(died) + " slimes died and " + std::to_string(born) +
                                  " children appeared by step " + std::to_string(scene.steps()));
  }

  static void noteTowers(const test::BattleScene& scene, Facts& facts) {
    for (const BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>()) {
      if (!t || (t->_type != 20 && t->_type != 21)) continue;
      auto [it, fresh] = facts.towers.try_emplace(t->_id);
      Facts::TowerCadence& c = it->second;
      const int tick = t->_fireTick;
      if (!fresh && tick > c.lastTick) {
        const int full = t->_rate * 2;
        const bool shot = tick == full || tick == full - 1;
        c.events.push_back({scene.steps() - ((shot ? full : BTOWER::kSearchDelay) - tick), shot});
      }
      c.type = t->_type;
      c.rate = t->_rate;
      c.lastTick = tick;
    }
  }

  // A trap that hit has its log line, drops to 0 health and never searches or blows again.
  static void noteTraps(const test::BattleScene& scene, Facts& facts) {
    for (const BTRAP* t : InstanceManager::snapshotOf<BTRAP>()) {
      if (!t->_fired) continue;
      const std::string where = "trap " + std::to_string(t->_id) + " at step " + std::to_string(scene.steps());
      auto [seen, first] = facts.trapsFired.try_emplace(t->_id, t->_retarget);
      if (first && !ATTACK::reports().lines.count((t->_type == 117 ? "htrap" : "trap") + std::to_string(t->_id)))
        facts.wrongTraps.push_back(where + ": fired without a log line");
      if (t->health() != 0 || t->_hasTargets || t->_retarget != seen->second)
        facts.wrongTraps.push_back(where + ": acted after it fired");
    }
  }

  static void note(const test::BattleScene& scene, Facts& facts) {
    noteDives(scene, facts);
    noteTowers(scene, facts);
    noteSplits(scene, facts);
    noteTraps(scene, facts);
    facts.kinds.note();
    const auto& spawned = scene.spawned();
    for (std::size_t i = 0; i < spawned.size(); ++i) {
      const MonsterBase* m = spawned[i].monster.get();
      if (!m) continue;
      if (spawned[i].goeasy && m->_behaviour == Behaviour::Retreat && !facts.retreatedAtHits.count(i))
        facts.retreatedAtHits[i] = m->_hits;
      const BFOUNDATION* wall = m->_targetBuilding.get();
      if (m->_targetGroup == 2 && wall && facts.ringWalls.count(wall->_id) && !m->_waypoints.empty())
        facts.wallsNamed.insert(wall->_id);
    }
  }

  test::DevServer server;
};

TEST_F(GoldenBattle, EndsOnItsStoredHashWithTheRulesItShows) {
  Facts facts;
  BunkerFacts bunkers;
  const std::string state = fight({}, &facts, &bunkers);
  test::expectGolden("battle", state);

  // Every go-easy raider that retreated did so after its 21st building blow.
  for (const auto& [index, hits] : facts.retreatedAtHits) EXPECT_EQ(hits, 21) << "raider " << index;
  EXPECT_FALSE(facts.retreatedAtHits.empty()) << "no go-easy raider got to retreat";
  EXPECT_FALSE(facts.wallsNamed.empty()) << "no wall breaker's path stopped at a ring wall";

  // A powered-up level-1 DIVE fires two missiles at a time, each with half its damage.
  EXPECT_FALSE(facts.diveVolleys.empty()) << "no dive fired a missile";
  for (const auto& [volley, missiles] : facts.diveVolleys) EXPECT_EQ(missiles, 2) << "at step " << volley.first;
  EXPECT_TRUE(facts.wrongMissiles.empty()) << facts.wrongMissiles.front();
  // A dying level-1 slimeattikus leaves two disposable children.
  EXPECT_GT(facts.slimeDeaths, 0) << "no slimeattikus died";
  EXPECT_TRUE(facts.wrongSplits.empty()) << facts.wrongSplits.front();

  // The cannons and snipers fire every rate x 2 steps while they have targets; a search puts
  // the next shot 30 steps on (fewer than 150 attackers: no crowd delay).
  std::map<int, int> shotsByType;
  for (const auto& [id, c] : facts.towers) {
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      shotsByType[c.type] += c.events[i].second;
      if (i == 0 || !c.events[i].second) continue;
      const std::int64_t gap = c.events[i].first - c.events[i - 1].first;
      EXPECT_EQ(gap, c.events[i - 1].second ? c.rate * 2 : BTOWER::kSearchDelay)
          << "tower " << id << " at step " << c.events[i].first;
    }
  }
  EXPECT_GT(shotsByType[20], 10) << "the cannons hardly fired";
  EXPECT_GT(shotsByType[21], 10) << "the snipers hardly fired";
  // A trap that hit drops to 0 health and never acts again.
  EXPECT_GE(facts.trapsFired.size(), 2u) << "the traps on the attackers' way hardly fired";
  EXPECT_TRUE(facts.wrongTraps.empty()) << facts.wrongTraps.front();
  // Every other kind of the fixture fires too.
  EXPECT_GT(facts.kinds.shots[BUILDING23::TYPE], 3) << "the lasers hardly fired";
  EXPECT_GT(facts.kinds.shots[BUILDING25::TYPE], 10) << "the teslas hardly fired";
  EXPECT_GT(facts.kinds.shots[BUILDING115::TYPE], 3) << "the flak hardly fired";
  EXPECT_GT(facts.kinds.shots[BUILDING118::TYPE], 3) << "the railguns hardly fired";
  // A tesla's burst is `rate` bolts unless it ends early (its target fallen, nobody left in
  // range, or the tower itself down); at least one ran its full length.
  ASSERT_FALSE(facts.kinds.teslaBursts.empty()) << "no tesla burst ended";
  for (int bolts : facts.kinds.teslaBursts) EXPECT_LE(bolts, facts.kinds.teslaRate);
  EXPECT_NE(std::count(facts.kinds.teslaBursts.begin(), facts.kinds.teslaBursts.end(), facts.kinds.teslaRate), 0)
      << "no tesla burst of " << facts.kinds.teslaRate << " bolts";

  // Every kind with an ability of its own uses it: the blasts, blinks, venom, glaives,
  // vanishing, splits and raisings.
  for (const char* kind : kAbilityKinds) EXPECT_GT(facts.abilityActs[kind], 0) << kind << "'s ability never acted";

  // The bunker holding monsters of its own lets them out through its door, one per 30 steps
  // at most; a door shut when the bunker fell below half health lets nobody out again.
  EXPECT_FALSE(bunkers.releases.empty()) << "no bunker let a monster out";
  EXPECT_TRUE(bunkers.wrong.empty()) << bunkers.wrong.front();
}

// At 8 steps a frame, drawn with the generated pictures, and with a clock that runs on during
// the path finder's work, the battle ends on the same golden: the frame length, what is drawn
// and how fast the machine is never change what happens.
TEST_F(GoldenBattle, EndsOnItsStoredHashHoweverItIsRunAndDrawn) {
  for (const test::BattleRun& run : test::otherRuns()) {
    SCOPED_TRACE(run.text());
    test::expectGolden("battle", fight(run));
  }
}

// Drawn, halfway through the stage is kept as a screenshot for people to look at; every
// picture came from the generated art.
TEST_F(GoldenBattle, DrawnItIsKeptHalfwayAsAScreenshot) {
  std::vector<std::uint8_t> png;
  test::expectGolden("battle", fight({2, true, 0}, nullptr, nullptr, &png));

  int monsterSheets = 0;
  for (const auto& e : server.log()) {
    const std::string path = e["path"];
    if (path.rfind("/assets/", 0) != 0 || path.rfind("/assets/sounds/", 0) == 0) continue;
    EXPECT_FALSE(e.value("placeholder", false)) << path;
    monsterSheets += path.rfind("/assets/monsters/", 0) == 0;
  }
  EXPECT_GT(monsterSheets, 3);

  const BitmapDataPtr shot = decodePng(std::span(png.data(), png.size()));
  ASSERT_TRUE(shot);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < shot->height(); y += 4)
    for (int x = 0; x < shot->width(); x += 4) colours.insert(shot->getPixel32(x, y));
  EXPECT_GT(colours.size(), 200u) << "the halfway frame is nearly blank";
  std::filesystem::create_directories(QF_SHOTS_DIR);
  std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / "golden-battle-halfway.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace
}  // namespace qf
