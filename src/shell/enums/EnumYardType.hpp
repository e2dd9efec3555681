#pragma once
// Yard kinds that can be loaded (0 to 3) and the cell types of the third-generation map,
// where a player's main yard carries PLAYER in place of MAIN_YARD.
#include <cstdint>

namespace qf {

struct EnumYardType {
  static constexpr std::uint32_t MAIN_YARD = 0;
  static constexpr std::uint32_t OUTPOST = 1;
  static constexpr std::uint32_t ASHDEEP_YARD = 2;
  static constexpr std::uint32_t ASHDEEP_OUTPOST = 3;
  static constexpr std::uint32_t EMPTY = 100;
  static constexpr std::uint32_t PLAYER = 101;
  static constexpr std::uint32_t RESOURCE = 102;
  static constexpr std::uint32_t STRONGHOLD = 103;
  static constexpr std::uint32_t FORTIFICATION = 104;
  static constexpr std::uint32_t BORDER = 127;
};

}  // namespace qf
