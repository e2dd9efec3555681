#pragma once
// The level of the yard's town hall; 0 without one.
#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

inline int townHallLevel() {
  const BFOUNDATION* hall = GLOBAL::townHall();
  return hall ? static_cast<int>(hall->_lvl.Get()) : 0;
}

}  // namespace qf
