#pragma once
// A holder of resources an attacker can take from.
#include <cstdint>

namespace qf {

class ILootable {
 public:
  virtual ~ILootable() = default;
  // Takes at most amount; gives what was actually taken, 0 when nothing is left.
  virtual std::uint32_t Loot(std::int32_t amount) = 0;
};

}  // namespace qf
