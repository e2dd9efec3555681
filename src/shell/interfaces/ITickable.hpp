#pragma once
// Ticked by one of the two clocks: n game seconds on the slow list, n simulation steps on
// the fast list. The clocks call tick() with the default of one.
#include <cstdint>

namespace qf {

class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void tick(std::int32_t n = 1) = 0;
};

}  // namespace qf
