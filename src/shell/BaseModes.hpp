#pragma once
// Whether the yard on screen is the player's own, open for building.
#include "shell/GLOBAL.hpp"

namespace qf {

inline bool inBuildMode() { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; }

}  // namespace qf
