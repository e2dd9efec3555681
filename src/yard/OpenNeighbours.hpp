#pragma once
// Calls of the yard build, catch-up and opening into neighbours that do not have these
// operations yet. Each notes its name in the call trace (and keeps what a check needs to
// read); the neighbours' own operations replace them one by one.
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

// What the stand-ins were asked, for checks.
struct Calls {
  std::vector<std::string> marketing;           // MARKETING.Show
  std::vector<int> displayNameLevels;           // Chat broadcastDisplayNameUpdate
};
inline Calls& calls() { return GameContext::current().service<Calls>(); }

// --- popups (subsystem 12) ---
inline void marketingShow(const std::string& what) {
  CallTrace::note("MARKETING.Show");
  calls().marketing.push_back(what);
}
inline void marketingProcess() { CallTrace::note("MARKETING.Process"); }

// --- attacks, raids and the baiter (subsystem 9) ---

// --- the player's handlers and events (subsystems 6, 19) ---

// --- gifts and social (subsystem 20) ---
inline void giftsProcess() { CallTrace::note("GIFTS.Process"); }
// The player's new level in the chat display name, noted and sent by the chat panel when
// one exists (BaseLevel.cpp).
void broadcastDisplayNameUpdate(int level);
inline void giftsProcessAcceptedGifts() { CallTrace::note("GIFTS.ProcessAcceptedGifts"); }
inline void giftsProcessAcceptedInvites() { CallTrace::note("GIFTS.ProcessAcceptedInvites"); }

// --- world maps (subsystems 14, 15) ---
inline void popupLostMainBase() {
  CallTrace::note("PopupLostMainBase");
  PopupLostMainBase::Queue();
}
inline bool mapTutorialHidesYard() { return false; }  // the map tutorial never runs yet

// --- progression, buildings (subsystems 5, 17) ---
inline void mushroomsSetup() { MUSHROOMS::Setup(); }
inline void findMissingTotem() { BTOTEM::FindMissingTotem(); }

}  // namespace qf::neighbours
