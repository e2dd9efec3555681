#pragma once
// The yard enlargements the player owns, as both planners read them.
namespace qf {

inline constexpr int kLargestEnlargement = 6;

// The quantity of the store item "ENL", 0 without it, kept within 0 and 6.
int ownedEnlargements();

}  // namespace qf
