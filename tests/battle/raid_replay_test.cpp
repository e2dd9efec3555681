// A tribe's raid stored with a town-hall-9 yard gives one result however it is fought: by the
// catch-up at the next load (the yard opened after the raid was due) or live (the yard opened
// 20 seconds before it), with the real clock running at 1x, 0.3x and 3x the battle's steps and
// moving irregularly between frames, and with the pictures arriving late or not at all. The
// result is what fell and the health of every building, the loot, the defenders left, and the
// step and game second on which the raid ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "battle_scene/battle_scene.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/display/event.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/GameThread.hpp"
#include "shell/StepClock.hpp"
#include "shell/events/CreepEvent.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/devserver_process.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

enum class Fought { Away, Live };
enum class Pictures { None, Late };

struct Case {
  Fought fought;
  double clockRate;  // real milliseconds per 12.5 ms of battle steps the frames are given
  Pictures pictures;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  char rate[16];
  std::snprintf(rate, sizeof rate, "%03d", static_cast<int>(c.clockRate * 10 + 0.5));
  return std::string(c.fought == Fought::Away ? "Away" : "Live") + "Clock" + rate + "Pictures" +
         (c.pictures == Pictures::None ? "None" : "Late");
}

// Frame lengths in milliseconds before the clock's rate: short, long, none at all, and the
// odd frame that stalls for seconds.
constexpr std::array<std::int64_t, 12> kFrameMs{25, 3, 61, 0, 40, 17, 250, 9, 33, 1900, 12, 80};
constexpr int kLatePictureFrames = 400;  // the pictures arrive this many frames into the play
constexpr int kMostFrames = 60000;

bool waitFor(const std::function<bool()>& done, int seconds = 10) {
  const auto until = test::waitLimit(std::chrono::seconds(seconds));
  while (!done() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  return done();
}

// What a raid leaves: every building's health and fall, the loot taken, the defenders alive
// (kind and health), and the raid's end as battle steps and game seconds from its launch.
std::string raidResult(std::int64_t launchStep, std::int64_t launchSecond) {
  std::ostringstream out;
  std::vector<const BFOUNDATION*> buildings;
  for (const BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) buildings.push_back(b);
  std::stable_sort(buildings.begin(), buildings.end(),
                   [](const BFOUNDATION* a, const BFOUNDATION* b) { return a->_id < b->_id; });
  for (const BFOUNDATION* b : buildings)
    out << "b " << b->_id << " t" << b->_type << " hp " << b->health() << (b->_destroyed ? " destroyed" : "") << "\n";
  out << "loot";
  for (const auto& [name, v] : ATTACK::_loot().entries()) out << " " << name << "=" << v.Get();
  // The defenders: what each bunker still holds, the monsters out of them, the champion.
  std::vector<const Bunker*> bunkers;
  for (const Bunker* b : InstanceManager::getInstancesByClass<Bunker>())
    if (b) bunkers.push_back(b);
  std::stable_sort(bunkers.begin(), bunkers.end(), [](const Bunker* a, const Bunker* b) { return a->_id < b->_id; });
  out << "\n";
  for (const Bunker* b : bunkers) {
    out << "bunker " << b->_id;
    for (const auto& [kind, n] : b->_monsters) out << " " << kind << "=" << n;
    out << "\n";
  }
  std::vector<std::string> out_;
  for (const auto& [id, m] : CREATURES::_creatures())
    if (m && m->_homeBunker && !m->dead() && m->health() > 0) {
      char line[96];
      std::snprintf(line, sizeof line, "%s %.17g", m->_creatureID.c_str(), m->health());
      out_.emplace_back(line);
    }
  std::sort(out_.begin(), out_.end());
  for (const std::string& d : out_) out << "out " << d << "\n";
  if (const ChampionBase* champion = CREATURES::_guardian()) out << "champion " << champion->health() << "\n";
  out << "end step " << StepClock::steps() - launchStep << " second " << GLOBAL::Timestamp() - launchSecond << "\n";
  return out.str();
}

// One play of the stored raid: a devserver of its own (a fresh one gives the same player and
// yard ids, so the same stored raid), the yard opened once and the raid planned and saved
// with it, then the client launched anew to fight it as the case says.
class RaidPlay {
 public:
  explicit RaidPlay(const Case& c) : case_(c) {
    if (c.pictures == Pictures::Late) scene_.showPictures();
  }

  std::string play() {
    const std::int64_t due = storeRaid();
    if (due <= 0) return "";
    return fight(due, case_.fought == Fought::Away ? 400 : -20);
  }

 private:
  // Returns the raid's due time.
  std::int64_t storeRaid() {
    if (!scene_.openDevelopedHome(9, 3)) {
      ADD_FAILURE() << scene_.failure();
      return 0;
    }
    Solution raid;
    raid.degrees = 90;
    raid.attack = Json{{"C1", 120}, {"C10", 40}, {"C12", 20}, {"C200", 60}, {"C6", 40}, {"IC4", 40}};
    raid.distances = Json{{"C1", 200}, {"C10", 220}, {"C12", 270}, {"C200", 240}, {"C6", 230}, {"IC4", 210}};
    WMATTACK::_type() = WMATTACK::TYPE_TOWERS;
    WMATTACK::_attackersBaseID() = 10;
    WMATTACK::Queue(raid);
    const std::int64_t due = value::toInt64(WMATTACK::_queued()["attackTime"]);
    WMATTACK::_queued()["warned"] = 1;  // the player saw the warning
    BASE::Save(0, false, true);
    EXPECT_TRUE(waitFor([] { return !BASE::_saving() && BASE::_saveCounterA() == BASE::_saveCounterB(); }));
    return due;
  }

  // One frame of the client's loop on the scene's clock, `ms` after the last.
  void frame(std::int64_t ms, bool pictures) {
    scene_.clock()->advance(ms);
    GLOBAL::timers().poll();
    if (pictures && scene_.pictureTimers()) scene_.pictureTimers()->poll();
    GameContext::current().http().poll(std::chrono::milliseconds(0));
    GameThread::runPending();
    GLOBAL::TickFast();
    EventDispatcher::broadcast(events::kEnterFrame);
    GLOBAL::tweener().update();
  }

  // The next launch opens the yard `opensAfterDue` seconds after the raid was due (negative:
  // before) and plays frames until the raid has ended; the result as it stood at its end.
  std::string fight(std::int64_t due, std::int64_t opensAfterDue) {
    scene_.relaunch(case_.fought == Fought::Away ? 11 : 29);  // each launch seeds itself anew
    server_.setClock(due + opensAfterDue);

    std::int64_t launchStep = -1, launchSecond = 0;
    std::string result;
    ListenerScope listening;
    GLOBAL::eventDispatcher().listen<CreepEvent>(
        CreepEvent::ATTACKING_MONSTER_SPAWNED,
        [&](const CreepEvent&) {
          if (launchStep >= 0) return;
          launchStep = StepClock::steps();
          launchSecond = GLOBAL::Timestamp();
        },
        &listening);

    BASE::loadObject() = Json::object();
    EXPECT_TRUE(BASE::LoadBase("", 0, 0, "build"));
    EXPECT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    // The load set up the raid scheduler: its end handler notes the result, then ends the raid.
    WMATTACK::setEnd([&] {
      if (result.empty()) {
        // It ends on a step on which its end holds: no raider left, or a tenth game second.
        EXPECT_TRUE(CREEPS::_creepCount() == 0 || GLOBAL::Timestamp() % 10 == 0) << "step " << StepClock::steps();
        result = raidResult(launchStep, launchSecond);
      }
      WMATTACK::CleanUp();
    });

    scene_.clock()->setAutoAdvance(1);  // each look at the clock takes a millisecond
    bool ended = false;
    for (int i = 0; i < kMostFrames && !ended; ++i) {
      const double ms = static_cast<double>(kFrameMs[i % kFrameMs.size()]) * case_.clockRate;
      frame(static_cast<std::int64_t>(ms), case_.pictures == Pictures::Late && i >= kLatePictureFrames);
      ended = !result.empty() && !GLOBAL::_catchup();
    }
    scene_.clock()->setAutoAdvance(0);
    EXPECT_TRUE(ended) << "the raid did not end";
    EXPECT_GE(launchStep, 0) << "the raid was not launched";
    return result;
  }

  // The realm's portal is placed only when a yard opens, after the catch-up: a server without
  // it keeps the yard the raid meets the same in both forms.
  static test::DevServer::Options withoutPortal() {
    test::DevServer::Options o;
    o.extraArgs = {"--flag", "appportal=1"};
    return o;
  }

  Case case_;
  test::DevServer server_{withoutPortal()};
  test::BattleScene scene_{server_};
};

// The lines where two results differ (the first few), or nothing when they agree.
std::string differences(const std::string& got, const std::string& expected) {
  std::istringstream a(got), b(expected);
  std::string la, lb, out;
  int shown = 0;
  while (shown < 12 && (a || b)) {
    if (!std::getline(a, la)) la = "(none)";
    if (!std::getline(b, lb)) lb = "(none)";
    if (!a && !b && la == "(none)" && lb == "(none)") break;
    if (la != lb) {
      out += "  got " + la + "\n  not " + lb + "\n";
      ++shown;
    }
  }
  return out;
}

class RaidReplayTest : public ::testing::TestWithParam<Case> {};

// Every case ends as the plain one: fought away, the clock at the steps' pace, no pictures.
TEST_P(RaidReplayTest, EndsAsTheRaidFoughtAwayOnAPlainClock) {
  const Case plain{Fought::Away, 1, Pictures::None};
  const std::string expected = RaidPlay(plain).play();
  ASSERT_FALSE(expected.empty());
  EXPECT_NE(expected.find("destroyed"), std::string::npos) << "the raid takes something down";
  if (std::getenv("QF_RAID_RESULT")) std::printf("%s", expected.c_str());
  const Case& c = GetParam();
  if (c.fought == plain.fought && c.clockRate == plain.clockRate && c.pictures == plain.pictures) {
    // The same play twice, side by side.
    EXPECT_EQ(differences(RaidPlay(plain).play(), expected), "");
    return;
  }
  EXPECT_EQ(differences(RaidPlay(c).play(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Raid, RaidReplayTest,
    ::testing::Values(Case{Fought::Away, 1, Pictures::None}, Case{Fought::Away, 0.3, Pictures::Late},
                      Case{Fought::Away, 3, Pictures::None}, Case{Fought::Away, 1, Pictures::Late},
                      Case{Fought::Live, 1, Pictures::None}, Case{Fought::Live, 0.3, Pictures::None},
                      Case{Fought::Live, 3, Pictures::Late}, Case{Fought::Live, 1, Pictures::Late},
                      Case{Fought::Live, 0.3, Pictures::Late}, Case{Fought::Live, 3, Pictures::None}),
    caseName);

}  // namespace
}  // namespace qf
