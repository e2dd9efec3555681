/*
 * Reads the number of owned yard enlargements from the store data, bounded so callers can index a
 * size table with it.
 */
#include "baseplanner/YardEnlargements.hpp"

#include <algorithm>

#include "store/STORE.hpp"

namespace qf {

int ownedEnlargements() {
  const value::Json& data = STORE::_storeData();
  if (!data.is_object() || !data.contains("ENL") || !data["ENL"].is_object()) return 0;
  return std::clamp(value::toInt32(data["ENL"].value("q", value::Json(0))), 0, kLargestEnlargement);
}

}  // namespace qf
