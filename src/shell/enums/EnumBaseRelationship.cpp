/*
 * Reads a cell's relationship code, letting only exact listed values through.
 */
#include "shell/enums/EnumBaseRelationship.hpp"

namespace qf {

std::int32_t EnumBaseRelationship::fromCellData(const value::Json& cell) {
  if (!cell.is_object()) return k_RELATIONSHIP_NONE;
  auto it = cell.find("rel");
  if (it == cell.end() || it->is_null()) return k_RELATIONSHIP_NONE;
  double n = value::toNumber(*it);
  std::int32_t rel = value::toInt32(n);
  // No integer equals 1.5 or NaN, so both give k_RELATIONSHIP_NONE instead of being converted to a
  // listed code.
  if (static_cast<double>(rel) != n) return k_RELATIONSHIP_NONE;
  switch (rel) {
    case k_RELATIONSHIP_SELF:
    case k_RELATIONSHIP_ENEMY:
    case k_RELATIONSHIP_ALLY:
    case k_RELATIONSHIP_NEUTRAL:
    case k_RELATIONSHIP_NONE:
      return rel;
    default:
      return k_RELATIONSHIP_NONE;
  }
}

}  // namespace qf
