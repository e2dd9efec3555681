/*
 * Fills the bomb table, preselects a bomb, and takes the chosen one through aiming, payment and
 * launch to its retirement. All of it works on one shared State: BombAdd arms, BombDrop charges
 * the attacker and calls Trigger, and Trigger stores the new bomb under a running key. The first
 * launch also hooks Tick into the effects, and Tick retires bombs whose particles are finished.
 * The catapult window is held weakly and refreshed when it is still there.
 */
#include "ai/ResourceBombs.hpp"

#include <algorithm>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/ResourceBomb.hpp"
#include "alliances/ALLIANCES.hpp"
#include "marketing/MARKETING.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "effects/EFFECTS.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

struct BombRow {
  const char* id;
  int group, resource;
  std::int64_t cost;
  int radius, damage, particles, catapultLevel, col;
  const char* image;
  double speed, damageMult;
  int speedlength;
};

// Within a group the cost rises with the id's digit (the second map's attack window walks
// a group's ids in order relying on it).
constexpr BombRow kBombRows[] = {
    {"tw0", 0, 1, 10000, 200, 2200, 200, 1, 0, "bombbuttons/twigs1.png", 0, 0, 0},
    {"tw1", 0, 1, 100000, 200, 7000, 200, 1, 1, "bombbuttons/twigs2.png", 0, 0, 0},
    {"tw2", 0, 1, 5000000, 200, 50000, 200, 1, 2, "bombbuttons/twigs3.png", 0, 0, 0},
    {"pb0", 1, 2, 10000, 200, 2400, 200, 2, 0, "bombbuttons/pebbles1.png", 0, 0, 0},
    {"pb1", 1, 2, 100000, 300, 9000, 200, 2, 1, "bombbuttons/pebbles2.png", 0, 0, 0},
    {"pb2", 1, 2, 2000000, 350, 30000, 200, 2, 2, "bombbuttons/pebbles3.png", 0, 0, 0},
    {"pb3", 1, 2, 10000000, 400, 75000, 200, 2, 3, "bombbuttons/pebbles4.png", 0, 0, 0},
    {"pu0", 2, 3, 10000, 150, 0, 25, 3, 0, "bombbuttons/putty1.png", 1.2, 0.8, 10},
    {"pu1", 2, 3, 100000, 150, 0, 37, 3, 1, "bombbuttons/putty2.png", 1.4, 0.6, 15},
    {"pu2", 2, 3, 5000000, 300, 0, 43, 3, 2, "bombbuttons/putty3.png", 1.8, 0.3, 30},
    {"pu3", 2, 3, 10000000, 500, 0, 50, 3, 3, "bombbuttons/putty4.png", 2, 0.1, 40},
};
// Dearer bombs are never preselected; the player picks them in the catapult window.
constexpr std::int64_t kMostPreselected = 2000000;
constexpr int kPuttyResource = 3;

// Resources are keyed "r1", "r2" and so on. Without an attacker's stock the answer is 0, so no
// bomb is affordable.
std::int64_t bombStock(int resource) {
  const auto& stock = GLOBAL::_attackersResources();
  return stock ? stock->get("r" + std::to_string(resource)) : 0;
}

void keepStrip(const char* key, ConstBitmapDataPtr ResourceBombs::State::*field) {
  // The state is looked up when the picture arrives, not when it is asked for. A null picture
  // leaves the field as it was.
  ImageCache::GetImageWithCallBack(
      key,
      ImageCache::Plain([field](const std::string&, const std::shared_ptr<const BitmapData>& picture) {
        if (picture) ResourceBombs::state().*field = picture;
      }),
      true, ResourceBombs::kStripPriority);
}

// Without a ground layer the point is the origin.
Point groundMouse() {
  const DisplayObjectContainerPtr& ground = MAP::_GROUND();
  return ground ? Point{ground->mouseX(), ground->mouseY()} : Point{};
}

const char* bombSound(int resource) {
  switch (resource) {
    case 1: return "twigbomb";
    case 2: return "pebblebomb";
    default: return "puttybomb";
  }
}

// The last bomb of an attack may land after the player went home: the yard mends itself.
void repairAfterBombs() {
  // Only damaged buildings that are not already under repair are started. The save comes last so
  // that it follows the repairs.
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->health() < b->maxHealth() && b->_repairing == 0) b->Repair();
  MARKETING::Show("catapult");
  BASE::Save();
}

}  // namespace

// Both are defined here because the header only declares ResourceBomb, and destroying the map of
// unique pointers needs the full type.
ResourceBombs::State::State() = default;
ResourceBombs::State::~State() = default;

void ResourceBombs::Data() {
  _bombs().clear();
  for (const BombRow& row : kBombRows) {
    CatapultBomb bomb;
    bomb.id = row.id;
    bomb.group = row.group;
    bomb.particles = row.particles;
    bomb.name = KEYS::Get(std::string("bomb_") + row.id + "_name");
    bomb.description = row.resource == kPuttyResource ? "bomb_pu_description" : "";
    bomb.radius = row.radius;
    bomb.damage = row.damage;
    bomb.cost = row.cost;
    bomb.resource = row.resource;
    bomb.image = row.image;
    bomb.col = row.col;
    // The drop ring is of kind 3 for putty, which acts on monsters, and of kind 2 for the bombs
    // that hit buildings.
    bomb.dropTarget = row.resource == kPuttyResource ? 3 : 2;
    bomb.catapultLevel = row.catapultLevel;
    bomb.speed = row.speed;
    bomb.damageMult = row.damageMult;
    bomb.speedlength = row.speedlength;
    _bombs()[row.id] = bomb;
  }
}

void ResourceBombs::Clear() {
  _mc().reset();
  launchedBomb() = false;
  // The ring went with the last yard: nothing stays armed into the next one.
  _state() = 0;
}

void ResourceBombs::Setup() {
  keepStrip("effects/twigs.png", &State::bmd_twigs);
  keepStrip("effects/pebble.png", &State::bmd_pebble);
  keepStrip("effects/pebblehit.png", &State::bmd_pebblehit);
  keepStrip("effects/putty.png", &State::bmd_putty);
  launchedBomb() = false;
  // The fallback choice, kept outside an attack or when no row passes the test below.
  _bombid() = "tw0";
  if (GLOBAL::mode() != "attack") return refreshWindow();
  // Picks the dearest bomb that the stock and catapult level allow, up to the limit. With 150000
  // of resource 1, 3000000 of resource 2 and level 2, the choice moves from tw0 to tw1, skips pb1
  // because it costs the same as tw1, and ends at pb2. On equal cost the earlier row wins.
  std::int64_t best = -1;
  for (const BombRow& row : kBombRows) {
    if (bombStock(row.resource) < row.cost || GLOBAL::_attackersCatapult() < row.catapultLevel ||
        row.cost > kMostPreselected || row.cost <= best)
      continue;
    best = row.cost;
    _bombid() = row.id;
  }
  refreshWindow();
}

void ResourceBombs::refreshWindow() {
  if (std::shared_ptr<CATAPULTPOPUP> window = _mc().lock()) window->Update();
}

// The bomb passed in only shapes the ring. What falls is read from _bombid at the drop, so the
// caller must have set that to the same bomb.
void ResourceBombs::BombAdd(const CatapultBomb& bomb) {
  _state() = 1;
  ATTACK::DropZone(bomb.radius, bomb.dropTarget);
  refreshWindow();
}

void ResourceBombs::BombRemove() {
  // The drop zone is removed only when a bomb is armed, so a call while idle does not touch a ring
  // put up for something else.
  if (_state() != 1) return;
  ATTACK::RemoveDropZone();
  _state() = 0;
  refreshWindow();
}

void ResourceBombs::BombDrop() {
  // While the window's wait lasts, the click changes nothing and the bomb stays armed. Past this
  // point the ring goes and the bomb is disarmed, even when it turns out to be unaffordable.
  if (std::shared_ptr<CATAPULTPOPUP> window = _mc().lock())
    if (window->waitTime() > GLOBAL::Timestamp()) return;
  ATTACK::RemoveDropZone();
  auto chosen = _bombs().find(_bombid());
  if (chosen != _bombs().end() && bombStock(chosen->second.resource) >= chosen->second.cost) {
    const CatapultBomb bomb = chosen->second;
    // Taken off the stock and off the pending change alike: whatever else the attack changed
    // of that resource before the next save stays in it.
    BASE::Charge(bomb.resource, static_cast<double>(bomb.cost));
    // Dropping tw1 marks tw0, tw1 and tw2 alike, since the mark belongs to the resource and not to
    // the single bomb.
    for (auto& [id, entry] : _bombs())
      if (entry.resource == bomb.resource) entry.used = true;
    Trigger(groundMouse(), bomb, kSpread);
    if (bomb.id == "pu3") ACHIEVEMENTS::Check("hugerage", 1);
    // Resource numbers start at 1 and the names at 0; a number outside the list gives an empty
    // name.
    const auto& names = GLOBAL::_resourceNames();
    const std::string resourceName =
        bomb.resource >= 1 && static_cast<std::size_t>(bomb.resource) <= names.size() ? KEYS::Get(names[bomb.resource - 1]) : "";
    ATTACK::Log("bomb" + bomb.id,
                "<font color=\"#A800FF\">" +
                    KEYS::Get("attack_log_catapulted",
                              value::Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(bomb.cost))},
                                          {"v2", resourceName}}) +
                    "</font>");
  }
  _state() = 0;
  refreshWindow();
}

void ResourceBombs::Trigger(Point at, const CatapultBomb& bomb, int spread) {
  State& s = state();
  // The bomb's constructor searches its targets at once, so the yard must be in its final state
  // for this launch before the call.
  s.activeBombs[s.bombcounter] = std::make_unique<ResourceBomb>(at, bomb, spread);
  SOUNDS::Play(bombSound(bomb.resource));
  ++s.bombcounter;
  s.launched = true;
  EFFECTS::Hooks& hooks = EFFECTS::hooks();
  // Set once and left in place; with no bombs in flight Tick has nothing to do.
  if (!hooks.resourceBombsTick) hooks.resourceBombsTick = [] { ResourceBombs::Tick(); };
  if (std::shared_ptr<CATAPULTPOPUP> window = _mc().lock()) window->fired();
  // The entry has four values, or five when the player is in an alliance.
  value::Json stat = value::Json::array({27, bomb.resource, bomb.col, bomb.cost});
  if (ALLIANCES::_myAlliance()) stat.push_back(ALLIANCES::_allianceID());
  LOGGER::Stat(stat);
}

void ResourceBombs::Tick() {
  // The keys are copied because retire() erases from the map, and each is looked up again before
  // use.
  std::vector<int> keys;
  for (const auto& [key, bomb] : _activeBombs()) keys.push_back(key);
  for (int key : keys) {
    auto it = _activeBombs().find(key);
    if (it == _activeBombs().end()) continue;
    // Animating comes first, so a bomb whose last particle finishes now is retired in the same
    // call.
    it->second->Anim();
    if (it->second->Tick()) retire(key);
  }
}

void ResourceBombs::retire(int key) {
  auto it = _activeBombs().find(key);
  if (it == _activeBombs().end()) return;
  // The bomb leaves the map before the test for an empty one below, so the last bomb sees no
  // others in flight. This local owner destroys it when the function returns.
  std::unique_ptr<ResourceBomb> bomb = std::move(it->second);
  _activeBombs().erase(it);
  BASE::Save();
  bomb->Freeze();
  // Repairs wait for the last bomb; started earlier, they would run while others are still
  // falling.
  if (GLOBAL::mode() == "build" && _activeBombs().empty()) repairAfterBombs();
}

}  // namespace qf
