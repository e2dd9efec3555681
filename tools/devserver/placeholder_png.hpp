#pragma once
// Stand-in pictures. Each is the same every time for the same path and tells itself apart
// at a glance: a flat colour from a hash of the path, the path's file name written in a
// tiny built-in font, and, for pictures the art-data table knows, the right size with its
// frame grid (each frame outlined, shaded apart from its neighbours and numbered) and the
// anchor marked by a cross.
#include <map>
#include <string>

namespace qf::dev {

// One picture of the art-data table: the frame size, where the picture's top-left lies
// relative to its anchor (so the anchor is at -anchor inside each frame), and the grid.
struct ArtGeometry {
  double width = 32, height = 32;
  double anchorX = 0, anchorY = 0;
  int columns = 1, rows = 1;
  bool hasAnchor = false;
};

using ArtTable = std::map<std::string, ArtGeometry>;

// Reads {"pictures": {key: {"size": [w, h], "anchor": [x, y], "frames": n, "columns": c,
// "rows": r}}}; "frames" is a strip (columns) when no grid is given. Malformed entries are
// skipped; a missing or unreadable file gives an empty table.
ArtTable loadArtTable(const std::string& file);
// The table of <assetsDir>/art/art_data.json, read once.
const ArtTable& artTableFor(const std::string& assetsDir);

// A plain labelled picture of the given size.
std::string placeholderPng(const std::string& path, int width = 32, int height = 32);
// The picture for path: from its table entry, or 32 by 32 when it has none.
std::string placeholderPng(const std::string& path, const ArtTable& art);

}  // namespace qf::dev
