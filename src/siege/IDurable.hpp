#pragma once
// A siege weapon with health: the HUD's siege panel draws its health bar from the two.

namespace qf {

class IDurable {
 public:
  virtual ~IDurable() = default;
  // The full durability at the current level.
  virtual int durability() const = 0;
  // What is left while the weapon is active.
  virtual double activeDurability() const = 0;
};

}  // namespace qf
