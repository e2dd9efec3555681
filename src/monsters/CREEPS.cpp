#include "monsters/CREEPS.hpp"

#include <cmath>
#include <set>
#include <tuple>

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
using CullCell = std::tuple<std::string, std::int32_t, std::int32_t>;

CullCell cullCell(const MonsterBase& m) {
  const Point& at = *m._tmpPoint;
  return {m._creatureID, value::toInt32(0.5 * at.x), value::toInt32(0.5 * at.y)};
}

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
  CreepArgs args;
  args.id = id;
  args.behaviour = behaviour;
  args.position = position;
  args.rotation = rotation;
  args.strength = strength;
  args.goEasy = goEasy;
  MonsterBase* monster = MonsterArena::instance().adopt(makeCreep(*row, args));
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
  ChampionArgs args;
  args.behaviour = behaviour;
  args.position = position;
  args.rotation = rotation;
  args.level = level;
  args.type = type;
  args.health = health;
  args.foodBonus = foodBonus;
  args.powerLevel = powerLevel;
  ChampionBase* champion = nullptr;
  if (wild) {
    champion = MonsterArena::instance().adopt(make(args));
  } else {
    const int index = GLOBAL::getPlayerGuardianIndex(type);
    const auto& records = GLOBAL::_playerGuardianData();
    if (index >= 0 && records[static_cast<std::size_t>(index)].status == GuardianRecord::k_CHAMPION_STATUS_NORMAL) {
      args.feeds = static_cast<int>(records[static_cast<std::size_t>(index)].fd);
      args.feedTime = records[static_cast<std::size_t>(index)].ft;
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
  std::set<CullCell> shown;  // the first of each cell in this step
  passOver(s.creeps, s.pass, [&](int id, MonsterBase* monster) {
    const bool first = shown.insert(cullCell(*monster)).second;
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
