#pragma once
// The jars: dropped onto the defences, they cover every tower within range. A jarred tower
// shoots its own jar and is passed over as a target until the jar breaks. No duration: the
// weapon ends when a once-a-second test finds no jar health left, or with the attack.
#include <memory>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "siege/IDurable.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

class BTOWER;
class SiegeStepTimer;

class Jars : public SiegeWeapon, public IDurable {
 public:
  static constexpr const char* ID = "jars";
  static constexpr const char* JAR_GRAPHIC = "jarAnimation";
  static constexpr int kDropTarget = 5;  // onto buildings, the towers inside highlighted
  Jars();
  ~Jars() override;

  std::string logMessage() const override;
  void onActivation(double x, double y) override;
  void onDeactivation() override;

  int durability() const override { return static_cast<int>(valueOf(DURABILITY)); }
  // The average jar health over the targets; a jar still falling counts whole. With no
  // target it is no number, and the end test never holds.
  double activeDurability() const override;

  // The towers jarred by the current activation, in the order the overlap found them.
  std::vector<BTOWER*> targets() const;

 private:
  void endTest();
  std::vector<BuildingHandle> targets_;
  std::unique_ptr<SiegeStepTimer> activeTimer_;
};

}  // namespace qf
