#pragma once
// Calls of the yard build, catch-up and opening into neighbouring areas, gathered in one
// place. Each notes its name in the call trace (and keeps what a check needs to read).
#include <map>
#include <string>
#include <vector>

#include "buildings/BDECORATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "maproom_advanced/MapRoomOverlays.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf::neighbours {

using Json = value::Json;

// What these calls were asked, for checks.
struct Calls {
  std::vector<int> displayNameLevels;           // Chat broadcastDisplayNameUpdate
};
inline Calls& calls() { return GameContext::current().service<Calls>(); }

// --- attacks, raids and the baiter (subsystem 9) ---

// --- the player's handlers and events (subsystems 6, 19) ---

// --- gifts and social (subsystem 20) ---
// The player's new level in the chat display name, noted and sent by the chat panel when
// one exists (BaseLevel.cpp).
void broadcastDisplayNameUpdate(int level);

// --- world maps (subsystems 14, 15) ---
inline void popupLostMainBase() {
  CallTrace::note("PopupLostMainBase");
  PopupLostMainBase::Queue();
}

// --- progression, buildings (subsystems 5, 17) ---
inline void mushroomsSetup() { MUSHROOMS::Setup(); }
inline void findMissingTotem() { BTOTEM::FindMissingTotem(); }

}  // namespace qf::neighbours
