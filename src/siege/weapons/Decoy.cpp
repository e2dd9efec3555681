/*
 * Runs one decoy drop in phases. onActivation builds the sprites and starts a timed fall, land
 * switches on the pull, cadence keeps it going, and onDeactivation deals the blast and swaps in
 * the explosion animation, which cadence plays out before the container leaves the map. The flags
 * active, handlerAttached_ and exploded_ carry the phase from one step to the next, because an
 * attack can end while the decoy is still falling. Pulled monsters are held by handle in
 * attracted, so one that is gone reads as null and is dropped from the list.
 */
#include "siege/weapons/Decoy.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "buildings/BMUSHROOM.hpp"
#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/value.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kMostDecoyDamage = 23500;

std::shared_ptr<SpriteSheetAnimation> decoyAnimation(const char* code, int frames) {
  return std::make_shared<SpriteSheetAnimation>(SPRITES::sheetData(code), frames);
}

// The defenders a decoy reaches: those defending, walking back to a bunker or already
// following a decoy, and champions.
bool heldByTheDefence(const MonsterBase& m) {
  const Behaviour b = m._behaviour.kind();
  // The Decoy case keeps creeps that already follow in the list. Without it they would fall out of
  // monstersInRange, and updatePull would release them on its next run.
  return b == Behaviour::Defend || b == Behaviour::Bunker || b == Behaviour::Decoy ||
         dynamic_cast<const ChampionBase*>(&m) != nullptr;
}

bool isMushroomBuilding(const BFOUNDATION& b) { return dynamic_cast<const BMUSHROOM*>(&b) != nullptr || b._type == 7; }

}  // namespace

Decoy::Decoy() : SiegeWeapon(ID, kDropTarget) {}
Decoy::~Decoy() = default;

// The clamp comes before the conversion to int: a level value of 30000 gives 23500, a negative one
// gives 0.
int Decoy::damage() const { return value::toInt32(std::clamp(valueOf(DAMAGE), 0.0, kMostDecoyDamage)); }

// The graphic is centred on the drop point, so half its height down is its lower edge: y 200 with
// a graphic 100 high gives 250. Without a graphic it is the drop point itself.
Point Decoy::lurePoint() const { return {x, y + (decoyGraphic ? decoyGraphic->height() / 2 : 0)}; }

std::vector<MonsterBase*> Decoy::monstersInRange() const {
  std::vector<MonsterBase*> out;
  // Empty before the landing and again after the blast, so a drop that ends in mid-fall hits no
  // monsters, only buildings.
  if (!active) return out;
  const Point drop{x, y};
  const double reach = range();
  const auto within = [&](const MonsterBase& m) { return GLOBAL::QuickDistance({m.x(), m.y()}, drop) <= reach; };
  // The guardian is taken on distance alone; the behaviour test applies to the creature list
  // below.
  if (MonsterBase* champion = CREATURES::_guardian(); champion && within(*champion)) out.push_back(champion);
  for (const auto& [id, m] : CREATURES::_creatures())
    if (m && heldByTheDefence(*m) && within(*m)) out.push_back(m);
  return out;
}

// Needs a container and a non-null graphic. The old graphic is detached first, and the new one
// goes in at index 0 so that the fuse stays drawn in front of it.
void Decoy::setDecoyGraphic(std::shared_ptr<SpriteSheetAnimation> graphic) {
  if (decoyGraphic)
    if (DisplayObjectContainer* parent = decoyGraphic->parent()) parent->removeChild(decoyGraphic);
  decoyGraphic = std::move(graphic);
  decoyGraphic->render();
  decoyGraphic->setPosition(-decoyGraphic->width() / 2, -decoyGraphic->height() / 2);
  container->addChildAt(decoyGraphic, 0);
}

void Decoy::onActivation(double dropX, double dropY) {
  for (const char* code : {DECOY_WAVE, DECOY_FUSE, DECOY_EXPLOSION}) SPRITES::SetupSprite(code);
  // Nothing of an earlier drop stays on the map.
  removeContainer();
  // Clearing both scopes keeps a landing or a fuse start of the earlier drop from acting on this
  // one.
  fall_.clear();
  fuseStart_.clear();
  fusePending_ = false;
  handlerAttached_ = false;
  exploded_ = false;
  active = false;
  decoyGraphic.reset();

  x = dropX;
  y = dropY;
  container = std::make_shared<Sprite>();
  container->setPosition(x, y);
  setDecoyGraphic(decoyAnimation(DECOY_WAVE, kWaveFrames));
  fuse = decoyAnimation(DECOY_FUSE, kFuseFrames);
  // Placed relative to the wave graphic, so that graphic has to be set and centred first.
  fuse->setPosition(decoyGraphic->x() - 8, decoyGraphic->y() + 30);
  fuse->render();
  container->addChild(fuse);
  if (const SpritePtr& layer = MAP::_BUILDINGTOPS()) layer->addChild(container);

  // Only the sprite is lifted. The members x and y stay at the landing point, and all range tests
  // use them, never the sprite's position.
  container->setY(y - kFallHeight);
  fx::TweenOptions fall;
  fall.ease = fx::ease::expoIn;
  fall.scope = &fall_;
  fall.onComplete = [this] { land(); };
  StepClock::tweener().to(container, kFallSeconds,
                          {fx::prop(container, "y", &DisplayObject::y, &DisplayObject::setY, y)}, std::move(fall));
  fusePending_ = true;
  // The delay counts from the drop, fall included: a duration of 10 seconds lights the fuse 9.5
  // seconds after activation.
  StepClock::tweener().delayedCall(
      duration() - kFuseLeadSeconds,
      [this] {
        fusePending_ = false;
        if (fuse) fuse->play();
      },
      &fuseStart_);
  attracted.clear();
  SOUNDS::Play(LAND_SOUND);
}

void Decoy::land() {
  // An attack that ended during the fall has already set it off.
  if (exploded_) return;
  active = true;
  // Loops practically without end; the channel is kept because onDeactivation has to stop it.
  loopingChannel = SOUNDS::Play(LOOPING_SOUND, 0.8, 0, std::numeric_limits<int>::max());
  decoyGraphic->doesRepeat = true;
  decoyGraphic->play();
  handlerAttached_ = true;
  // Bunkers in range open at the moment of landing, without waiting for the first cadence run.
  ejectBunkers();
}

void Decoy::cadence() {
  if (!handlerAttached_ || !decoyGraphic) return;
  decoyGraphic->update();
  // While active, each run renews the pull. After the blast only the explosion animation advances,
  // and its last frame detaches the handler and takes the container off the map.
  if (active) {
    updatePull();
    if (fuse) fuse->update();
  } else if (decoyGraphic->currentFrame >= decoyGraphic->totalFrames) {
    handlerAttached_ = false;
    removeContainer();
  }
}

void Decoy::updatePull() {
  const std::vector<MonsterBase*> inRange = monstersInRange();
  for (MonsterBase* m : inRange) {
    auto* creep = dynamic_cast<CreepBase*>(m);
    if (!creep) continue;  // champions are never drawn in
    const bool known = std::any_of(attracted.begin(), attracted.end(),
                                   [&](const MonsterHandle& h) { return h.get() == creep; });
    if (!known) attract(*creep);
  }
  // Backwards, because release erases the entry at i: the entries still to be visited keep their
  // indexes.
  for (std::size_t i = attracted.size(); i-- > 0;) {
    MonsterBase* m = attracted[i].get();
    if (!m || std::find(inRange.begin(), inRange.end(), m) == inRange.end()) release(i);
  }
  ejectBunkers();
}

void Decoy::attract(CreepBase& creep) {
  attracted.emplace_back(&creep);
  creep.addStatusEffect(std::make_shared<DecoyEffect>(&creep));
  creep.changeModeDecoy();
}

void Decoy::release(std::size_t index) {
  // Copied before the erase, which destroys the element. If the monster is already gone the handle
  // gives null, and only the list entry is removed.
  const MonsterHandle handle = attracted[index];
  attracted.erase(attracted.begin() + static_cast<std::ptrdiff_t>(index));
  if (auto* creep = dynamic_cast<CreepBase*>(handle.get())) {
    creep->findDefenseTargets();
    creep->removeStatusEffect<DecoyEffect>();
  }
  fuseStart_.clear();
  fusePending_ = false;
}

void Decoy::ejectBunkers() {
  std::vector<BFOUNDATION*> overlap;
  BASE::GetBuildingOverlap(x, y, range(), overlap);
  for (BFOUNDATION* b : overlap)
    if (auto* bunker = dynamic_cast<BUILDING22*>(b)) bunker->EjectCreeps({x, y});
}

void Decoy::onDeactivation() {
  // Set first, so that a fall still running ends in a land that does nothing instead of starting
  // the pull and the looping sound.
  exploded_ = true;
  const Point drop{x, y};
  const double reach = range();
  std::vector<IAttackable*> targets;
  // Collected while active still holds; clearing the flag any earlier would leave every monster
  // out of the blast.
  for (MonsterBase* m : monstersInRange()) targets.push_back(m);
  for (const auto& [key, b] : BASE::_buildingsAll()) {
    (void)key;
    // Buildings need to be nearer than monsters: with a range of 200, monsters count up to and
    // including 200, buildings only below 130.
    if (b && !isMushroomBuilding(*b) && GLOBAL::QuickDistance({b->x(), b->y()}, drop) < reach * kBuildingBlastShare)
      targets.push_back(b);
  }
  Targeting::DealLinearAEDamage(drop, reach, damage(), targets);
  for (std::size_t i = attracted.size(); i-- > 0;) release(i);

  SOUNDS::Play(EXPLOSION_SOUND);
  if (loopingChannel) loopingChannel.stop();
  loopingChannel = {};
  if (fuse && container) container->removeChild(fuse);
  fuse.reset();
  fuseStart_.clear();
  fusePending_ = false;
  // No container means there is no drop on the map to show a blast for; setDecoyGraphic would have
  // nothing to attach to.
  if (container) {
    setDecoyGraphic(decoyAnimation(DECOY_EXPLOSION, kExplosionFrames));
    decoyGraphic->doesRepeat = false;
    decoyGraphic->play();
    // Ended during the fall, the handler was never attached: it shows the blast all the same.
    handlerAttached_ = true;
  }
  active = false;
}

void Decoy::removeContainer() {
  if (container)
    if (DisplayObjectContainer* parent = container->parent()) parent->removeChild(container);
  container.reset();
}

}  // namespace qf
