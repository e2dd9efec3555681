/*
 * Keeps two fixed tile tables and switches the map between them, building a tile set the first
 * time its table is chosen and reusing it afterwards. Choosing a table also requests the
 * background picture that goes with it. Cell drawing then asks whichever set is current, so a
 * table has to be chosen before tiles come out.
 */
#include "maproom3/MapRoom3TileSetManager.hpp"

namespace qf {

// Open ground up to 50, plants on the blocked heights, the border plants at the edge.
const MapRoom3TileTable MapRoom3TileSetManager::DEFAULT_TILE_SET = {
    {"worldmap/tiles/clover01.png", 32, 35},      {"worldmap/tiles/clover02.png", 35, 38},
    {"worldmap/tiles/clover03.png", 38, 41},      {"worldmap/tiles/clover04.png", 41, 44},
    {"worldmap/tiles/clover05.png", 44, 47},      {"worldmap/tiles/clover06.png", 47, 50},
    {"worldmap/tiles/brownplant01.png", 50, 52},  {"worldmap/tiles/brownplant02.png", 52, 54},
    {"worldmap/tiles/brownplant03.png", 54, 56},  {"worldmap/tiles/brownplant04.png", 56, 58},
    {"worldmap/tiles/brownplant05.png", 58, 60},  {"worldmap/tiles/greenplant01.png", 60, 62},
    {"worldmap/tiles/greenplant02.png", 62, 64},  {"worldmap/tiles/greenplant03.png", 64, 66},
    {"worldmap/tiles/greenplant04.png", 66, 68},  {"worldmap/tiles/greenplant05.png", 68, 70},
    {"worldmap/tiles/spiky01.png", 70, 71},       {"worldmap/tiles/spiky02.png", 71, 72},
    {"worldmap/tiles/spiky03.png", 72, 73},       {"worldmap/tiles/spiky04.png", 73, 75},
    {"worldmap/tiles/spiky05.png", 75, 77},       {"worldmap/tiles/spiky06.png", 77, 79},
    {"worldmap/tiles/spiky07.png", 78, 80},       {"worldmap/tiles/borderplant01.png", 99, 100},
    {"worldmap/tiles/borderplant02.png", 99, 100}, {"worldmap/tiles/borderplant03.png", 99, 100},
    {"worldmap/tiles/borderplant04.png", 99, 100}, {"worldmap/tiles/borderplant05.png", 99, 100},
};

const MapRoom3TileTable MapRoom3TileSetManager::ASHDEEP_TILE_SET = {
    {"worldmap/tiles/tests/lava.png", 99, 100},
};

void MapRoom3TileSetManager::SetCurrentTileSet(const MapRoom3TileTable& table, const std::string& background) {
  // Tables are told apart by address, not content: a copy of DEFAULT_TILE_SET matches neither
  // constant, so the call returns and leaves the current set and background as they were. The same
  // address is the key in built_.
  const bool isDefault = &table == &DEFAULT_TILE_SET;
  if (!isDefault && &table != &ASHDEEP_TILE_SET) return;
  auto& set = built_[&table];
  if (!set) {
    // Pictures are requested only here, on the first choice; switching back later finds the set
    // already built.
    set = std::make_shared<MapRoom3TileSet>(table);
    set->requestImages(isDefault ? DEFAULT_TILE_GROUP : ASHDEEP_TILE_GROUP);
  }
  current_ = set;
  // The callback holds the background weakly, so a picture that arrives after the background is
  // gone is dropped, and a null picture leaves the old one in place.
  std::weak_ptr<Background> target = background_;
  ImageCache::GetImageWithCallBack(background, ImageCache::Plain([target](const std::string&, const Picture& p) {
                                     if (const auto b = target.lock(); b && p) b->picture = p;
                                   }),
                                   true, 1);
}

const MapRoom3TileEntry* MapRoom3TileSetManager::GetTileToDrawForCell(const MapRoom3Cell& cell,
                                                                      std::uint32_t index) const {
  // Null until a set has been chosen, so callers must be ready for no tile.
  return current_ ? current_->GetTileToDrawForCell(cell, index) : nullptr;
}

}  // namespace qf
