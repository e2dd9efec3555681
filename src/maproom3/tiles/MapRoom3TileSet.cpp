/*
 * Picks a tile for a cell from its altitude and an index. The constructor cuts the table's
 * altitude limits into consecutive ranges and lists which tiles cover each; lookups find the range
 * and let a hash of the index choose among its tiles. Pictures arrive later through a callback and
 * are attached to the entries by key.
 */
#include "maproom3/tiles/MapRoom3TileSet.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>

#include "maproom3/MapRoom3Cell.hpp"

namespace qf {

MapRoom3TileSet::MapRoom3TileSet(const MapRoom3TileTable& table) {
  std::set<int> breakpoints;
  entries_.reserve(table.size());
  for (const MapRoom3TileDef& def : table) {
    breakpoints.insert(def.min_alt);
    breakpoints.insert(def.max_alt);
    bySrc_.emplace(def.src, static_cast<int>(entries_.size()));
    entries_.push_back({def.src, def.min_alt, def.max_alt, nullptr});
  }
  for (auto it = breakpoints.begin(); it != breakpoints.end() && std::next(it) != breakpoints.end(); ++it)
    ranges_.emplace_back(*it, *std::next(it));
  // A range belongs to a tile when its end lies above min_alt and not above max_alt. Tiles 0-10
  // and 5-20 give ranges 0-5, 5-10 and 10-20, with the first tile, both, and the second as
  // options.
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
    for (MapRoom3TileSetRange& r : ranges_)
      if (r.end > entries_[i].min_alt && r.end <= entries_[i].max_alt) r.options.push_back(i);
}

void MapRoom3TileSet::requestImages(const std::string& groupName) {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const MapRoom3TileEntry& e : entries_) keys.push_back(e.src);
  // The callback holds no ownership, so pictures arriving after the set is gone are dropped. The
  // set must be owned by a shared_ptr, or lock() yields nothing.
  std::weak_ptr<MapRoom3TileSet> self = weak_from_this();
  ImageCache::GetImageGroupWithCallBack(groupName, keys,
                                        [self](const ImageCache::Pictures& pictures, const std::string&) {
                                          if (const auto set = self.lock()) set->imagesArrived(pictures);
                                        });
}

void MapRoom3TileSet::imagesArrived(const ImageCache::Pictures& pictures) {
  for (const auto& [key, picture] : pictures) {
    const auto found = bySrc_.find(key);
    if (found != bySrc_.end()) entries_[found->second].bmd = picture;
  }
}

std::int64_t MapRoom3TileSet::hashIndex(std::uint32_t index) {
  std::uint32_t v = index;
  v ^= v << 21;
  v ^= v >> 3;
  v ^= v << 4;
  // Widened to 64 bits first, since the magnitude of the lowest 32-bit value does not fit in 32.
  // Index 1 gives 40108049, which picks option 2 of 3.
  return std::llabs(static_cast<std::int64_t>(static_cast<std::int32_t>(v)));
}

const MapRoom3TileEntry* MapRoom3TileSet::GetTileForHeight(int height, std::uint32_t index) const {
  if (ranges_.empty() || height < ranges_.front().start) return nullptr;
  for (const MapRoom3TileSetRange& r : ranges_) {
    // A height on a shared limit falls in the lower range; above the last end the result is null.
    if (r.end < height) continue;
    // No tile covers this gap between limits, so the table's first one stands in.
    if (r.options.empty()) return &entries_.front();
    const auto n = static_cast<std::int64_t>(r.options.size());
    return &entries_[r.options[static_cast<std::size_t>(hashIndex(index) % n)]];
  }
  return nullptr;
}

const MapRoom3TileEntry* MapRoom3TileSet::GetTileToDrawForCell(const MapRoom3Cell& cell, std::uint32_t index) const {
  return GetTileForHeight(cell.cellHeightBits(), index);
}

}  // namespace qf
