#pragma once
// Base of every monster in a yard (ordinary monsters and champions): identity and side,
// behaviour and movement, targets and position, the components and properties, the
// pictures, the health change through defending components and armour, the store
// overdrive buffs, power-ups and death.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "display/GameObject.hpp"
#include "monsters/components/CModifiableProperty.hpp"
#include "monsters/components/Component.hpp"
#include "platform/core/kept_blocks.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "rendering/RasterData.hpp"

namespace qf {

class BFOUNDATION;
class CStatusEffect;
class MonsterBase;

// What a monster does. The texts are the game's; a name outside the set is kept as text and
// matches no handler (Other).
enum class Behaviour : std::uint8_t {
  Attack, Retreat, Juice, Housing, Pen, Defend, Feed, Jump, Decoy, Bunker, Heal, Wander, Bounce, Hunt, Buff,
  Cage, Freeze,  // champions' own
  Other,
};
std::string_view behaviourText(Behaviour b);

class BehaviourName {
 public:
  BehaviourName() = default;
  BehaviourName(Behaviour b) : kind_(b) {}                // NOLINT: reads like the constants
  BehaviourName(std::string_view text);                   // NOLINT
  BehaviourName(const char* text) : BehaviourName(std::string_view(text)) {}  // NOLINT
  BehaviourName(const std::string& text) : BehaviourName(std::string_view(text)) {}  // NOLINT
  Behaviour kind() const { return kind_; }
  std::string_view text() const { return kind_ == Behaviour::Other ? std::string_view(other_) : behaviourText(kind_); }
  // Whether the behaviour is one of the fighting ones.
  bool inBattleState() const;
  friend bool operator==(const BehaviourName& a, Behaviour b) { return a.kind_ == b; }
  friend bool operator==(const BehaviourName& a, const BehaviourName& b) {
    return a.kind_ == b.kind_ && (a.kind_ != Behaviour::Other || a.other_ == b.other_);
  }

 private:
  Behaviour kind_ = Behaviour::Other;
  std::string other_;
};

// How a monster moves: walkers, the two fliers, burrowers and wall jumpers.
enum class Movement : std::uint8_t { Walk, Fly, FlyLow, Burrow, Jump };
Movement movementFromText(std::string_view text);  // "" and unknown texts walk
std::string_view movementText(Movement m);
inline bool isFlier(Movement m) { return m == Movement::Fly || m == Movement::FlyLow; }

// A monster reached past the call that handed it over (target lists kept between steps):
// reads as none once the monster is gone.
class MonsterHandle {
 public:
  MonsterHandle() = default;
  MonsterHandle(std::nullptr_t) {}           // NOLINT
  MonsterHandle(MonsterBase* monster);       // NOLINT
  MonsterBase* get() const {
    std::shared_ptr<MonsterBase*> live = token_.lock();
    return live ? *live : nullptr;
  }
  MonsterBase* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<MonsterBase*> token_;
};

// The overdrive glow (a display filter; the display tree keeps the list and draws none yet).
struct GlowFilter {
  std::uint32_t color = 0;
  double alpha = 1, blurX = 7, blurY = 7, strength = 6;
  int quality = 1;
};
using DisplayFilterPtr = std::shared_ptr<GlowFilter>;

class MonsterBase : public GameObject, public IComponentOwner {
  QF_REGISTRY_CLASS(MonsterBase, GameObject)
  // A defender let out mid-battle is made in kept room (kept::Drawing).
  QF_KEPT_BLOCKS_NEW

 public:
  static constexpr Behaviour k_sBHVR_ATTACK = Behaviour::Attack;
  static constexpr Behaviour k_sBHVR_RETREAT = Behaviour::Retreat;
  static constexpr Behaviour k_sBHVR_JUICE = Behaviour::Juice;
  static constexpr Behaviour k_sBHVR_HOUSING = Behaviour::Housing;
  static constexpr Behaviour k_sBHVR_PEN = Behaviour::Pen;
  static constexpr Behaviour k_sBHVR_DEFEND = Behaviour::Defend;
  static constexpr Behaviour k_sBHVR_FEED = Behaviour::Feed;
  static constexpr Behaviour k_sBHVR_JUMP = Behaviour::Jump;
  static constexpr Behaviour k_sBHVR_DECOY = Behaviour::Decoy;
  static constexpr Behaviour k_sBHVR_BUNKER = Behaviour::Bunker;
  static constexpr Behaviour k_sBHVR_HEAL = Behaviour::Heal;
  static constexpr Behaviour k_sBHVR_WANDER = Behaviour::Wander;
  static constexpr Behaviour k_sBHVR_BOUNCE = Behaviour::Bounce;
  static constexpr Behaviour k_sBHVR_HUNT = Behaviour::Hunt;
  static constexpr Behaviour k_sBHVR_BUFF = Behaviour::Buff;

  static constexpr const char* k_DEATH_EVENT = "deathTime";
  static constexpr const char* k_LOOT_PROPERTY = "lootProperty";
  static constexpr const char* k_DAMAGE_PROPERTY = "damageProperty";
  static constexpr const char* k_ATTACK_DELAY_PROPERTY = "attackDelayProperty";
  static constexpr const char* k_ARMOR_PROPERTY = "armorProperty";
  static constexpr const char* k_MOVE_SPEED_PROPERTY = "moveSpeedProperty";
  // A flier's sink when it dies away from the juicer.
  static constexpr double k_FLIER_SINK_SECONDS = 0.4;

  MonsterBase();
  ~MonsterBase() override;

  // Identity and side.
  std::string _id;
  std::string _creatureID;
  bool _friendly = false;
  bool isDisposable = false;
  BehaviourName _behaviour;
  Movement _movement = Movement::Walk;
  std::string _pathing;
  std::int32_t _targetGroup = 0;
  std::int32_t targetMode = 0;

  // Targets and path.
  bool _hasTarget = false, _hasPath = false, _attacking = false, _atTarget = false;
  bool _looking = false, _intercepting = false;
  // Buildings are held by handle: one removed between frames reads as none.
  BuildingHandle _targetBuilding;
  MonsterHandle _targetCreep;
  std::vector<MonsterHandle> _targetCreeps;
  PointPtr _targetPosition;
  Point _targetCenter;
  std::vector<Point> _waypoints;
  Point _spawnPoint;
  std::int32_t _spawnTime = 0;
  BuildingHandle _house;
  BuildingHandle _homeBunker;
  std::int32_t _hits = 0;
  std::int32_t _hitLimit = 50;
  bool _goeasy = false;
  std::int32_t _explode = 0;
  std::int32_t attackCooldown = 0;
  double m_range = 1;
  double _damageMult = 1;
  double _speed = std::numeric_limits<double>::quiet_NaN();
  std::int32_t _goo = 0;
  SecNum _damagePerSecond;
  double _enraged = 0;

  // Position and facing: _tmpPoint is shared with the monsters that chase this one.
  PointPtr _tmpPoint;
  double _xd = 0, _yd = 0;
  double _targetRotation = std::numeric_limits<double>::quiet_NaN();
  double m_rotation = 0;
  std::int32_t _lastRotation = 400;
  std::int32_t _frameNumber = 0;
  double _phase = 0;
  std::int32_t _altitude = 0;
  bool _jumping = false, _jumpingUp = false;
  bool _doDefenseBurrow = true;
  static constexpr bool _noDefensePath = false;
  bool _visible = true;
  bool _clicked = false;
  std::string spriteAction = "walking";
  std::string _currentSkinOverride;

  // Pictures.
  BitmapDataPtr _graphic;
  BitmapPtr _graphicMC;
  BitmapDataPtr _shadow;
  DisplayObjectPtr _shadowMC;
  RasterDataPtr _rasterData, _shadowData;
  PointPtr _rasterPt, _shadowPt;
  std::vector<DisplayFilterPtr> m_filters;           // on the picture: the overdrive glow
  std::vector<DisplayFilterPtr> m_containerFilters;  // on the container (a giant spurtz's glow)
  DisplayFilterPtr _glow;

  std::int32_t m_state = 0;
  bool _dying = false, _dead = false;
  bool m_juiceReady = false;
  bool m_isInvisible = false;

  using Components = std::vector<ComponentPtr, kept::Allocator<ComponentPtr>>;
  Components _components, _attackComponents;
  std::shared_ptr<CModifiableProperty> damageProperty, attackDelayProperty;
  std::string node;  // the targeting cell the monster is filed under
  std::string newNode;

  // Tweens that change the monster's state run on the step clock, owned here.
  fx::TweenScope tweens;

  // The housing walks asked for.
  int housingPathRequests = 0;

  // --- getters and small operations ---
  void setCurrentSkinOverride(const std::string& skin) { _currentSkinOverride = skin; }
  virtual std::string getStatsString() const;
  virtual bool isRanged() const { return m_range > 1; }
  virtual double getDisplayY() const { return y() - _altitude; }
  virtual void setInitialFriendlyFlags(bool friendly);
  double width() const override;
  double height() const override;
  virtual double damage() const { return damageProperty->value(); }
  virtual double attackDelay() const { return attackDelayProperty->value(); }
  virtual bool dying() const { return _dying; }
  virtual bool dead() const { return _dead; }
  virtual bool juiceReady() const { return m_juiceReady; }
  virtual const PointPtr& rasterPt() const { return _rasterPt; }
  virtual bool invisible() const { return m_isInvisible; }
  virtual void setInvisible(bool value);
  virtual bool inBattleState() const { return _behaviour.inBattleState(); }
  // The loot property after modifiers: what its blows take from storages, as a multiple.
  virtual double lootingMultiplier() const;
  // Launches the kind's shot(s) at the target; answers the shot the attack components see.
  virtual ITargetable* rangedAttack(ITargetable* target) {
    (void)target;
    return nullptr;
  }

  double modifyHealth(double amount, ITargetable* source = nullptr) override;
  virtual void healed(double amount) { (void)amount; }
  virtual void damaged(double amount) { (void)amount; }

  // A second effect of a class already attached renews that one and is dropped.
  void addStatusEffect(const std::shared_ptr<CStatusEffect>& effect);
  template <class T>
  bool removeStatusEffect() {
    Component* found = getComponentByType<T>();
    if (!found) return false;
    removeComponent(found);
    return true;
  }

  void addComponent(const ComponentPtr& component, const std::string& name = "", std::uint32_t priority = 0) override;
  void removeComponent(Component* component) override;
  Component* getComponent(const Component* component) const override;
  Component* getComponentByName(const std::string& name) const override;
  template <class T>
  T* getComponentByType() const {
    for (const auto* list : {&_components, &_attackComponents})
      for (const ComponentPtr& c : *list)
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  // The first attached component for which the test holds (the search order of the lookups).
  template <class Test>
  Component* findComponent(Test&& test) const {
    for (const auto* list : {&_components, &_attackComponents})
      for (const ComponentPtr& c : *list)
        if (test(*c)) return c.get();
    return nullptr;
  }

  // One step: the components from the last added to the first, the behaviour, the movement
  // and the drawing. True when the monster is finished (dead at once, or its behaviour says).
  virtual bool tick(int n = 1);
  // The base behaviour step: the frame count and the overdrive glow's expiry; answers true.
  virtual bool tickState(int n = 1);
  virtual void move() {}
  // Facing, position, burrowing, the frame and the health bar; skipped during catch-up.
  virtual void render();
  virtual void getNextSprite() {}
  virtual void renderBurrow();
  // A small hop of the picture (surfacing burrowers).
  virtual void jump();
  void updateRasterData() override;

  // --- modes, target search and paths ---
  virtual void changeMode();
  virtual void changeModeJuice() {}
  virtual void changeModeAttack();
  virtual void changeModeRetreat();
  virtual void changeModeFeed();
  // The building search by target group; every caller passes the monster's own group.
  virtual void findTarget(std::int32_t group = 0);
  virtual void findHuntingTargets();
  virtual void loseTarget();
  // Asks the path finder for a path from the monster's position; the answer comes to setWaypoints.
  virtual void WaypointTo(Point point, BFOUNDATION* building = nullptr);
  virtual void setWaypoints(const std::vector<Point>& points, BFOUNDATION* building = nullptr, bool failed = false);
  // The health-bar strip drawn for a health out of a maximum: 0 at full health, 11 near none.
  static int healthBarStrip(double health, double maximum);
  // The small health-bar sheet of 17 x 5 strips, or none before it is made.
  static const BitmapDataPtr& healthBarSheet();
  virtual bool changeState(std::int32_t n) {
    m_state = n;
    return true;
  }
  virtual std::int32_t getState() const { return m_state; }
  std::int32_t state() const { return m_state; }

  virtual void changeModeHousing();
  virtual void addFilter(const DisplayFilterPtr& filter);
  virtual void removeFilter(const DisplayFilterPtr& filter);
  virtual void updateBuffs();
  virtual bool poweredUp() const;
  virtual int powerUpLevel() const;
  void clear() override;
  // Drops its drawing data.
  virtual void clearRasterData();
  virtual bool canShootCreep() const { return false; }
  virtual void die();
  virtual void corpseDeath();
  virtual void deathSplat();
  virtual void flyerJuice() { m_juiceReady = true; }
  virtual double range() const { return m_range; }
  virtual void setRange(double r) { m_range = r; }
  // Heads for a point kept in the monster's own object, made once (never another monster's
  // position, so no one else sees it move); a new aim writes it again instead of making one.
  void headFor(const Point& point);
  // Room made ahead for `monsters` more made while a kept::Drawing is open: their path
  // rooms and the one property name too long to sit in its string.
  static void KeepRooms(std::size_t monsters);

 protected:
  // The end of a death: sounds, the kill, components removed, cleared, filed as a corpse.
  void completeDeath();
  // The fixed text naming the class in diagnostics.
  virtual std::string textForm() const { return "[object MonsterBase]"; }

 private:
  friend class MonsterHandle;
  struct OwnPoints;
  explicit MonsterBase(const std::shared_ptr<OwnPoints>& own);
  void addGlow(std::uint32_t color);
  std::shared_ptr<MonsterBase*> handleToken_;
  PointPtr ownTargetPoint_;
  bool drawsFiltered_ = false;  // the renderer entry draws the picture's display object
  // render's facing is a function of the last step and the facing before it: a monster
  // standing or walking straight gets the same answer step after step, kept here. Compared
  // bit for bit (a zero's sign changes the angle).
  struct FacingMemo {
    double xd = std::numeric_limits<double>::quiet_NaN(), yd = xd, from = xd;
    double target = 0, rotation = 0;
  } facing_;
  void turnToFacing();
};

}  // namespace qf
