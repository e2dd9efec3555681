#include "monsters/CREEPS.hpp"

#include <cmath>
#include <functional>
#include <string_view>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CreepClasses.hpp"
#include "monsters/MonsterArena.hpp"
#include "platform/core/value.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/events/CreepEvent.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The stacking cull's cell: one kind in a 2 x 2 square of positions.
struct CullCell {
  std::string_view kind;  // the monster's own creature id, alive through the pass
  std::int32_t x, y;
  bool operator==(const CullCell&) const = default;
};

CullCell cullCell(const MonsterBase& m) {
  const Point& at = *m._tmpPoint;
  return {m._creatureID, value::toInt32(0.5 * at.x), value::toInt32(0.5 * at.y)};
}

// The cells shown so far in a pass: an open-addressed table whose room is kept from pass to
// pass, so the cull allocates nothing once it has seen the largest crowd.
class ShownCells {
 public:
  // Empties the table, with room for `expected` cells at most half full. A slot is taken
  // only in the pass that stamped it, so emptying is a new stamp, not a sweep.
  void begin(std::size_t expected) {
    std::size_t want = 16;
    while (want < 2 * expected) want <<= 1;
    if (slots_.size() < want) slots_.resize(want);
    if (++pass_ == 0) {
      std::fill(slots_.begin(), slots_.end(), Slot{});
      pass_ = 1;
    }
    used_ = 0;
  }
  // True when the cell was not shown yet in this pass (it is now).
  bool insert(const CullCell& cell) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(cell) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.pass != pass_) {
        slot = {cell, pass_};
        ++used_;
        return true;
      }
      if (slot.cell == cell) return false;
    }
  }

 private:
  struct Slot {
    CullCell cell{};
    std::uint32_t pass = 0;  // the pass that took it; 0: never
  };
  static std::size_t hash(const CullCell& c) {
    std::size_t h = std::hash<std::string_view>{}(c.kind);
    h ^= (static_cast<std::size_t>(static_cast<std::uint32_t>(c.x)) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    h ^= (static_cast<std::size_t>(static_cast<std::uint32_t>(c.y)) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    return h;
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.pass == pass_) insert(s.cell);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::uint32_t pass_ = 0;
};

ShownCells& shownCells() { return GameContext::current().service<ShownCells>(); }

void announce(MonsterBase* monster) {
  GLOBAL::eventDispatcher().dispatchEvent(CreepEvent(CreepEvent::ATTACKING_MONSTER_SPAWNED, monster));
}

}  // namespace

MonsterBase* CREEPS::Spawn(const std::string& id, const SpritePtr& /*container*/, const std::string& behaviour,
                           const Point& position, double rotation, double strength, bool goEasy, bool disposable) {
  // The container is for the display-list drawing; the renderer draws monsters itself.
  // An id the table in force lacks makes nothing and counts nothing, as on the own side.
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (!row) return nullptr;
  State& s = state();
  const int registryID = ++s.creepID;
  ++s.creepCount;
  MonsterBase* monster = MonsterArena::instance().adopt(makeCreep(*row, {.id = id,
                                                                          .behaviour = behaviour,
                                                                          .position = position,
                                                                          .rotation = rotation,
                                                                          .level = 0,
                                                                          .healthCap = 2147483647,
                                                                          .targetCenter = std::nullopt,
                                                                          .friendly = false,
                                                                          .house = nullptr,
                                                                          .strength = strength,
                                                                          .goEasy = goEasy}));
  // Set after construction: every construction step sees a monster that is not disposable.
  monster->isDisposable = disposable;
  state().creeps[registryID] = monster;
  state().attackingCreeps.push_back(monster);
  announce(monster);
  return monster;
}

ChampionBase* CREEPS::SpawnGuardian(int type, const SpritePtr& /*container*/, const std::string& behaviour, int level,
                                    const Point& position, double rotation, std::int32_t health, int foodBonus,
                                    int powerLevel, bool wild) {
  const ChampionMaker make = CHAMPIONCAGE::getGuardianSpawnClass(type);
  State& s = state();
  const int registryID = ++s.creepID;
  ChampionArgs args{.behaviour = behaviour,
                    .position = position,
                    .rotation = rotation,
                    .targetCenter = std::nullopt,
                    .friendly = false,
                    .house = nullptr,
                    .level = level,
                    .feeds = 0,
                    .feedTime = 0,
                    .type = type,
                    .health = health,
                    .foodBonus = foodBonus,
                    .powerLevel = powerLevel};
  ChampionBase* champion = nullptr;
  if (wild) {
    champion = MonsterArena::instance().adopt(make(args));
  } else {
    const GuardianRecord* record = guardians::find(GLOBAL::_playerGuardianData(), type);
    if (record && record->normal()) {
      args.feeds = static_cast<int>(record->fd);
      args.feedTime = static_cast<double>(record->ft);
      std::unique_ptr<ChampionBase> made = make(args);
      if (CHAMPIONCAGE::getGuardianClassType(type) == CHAMPIONCAGE::CLASS_TYPE_BASIC) {
        champion = MonsterArena::instance().adopt(std::move(made));
        _guardian() = champion;
      } else if (s.guardians.addGuardian(made.get())) {
        champion = MonsterArena::instance().adopt(std::move(made));
      }
    }
  }
  // Only a champion that was made is counted: a refused one would keep the attack running.
  if (champion) {
    ++s.creepCount;
    s.creeps[registryID] = champion;
  }
  announce(champion);
  return champion;
}

void CREEPS::Tick() {
  CallTrace::note("CREEPS.Tick");
  State& s = state();
  ShownCells& shown = shownCells();  // the first of each cell in this step
  shown.begin(s.creeps.size());
  passOver(s.creeps, s.pass, [&](int id, MonsterBase* monster) {
    const bool first = shown.insert(cullCell(*monster));
    if (monster->_mc && monster->_mc->visible() != first) monster->_mc->setVisible(first);
    if (!monster->tick(1)) return;
    if (!monster->dying()) monster->die();
    if (monster->dead()) {
      --s.creepCount;
      s.creeps.erase(id);
    }
  });
  if (s.creepCount <= 0) s.creepCount = 0;
}

void CREEPS::Clear() {
  State& s = state();
  s.attackingCreeps.clear();
  const MonsterRegistry registered = std::exchange(s.creeps, {});
  for (const auto& [id, monster] : registered) monster->clear();
  s.creepCount = 0;
  s.flungGuardian.assign(s.flungGuardian.size(), false);
  s.guardians.removeAllGuardians();
}

void CREEPS::Retreat() {
  State& s = state();
  passOver(s.creeps, s.pass, [](int, MonsterBase* monster) { monster->changeModeRetreat(); });
}

bool CREEPS::CreepOverlap(const Point& p, int size) {
  const double axis = BASE::_angle();
  for (const auto& [id, monster] : state().creeps) {
    const auto* champion = dynamic_cast<const ChampionBase*>(monster);
    const std::string& code =
        monster->_creatureID.rfind('G', 0) == 0 && champion ? champion->_spriteID : monster->_creatureID;
    auto found = SPRITES::_sprites().find(code);
    if (found == SPRITES::_sprites().end() || !found->second) continue;
    const SpriteData& sprite = *found->second;
    const Point c{monster->_tmpPoint->x + sprite.middle.x, monster->_tmpPoint->y + sprite.middle.y};
    const double d1 = BASE::EllipseEdgeDistance(std::atan2(p.y - c.y, p.x - c.x), size, std::trunc(size * axis));
    const double half = std::trunc(sprite.width() / 2);
    const double d2 = BASE::EllipseEdgeDistance(std::atan2(c.y - p.y, c.x - p.x), half, std::trunc(half * axis));
    if (std::trunc(std::hypot(p.x - c.x, p.y - c.y)) < d1 + d2) return true;
  }
  return false;
}

const BitmapDataPtr& CREEPS::_bmdHPbar() {
  BitmapDataPtr& bar = state().healthBar;
  if (bar) return bar;
  // Made once, blank until its picture arrives; monsters draw from it by reference.
  bar = std::make_shared<BitmapData>(kHealthBarWidth, kHealthBarHeight);
  std::weak_ptr<BitmapData> target = bar;
  ImageCache::GetImageWithCallBack(kHealthBarKey, ImageCache::Plain([target](const std::string&, const Picture& picture) {
    if (auto sheet = target.lock(); sheet && picture)
      sheet->copyPixels(*picture, IntRect{0, 0, kHealthBarWidth, kHealthBarHeight}, Point{0, 0});
  }));
  return bar;
}

}  // namespace qf
