#pragma once
// The level the wild-monster invasion has earned the second-series totem (type 131), from the
// event's current wave number (one more than the waves beaten; 0 before the state is read).
namespace qf::catalogue {

inline int earnedTotemLevel(int wave) {
  if (wave <= 1) return 0;
  if (wave <= 10) return 1;
  if (wave <= 20) return 2;
  if (wave <= 30) return 3;
  if (wave == 31) return 4;
  if (wave == 32) return 5;
  return 6;
}

}  // namespace qf::catalogue
