#pragma once
// The tile set in use on the third-generation map and the map's background picture. Each
// of the two tables is built at most once per run; a table is known by identity.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "maproom3/tiles/MapRoom3TileSet.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3TileSetManager {
 public:
  // Cells this high or higher are blocked and never show a yard.
  static constexpr int BLOCKED_CELL_STARTING_HEIGHT = 51;
  // The shared border cell that answers for every position off the map.
  static constexpr int BORDER_CELL_HEIGHT = 100;
  static inline const std::string DEFAULT_BACKGROUND = "worldmap/background.jpg";
  static const MapRoom3TileTable DEFAULT_TILE_SET;
  static const MapRoom3TileTable ASHDEEP_TILE_SET;
  static constexpr const char* DEFAULT_TILE_GROUP = "map_tiles";
  static constexpr const char* ASHDEEP_TILE_GROUP = "map_tiles_ashdeep";

  static MapRoom3TileSetManager& instance() {
    return GameContext::current().service<MapRoom3TileSetManager>();
  }

  // Any table but the two above is ignored. The background is asked for on every call, at
  // priority 1 so it comes ahead of the picture groups.
  void SetCurrentTileSet(const MapRoom3TileTable& table, const std::string& background = DEFAULT_BACKGROUND);

  const Picture& currentBackground() const { return background_->picture; }
  bool isCurrentTileSetAndBackgroundLoaded() const { return current_ && background_->picture; }
  const MapRoom3TileEntry* GetTileToDrawForCell(const MapRoom3Cell& cell, std::uint32_t index) const;
  const MapRoom3TileSet* currentTileSet() const { return current_.get(); }

 private:
  struct Background {
    Picture picture;
  };
  std::shared_ptr<MapRoom3TileSet> current_;
  std::shared_ptr<Background> background_ = std::make_shared<Background>();
  std::map<const MapRoom3TileTable*, std::shared_ptr<MapRoom3TileSet>> built_;
};

}  // namespace qf
