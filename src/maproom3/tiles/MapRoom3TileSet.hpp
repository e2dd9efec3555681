#pragma once
// One table of ground tiles cut into consecutive altitude ranges; a cell takes one tile of
// the range holding its height, picked by a hash of its index so that cells of one height
// vary across the map while a cell always shows the same tile.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rendering/ImageCache.hpp"

namespace qf {

class MapRoom3Cell;

// One row of a tile table: the picture and the altitude band it covers.
struct MapRoom3TileDef {
  const char* src;
  int min_alt;
  int max_alt;
};
using MapRoom3TileTable = std::vector<MapRoom3TileDef>;

// A table row as a built set holds it, with its picture once the set's group has arrived.
struct MapRoom3TileEntry {
  std::string src;
  int min_alt = 0;
  int max_alt = 0;
  Picture bmd;
};

struct MapRoom3TileSetRange {
  MapRoom3TileSetRange(int start, int end) : start(start), end(end) {}
  int start;
  int end;
  std::vector<int> options;  // entry indexes, in table order
};

class MapRoom3TileSet : public std::enable_shared_from_this<MapRoom3TileSet> {
 public:
  // Builds the ranges; `requestImages` then asks for the entries' pictures as one group.
  explicit MapRoom3TileSet(const MapRoom3TileTable& table);
  void requestImages(const std::string& groupName);

  const MapRoom3TileEntry* GetTileToDrawForCell(const MapRoom3Cell& cell, std::uint32_t index) const;
  const MapRoom3TileEntry* GetTileForHeight(int height, std::uint32_t index) const;

  const std::vector<MapRoom3TileSetRange>& ranges() const { return ranges_; }
  const std::vector<MapRoom3TileEntry>& entries() const { return entries_; }

  // |v| of the index's shift-xor hash, read as a signed 32-bit number.
  static std::int64_t hashIndex(std::uint32_t index);

 private:
  void imagesArrived(const ImageCache::Pictures& pictures);

  std::vector<MapRoom3TileEntry> entries_;
  std::vector<MapRoom3TileSetRange> ranges_;
  std::unordered_map<std::string, int> bySrc_;
};

}  // namespace qf
