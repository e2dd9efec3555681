#pragma once
// The component projectile: a picture that flies straight at its target, re-aimed every
// simulation step as a fast tickable. On arrival it sends its hit event, hands its damage to
// the target's health change, then lets its components react in the order they were added
// (turning the picture, setting the target on fire, bouncing on to another target).
//
// Shots come from pools in the yard's arena (YardArena); one made outside a pool belongs
// there too. A destroyed shot goes back to the pool it was lent from: destroy drops its
// hit-event listeners first, so whoever listened to its last flight never hears its next one.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "monsters/DummyTarget.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/ObjectPool.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "rendering/RasterData.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/interfaces/IAttackable.hpp"
#include "shell/interfaces/ITickable.hpp"

namespace qf {

class ProjectileComponent;
using ProjectileComponentPtr = std::shared_ptr<ProjectileComponent>;

class Projectilev2 : public GameEventDispatcher, public IAttackable, public ITickable {
 public:
  static constexpr bool k_DO_PROJECTILES_HAVE_RANDOM_OFFSET = true;
  using Pool = ObjectPool<Projectilev2>;

  Projectilev2();
  ~Projectilev2() override;
  Projectilev2(const Projectilev2&) = delete;
  Projectilev2& operator=(const Projectilev2&) = delete;

  // A point on the target's picture, added to the target's position when aiming.
  std::optional<Point> targetOffset;

  // Lends a shot from the pool; once destroyed it goes back there (unless the pool has been
  // released meanwhile).
  static Projectilev2* lendFrom(Pool& pool);
  // A new, unarmed shot of this one's class: what a pool of this template makes.
  virtual std::unique_ptr<Projectilev2> makeSameKind() const { return std::make_unique<Projectilev2>(); }

  // Arms the shot and starts it; (x, y) is where the picture's centre starts. Extra
  // arguments that are not projectile components are ignored; components added before stay.
  virtual void setup(BitmapDataPtr picture, double x, double y, ITargetable* target, double speed, double damage = 0,
                     IAttackable* source = nullptr, std::initializer_list<ComponentPtr> extra = {});
  void addComponent(ProjectileComponentPtr component);

  // One simulation step (the frame clock calls it with 1).
  void tick(std::int32_t n = 1) override;
  virtual void move();
  virtual void render();
  virtual void destroy();
  // Sets up `into` like this shot (same picture, centre, target, speed, damage, source and
  // aim offset), without components.
  virtual Projectilev2& copy(Projectilev2& into) const;
  std::unique_ptr<Projectilev2> copy() const;

  const RasterDataPtr& rasterData() const { return m_rasterData; }
  const BitmapDataPtr& picture() const { return m_picture; }
  double angleToTargetPoint() const { return m_angleToTargetPoint; }
  double damage() const { return m_damage; }
  void setDamage(double damage) { m_damage = damage; }
  double speed() const { return m_speed; }
  IAttackable* source() const { return m_source; }
  // What it flies at: none once it has hit. A monster or building that has left the yard
  // leaves a fixed point where it was last seen.
  ITargetable* target() const;
  void setTarget(ITargetable* target);
  // The target's position plus the aim offset.
  Point targetPoint() const;
  const std::vector<ProjectileComponentPtr>& components() const { return m_components; }
  bool inFlight() const { return m_inFlight; }
  void setGraphic(const BitmapDataPtr&) {}

  // As an attackable the shot is neutral: it only serves as the named source of a hit.
  double x() const override { return m_x; }
  double y() const override { return m_y; }
  std::int32_t defenseFlags() const override { return 0; }
  double modifyHealth(double, ITargetable* = nullptr) override { return 0; }
  double maxHealth() const override { return 0; }
  double health() const override { return 0; }
  std::int32_t attackFlags() const override { return 0; }
  std::vector<std::int32_t> attackPriorityFlags() const override { return {}; }

 protected:
  virtual void hit();
  // The size the launch point is centred by: the picture's. A kind whose picture arrives
  // from the content server gives its sheet record's, so a shot starts in one place whether
  // or not the picture has come.
  virtual Point launchSize() const;
  // The target as it stands this step: one that cannot be aimed at any more becomes a fixed
  // point where it stands.
  void validateTarget();

  double m_x = 0, m_y = 0;
  double m_speed = 0;
  double m_damage = 0;
  // Who fired it: kept for callers, never read by the flight.
  IAttackable* m_source = nullptr;
  BitmapDataPtr m_picture;
  RasterDataPtr m_rasterData;
  PointPtr m_rasterPt = std::make_shared<Point>();
  double m_angleToTargetPoint = 0;
  double m_distanceToTarget = 0;
  std::vector<ProjectileComponentPtr> m_components;

 private:
  // Monsters and buildings are held by handle; anything else as given.
  enum class TargetKind : std::uint8_t { None, Monster, Building, FixedPoint, Other };
  void fixTargetAt(Point at);

  TargetKind m_targetKind = TargetKind::None;
  MonsterHandle m_targetMonster;
  bool m_targetIsCreep = false;  // only ordinary monsters hide from shots by turning invisible
  BuildingHandle m_targetBuilding;
  ITargetable* m_targetOther = nullptr;
  DummyTarget m_fixedPoint{0, 0};
  Point m_lastTargetPosition;
  bool m_registered = false;
  bool m_inFlight = false;
  Pool::Lender m_lender;
};

}  // namespace qf
