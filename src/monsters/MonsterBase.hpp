#pragma once
// Base of every monster, as far as the hub needs it so far: display position and movement.
#include <string>

#include "platform/display/geometry.hpp"

namespace qf {

class MonsterBase {
 public:
  virtual ~MonsterBase() = default;
  Point _mc;              // display position
  std::string _movement;  // "flying" for flying monsters
};

}  // namespace qf
