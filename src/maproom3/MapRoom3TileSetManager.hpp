#pragma once
// Tile sets of the third-generation map.
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3TileSetManager {
 public:
  static inline const std::string DEFAULT_TILE_SET = "default";
  // Cells this high or higher are blocked and never show a yard.
  static constexpr int BLOCKED_CELL_STARTING_HEIGHT = 51;
  static MapRoom3TileSetManager& instance() {
    return GameContext::current().service<MapRoom3TileSetManager>();
  }
  void SetCurrentTileSet(const std::string& name) { current = name; }
  std::string current;
};

}  // namespace qf
