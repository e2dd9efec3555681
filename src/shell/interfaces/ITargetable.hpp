#pragma once
// Anything the battle code can aim at: a position in yard (isometric screen) coordinates and
// the target-class bits that describe it.
#include <cstdint>

namespace qf {

class ITargetable {
 public:
  virtual ~ITargetable() = default;
  virtual double x() const = 0;
  virtual double y() const = 0;
  virtual std::int32_t defenseFlags() const = 0;
};

}  // namespace qf
