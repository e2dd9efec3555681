#pragma once
// What the portal raid's tests share: the yard's worth put at a yard level.
#include <gtest/gtest.h>

#include <cstddef>

#include "yard/BASE.hpp"

namespace qf::test {

// The yard's points put so that its buildings' worth lands on the first point of the level.
inline void useYardLevel(int level) {
  BASE::_basePoints() = 0;
  const double value = BASE::CalcBaseValue();
  BASE::_basePoints() = static_cast<double>(BASE::s_levels()[static_cast<std::size_t>(level - 1)]) - value;
  BASE::_baseLevel() = level;
  ASSERT_EQ(BASE::BaseLevel().level, level);
}

}  // namespace qf::test
