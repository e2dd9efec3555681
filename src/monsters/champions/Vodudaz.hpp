#pragma once
// The special champion: granted by the king-of-the-hill event, drawn and powered by its
// power level, it goes for lootable buildings before anything else and raises the loot of
// the attack around it.
#include <memory>

#include "monsters/champions/ChampionBase.hpp"

namespace qf {

class Vodudaz : public ChampionBase {
 public:
  static constexpr int TYPE = 5;
  static constexpr int MAX_POWERLEVEL = 2;

  // The power level defaults to 1 and is cut to MAX_POWERLEVEL.
  explicit Vodudaz(ChampionArgs args);

  void findTarget(std::int32_t group = 0) override;
  void clear() override;

 protected:
  // Its sheet and offsets follow the power level; level 0 draws as 1.
  int spriteLevel() const override;
  std::string textForm() const override { return "[object Vodudaz]"; }

 private:
  // The table's abilities from power level 0 up to its own, each attached once.
  void attachAbilities();
};

}  // namespace qf
