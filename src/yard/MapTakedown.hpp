#pragma once
// A second or hex map opened over the yard takes the yard down while it stands. Until the next
// yard loads no save goes, since it would store the yard empty: what one asked meanwhile was for
// (the stats the hub keeps, a purchase, held) goes with the next yard's first save.

namespace qf::map_takedown {

// Empties the yard for the map (Cleanup of BASE) and marks it down.
void takeDown();
// The next yard loads (or the game starts).
void stoodAgain();
// The map stands, or took the yard down and no yard has loaded since.
bool yardDown();

}  // namespace qf::map_takedown
