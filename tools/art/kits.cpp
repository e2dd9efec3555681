/*
 * Paints a small and a large preview of each starter kit from its layout file. kitPictures only
 * stores the file's path in the picture's layer; the file is read when drawKit runs, once per
 * picture. drawKit projects the buildings into a diamond view, scales them to fit, and paints them
 * as simple blocks from back to front.
 */
#include "kits.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

namespace qf::art {

namespace kitart {

constexpr double kThumbW = 130, kThumbH = 100, kLargeW = 480, kLargeH = 350;

struct Placed {
  double x, y, side;
  int type;
};

// The layout's buildings: their yard place and footprint side.
std::vector<Placed> placed(const std::string& path) {
  // A file that can't be opened or parsed doesn't throw: parsing yields a discarded value, which
  // is not an object, and the list stays empty.
  std::ifstream in(path);
  const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
  std::vector<Placed> out;
  if (!layout.is_object()) return out;
  for (const auto& [id, r] : layout.items()) {
    const int t = r.value("t", 0);
    // These sides are separate from the footprints in kinds.cpp, so a change there doesn't reach
    // the kit previews. Unnamed types count as 70.
    const double side = t == 112 ? 130 : t == 15 ? 160 : (t == 10 || t == 13 || t == 16) ? 100 : (t == 5 || t == 22) ? 90
                        : t == 9 ? 80 : (t == 17 || t == 24 || t == 117) ? 20 : 70;
    out.push_back({r.value("X", 0.0), r.value("Y", 0.0), side, t});
  }
  return out;
}

// The order of the tests matters: 112, 24 and 117 would otherwise be caught by the test for 20 and
// above.
Colour colourOf(int type) {
  if (type == 112) return {0.86, 0.68, 0.22};                    // the core
  if (type >= 1 && type <= 4) return {0.36, 0.62, 0.30};         // harvesters
  if (type == 17) return {0.55, 0.52, 0.48};                     // walls
  if (type == 24 || type == 117) return {0.35, 0.30, 0.28};      // traps
  if (type >= 20 || type == 115 || type == 118) return {0.72, 0.28, 0.22};  // defences
  return {0.58, 0.42, 0.28};                                     // the rest
}

}  // namespace kitart

std::vector<Picture> kitPictures(const std::string& assetsDir) {
  using namespace kitart;
  std::vector<Picture> out;
  for (int kit = 1; kit <= 3; ++kit) {
    const std::string file = (std::filesystem::path(assetsDir) / "kits" / ("kit" + std::to_string(kit) + ".json")).string();
    // Picture numbers run one ahead of the kits: kit1.json becomes "ui/prefab-2.v5.jpg" and
    // "ui/prefab-large-2.v5.jpg".
    const std::string n = std::to_string(kit + 1);
    for (const bool large : {false, true}) {
      Picture pic = sizedPicture(std::string("ui/prefab-") + (large ? "large-" : "") + n + ".v5.jpg",
                                 large ? kLargeW : kThumbW, large ? kLargeH : kThumbH, Role::Kit);
      pic.layer = file;
      pic.level = kit;
      out.push_back(std::move(pic));
    }
  }
  return out;
}

void drawKit(const Painter& p, const Picture& pic) {
  using namespace kitart;
  const double w = pic.geometry.width, h = pic.geometry.height;
  shadeDown(p, w, h, {{0, {0.50, 0.62, 0.34}}, {1, {0.40, 0.52, 0.28}}});
  const std::vector<Placed> buildings = placed(pic.layer);
  // Leaves just the grass, and avoids fitting to bounds that no building has set.
  if (buildings.empty()) return;
  // The yard's diamond view: screen x = X - Y, y = (X + Y) / 2, fitted into the picture.
  double left = std::numeric_limits<double>::max(), right = -left, top = left, bottom = -left;
  for (const Placed& b : buildings)
    for (const auto& [cx, cy] : {std::pair{b.x, b.y}, {b.x + b.side, b.y}, {b.x, b.y + b.side}, {b.x + b.side, b.y + b.side}}) {
      left = std::min(left, cx - cy);
      right = std::max(right, cx - cy);
      top = std::min(top, (cx + cy) / 2);
      bottom = std::max(bottom, (cx + cy) / 2);
    }
  // The tighter direction decides, with 4 pixels spared on each side. One building of side 130 at
  // the origin spans 260 by 130, so on a 130 by 100 thumbnail the scale is 122 / 260, about 0.47,
  // and its middle lands at (65, 50).
  const double scale = std::min((w - 8) / (right - left), (h - 8) / (bottom - top));
  const double ox = (w - (right - left) * scale) / 2 - left * scale, oy = (h - (bottom - top) * scale) / 2 - top * scale;
  std::vector<Placed> order = buildings;
  // A smaller X + Y lies higher on the screen, so farther buildings are painted first and nearer
  // ones cover them.
  std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.x + a.y < b.x + b.y; });
  cairo_t* cr = p.cr();
  for (const Placed& b : order) {
    const double cx = b.x + b.side / 2, cy = b.y + b.side / 2;
    const double sx = ox + (cx - cy) * scale, sy = oy + (cx + cy) / 2 * scale;
    // Half the diamond's width, since X - Y runs from -side to +side. Walls are raised less than
    // the other blocks.
    const double hw = b.side * scale, lift = b.type == 17 ? hw * 0.4 : hw * 0.6;
    p.diamond(sx, sy, hw, hw / 2);
    p.colour(colourOf(b.type).scaled(0.7));
    cairo_fill(cr);
    // The lighter, smaller top face overlaps the dark base, which gives the block its height.
    p.diamond(sx, sy - lift, hw * 0.8, hw * 0.4);
    p.colour(colourOf(b.type));
    cairo_fill_preserve(cr);
    p.colour({0.15, 0.12, 0.10}, 0.6);
    cairo_set_line_width(cr, std::max(0.5, scale));
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_set_line_width(cr, 2);
  p.colour({0.3, 0.22, 0.14});
  cairo_stroke(cr);
}

}  // namespace qf::art
