#pragma once
// What the events that attack the server's event yards share: which records of a list are
// yards, a yard's id, and the map an attack on one goes out from.
#include <string>

#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::eventYards {

// A yard of a list: an object with a numeric id; anything else in a reply (the envelope's
// error, a text when the request failed) is no yard.
inline bool isYard(const value::Json& v) { return v.is_object() && v.contains("id") && v["id"].is_number(); }

inline double idOf(const value::Json& yard) { return value::Reader(yard).number("id"); }

// Event yards stand on the first-generation map: from a later one the attack switches to it
// and loads through the realm's root. Returns the root to load under.
inline std::string attackRoot() {
  constexpr int kFirstGenerationMap = 1;
  MapRoomManager& maps = MapRoomManager::instance();
  const bool laterMap = maps.isInMapRoom2or3();
  if (laterMap) maps.setMapRoomVersion(kFirstGenerationMap);
  return laterMap ? GLOBAL::_ashBaseURL() : "";
}

}  // namespace qf::eventYards
