#pragma once
// A yard's or map cell's relationship to the player.
#include <cstdint>

#include "platform/core/value.hpp"

namespace qf {

struct EnumBaseRelationship {
  static constexpr std::int32_t k_RELATIONSHIP_SELF = 0;
  static constexpr std::int32_t k_RELATIONSHIP_ENEMY = 1;
  static constexpr std::int32_t k_RELATIONSHIP_ALLY = 2;
  static constexpr std::int32_t k_RELATIONSHIP_NEUTRAL = 3;
  static constexpr std::int32_t k_RELATIONSHIP_NONE = 7;

  // The relationship in a cell record's "rel" field; k_RELATIONSHIP_NONE when the field is
  // absent or null, or holds a value outside the table.
  static std::int32_t fromCellData(const value::Json& cell);
};

}  // namespace qf
