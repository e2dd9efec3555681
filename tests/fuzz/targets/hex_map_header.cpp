// The hex map's header file, read as the map reads it: a stream of tokens, never a tree. The
// terrain is always usable (sides 1 to 512, a record per cell), and a header that is JSON
// reads the same as through the decoded-header road (written out again first, so that a key
// given twice means the same to both).
#include <cstdlib>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom3/data/MapRoom3HeaderReader.hpp"
#include "platform/core/json.hpp"

QF_FUZZ_TARGET(hex_map_header) {
  using namespace qf;
  const std::string text = fuzz::text(data, size);
  std::string fault;
  const MapRoom3Terrain terrain = MapRoom3HeaderReader::Read(text, &fault);
  if (terrain.width < 1 || terrain.height < 1 || terrain.width > MapRoom3Data::MAX_SIDE ||
      terrain.height > MapRoom3Data::MAX_SIDE)
    std::abort();  // a side the cell store cannot hold
  const auto cells = static_cast<std::size_t>(terrain.width) * static_cast<std::size_t>(terrain.height);
  if (terrain.heights.size() != cells || terrain.types.size() != cells) std::abort();  // records per cell
  for (std::size_t i = 0; i < cells; ++i)
    if (terrain.heights[i] < 0 || terrain.heights[i] > 127 || terrain.types[i] < 0 || terrain.types[i] > 127)
      std::abort();  // past the 7 bits a cell holds
  if (const std::optional<value::Json> header = fuzz::jsonOf(data, size)) {
    const MapRoom3Terrain tree = MapRoom3Terrain::FromHeader(*header);
    const MapRoom3Terrain terrain = MapRoom3HeaderReader::Read(json::encode(*header));
    if (tree.width != terrain.width || tree.height != terrain.height || tree.heights != terrain.heights ||
        tree.types != terrain.types)
      std::abort();  // the two roads read the same header differently
  }
  return 0;
}
