#pragma once
// The golden battle's scene, shared by the battle tests and the battle benchmark: the fixture
// yard (tests/battle/golden_yard.json) seeded on a devserver through its test control, loaded
// by a second player in "attack" through the yard model, defenders beside its bunkers, plain
// attackers dropped at fixed points, a fixed seed, and frames of the headless stage on the
// fake clock. Its end state is a text with one line per building and per monster; the golden
// pins that text's MD5.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/stage.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "support/devserver_process.hpp"

namespace qf::test {

// One attacker: its creature id, where it lands (a flat yard point), and whether it is a
// go-easy raider.
struct BattleAttacker {
  std::string id;
  Point flat;
  bool goeasy = false;
};

// The fixed list of the golden battle: classless kinds of every target group, go-easy raiders
// and wall breakers among them, then every kind with a class of its own, powered up by the
// attacker's academy, dropped at the yard's four corners; last, bolts beside a harvester and
// fangs, banditos and a king wormzer by the first bunker, where their abilities find prey.
std::vector<BattleAttacker> goldenAttackers();
// `count` attackers of the golden list's classless kinds, in its order, spread over its drop
// points (the benchmarks' crowd).
std::vector<BattleAttacker> attackersOf(int count, bool goeasy = false);

// `count` attackers as attackersOf gives, one in eight of them a flier (the flak's prey), so
// that every tower kind of the fixture has something to shoot at: the fliers, and a ground
// attacker beside each, land above the middle of the top row of towers, where the lasers and
// the flak stand.
std::vector<BattleAttacker> mixedAttackersOf(int count);

// The fixture yard record's text.
std::string goldenYardRecord();

// Shots by tower type, seen once a frame (at 2 steps a frame no tesla stage is missed): the
// cannons' and snipers' by their countdown's rise to rate x 2, beams started, tesla bolts,
// flak shells and railgun lines drawn; and the bolts of every tesla burst as it ended.
class TowerShotCounter {
 public:
  TowerShotCounter();
  void note();
  std::map<int, int> shots;
  std::vector<int> teslaBursts;
  int teslaRate = 0;
  // How many of the yard's tower types have fired, and how many types it holds.
  int kindsFiring() const;
  int kinds() const;

 private:
  struct Seen {
    int type = 0, fireTick = 0, stage = 0, shots = 0, drawnFor = 0;
    bool drawn = false, fresh = true;
  };
  std::map<std::uint32_t, Seen> seen_;
  int beamsBefore_ = -1;  // the beams started before the first look
};

class BattleScene {
 public:
  static constexpr std::uint64_t kSeed = 4343;
  static constexpr std::int64_t kServerTime = 1798400000;
  static constexpr int kDefendersPerBunker = 3;
  static constexpr const char* kDefenderId = "C2";

  // A fresh game context, the fake clock at 40 or 10 frames a second (2 or 8 steps a frame).
  explicit BattleScene(DevServer& server, int stepsPerFrame = 2);
  ~BattleScene();
  BattleScene(const BattleScene&) = delete;
  BattleScene& operator=(const BattleScene&) = delete;

  // Seeds the fixture as the defender's main yard and loads it in "attack" as the attacker;
  // false (with the reason in `failure`) when the yard did not open.
  bool open();
  // The fixture as its owner's own yard in build mode (the catch-up benchmark's start).
  bool openHome();
  // The devserver's developed yard of that town hall as its owner's own yard in build mode.
  bool openDevelopedHome(int townHall, std::uint64_t seed = 1);
  // The client started anew for the same owner: a fresh game context on a fresh fake clock,
  // its streams seeded with `launchSeed` (the client seeds them from the system), logged in,
  // nothing loaded. The pictures load again when they did.
  void relaunch(std::uint64_t launchSeed);
  // The picture cache's timers when the scene loads pictures, else null.
  Timers* pictureTimers() const { return pictureTimers_.get(); }
  // The defenders beside the bunkers, each with its bunker as home (a row of plain ones and
  // a kind beside it), then the attackers.
  void spawn(const std::vector<BattleAttacker>& attackers);
  // Champions in the battle after the spawn: the yard's own Vedar in its pen near the first
  // drop point (it goes out to defend), and an attacker's Vedar dropped at that point.
  // Both are noted as spawned.
  void spawnChampions(bool defending, bool flung);
  // An attacker's champion of a kind dropped near the first drop point, `offset` flat units
  // along it, noted as spawned.
  ChampionBase* flingChampion(int type, int level, int powerLevel, double offset = 0);
  // Frames until `steps` more simulation steps have run; the one-second clock ticks after
  // every 80 steps of the battle, whatever the frame length.
  void runSteps(std::int64_t steps);
  // One frame of the stage on the fake clock: its steps, then the one-second clock's ticks
  // that fell due (the two halves apart for the benchmark, which counts their heap work apart).
  void frame();
  void stepFrame();
  void tickSeconds();
  // Loads the yard's and the monsters' pictures from the devserver's generated art as the
  // client does, between frames: the picture cache's tick on the scene's clock and the
  // replies taken every frame. Call before open, which then waits for the yard's pictures.
  void showPictures();
  // Moves the scene's clock `ms` at every wave of the path finder, as a machine whose path
  // work is slow would see it; the frame's own length stays the scene's (the time the waves
  // took is taken back after each frame). 0: the clock stands still during path work.
  void movePathClock(std::int64_t ms);
  // The stage drawn now, as PNG bytes.
  std::vector<std::uint8_t> screenshot();
  std::int64_t steps() const;

  // Monsters the scene spawned, in spawn order (defenders first).
  struct Spawned {
    std::string id;
    MonsterHandle monster;
    bool attacker = false, goeasy = false;
  };
  const std::vector<Spawned>& spawned() const { return spawned_; }
  // Monsters of either side that joined the battle after the spawn (split children, raised
  // dead), in the order they were announced.
  const std::vector<MonsterHandle>& joined() const { return joined_; }

  // Buildings' health, destroyed and looted flags by id; monsters' creature id, behaviour,
  // health, exact position and death in spawn order, then those that joined the attack later
  // (split children, raised dead); the loot and the yard's resources.
  std::string endState() const;
  static std::string md5(const std::string& text);

  int stepsPerFrame() const { return stepsPerFrame_; }
  const std::string& failure() const { return failure_; }
  std::int64_t ownerId() const { return owner_.id; }
  const std::shared_ptr<FakeClock>& clock() const { return clock_; }
  const StagePtr& stage() const { return stage_; }

 private:
  void start();
  void freshContext();
  bool waitForPictures();
  bool loadYard(double user, const std::string& mode);
  bool openOwnYard();
  DevServer& server_;
  int stepsPerFrame_;
  std::shared_ptr<FakeClock> clock_;
  StagePtr stage_;
  DevServer::Player owner_, attacker_;
  std::vector<Spawned> spawned_;
  std::unique_ptr<Timers> pictureTimers_;
  std::vector<MonsterHandle> joined_;
  ListenerScope joinListeners_;
  std::int64_t startSteps_ = 0, secondsTicked_ = 0;
  std::int64_t pathClockMs_ = 0, pathClockMoved_ = 0;
  std::string failure_;
};

}  // namespace qf::test
