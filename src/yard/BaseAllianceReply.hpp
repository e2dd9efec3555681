#pragma once
// The alliance and its powers as a load or page reply brings them.
#include "platform/core/value.hpp"

namespace qf::yardalliance {

// For the player's own main yard in build mode: the player's alliance from "alliancedata", or
// forgets it when the reply has none (a page reply then also drops the powers of a side
// without an alliance). Then the powers of "powerups" and "attpowerups", when either is there.
void apply(const value::Json& reply, bool pageReply);

}  // namespace qf::yardalliance
