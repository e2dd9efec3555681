/*
 * Builds a champion from table values for its level and keeps its stats, picture and place in the
 * yard up to date. Construction has two stages: the first fills in identity, stats and position,
 * and finishConstruction then makes the pictures, which depend on the movement already set, starts
 * the entry and renders. Later changes come through levelSet, which refills health and replaces
 * the picture, and updateBuffs, which adds the food bonus again. Both write stats through
 * applyStats. Clearing empties the guardian slots that hold this champion before the base class
 * cleans up.
 */
#include "monsters/champions/ChampionBase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kShadowWidth = 52, kShadowHeight = 50;
constexpr double kShadowX = -21, kShadowY = -26;
constexpr double kLootBonus = 1.5;  // on the base's 0.5: blows take twice the loot
constexpr int kStatChampionEvolved = 57;
const std::string kBigShadow = "bigshadow";

double now() { return static_cast<double>(GLOBAL::Timestamp()); }

}  // namespace

// The delegated constructor leaves the pictures out. Virtual calls made from this body do not
// reach overrides of a derived class, whose own part is not built yet.
ChampionBase::ChampionBase(const ChampionArgs& args) : ChampionBase(args, DeferSprite{}) { finishConstruction(); }

// Only packs its arguments, so it ends in the same two stages as the form above.
ChampionBase::ChampionBase(const std::string& behaviour, Point position, double rotation,
                           std::optional<Point> targetCenter, bool friendly, BFOUNDATION* house, int level, int feeds,
                           double feedTime, int type, std::int32_t health, int foodBonus, int powerLevel)
    : ChampionBase(ChampionArgs{.behaviour = behaviour,
                                .position = position,
                                .rotation = rotation,
                                .targetCenter = targetCenter,
                                .friendly = friendly,
                                .house = house,
                                .level = level,
                                .feeds = feeds,
                                .feedTime = feedTime,
                                .type = type,
                                .health = health,
                                .foodBonus = foodBonus,
                                .powerLevel = powerLevel}) {}

ChampionBase::ChampionBase(const ChampionArgs& a, DeferSprite) {
  // 1. The side.
  _friendly = a.friendly;
  setInitialFriendlyFlags(a.friendly);

  // 2. Identity, feeding and home.
  const int level = std::max(a.level, 1);
  // The raised level is used for every table read below: a given level of 0 is treated as 1.
  _level.Set(level);
  _middle = 5 * level;
  _type = a.type;
  // Must be set before the first call of stat, which looks the champion up by this id.
  _creatureID = "G" + std::to_string(a.type);
  _feeds.Set(a.feeds);
  // A feed time of 0 or less starts a new feeding period from now; a positive one is kept.
  _feedTime.Set(a.feedTime > 0 ? a.feedTime : now() + stat("feedTime", level));
  _foodBonus.Set(a.foodBonus);
  _powerLevel.Set(a.powerLevel);
  _lastHeal = static_cast<std::int32_t>(GLOBAL::Timestamp());
  _house = a.house;
  _spawnTime = static_cast<std::int32_t>(GLOBAL::Timestamp());
  // Rounded down to steps of 100, also below zero: (250, -30) becomes (200, -100).
  _spawnPoint = {std::floor(a.position.x / 100) * 100, std::floor(a.position.y / 100) * 100};
  _targetGroup = 3;
  _waypoints.clear();
  _targetCreeps.clear();
  _targetCreeps.reserve(Targeting::kCrowdRoom);  // its searches list the crowd around it
  _targetCreep = nullptr;
  _mc->setMouseEnabled(false);
  _speed = 0;

  // 3 to 5. The stats of the level and food bonus; the health given, within 1 and the maximum.
  const bool withBonus = _foodBonus.Get() > 0;
  // Must precede setHealth below, which reads the maximum that this sets.
  applyStats(level, withBonus);
  _regen = value::toInt32(stat("healtime", level));
  // With a maximum of 3000, a given 5000 becomes 3000, and 0 or less becomes 1, so a champion
  // never starts dead.
  setHealth(a.health > 0 ? std::min<double>(a.health, maxHealth()) : 1);
  _movement = movementAt(level);
  _buff = buffAt(level, withBonus);
  // A table value of 0 leaves the radius the object already has.
  if (const double radius = stat("buffRadius", level); radius != 0) _buffRadius = radius;

  // 6. Behaviour, place and facing.
  _behaviour = a.behaviour;
  attackDelayProperty->setValue(kAttackDelay);
  _targetPosition = std::make_shared<Point>(a.position);
  _targetCenter = a.targetCenter.value_or(Point{});
  _mc->setX(a.position.x);
  _mc->setY(a.position.y);
  *_tmpPoint = a.position;
  // NaN and infinite rotations start as 0.
  m_rotation = std::isfinite(a.rotation) ? a.rotation : 0;
  _attacking = false;
  setAttackFlags(attackFlags() | Targeting::k_TARGETS_GROUND);
}

void ChampionBase::finishConstruction() {
  // 7 and 8. The pictures; altitude and how it is hit follow the movement it is made with.
  setupSprite();
  // The flags are added to those already set, so other ways of being hit are kept.
  if (flier()) {
    _altitude = kFlyingAltitude;
    setDefenseFlags(defenseFlags() | Targeting::k_TARGETS_FLYING);
  } else {
    _altitude = 0;
    setDefenseFlags(defenseFlags() | Targeting::k_TARGETS_GROUND);
  }

  // 9. A dropped walker falls into the yard when it is on show; a flier arrives at height.
  if (_behaviour == Behaviour::Bounce) {
    // Only the fall delays the attack, until its tween is done. When nothing is on show the
    // champion attacks at once.
    if (StepClock::yardDrawn() && !flier()) {
      land();
    } else {
      // render moves the display object but not the picture inside it, so the height is applied to
      // the picture once, here.
      if (flier() && _graphicMC) _graphicMC->setY(_graphicMC->y() - _altitude);
      changeModeAttack();
    }
  }

  // 10.
  render();
  // Added once for the champion's life; applyStats does not touch the loot property, so level
  // changes cannot stack it.
  if (auto* loot = dynamic_cast<CModifiableProperty*>(getComponentByName(k_LOOT_PROPERTY)))
    loot->addModifier(std::make_shared<AdditionPropertyModifier>(kLootBonus));
}

double ChampionBase::stat(const char* key, int level) const {
  return CHAMPIONCAGE::GetGuardianProperty(_creatureID, level, key).number();
}

// Bonus tables are indexed by the food bonus, not the level: a level 5 champion with a bonus of 2
// reads entry 2.
double ChampionBase::bonus(const char* key) const {
  return stat(key, static_cast<int>(_foodBonus.Get()));
}

void ChampionBase::applyStats(int level, bool withBonus) {
  // Without a bonus the table is not asked at all, so a food bonus of 0 never serves as an index.
  const auto plus = [&](const char* key) { return withBonus ? bonus(key) : 0; };
  // The halving covers the bonus too: speed 3 with bonus 1 gives 2.
  moveSpeedProperty->setValue((stat("speed", level) + plus("bonusSpeed")) / 2);
  maxHealthProperty->setValue(stat("health", level) + plus("bonusHealth"));
  // Each part is cut to a whole number before adding: 10.6 and 1.6 give 11, not 12.
  damageProperty->setValue(std::trunc(stat("damage", level)) + std::trunc(plus("bonusDamage")));
  m_range = stat("range", level) + plus("bonusRange");
}

double ChampionBase::buffAt(int level, bool withBonus) const {
  return stat("buffs", level) + (withBonus ? bonus("bonusBuffs") : 0);
}

Movement ChampionBase::movementAt(int level) const {
  return movementFromText(CHAMPIONCAGE::GetGuardianProperty(_creatureID, level, "movement").text());
}

// Pictures and offsets stop at the number of health entries: level 7 with 6 entries uses 6. A
// value that is not a list counts as one entry.
int ChampionBase::spriteLevel() const {
  const GuardianValue healths = CHAMPIONCAGE::GetGuardianProperties(_creatureID, "health");
  const int entries = healths && healths.json().is_array() ? static_cast<int>(healths.json().size()) : 1;
  return std::min(static_cast<int>(_level.Get()), std::max(entries, 1));
}

void ChampionBase::setupSprite() {
  // Fliers take two draws from the simulation stream and walkers one; changing that shifts every
  // later draw.
  Random& random = simulationRandom();
  _frameNumber = static_cast<std::int32_t>(random.range(0, 7));
  _spriteID = _creatureID + "_" + std::to_string(spriteLevel());
  SPRITES::SetupSprite(_spriteID);
  if (flier()) {
    SPRITES::SetupSprite(kBigShadow);
    _shadow = std::make_shared<BitmapData>(kShadowWidth, kShadowHeight, true, 0);
    auto shadow = std::make_shared<Bitmap>(_shadow);
    shadow->setX(kShadowX);
    shadow->setY(kShadowY);
    _shadowMC = shadow;
    // Fliers hover out of step.
    _frameNumber = static_cast<std::int32_t>(random.range(0, 1000));
  }
  makeGraphic();
  if (_shadow) _shadowData = RasterData::create(_shadow, _shadowPt, MAP::DEPTH_SHADOW);
}

void ChampionBase::makeGraphic() {
  // The old renderer entry is taken out before it is replaced, since levelSet calls this on a
  // champion already on show.
  if (_rasterData) _rasterData->clear();
  const std::shared_ptr<SpriteData> sheet = SPRITES::sheetData(_spriteID);
  const int width = sheet ? value::toInt32(sheet->width()) : 0;
  const int height = sheet ? value::toInt32(sheet->height()) : 0;
  // A bitmap of at least 1 by 1 is made even when the sheet or its size is missing.
  _graphic = std::make_shared<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0);
  _graphicMC = std::make_shared<Bitmap>(_graphic);
  const int at = spriteLevel();
  _graphicMC->setX(stat("offset_x", at));
  _graphicMC->setY(stat("offset_y", at));
  if (!_rasterPt) _rasterPt = std::make_shared<Point>();
  // The depth is a placeholder until updateRasterData works out the real one from the position.
  _rasterData = RasterData::create(_graphic, _rasterPt, std::numeric_limits<std::int32_t>::max());
}

void ChampionBase::land() {
  if (!_graphicMC) {
    changeModeAttack();
    return;
  }
  // The tween returns the picture to this y, so it must be read before the picture is lifted.
  const double rest = _graphicMC->y();
  _graphicMC->setY(rest - kDropHeight);
  fx::TweenOptions options;
  options.scope = &tweens;
  options.overwrite = fx::Overwrite::None;
  options.ease = fx::ease::bounceOut;
  options.onComplete = [this] {
    // The champion may die or be cleared while falling, and must not start an attack then.
    if (!_dead && !m_isCleared) changeModeAttack();
  };
  StepClock::tweener().to(_graphicMC, kDropSeconds,
                          {fx::prop(_graphicMC, "y", &DisplayObject::y, &DisplayObject::setY, rest)}, options);
}

int ChampionBase::tickLimit() const {
  switch (_behaviour.kind()) {
    case Behaviour::Cage:
    case Behaviour::Pen:
    case Behaviour::Juice:
    case Behaviour::Freeze:
      return INT_MAX;
    // A behaviour added later gets the limit of 1 unless it is listed above.
    default:
      return 1;
  }
}

void ChampionBase::levelSet(int level, int radud) {
  // A cleared champion has left the yard and has no stats left to set.
  if (level == _level.Get() || m_isCleared) return;
  // Comes first because spriteLevel, used for the sheet name and in makeGraphic, reads the stored
  // level.
  _level.Set(level);

  // The sheet and picture of the new level.
  _spriteID = _creatureID + "_" + std::to_string(spriteLevel());
  SPRITES::SetupSprite(_spriteID);
  makeGraphic();

  _feeds.Set(0);
  _feedTime.Set(now() + stat("feedTime", level));
  LOGGER::Log("fed", "level " + std::to_string(level));

  // The level's own values; the food bonus comes back with the next updateBuffs.
  applyStats(level, false);
  _regen = value::toInt32(stat("healtime", level));
  _movement = movementAt(level);
  // After applyStats, so the champion is healed to the maximum of its new level.
  setHealth(maxHealth());

  if (level >= 6) QUESTS::Check("upgrade_champ" + std::to_string(_type), 1);
  LOGGER::Stat(value::Json::array({kStatChampionEvolved, _creatureID, radud, level}));
  // Saved last, once the level, feeding and health are all in place.
  BASE::Save();
}

void ChampionBase::updateBuffs() {
  MonsterBase::updateBuffs();
  // The base call comes first and runs even for a cleared champion; only the stats are skipped.
  if (m_isCleared) return;
  const int level = static_cast<int>(_level.Get());
  const bool withBonus = _foodBonus.Get() > 0;
  applyStats(level, withBonus);
  _buff = buffAt(level, withBonus);
  // Speed and health are only ever lowered here. If the maximum drops from 1200 to 1000, health
  // 1100 becomes 1000 and 900 stays.
  if (_speed > moveSpeed()) _speed = moveSpeed();
  if (health() > maxHealth()) setHealth(maxHealth());
}

void ChampionBase::getNextSprite() {
  if (!_graphic || _spriteID.empty()) return;
  const double facing = m_rotation - 45;
  // A penned champion with no path stands idle, drawn without a frame number; in all other cases
  // _frameNumber picks the picture.
  if (_behaviour == Behaviour::Pen && !_hasPath)
    SPRITES::GetSprite(_graphic.get(), _spriteID, "idle", facing);
  else
    SPRITES::GetSprite(_graphic.get(), _spriteID, _attacking ? "attack" : "walking", facing, _frameNumber);
  if (flier() && _shadow) SPRITES::GetSprite(_shadow.get(), kBigShadow, kBigShadow, 0);
}

void ChampionBase::clear() {
  // Each slot is emptied only if it holds this very champion, so clearing an old one does not
  // remove its successor.
  if (CREATURES::_guardian().get() == this) CREATURES::_guardian() = nullptr;
  if (CREEPS::_guardian().get() == this) CREEPS::_guardian() = nullptr;
  MonsterBase::clear();
}

}  // namespace qf
