/*
 * Carries a monster from creation, through its steps and health changes, to its corpse. The
 * constructor makes one shared block for its points and handle token, attaches three base
 * properties and files it in a targeting cell; tick() then runs components, behaviour, movement
 * and drawing. Health changes pass through the defending components before armour or the maximum
 * limits them. Death has two stages, die() and completeDeath(), with a flier's sink between them.
 * A pool of ready-made rooms serves monsters created during a kept drawing.
 */
#include "monsters/MonsterBase.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "effects/EFFECTS.hpp"
#include "monsters/components/modifiers/MonsterOverdrives.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "pathing/PathFlood.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scratch.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/StepClock.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

struct BehaviourRow {
  Behaviour kind;
  std::string_view text;
  bool battle;
};
// Behaviour::Other has no row, so for it behaviourText answers an empty text and inBattleState
// answers false.
constexpr std::array<BehaviourRow, 17> kBehaviours{{
    {Behaviour::Attack, "attack", true},   {Behaviour::Retreat, "retreat", false},
    {Behaviour::Juice, "juice", false},    {Behaviour::Housing, "housing", false},
    {Behaviour::Pen, "pen", false},        {Behaviour::Defend, "defend", true},
    {Behaviour::Feed, "feed", false},      {Behaviour::Jump, "jump", false},
    {Behaviour::Decoy, "decoy", false},    {Behaviour::Bunker, "bunker", true},
    {Behaviour::Heal, "heal", true},       {Behaviour::Wander, "wander", false},
    {Behaviour::Bounce, "bounce", true},   {Behaviour::Hunt, "hunt", true},
    {Behaviour::Buff, "buff", true},       {Behaviour::Cage, "cage", false},
    {Behaviour::Freeze, "freeze", false},
}};

constexpr std::array<std::pair<Movement, std::string_view>, 5> kMovements{{
    {Movement::Walk, ""}, {Movement::Fly, "fly"}, {Movement::FlyLow, "fly_low"},
    {Movement::Burrow, "burrow"}, {Movement::Jump, "jump"},
}};

// Whole numbers, halves upward (-17.5 becomes -17).

std::string number(double v) { return value::numberToText(v); }

// An overdrive runs while its end time is at or after the game clock.
bool active(const SecNum& endTime) { return endTime.Get() >= GLOBAL::Timestamp(); }

// The modifier is looked up by its object, so the same shared one given at every update takes
// effect once instead of stacking. A property the monster does not have is passed over.
template <class Property, class Modifier>
void addOnce(Property& property, const std::shared_ptr<Modifier>& modifier) {
  if (property && !property->getModifier(modifier.get())) property->addModifier(modifier);
}

// The academy power-up of a creature in a player's record; 0 when none.
int academyPowerUp(const std::shared_ptr<Player>& player, const std::string& creatureID) {
  if (!player) return 0;
  auto record = player->m_upgrades.find(creatureID);
  return record != player->m_upgrades.end() ? record->second.powerup.value_or(0) : 0;
}

int wildPowerUp(const std::string& creatureID) {
  const value::Json& table = GLOBAL::_wmCreaturePowerups();
  if (!table.is_object() || !table.contains(creatureID)) return 0;
  return value::toInt32(value::toNumber(table[creatureID]));
}

std::string randomSuffix() { return std::to_string(cosmeticRandom().range(1, 4)); }


}  // namespace

std::string_view behaviourText(Behaviour b) {
  for (const BehaviourRow& r : kBehaviours)
    if (r.kind == b) return r.text;
  return "";
}

BehaviourName::BehaviourName(std::string_view text) {
  for (const BehaviourRow& r : kBehaviours) {
    if (r.text == text) {
      kind_ = r.kind;
      return;
    }
  }
  kind_ = Behaviour::Other;
  other_ = std::string(text);
}

bool BehaviourName::inBattleState() const {
  for (const BehaviourRow& r : kBehaviours)
    if (r.kind == kind_) return r.battle;
  return false;
}

Movement movementFromText(std::string_view text) {
  for (const auto& [m, t] : kMovements)
    if (t == text) return m;
  return Movement::Walk;
}

std::string_view movementText(Movement m) {
  for (const auto& [k, t] : kMovements)
    if (k == m) return t;
  return "";
}

MonsterHandle::MonsterHandle(MonsterBase* monster) {
  if (monster) token_ = monster->handleToken_;
}

// The monster's own points and its handle token, made in one block: each still reads as an
// object of its own.
struct MonsterBase::OwnPoints {
  // Pointers to these members share the block's count, so anyone still holding a monster's
  // position keeps all of it alive, self included, after the monster is gone.
  Point position, raster, shadow, aim;
  MonsterBase* self = nullptr;
};

namespace {

// Path rooms and attack-delay names made ahead, handed to monsters made while drawing.
struct KeptRooms {
  std::vector<std::vector<Point>> paths;
  std::vector<std::string> names;
};
KeptRooms& keptRooms() {
  static KeptRooms rooms;
  return rooms;
}

constexpr std::size_t kWaypointRoom = pathing::kGridWidth;

std::vector<Point> waypointRoom() {
  std::vector<Point> room;
  KeptRooms& kept = keptRooms();
  if (kept::drawing() && !kept.paths.empty()) {
    room = std::move(kept.paths.back());
    kept.paths.pop_back();
  } else {
    room.reserve(kWaypointRoom);
  }
  return room;
}

}  // namespace

// Tops the pool up to the number asked for instead of adding to it: with 3 rooms left and 5
// wanted, 2 are made. Each name's capacity is reserved now so that assigning the text later needs
// no allocation.
void MonsterBase::KeepRooms(std::size_t monsters) {
  KeptRooms& kept = keptRooms();
  kept.paths.reserve(monsters);
  kept.names.reserve(monsters);
  while (kept.paths.size() < monsters) {
    kept.paths.emplace_back();
    kept.paths.back().reserve(kWaypointRoom);
  }
  while (kept.names.size() < monsters) kept.names.emplace_back().reserve(std::string_view(k_ATTACK_DELAY_PROPERTY).size());
}

// The block is made before the delegated constructor runs, because several members are initialised
// as pointers into it.
MonsterBase::MonsterBase() : MonsterBase(std::allocate_shared<OwnPoints>(kept::Allocator<OwnPoints>{})) {}

MonsterBase::MonsterBase(const std::shared_ptr<OwnPoints>& own)
    : _id(std::to_string(GLOBAL::NextCreepID())),
      _tmpPoint(own, &own->position),
      _rasterPt(own, &own->raster),
      _shadowPt(own, &own->shadow),
      handleToken_(own, &own->self),
      ownTargetPoint_(own, &own->aim) {
  own->self = this;
  // Room for a walk the width of the yard's path grid, so a new path mid-battle is copied
  // into it.
  constexpr std::size_t kComponentRoom = 6;
  _waypoints = waypointRoom();
  // The game object's three properties: move speed raw 1, armour raw 0 within 0..1,
  // maximum health raw 0 from 0.
  // One room for them and a status effect or two; the longest name is made once.
  _components.reserve(kComponentRoom);
  static const std::string kAttackDelayName = k_ATTACK_DELAY_PROPERTY;
  const kept::Allocator<CModifiableProperty> room;
  addComponent(std::allocate_shared<CModifiableProperty>(room, CModifiableProperty::kLargest, 0, 0.5), k_LOOT_PROPERTY);
  damageProperty = std::allocate_shared<CModifiableProperty>(room);
  addComponent(damageProperty, k_DAMAGE_PROPERTY);
  attackDelayProperty = std::allocate_shared<CModifiableProperty>(room, CModifiableProperty::kLargest, 0);
  if (KeptRooms& kept = keptRooms(); kept::drawing() && !kept.names.empty()) {
    attackDelayProperty->name = std::move(kept.names.back());  // the name is copied into its room
    kept.names.pop_back();
  }
  addComponent(attackDelayProperty, kAttackDelayName);
  // Comes last, as the targeting cells are handed the monster itself along with its finished id
  // and position.
  node = Targeting::CreepCellAdd(*_tmpPoint, _id, this);
}

// Handles can't rely on the weak token expiring, since a chaser that shares _tmpPoint keeps the
// whole block alive; the token is therefore nulled by hand. The tweens go first so that no
// callback holding this monster runs afterwards.
MonsterBase::~MonsterBase() {
  tweens.clear();
  *handleToken_ = nullptr;
  // The cells must never hold a monster that is gone.
  if (GameContext::live() && GameContext::current().find<Targeting::State>()) {
    // Both values of the flag are asked for, because the monster may go at any stage: die()
    // removes with false and corpseDeath() with true.
    Targeting::CreepCellDelete(_id, node, false);
    Targeting::CreepCellDelete(_id, node, true);
  }
}

// Both masks are assigned whole, which drops an invisible bit set earlier, so this belongs before
// any setInvisible call.
void MonsterBase::setInitialFriendlyFlags(bool friendly) {
  m_attackFlags = friendly ? Targeting::k_TARGETS_ATTACKERS : Targeting::k_TARGETS_DEFENDERS;
  m_defenseFlags = friendly ? Targeting::k_TARGETS_DEFENDERS : Targeting::k_TARGETS_ATTACKERS;
}

void MonsterBase::setInvisible(bool value) {
  m_isInvisible = value;
  if (value)
    m_defenseFlags |= Targeting::k_TARGETS_INVISIBLE;
  else
    m_defenseFlags &= ~Targeting::k_TARGETS_INVISIBLE;
}

double MonsterBase::width() const { return _graphicMC ? _graphicMC->width() : 0; }
double MonsterBase::height() const { return _graphicMC ? _graphicMC->height() : 0; }

double MonsterBase::lootingMultiplier() const {
  const auto* loot = dynamic_cast<const CProperty*>(getComponentByName(k_LOOT_PROPERTY));
  return loot ? loot->value() : 1;
}

std::string MonsterBase::getStatsString() const {
  std::string s = _creatureID + "(" + textForm() + ")\n";
  s += "damage: " + number(damage()) + "\n";
  s += "attack delay: " + number(attackDelay()) + "\n";
  s += "move speed: " + number(moveSpeed()) + "\n";
  s += "armor: " + number(1 - armor()) + "(doesnt reflect STORE armor)\n";
  s += "health: " + number(health()) + "\n";
  s += "max health: " + number(maxHealth()) + "\n";
  s += "loot bonus: " + number(lootingMultiplier()) + "\n";
  return s;
}

// Negative amounts hurt and positive ones heal; the result is the change applied. At health 0
// nothing happens, so a heal can't revive. With no defending component, a blow of -10 against
// armour 0.25 reaches damaged() as -7.5, rounds half up to -7, and that is both returned and taken
// off the health.
double MonsterBase::modifyHealth(double amount, ITargetable* source) {
  if (health() == 0) return 0;
  double requested = amount;
  // A component may leave the list in its onDefend: walk a copy, made only when one defends.
  const auto defends = [](const ComponentPtr& c) { return dynamic_cast<IDefendingComponent*>(c.get()) != nullptr; };
  if (std::any_of(_components.begin(), _components.end(), defends)) {
    for (const ComponentPtr& c : std::vector<ComponentPtr>(_components.begin(), _components.end()))
      if (auto* defending = dynamic_cast<IDefendingComponent*>(c.get())) amount = defending->onDefend(this, amount, source);
  }
  // Adding and comparing catches a change cancelled by the components as well as one too small to
  // alter the sum; both end here without the hooks or a report.
  if (amount + health() == health()) return 0;
  if (amount < 0) {
    const double armour = armor();
    if (armour != 0) amount *= 1 - armour;
    damaged(amount);
  } else {
    // A heal is cut to what is missing: 25 points at 90 of 100 become 10, which is what healed()
    // receives. The picture is wiped as soon as the maximum is reached.
    if (health() + amount >= maxHealth()) {
      if (_graphic) _graphic->fillRect({0, 0, _graphic->width(), _graphic->height()}, 0);
      amount = maxHealth() - health();
    }
    healed(amount);
  }
  amount = value::roundHalfUp(amount);
  requested = value::roundHalfUp(requested);
  if (GLOBAL::_aiDesignMode()) {
    std::string line = textForm() + " was modified for " + number(amount);
    if (requested != amount) line += "(" + number(requested) + " - " + number(requested - amount) + ")";
    line += " health points, left with " + number(health() + amount) + " out of " + number(maxHealth()) + "hp";
    print(line);
  }
  // Reported before the health is written, so health() still reads the old value during this call.
  // For a blow the last argument is what was held back: -7 applied out of -10 gives 7 and 3. A
  // heal is reported as negative damage with 0.
  ATTACK::damage(-amount, this, amount < 0 ? amount - requested : 0);
  _health.Set(health() + amount);
  return amount;
}

void MonsterBase::addStatusEffect(const std::shared_ptr<CStatusEffect>& effect) {
  if (!effect) return;
  Component* attached = findComponent([&](const Component& c) { return effect->isSameKind(c); });
  if (auto* same = dynamic_cast<CStatusEffect*>(attached)) {
    same->renew();
    return;
  }
  addComponent(effect);
}

void MonsterBase::addComponent(const ComponentPtr& component, const std::string& name, std::uint32_t priority) {
  if (!component) return;
  Components& list =
      dynamic_cast<IAttackingComponent*>(component.get()) ? _attackComponents : _components;
  // Goes in front of the first entry whose own priority is below the one given, so equal ones keep
  // their order of arrival. With the default 0 nothing is lower and the component lands at the
  // end; since tick() walks backwards, it is then ticked first in its list.
  auto at = std::find_if(list.begin(), list.end(), [&](const ComponentPtr& c) { return c->priority < priority; });
  list.insert(at, component);
  component->registerWith(this, name);
}

void MonsterBase::removeComponent(Component* component) {
  if (!component) return;
  Components& list = dynamic_cast<IAttackingComponent*>(component) ? _attackComponents : _components;
  const ComponentPtr keep = component->weak_from_this().lock();  // alive through its onUnregister
  // Unregistering runs first and may change the list, so the position is searched for afterwards;
  // an entry that is gone by then is just not found.
  component->unregister();
  auto it = std::find_if(list.begin(), list.end(), [&](const ComponentPtr& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

Component* MonsterBase::getComponent(const Component* component) const {
  return findComponent([&](const Component& c) { return &c == component; });
}

Component* MonsterBase::getComponentByName(const std::string& wanted) const {
  return findComponent([&](const Component& c) { return c.name == wanted; });
}

bool MonsterBase::tick(int n) {
  if (_dead) return true;
  // A component that leaves during its tick spares those before it; one added now waits.
  Scratch<ComponentPtr> snapshot;  // each list's as its turn comes
  for (const auto* list : {&_components, &_attackComponents}) {
    snapshot->assign(list->begin(), list->end());
    // Counting down from the size handles an empty list too. The owner test passes over a
    // component detached by one ticked earlier, although the snapshot still keeps it alive.
    for (std::size_t i = snapshot->size(); i-- > 0;)
      if ((*snapshot)[i]->owner == this) (*snapshot)[i]->tick(n);
  }
  const bool finished = tickState(n);
  move();
  render();
  return finished;
}

void MonsterBase::addFilter(const DisplayFilterPtr& filter) {
  if (std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end()) m_filters.push_back(filter);
}

void MonsterBase::removeFilter(const DisplayFilterPtr& filter) {
  auto it = std::find(m_filters.begin(), m_filters.end(), filter);
  if (it != m_filters.end()) m_filters.erase(it);
}

// Colour 0 stands for no glow. A running glow is recoloured in place: the filter list shares the
// object, so it needs no change.
void MonsterBase::addGlow(std::uint32_t color) {
  if (color != 0) {
    if (_glow) {
      _glow->color = color;
    } else {
      _glow = std::make_shared<GlowFilter>();
      _glow->color = color;
      addFilter(_glow);
    }
  } else if (_glow) {
    removeFilter(_glow);
    _glow.reset();
  }
}

void MonsterBase::updateBuffs() {
  if (m_isCleared) return;
  std::uint32_t color = 0;
  const bool damageOn = active(_friendly ? GLOBAL::_monsterOverdrive() : GLOBAL::_attackerMonsterOverdrive());
  const bool defenceOn =
      active(_friendly ? GLOBAL::_monsterDefenseOverdrive() : GLOBAL::_attackerMonsterDefenseOverdrive());
  const bool speedOn = active(_friendly ? GLOBAL::_monsterSpeedOverdrive() : GLOBAL::_attackerMonsterSpeedOverdrive());
  // Once given, an overdrive's modifiers stay for the monster's life; only the glow follows.
  if (damageOn) {
    addOnce(damageProperty, MonsterDust::k_damageModifier());
    color |= MonsterDust::k_color;
  }
  if (defenceOn) {
    addOnce(armorProperty, BeastMode::k_armorModifier());
    color |= BeastMode::k_color;
  }
  if (speedOn) {
    addOnce(moveSpeedProperty, HyperSpeed::k_moveSpeedModifier());
    addOnce(attackDelayProperty, HyperSpeed::k_attackSpeedModifier());
    color |= HyperSpeed::k_color;
  }
  addGlow(color);
}

bool MonsterBase::poweredUp() const { return powerUpLevel() != 0; }

// The first source that applies wins. A friendly monster asks the player's own academy; a hostile
// one takes a non-zero wild level first, and the attacking player's academy counts only outside
// build mode.
int MonsterBase::powerUpLevel() const {
  if (isDisposable) return 0;
  if (_friendly) return academyPowerUp(GLOBAL::player(), _creatureID);
  if (const int wild = wildPowerUp(_creatureID)) return wild;
  if (GLOBAL::mode() == "build") return 0;
  return academyPowerUp(GLOBAL::attackingPlayer(), _creatureID);
}

void MonsterBase::clearRasterData() {
  if (_rasterData) _rasterData->clear();
  if (_shadowData) _shadowData->clear();
  _rasterData.reset();
  _shadowData.reset();
  _rasterPt.reset();
  _shadowPt.reset();
}

void MonsterBase::clear() {
  _health.Set(0);
  if (_house) {
    auto& list = _house->_creatures;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
  }
  clearRasterData();
  _graphic.reset();
  _graphicMC.reset();
  _shadow.reset();
  _shadowMC.reset();
  GameObject::clear();
}

void MonsterBase::die() {
  // A dying flier's sink is started once; dying again would push its end back. A flier that
  // sank at the juicer is dying already and ends now.
  if (_dead || (_dying && !m_juiceReady)) return;
  Targeting::CreepCellDelete(_id, node, false);
  _dying = true;
  // A flier is dying but not dead for the length of the sink, and completeDeath() follows from the
  // tween. The callback holds a bare this, so it is tied to the monster's own tweens, which the
  // destructor clears. The picture ends at its y plus the altitude: 40 with altitude 60 sinks to
  // 100.
  if (isFlier(_movement) && !m_juiceReady) {
    fx::TweenOptions options;
    options.ease = fx::ease::sineOut;
    options.scope = &tweens;
    options.overwrite = fx::Overwrite::None;
    options.onComplete = [this] { completeDeath(); };
    if (_graphicMC) {
      // The picture is the tween's target and only property: a tween checks its target lives
      // before it reads or sets, so the accessors hold it plainly (kept without an allocation).
      DisplayObject* picture = _graphicMC.get();
      StepClock::tweener().to(_graphicMC, k_FLIER_SINK_SECONDS,
                              {fx::TweenProp{"y", [picture] { return picture->y(); },
                                             [picture](double v) { picture->setY(v); }, _graphicMC->y() + _altitude}},
                              options);
    } else {
      StepClock::tweener().delayedCall(k_FLIER_SINK_SECONDS, options.onComplete, &tweens);
    }
    return;
  }
  completeDeath();
}

void MonsterBase::completeDeath() {
  if (_dead) return;
  SOUNDS::Play("monsterland" + randomSuffix());
  // Must come before clear(), which sets the health to 0: a monster that goes with health left
  // would otherwise count as a kill and splat.
  if (health() <= 0) {
    dispatchEvent(Event(k_DEATH_EVENT));
    value::Json& counters = QUESTS::_global();
    if (!counters.is_object()) counters = value::Json::object();
    counters["kills"] = QUESTS::counter("kills") + 1;
    deathSplat();
  }
  while (!_components.empty()) removeComponent(_components.back().get());
  while (!_attackComponents.empty()) removeComponent(_attackComponents.back().get());
  // The components were detached above, so their unregistering could still reach the pictures that
  // are dropped here. They are taken from the back with the list tested anew each time, since one
  // removal may take others along.
  clear();
  _dead = true;
  // The body is filed again where it fell, until corpseDeath() removes it. Disposable monsters and
  // ids starting with G get no such entry.
  if (!isDisposable && _creatureID.rfind('G', 0) != 0) node = Targeting::CreepCellAdd(*_tmpPoint, _id, this);
}

void MonsterBase::corpseDeath() { Targeting::CreepCellDelete(_id, node, true); }

void MonsterBase::deathSplat() {
  SOUNDS::Play("splat" + randomSuffix());
  EFFECTS::CreepSplat(_creatureID, x(), y());
}

}  // namespace qf
