#include "battle_scene.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING22.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/Bunker.hpp"
#include "effects/LASERS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/md5.hpp"
#include "platform/core/random.hpp"
#include "platform/display/event.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/GameThread.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/StepClock.hpp"
#include "shell/events/CreepEvent.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

namespace {

constexpr std::int64_t kStepsPerSecond = 80;
constexpr std::size_t kJoinedRoom = 1024;

// Drop points outside the tower ring, one per corner of the yard (flat units).
constexpr std::array<Point, 4> kDropPoints{{{-760, -600}, {740, -600}, {740, 600}, {-760, 600}}};

// The golden list's plain kinds: looters, tower and wall breakers, plain raiders.
struct Kind {
  const char* id;
  int count;
  bool goeasy;
};
constexpr std::array<Kind, 8> kPlainKinds{{
    {"C1", 6, false},   // any building
    {"C2", 4, false},   // defences
    {"C6", 4, false},   // defences
    {"IC4", 4, false},  // walls
    {"C200", 4, false},  // lootable buildings
    {"C10", 2, false},  // defences
    {"IC3", 2, false},  // lootable buildings
    {"C10", 20, true},  // a raid's go-easy monsters, at level 6: some outlast the towers for 21 blows
}};
// Then every kind with a class of its own, powered up by the attacker's academy.
constexpr std::array<Kind, 18> kClassKinds{{
    {"C3", 2, false},  {"C4", 2, false},  {"C5", 2, false},  {"C7", 2, false},  {"C8", 2, false},
    {"C9", 2, false},  {"C11", 2, false}, {"C12", 2, false}, {"C13", 2, false}, {"C14", 2, false},
    {"C15", 1, false}, {"C16", 2, false}, {"C17", 2, false}, {"C19", 2, false}, {"IC1", 2, false},
    {"IC5", 2, false}, {"IC7", 2, false}, {"IC8", 1, false},
}};

// Then kinds whose abilities act only near their prey: bolts beside a harvester, which they
// blink the last stretch to; fangs among the first bunker's defenders, whose venom takes them;
// a king wormzer and banditos beside that bunker, which they blast.
struct NearKind {
  const char* id;
  int count;
  Point flat;
};
constexpr std::array<NearKind, 4> kNearKinds{
    {{"C3", 2, {-330, -40}}, {"C8", 2, {-600, 100}}, {"IC8", 1, {-560, 160}}, {"C7", 2, {-620, 140}}}};

// Whole numbers as they stand, other numbers exactly (hexadecimal), so the text pins every bit.
std::string exact(double v) {
  char buf[64];
  if (v == static_cast<double>(static_cast<std::int64_t>(v)) && v > -1e15 && v < 1e15)
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else
    std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// A monster's behaviour, health and exact position, or its death.
void describe(std::ostream& out, const MonsterBase* m) {
  if (!m || m->dead() || m->health() <= 0) {
    out << " dead\n";
    return;
  }
  out << " " << m->_behaviour.text() << " hp " << exact(m->health()) << " at " << exact(m->_tmpPoint->x) << ","
      << exact(m->_tmpPoint->y) << "\n";
}

bool waitFor(const std::function<bool()>& done, int seconds = 10) {
  const auto until = qf::test::waitLimit(std::chrono::seconds(seconds));
  while (!done() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  return done();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A kind beside each bunker's row of defenders, one bunker each, powered up by the owner's
// academy where the kind has a power-up: a splitting slime, an eyera, a DIVE, a balthazar.
constexpr std::array<const char*, 4> kDefendingKinds{"C17", "C5", "C12", "IC5"};

// The attacker's own yard: a town hall and a working flinger, what an attack starts from.
// Its academy sets the attackers' levels and the lab's power-ups of the kinds (1 to 3).
constexpr const char* kAttackerYard =
    R"({"buildingdata":{"1":{"id":1,"t":14,"X":-95,"Y":-95,"l":4},"2":{"id":2,"t":5,"X":200,"Y":-95,"l":1}},)"
    R"("academy":{"C1":{"level":2},"C2":{"level":1},"C6":{"level":1},"C10":{"level":6},"C200":{"level":1},)"
    R"("IC3":{"level":1},"IC4":{"level":1},)"
    R"("C3":{"level":2,"powerup":2},"C4":{"level":1,"powerup":3},"C5":{"level":1,"powerup":1},)"
    R"("C7":{"level":2,"powerup":2},"C8":{"level":1,"powerup":3},"C9":{"level":1,"powerup":2},)"
    R"("C11":{"level":1,"powerup":1},"C12":{"level":1,"powerup":1},"C13":{"level":1,"powerup":2},)"
    R"("C14":{"level":1,"powerup":3},"C15":{"level":1},"C16":{"level":1},"C17":{"level":1},)"
    R"("C18":{"level":1},"C19":{"level":1,"powerup":1},"IC1":{"level":1},"IC5":{"level":1,"powerup":1},)"
    R"("IC7":{"level":1},"IC8":{"level":1}}})";

// The kinds of a list dropped in turn at the four corners, each a little below the last.
void dropAll(std::span<const Kind> kinds, std::vector<BattleAttacker>& out) {
  for (const Kind& k : kinds)
    for (int i = 0; i < k.count; ++i) {
      const Point at = kDropPoints[out.size() % kDropPoints.size()];
      out.push_back({k.id, {at.x, at.y + 12.0 * static_cast<double>(i)}, k.goeasy});
    }
}

}  // namespace

std::vector<BattleAttacker> goldenAttackers() {
  std::vector<BattleAttacker> out;
  dropAll(kPlainKinds, out);
  dropAll(kClassKinds, out);
  for (const NearKind& k : kNearKinds)
    for (int i = 0; i < k.count; ++i) out.push_back({k.id, {k.flat.x + 14.0 * i, k.flat.y}, false});
  return out;
}

std::vector<BattleAttacker> attackersOf(int count, bool goeasy) {
  std::vector<BattleAttacker> plain;
  dropAll(kPlainKinds, plain);
  std::vector<BattleAttacker> out;
  for (int i = 0; i < count; ++i) {
    BattleAttacker a = plain[static_cast<std::size_t>(i) % plain.size()];
    const Point at = kDropPoints[static_cast<std::size_t>(i) % kDropPoints.size()];
    a.flat = {at.x + 8.0 * static_cast<double>((i / 4) % 8), at.y + 8.0 * static_cast<double>((i / 32) % 8)};
    a.goeasy = goeasy || a.goeasy;
    out.push_back(a);
  }
  return out;
}

std::vector<BattleAttacker> mixedAttackersOf(int count) {
  constexpr std::array<const char*, 2> kFliers{"C14", "C16"};
  // Above the middle of the top row of towers, in rows of eight.
  constexpr Point kTopMiddle{-40, -660};
  std::vector<BattleAttacker> out = attackersOf(count);
  for (std::size_t i = 7; i < out.size(); i += 8) {
    out[i].id = kFliers[(i / 8) % kFliers.size()];
    const double k = static_cast<double>(i / 8);
    out[i].flat = {kTopMiddle.x + 10.0 * std::fmod(k, 8), kTopMiddle.y - 10.0 * std::floor(k / 8)};
    out[i - 4].flat = {out[i].flat.x + 40, out[i].flat.y};
  }
  return out;
}

TowerShotCounter::TowerShotCounter() { teslaBursts.reserve(4096); }

void TowerShotCounter::note() {
  if (beamsBefore_ < 0) beamsBefore_ = LASERS::state()._laserCount;
  shots[BUILDING23::TYPE] = LASERS::state()._laserCount - beamsBefore_;
  for (const BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>()) {
    if (!t) continue;
    Seen& was = seen_[t->_id];
    was.type = t->_type;
    if (const auto* tesla = dynamic_cast<const BUILDING25*>(t)) {
      teslaRate = tesla->_rate;
      const bool bursting = tesla->_fireStage == BUILDING25::kBursting;
      const bool wasBursting = was.stage == BUILDING25::kBursting;
      if (bursting || wasBursting) shots[BUILDING25::TYPE] += tesla->_shotsFired - (wasBursting ? was.shots : 0);
      if (wasBursting && !bursting) teslaBursts.push_back(tesla->_shotsFired);
      was.stage = tesla->_fireStage;
      was.shots = tesla->_shotsFired;
    } else if (const auto* flak = dynamic_cast<const BUILDING115*>(t)) {
      shots[BUILDING115::TYPE] += flak->_shotsFired >= was.shots ? flak->_shotsFired - was.shots : flak->_shotsFired;
      was.shots = flak->_shotsFired;
    } else if (const auto* rail = dynamic_cast<const BUILDING118*>(t)) {
      const bool drawn = rail->_spawnCount > 0;
      if (drawn && (!was.drawn || rail->_fireCount < was.drawnFor)) ++shots[BUILDING118::TYPE];
      was.drawn = drawn;
      was.drawnFor = rail->_fireCount;
    } else if (t->_type == BUILDING20::TYPE || t->_type == 21) {
      const int full = t->_rate * 2;
      if (!was.fresh && t->_fireTick > was.fireTick && (t->_fireTick == full || t->_fireTick == full - 1))
        ++shots[t->_type];
      was.fireTick = t->_fireTick;
    }
    was.fresh = false;
  }
}

int TowerShotCounter::kindsFiring() const {
  std::set<int> types;
  for (const auto& [id, was] : seen_) types.insert(was.type);
  int firing = 0;
  for (int type : types) {
    auto it = shots.find(type);
    firing += it != shots.end() && it->second > 0;
  }
  return firing;
}

int TowerShotCounter::kinds() const {
  std::set<int> types;
  for (const auto& [id, was] : seen_) types.insert(was.type);
  return static_cast<int>(types.size());
}

std::string goldenYardRecord() { return readFile(std::string(QF_SOURCE_DIR) + "/tests/battle/golden_yard.json"); }

BattleScene::BattleScene(DevServer& server, int stepsPerFrame)
    : server_(server), stepsPerFrame_(stepsPerFrame), clock_(std::make_shared<FakeClock>(100000)) {
  freshContext();
  resetRandomStreams(kSeed);
}

void BattleScene::freshContext() {
  GameContext::reset();
  GLOBAL::setClock(clock_);
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  BASE::Setup();
  Targeting::init();
  stage_ = stageWithRoot();
  for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                      &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
    *layer = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(*layer);
  }
  pointGameAtServer(server_);
  GLOBAL::_soundPathURL() = server_.baseUrl() + "assets/sounds/";
  net::HttpSettings hs;
  hs.allowedOrigins = {server_.baseUrl()};
  GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
}

void BattleScene::relaunch(std::uint64_t launchSeed) {
  GLOBAL::tweener().killAll();
  if (stage_) stage_->removeChildren();
  clock_ = std::make_shared<FakeClock>(100000);
  freshContext();
  resetRandomStreams(launchSeed);
  if (pictureTimers_) {
    pictureTimers_.reset();
    showPictures();
  }
  LOGIN::token() = owner_.token;
  LOGIN::_playerID() = owner_.id;
  GLOBAL::player() = std::make_shared<Player>();
  spawned_.clear();
  joined_.clear();
}

BattleScene::~BattleScene() {
  GLOBAL::tweener().killAll();
  if (stage_) stage_->removeChildren();
  GameContext::reset();
}

bool BattleScene::open() {
  server_.setClock(kServerTime);  // the game clock comes from the server's replies
  owner_ = server_.addPlayer("Marrow");
  attacker_ = server_.addPlayer("Wren");
  server_.seedYard(owner_.id, 0, goldenYardRecord());
  server_.seedYard(attacker_.id, 0, kAttackerYard);
  LOGIN::token() = attacker_.token;
  LOGIN::_playerID() = attacker_.id;
  GLOBAL::player() = std::make_shared<Player>();

  // Home first: the fling needs the attacker's working flinger.
  if (!loadYard(0, "build")) return false;
  GLOBAL::Tick();  // the flinger can work from its first second
  if (!loadYard(static_cast<double>(owner_.id), "attack")) return false;
  if (GLOBAL::mode() != "attack") {
    failure_ = "mode is " + GLOBAL::mode();
    return false;
  }
  // The attack's end comes on the final save's reply, whose arrival is real time: with saving
  // off it never reaches the battle, which stays a function of its steps.
  GLOBAL::_save() = false;
  if (pictureTimers_ && !waitForPictures()) {
    failure_ = "the yard's pictures did not arrive";
    return false;
  }
  start();
  return true;
}

// The frame clock's first frame always runs two steps (it has no last frame to measure from):
// run it before the battle, so every frame after it runs stepsPerFrame steps.
void BattleScene::start() {
  clock_->advance(25);
  GLOBAL::TickFast();
  resetRandomStreams(kSeed);
  startSteps_ = StepClock::steps();
}

bool BattleScene::openHome() {
  server_.setClock(kServerTime);
  owner_ = server_.addPlayer("Marrow");
  server_.seedYard(owner_.id, 0, goldenYardRecord());
  return openOwnYard();
}

bool BattleScene::openDevelopedHome(int townHall, std::uint64_t seed) {
  server_.setClock(kServerTime);
  owner_ = server_.addPlayer("Marrow");
  server_.control("yard", {{"userid", std::to_string(owner_.id)},
                           {"developed", "1"},
                           {"seed", std::to_string(seed)},
                           {"townhall", std::to_string(townHall)}});
  return openOwnYard();
}

bool BattleScene::openOwnYard() {
  LOGIN::token() = owner_.token;
  LOGIN::_playerID() = owner_.id;
  GLOBAL::player() = std::make_shared<Player>();
  if (!loadYard(0, "build")) return false;
  start();
  return true;
}

bool BattleScene::loadYard(double user, const std::string& mode) {
  clock_->setAutoAdvance(1);  // the catch-up's slices end
  BASE::loadObject() = value::Json::object();
  if (!BASE::LoadBase("", user, 0, mode)) {
    failure_ = mode + " load refused";
    return false;
  }
  if (!waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }) || GLOBAL::_halt()) {
    failure_ = mode + " load did not arrive";
    return false;
  }
  for (int i = 0; i < 2000 && (GLOBAL::_catchup() || BASE::_loading()); ++i) {
    GameContext::current().http().poll(std::chrono::milliseconds(0));
    EventDispatcher::broadcast(events::kEnterFrame);
  }
  clock_->setAutoAdvance(0);
  if (GLOBAL::_catchup() || BASE::_loading()) {
    failure_ = mode + " yard did not open";
    return false;
  }
  return true;
}

void BattleScene::spawn(const std::vector<BattleAttacker>& attackers) {
  // Defenders first, in bunker id order, on a short row below each bunker's front.
  std::vector<Bunker*> bunkers;
  for (Bunker* b : InstanceManager::getInstancesByClass<Bunker>())
    if (b) bunkers.push_back(b);
  std::stable_sort(bunkers.begin(), bunkers.end(), [](const Bunker* a, const Bunker* b) { return a->_id < b->_id; });
  const auto defend = [&](Bunker& bunker, const std::string& id, Point at, Point base) {
    MonsterBase* m = CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "defend", at, 0, base);
    if (!m) return;
    m->_homeBunker = &bunker;
    ++bunker._monsters[id];
    ++bunker._monstersDispatched[id];
    ++bunker._monstersDispatchedTotal;
    spawned_.push_back({id, m, false, false});
  };
  for (std::size_t b = 0; b < bunkers.size(); ++b) {
    const Point base = GRID::FromISO(bunkers[b]->x(), bunkers[b]->y());
    for (int i = 0; i < kDefendersPerBunker; ++i)
      defend(*bunkers[b], kDefenderId, PATHING::ToISO({base.x + 30.0 * i, base.y + 130}), base);
    // Then one kind of the defending kinds beside the row.
    if (b < kDefendingKinds.size())
      defend(*bunkers[b], kDefendingKinds[b], PATHING::ToISO({base.x + 30.0 * kDefendersPerBunker, base.y + 130}),
             base);
  }
  // The stores grew after the yard's warm-up wrote the bunkers' first "unleashed" lines:
  // written again for what they hold now, as a load holding them would have.
  for (Bunker* b : bunkers)
    if (auto* monsterBunker = dynamic_cast<BUILDING22*>(b)) monsterBunker->PrepareUnleashed();
  for (const BattleAttacker& a : attackers) {
    MonsterBase* m = CREEPS::Spawn(a.id, MAP::_BUILDINGTOPS(), "bounce", PATHING::ToISO(a.flat), 0, 1, a.goeasy);
    spawned_.push_back({a.id, m, true, a.goeasy});
  }
  // Room for the monsters joining later (bunker releases), so noting them takes no heap in
  // the steps a benchmark counts.
  joined_.reserve(joined_.size() + kJoinedRoom);
  for (std::string_view type : {CreepEvent::ATTACKING_MONSTER_SPAWNED, CreepEvent::DEFENDING_CREEP_SPAWNED})
    GLOBAL::eventDispatcher().listen<CreepEvent>(
        type, [this](const CreepEvent& e) { joined_.push_back(e.creep()); }, &joinListeners_);
}

std::int64_t BattleScene::steps() const { return StepClock::steps() - startSteps_; }

// The yard's pictures arrive before the battle starts (a bunker's door works from its
// animated picture on): the picture cache's tick on the scene's clock until nothing waits.
bool BattleScene::waitForPictures() {
  for (int i = 0; i < 600; ++i) {
    if (ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty()) return true;
    clock_->advance(static_cast<std::int64_t>(ImageCache::loadTickMs));
    pictureTimers_->poll();
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  }
  return false;
}

void BattleScene::showPictures() {
  ImageCache::prependImagePath() = server_.baseUrl() + "assets/";
  pictureTimers_ = std::make_unique<Timers>(*clock_);
  ImageCache::useTimers(*pictureTimers_);
}

std::vector<std::uint8_t> BattleScene::screenshot() {
  stage_->invalidate();
  const Bytes png = encodePng(stage_->render());
  return {png.begin(), png.end()};
}

void BattleScene::frame() {
  stepFrame();
  tickSeconds();
  if (pathClockMoved_ != 0) {
    clock_->advance(-pathClockMoved_);
    pathClockMoved_ = 0;
  }
}

void BattleScene::movePathClock(std::int64_t ms) {
  pathClockMs_ = ms;
  if (ms == 0) {
    PATHING::seam().afterWave = nullptr;
    return;
  }
  PATHING::seam().afterWave = [this] {
    clock_->advance(pathClockMs_);
    pathClockMoved_ += pathClockMs_;
  };
}

void BattleScene::stepFrame() {
  clock_->advance(stepsPerFrame_ * 25 / 2);
  if (pictureTimers_) {
    pictureTimers_->poll();
    // The pictures on their way arrive before this frame, however fast the server answers:
    // a monster's picture changes where its shots start, so the drawn battle would differ.
    waitFor([] { return ImageCache::inFlightKeys().empty(); });
    GameContext::current().http().poll(std::chrono::milliseconds(0));
  }
  // What the client's loop runs between frames: the work posted to the game thread (a
  // sound's end among it), so nothing waits there for the whole battle.
  GameThread::runPending();
  GLOBAL::TickFast();  // the game's own frame listener, registered first
  EventDispatcher::broadcast(events::kEnterFrame);
  GLOBAL::tweener().update();
}

void BattleScene::tickSeconds() {
  while ((secondsTicked_ + 1) * kStepsPerSecond <= steps()) {
    ++secondsTicked_;
    GLOBAL::Tick();
  }
}

void BattleScene::runSteps(std::int64_t count) {
  const std::int64_t until = steps() + count;
  while (steps() < until) frame();
}

void BattleScene::spawnChampions(bool defending, bool flung) {
  if (defending) {
    ChampionArgs a;
    a.behaviour = "pen";
    a.position = PATHING::ToISO({-400, -300});
    a.friendly = true;
    a.type = 1;
    a.level = 4;
    a.health = 140000;
    ChampionBase* g = MonsterArena::instance().adopt(std::make_unique<ChampionBase>(a));
    CREATURES::_guardian() = g;
    spawned_.push_back({"G1", g, false, false});
  }
  if (flung) {
    const Point drop{kDropPoints[0].x + 40, kDropPoints[0].y + 40};
    ChampionBase* g = CREEPS::SpawnGuardian(1, MAP::_BUILDINGTOPS(), "bounce", 3, PATHING::ToISO(drop), 0, 120000, 0, 0, true);
    spawned_.push_back({"G1", g, true, false});
  }
}

ChampionBase* BattleScene::flingChampion(int type, int level, int powerLevel, double offset) {
  const Point drop{kDropPoints[0].x + 40 + offset, kDropPoints[0].y + 40};
  ChampionBase* g = CREEPS::SpawnGuardian(type, MAP::_BUILDINGTOPS(), "bounce", level, PATHING::ToISO(drop), 0, 120000,
                                          0, powerLevel, true);
  spawned_.push_back({"G" + std::to_string(type), g, true, false});
  return g;
}

std::string BattleScene::endState() const {
  std::ostringstream out;
  std::vector<const BFOUNDATION*> buildings;
  for (const BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) buildings.push_back(b);
  std::stable_sort(buildings.begin(), buildings.end(),
                   [](const BFOUNDATION* a, const BFOUNDATION* b) { return a->_id < b->_id; });
  for (const BFOUNDATION* b : buildings)
    out << "b " << b->_id << " t" << b->_type << " hp " << exact(b->health()) << (b->_destroyed ? " destroyed" : "")
        << (b->_looted ? " looted" : "") << "\n";
  for (std::size_t i = 0; i < spawned_.size(); ++i) {
    out << "m " << i << " " << spawned_[i].id;
    describe(out, spawned_[i].monster.get());
  }
  // Then the monsters that joined during the battle (split children, raised dead), in order.
  for (std::size_t i = 0; i < joined_.size(); ++i) {
    out << "j " << i << " " << (joined_[i] ? joined_[i]->_creatureID : std::string("?"));
    describe(out, joined_[i].get());
  }
  out << "loot";
  for (const auto& [name, v] : ATTACK::_loot().entries()) out << " " << name << "=" << v.Get();
  out << "\nresources";
  for (int r = 1; r <= 4; ++r) out << " r" << r << "=" << BASE::_resources().get(r);
  out << "\n";
  return out.str();
}

std::string BattleScene::md5(const std::string& text) { return md5Hex(text); }

}  // namespace qf::test
