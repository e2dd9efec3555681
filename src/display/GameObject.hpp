#pragma once
// The common base of everything in the yard that can be attacked (buildings and monsters):
// a clip whose position is the screen position, health as a whole number, maximum health,
// armour and movement speed as modifiable properties, the flag sets targeting reads, a
// counter of reasons to be untargetable, and raster children: extra pictures painted just
// above the object (status icons, sheet animations, attached effects).
#include <cstdint>
#include <memory>
#include <vector>

#include "monsters/components/CModifiableProperty.hpp"
#include "monsters/components/MaxHealthProperty.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/RasterData.hpp"
#include "shell/interfaces/IAttackable.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

// One attached picture: its source object (whose position is its offset from the object),
// its raster item and the item's canvas point.
class RasterDataContainer {
 public:
  DisplayObjectPtr m_source;
  RasterDataPtr m_rasterData;
  PointPtr m_rasterPt;
  double m_depth = 0;  // explicit depth offset; 0: none

  void clear();
};

class GameObject : public Registrable, public IAttackable, public IHealthOwner, public EventDispatcher {
  QF_REGISTRY_CLASS(GameObject, Registrable)

 public:
  static constexpr bool k_DOES_PRINT_DETAILED_LOGGING = true;

  GameObject();
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::int32_t _middle = 0;
  SecNum _health;
  std::int32_t _size = 0;
  SpritePtr _mc;
  std::int32_t targetableStatus = 0;
  std::unique_ptr<MaxHealthProperty> maxHealthProperty;
  std::unique_ptr<CModifiableProperty> moveSpeedProperty;
  std::unique_ptr<CModifiableProperty> armorProperty;
  std::vector<RasterDataContainer> m_children;
  double m_baseDepth = 0;
  bool m_isCleared = false;
  std::int32_t m_attackFlags = 0;
  std::int32_t m_defenseFlags = 0;
  std::vector<std::int32_t> m_attackPriorityFlags;

  // A point offset from the object, uniform within a quarter of its size each way.
  virtual Point getRandomPointOnGraphic() const;
  virtual bool isImmobile() const { return moveSpeed() <= 0; }
  virtual bool isCleared() const { return m_isCleared; }
  // A cleared object has no properties left and reads 0.
  virtual double armor() const { return armorProperty ? armorProperty->value() : 0; }
  virtual double moveSpeed() const { return moveSpeedProperty ? moveSpeedProperty->value() : 0; }
  virtual bool isTargetable() const { return targetableStatus == 0; }
  std::int32_t defenseFlags() const override { return m_defenseFlags; }
  std::int32_t attackFlags() const override { return m_attackFlags; }
  std::vector<std::int32_t> attackPriorityFlags() const override { return m_attackPriorityFlags; }
  virtual void setAttackFlags(std::int32_t f) { m_attackFlags = f; }
  virtual void setDefenseFlags(std::int32_t f) { m_defenseFlags = f; }
  virtual const SpritePtr& graphic() const { return _mc; }
  double x() const override { return _mc->x(); }
  double y() const override { return _mc->y(); }
  virtual double width() const { return _mc->width(); }
  virtual double height() const { return _mc->height(); }
  virtual int numChildren() const { return static_cast<int>(m_children.size()); }
  double maxHealth() const override { return maxHealthProperty ? maxHealthProperty->value() : 0; }
  double health() const override { return static_cast<double>(_health.Get()); }
  void setHealth(double value) override { _health.Set(value); }
  double modifyHealth(double, ITargetable* = nullptr) override { return 0; }
  // Attaches a picture; one that cannot be drawn comes back unattached.
  virtual DisplayObjectPtr addChild(DisplayObjectPtr child);
  virtual DisplayObjectPtr removeChild(DisplayObjectPtr child);
  virtual DisplayObjectPtr getChildAt(int index) const;
  // Gives an attached child an explicit depth offset (not a list position).
  virtual void setChildIndex(const DisplayObjectPtr& child, double depth);
  virtual void clear();

 protected:
  // Places the children's items: depth, canvas point, culling and opacity.
  virtual void updateRasterData();

 private:
  RasterDataContainer* find(const DisplayObject* source);
};

}  // namespace qf
