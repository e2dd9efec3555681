#pragma once
// The cores of third-generation map yards: the stronghold's guard tower, whose four lightning
// sub-guns each guard one side and fire once per game second at the nearest monster of their
// sector, and the defended outpost's defender, which only shows a light for the visitor's
// relationship to the yard.
#include <cstdint>
#include <memory>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "shell/interfaces/ITickable.hpp"

namespace qf {

// One sub-gun: where it stands, its sector and its own fire time.
class GuardTowerTesla : public ITickable {
 public:
  struct AngleRange {
    double min = 0, max = 0;
    bool absolute = false;  // the left sub-gun tests the angle's size (it straddles the seam)
    bool contains(double degrees) const;
  };

  GuardTowerTesla(std::weak_ptr<DisplayObjectContainer> parent, double damage, double range, double attackSpeed,
                  AngleRange sector);

  std::weak_ptr<DisplayObjectContainer> parent;  // where its lightning is drawn
  Point position;                                // screen point
  MonsterHandle m_target;
  double m_damage = 0, m_range = 0, m_attackSpeed = 1;
  AngleRange m_angleRange;
  double m_timeAbleToFire = 0;  // game seconds

  // One simulation step: keep or find a target, flicker, and fire when its time has come.
  void tick(std::int32_t n = 1) override;
  // The angle from the sub-gun to a screen point, in degrees (negative up the screen).
  double angleTo(double px, double py) const;

 private:
  void findTarget();
  void lightning(const MonsterBase& target) const;
  TargetsInRange found_;  // the search's room, kept
};

class GuardTower : public BTOWER, public ICoreBuilding {
  QF_REGISTRY_CLASS(GuardTower, BTOWER)

 public:
  static constexpr int k_TYPE = 138;
  struct TeslaData {
    Point offset, damagedOffset;
    GuardTowerTesla::AngleRange sector;
  };
  static const TeslaData kTeslas[4];
  // The left sub-gun's sector, on the absolute angle.
  static constexpr GuardTowerTesla::AngleRange k_SPECIAL_ANGLE{90, 180, true};

  GuardTower();

  std::vector<GuardTowerTesla> m_teslas;
  int m_tick = 0;
  bool m_isAttacking = false;
  bool m_lastDamagedState = false;

  void onEnterFrame(Event& event) override;
  void Setup(const Json& record) override;
  void Cancel() override;
  void Constructed() override;
  void Tick(int seconds) override;
  void onMove() override;
  void TickAttack() override;
  // Every sub-gun to the tower's position plus its offset for the damaged state now.
  void placeTeslas();
};

class OutpostDefender : public BFOUNDATION, public ICoreBuilding {
  QF_REGISTRY_CLASS(OutpostDefender, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 140;
  static constexpr const char* kLightPath = "buildings/outpostdefender/";

  OutpostDefender();

  // The light's picture key of a relationship (0 self, 1 enemy, 2 ally, 3 neutral); "" for
  // any other, which shows no light.
  static std::string lightImage(std::int32_t relationship);
  void SetProps() override;
  void setLightFromRelationship(std::int32_t relationship);
  void TickFast() override;
  // The light's picture has arrived and shows.
  bool lightShown() const;
};

}  // namespace qf
