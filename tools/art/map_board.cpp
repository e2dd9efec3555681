#include "map_board.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "board_areas.hpp"

namespace qf::art {

// Named, not anonymous: the tool's files keep file-local helpers of the same names.
namespace boardart {

// The colours of one board's ground and of what stands in its blocked areas.
struct Palette {
  Colour ground, track, shore, water, stone, leaves;
};

// One board: the clip its areas come from, its picture and its look.
struct Board {
  const char* clipFile;
  const char* clip;
  const char* key;
  double width, height;
  Palette colours;
  std::uint32_t seed;
};

// The surface map's meadow with ponds, rocks and woods; the realm's cave floor below with
// lava pools, rocks and crystal groves.
const Board kBoards[] = {
    {"clips/maproom1_board.json", "map_mc", "ui/map.v1.jpg", 1760, 1760,
     Palette{{0.49, 0.61, 0.35}, {0.70, 0.60, 0.42}, {0.80, 0.72, 0.52}, {0.22, 0.45, 0.68}, {0.58, 0.56, 0.52},
             {0.16, 0.36, 0.15}},
     0x5EEDB0A7u},
    {"clips/ashdeep_map.json", "map_bg_ashdeep", "ui/ashdeep_maproom1.jpg", 1600, 1200,
     Palette{{0.23, 0.17, 0.19}, {0.36, 0.27, 0.24}, {0.30, 0.14, 0.10}, {0.95, 0.42, 0.10}, {0.42, 0.40, 0.45},
             {0.46, 0.31, 0.72}},
     0xA5DEE9u},
};

const Board* boardFor(const std::string& key) {
  for (const Board& b : kBoards)
    if (key == b.key) return &b;
  return nullptr;
}

const Colour kInk{0.14, 0.11, 0.08};

enum class Cover { Pond, Rocks, Wood };

using Area = BoardArea;

// The kind by the area's name: "mcPond2" or "mcLava1" is a pool, "mcRocks1" rocks; anything
// else a wood (below, a crystal grove).
int kindOf(const std::string& name) {
  if (name.find("Pond") != std::string::npos || name.find("Lava") != std::string::npos)
    return static_cast<int>(Cover::Pond);
  if (name.find("Rocks") != std::string::npos) return static_cast<int>(Cover::Rocks);
  return static_cast<int>(Cover::Wood);
}

void meadow(const Painter& p, const Board& board, Dice& dice, const std::vector<Area>& areas) {
  const Palette& c = board.colours;
  const double kW = board.width, kH = board.height;
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 0, 0, kW, kH);
  p.colour(c.ground);
  cairo_fill(cr);
  // Broad patches of lighter and darker grass.
  for (int i = 0; i < 70; ++i) {
    const double x = dice.in(0, kW), y = dice.in(0, kH), r = dice.in(60, 170);
    ellipse(cr, x, y, r, r * dice.in(0.6, 1));
    p.colour(i % 2 ? c.ground.scaled(1.12) : c.ground.scaled(0.88), 0.35);
    cairo_fill(cr);
  }
  // Dirt tracks wandering across the board.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    const double y0 = dice.in(200, kH - 200), y1 = dice.in(200, kH - 200);
    cairo_move_to(cr, -20, y0);
    cairo_curve_to(cr, kW * 0.34, dice.in(0, kH), kW * 0.66, dice.in(0, kH), kW + 20, y1);
    p.colour(c.track, 0.7);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
  }
  // Tufts, never inside the blocked areas (those get their own ground).
  for (int i = 0; i < 900; ++i) {
    const double x = dice.in(8, kW - 8), y = dice.in(8, kH - 8);
    bool blocked = false;
    for (const Area& a : areas) blocked = blocked || a.holds(x, y);
    if (blocked) continue;
    for (double lean : {-3.0, 0.0, 3.0}) p.line(x, y, x + lean, y - 7, 1.2, c.ground.scaled(0.62), 0.8);
  }
  // A darker rim round the board's edge.
  cairo_rectangle(cr, 3, 3, kW - 6, kH - 6);
  cairo_set_line_width(cr, 6);
  p.colour(c.ground.scaled(0.55), 0.8);
  cairo_stroke(cr);
}

void pond(const Painter& p, const Palette& c, const Area& a) {
  cairo_t* cr = p.cr();
  const double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
  ellipse(cr, cx, cy, a.w / 2, a.h / 2);
  p.colour(c.shore);
  cairo_fill(cr);
  ellipse(cr, cx, cy, a.w / 2 - 12, a.h / 2 - 12);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - a.w * 0.1, cy - a.h * 0.1, 4, cx, cy, a.w / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, c.water.r * 1.2, c.water.g * 1.15, c.water.b * 1.1);
  cairo_pattern_add_color_stop_rgb(g, 1, c.water.r * 0.7, c.water.g * 0.75, c.water.b * 0.85);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  p.colour(kInk, 0.4);
  cairo_stroke(cr);
  // Glints on the water.
  for (int i = 0; i < 3; ++i)
    p.line(cx - a.w * 0.2 + i * a.w * 0.12, cy - a.h * 0.18 + i * 9, cx - a.w * 0.1 + i * a.w * 0.12,
           cy - a.h * 0.18 + i * 9, 2, Colour{1, 1, 1}, 0.5);
}

void boulder(const Painter& p, const Palette& c, double x, double y, double r) {
  cairo_t* cr = p.cr();
  ellipse(cr, x + r * 0.25, y + r * 0.3, r, r * 0.7);
  p.colour(kInk, 0.3);
  cairo_fill(cr);
  ellipse(cr, x, y, r, r * 0.8);
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
  const Colour lit = c.stone.scaled(1.25), dark = c.stone.scaled(0.7);
  cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.5);
  p.colour(kInk, 0.7);
  cairo_stroke(cr);
}

// The area's own ground: an oval filling it.
void patch(const Painter& p, const Area& a, const Colour& c) {
  ellipse(p.cr(), a.x + a.w / 2, a.y + a.h / 2, a.w / 2, a.h / 2);
  p.colour(c);
  cairo_fill(p.cr());
}

void rocks(const Painter& p, const Palette& c, const Area& a, Dice& dice) {
  const double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
  patch(p, a, c.track.scaled(0.85));
  const double big = std::min(a.w, a.h) * 0.3;
  for (int i = 0; i < 9; ++i) {
    const double angle = dice.in(0, 2 * kPi), reach = dice.in(0.45, 0.75);
    const double r = dice.in(big * 0.35, big * 0.6);
    boulder(p, c, cx + std::cos(angle) * (a.w / 2 - r) * reach, cy + std::sin(angle) * (a.h / 2 - r) * reach, r);
  }
  boulder(p, c, cx, cy, big);  // the largest in the middle
}

void tree(const Painter& p, const Palette& c, double x, double y, double r) {
  p.disc(x + r * 0.3, y + r * 0.35, r, kInk, 0.3);
  p.disc(x, y, r, c.leaves.scaled(0.8));
  p.disc(x - r * 0.2, y - r * 0.25, r * 0.7, c.leaves);
  p.disc(x - r * 0.35, y - r * 0.4, r * 0.3, c.leaves.scaled(1.35), 0.8);
}

void wood(const Painter& p, const Palette& c, const Area& a, Dice& dice) {
  patch(p, a, c.leaves.scaled(0.7));
  const double r = std::min(a.w, a.h) * 0.16;
  // Back rows first, so the nearer crowns overlap them.
  for (double fy = 0.2; fy < 0.85; fy += 0.2)
    for (double fx = 0.2; fx < 0.85; fx += 0.2)
      tree(p, c, a.x + a.w * fx + dice.in(-8, 8), a.y + a.h * fy + dice.in(-8, 8), r * dice.in(0.8, 1.1));
  tree(p, c, a.x + a.w / 2, a.y + a.h / 2, r * 1.1);
}

}  // namespace boardart

std::vector<Picture> mapBoardPictures(const std::string& assetsDir) {
  using namespace boardart;
  std::vector<Picture> out;
  for (const Board& board : kBoards) {
    // The first child is the ground; each later one an area no yard may stand on.
    const std::vector<Area> areas =
        boardAreas((std::filesystem::path(assetsDir) / board.clipFile).string(), board.clip, kindOf);
    Picture p = sizedPicture(board.key, board.width, board.height, Role::MapBoard);
    p.layer = encodeAreas(areas);
    out.push_back(p);
  }
  return out;
}

void drawMapBoard(const Painter& p, const Picture& picture) {
  using namespace boardart;
  const Board* board = boardFor(picture.key);
  if (!board) throw std::runtime_error("no board draws " + picture.key);
  const Palette& c = board->colours;
  const std::vector<Area> areas = decodeAreas(picture.layer);
  Dice dice{board->seed};
  meadow(p, *board, dice, areas);
  for (const Area& a : areas) {
    switch (static_cast<Cover>(a.kind)) {
      case Cover::Pond: pond(p, c, a); break;
      case Cover::Rocks: rocks(p, c, a, dice); break;
      case Cover::Wood: wood(p, c, a, dice); break;
    }
  }
}

}  // namespace qf::art
