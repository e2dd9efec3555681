/*
 * Paints the square board picture in two stages: mapBoardPictures reads the blocked areas from the
 * clip file and packs them into the picture's layer, and drawMapBoard unpacks them and paints
 * meadow first, then pond, rocks or wood over it. One Dice with a fixed seed runs through the
 * whole drawing, so the look depends on the order of the rolls. Adding, removing or moving a roll
 * changes what is painted after it.
 */
#include "map_board.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "board_areas.hpp"

namespace qf::art {

// Named, not anonymous: the tool's files keep file-local helpers of the same names.
namespace boardart {

constexpr const char* kClipFile = "clips/maproom1_board.json";
constexpr const char* kClip = "map_mc";
constexpr const char* kKey = "ui/map.v1.jpg";
// The side of the board. The tracks' numbers in meadow are tied to it: 1160 is kSize - 600 and
// 1560 is kSize - 200, so they must change with it.
constexpr double kSize = 1760;

const Colour kMeadow{0.49, 0.61, 0.35};
const Colour kTrack{0.70, 0.60, 0.42};
const Colour kShore{0.80, 0.72, 0.52};
const Colour kWater{0.22, 0.45, 0.68};
const Colour kStone{0.58, 0.56, 0.52};
const Colour kLeaves{0.16, 0.36, 0.15};
const Colour kInk{0.14, 0.11, 0.08};

// Travels as a plain int in the area's kind: kindOf casts it in, drawMapBoard casts it back.
enum class Cover { Pond, Rocks, Wood };

using Area = BoardArea;

// The kind by the area's name: "mcPond2" is a pond, "mcRocks1" rocks; anything else a wood.
int kindOf(const std::string& name) {
  // The match is case-sensitive, and a name holding both words counts as a pond.
  if (name.find("Pond") != std::string::npos) return static_cast<int>(Cover::Pond);
  if (name.find("Rocks") != std::string::npos) return static_cast<int>(Cover::Rocks);
  return static_cast<int>(Cover::Wood);
}

// Makes the same number of rolls whatever the areas are, since a tuft's place is rolled before it
// is tested. Changing an area therefore hides or shows tufts there but leaves the rest of the
// meadow as it was.
void meadow(const Painter& p, Dice& dice, const std::vector<Area>& areas) {
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 0, 0, kSize, kSize);
  p.colour(kMeadow);
  cairo_fill(cr);
  // Broad patches of lighter and darker grass.
  for (int i = 0; i < 70; ++i) {
    const double x = dice.in(0, kSize), y = dice.in(0, kSize), r = dice.in(60, 170);
    ellipse(cr, x, y, r, r * dice.in(0.6, 1));
    p.colour(i % 2 ? kMeadow.scaled(1.12) : kMeadow.scaled(0.88), 0.35);
    cairo_fill(cr);
  }
  // Dirt tracks wandering across the board.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    const double y0 = dice.in(200, 1560), y1 = dice.in(200, 1560);
    // Tracks start and end 20 outside the board, so their round caps, 8 in radius, stay out of
    // sight.
    cairo_move_to(cr, -20, y0);
    cairo_curve_to(cr, 600, dice.in(0, kSize), 1160, dice.in(0, kSize), kSize + 20, y1);
    p.colour(kTrack, 0.7);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
  }
  // Tufts, never inside the blocked areas (those get their own ground).
  for (int i = 0; i < 900; ++i) {
    const double x = dice.in(8, kSize - 8), y = dice.in(8, kSize - 8);
    bool blocked = false;
    for (const Area& a : areas) blocked = blocked || a.holds(x, y);
    if (blocked) continue;
    for (double lean : {-3.0, 0.0, 3.0}) p.line(x, y, x + lean, y - 7, 1.2, kMeadow.scaled(0.62), 0.8);
  }
  // A darker rim round the board's edge.
  cairo_rectangle(cr, 3, 3, kSize - 6, kSize - 6);
  cairo_set_line_width(cr, 6);
  p.colour(kMeadow.scaled(0.55), 0.8);
  cairo_stroke(cr);
}

void pond(const Painter& p, const Area& a) {
  cairo_t* cr = p.cr();
  const double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
  ellipse(cr, cx, cy, a.w / 2, a.h / 2);
  p.colour(kShore);
  cairo_fill(cr);
  // The shore is what this smaller oval leaves uncovered, 12 wide at the axes, so a pond must be
  // more than 24 in both directions.
  ellipse(cr, cx, cy, a.w / 2 - 12, a.h / 2 - 12);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - a.w * 0.1, cy - a.h * 0.1, 4, cx, cy, a.w / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, kWater.r * 1.2, kWater.g * 1.15, kWater.b * 1.1);
  cairo_pattern_add_color_stop_rgb(g, 1, kWater.r * 0.7, kWater.g * 0.75, kWater.b * 0.85);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can go once it is set.
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  p.colour(kInk, 0.4);
  cairo_stroke(cr);
  // Glints on the water.
  for (int i = 0; i < 3; ++i)
    p.line(cx - a.w * 0.2 + i * a.w * 0.12, cy - a.h * 0.18 + i * 9, cx - a.w * 0.1 + i * a.w * 0.12,
           cy - a.h * 0.18 + i * 9, 2, Colour{1, 1, 1}, 0.5);
}

// The shadow falls to the lower right and the highlight sits at the upper left, the same light as
// in pond and tree.
void boulder(const Painter& p, double x, double y, double r) {
  cairo_t* cr = p.cr();
  ellipse(cr, x + r * 0.25, y + r * 0.3, r, r * 0.7);
  p.colour(kInk, 0.3);
  cairo_fill(cr);
  ellipse(cr, x, y, r, r * 0.8);
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
  const Colour lit = kStone.scaled(1.25), dark = kStone.scaled(0.7);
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

void rocks(const Painter& p, const Area& a, Dice& dice) {
  const double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
  patch(p, a, kTrack.scaled(0.85));
  // For an area of 200 by 100, big is 30 and the ring's boulders have radii from 10.5 to 18.
  // Taking r off the half size before scaling by reach keeps them within the area.
  const double big = std::min(a.w, a.h) * 0.3;
  for (int i = 0; i < 9; ++i) {
    const double angle = dice.in(0, 2 * kPi), reach = dice.in(0.45, 0.75);
    const double r = dice.in(big * 0.35, big * 0.6);
    boulder(p, cx + std::cos(angle) * (a.w / 2 - r) * reach, cy + std::sin(angle) * (a.h / 2 - r) * reach, r);
  }
  boulder(p, cx, cy, big);  // the largest in the middle
}

void tree(const Painter& p, double x, double y, double r) {
  p.disc(x + r * 0.3, y + r * 0.35, r, kInk, 0.3);
  p.disc(x, y, r, kLeaves.scaled(0.8));
  p.disc(x - r * 0.2, y - r * 0.25, r * 0.7, kLeaves);
  p.disc(x - r * 0.35, y - r * 0.4, r * 0.3, kLeaves.scaled(1.35), 0.8);
}

void wood(const Painter& p, const Area& a, Dice& dice) {
  patch(p, a, kLeaves.scaled(0.7));
  // For an area of 200 by 100 this is 16, giving crowns from 12.8 to 17.6 in radius.
  const double r = std::min(a.w, a.h) * 0.16;
  // Back rows first, so the nearer crowns overlap them.
  for (double fy = 0.2; fy < 0.85; fy += 0.2)
    for (double fx = 0.2; fx < 0.85; fx += 0.2)
      tree(p, a.x + a.w * fx + dice.in(-8, 8), a.y + a.h * fy + dice.in(-8, 8), r * dice.in(0.8, 1.1));
  // The four by four grid has no tree at the middle, so this one fills the gap.
  tree(p, a.x + a.w / 2, a.y + a.h / 2, r * 1.1);
}

}  // namespace boardart

std::vector<Picture> mapBoardPictures(const std::string& assetsDir) {
  using namespace boardart;
  // The first child is the ground; each later one an area no yard may stand on.
  const std::vector<Area> areas =
      boardAreas((std::filesystem::path(assetsDir) / kClipFile).string(), kClip, kindOf);
  Picture p = sizedPicture(kKey, kSize, kSize, Role::MapBoard);
  // drawMapBoard gets no assets folder, so the areas must go along with the picture.
  p.layer = encodeAreas(areas);
  return {p};
}

void drawMapBoard(const Painter& p, const Picture& picture) {
  using namespace boardart;
  const std::vector<Area> areas = decodeAreas(picture.layer);
  // Made anew for each drawing, so worker threads share no rolls.
  Dice dice{0x5EEDB0A7u};
  meadow(p, dice, areas);
  for (const Area& a : areas) {
    // A kind outside the three covers paints nothing and leaves bare meadow.
    switch (static_cast<Cover>(a.kind)) {
      case Cover::Pond: pond(p, a); break;
      case Cover::Rocks: rocks(p, a, dice); break;
      case Cover::Wood: wood(p, a, dice); break;
    }
  }
}

}  // namespace qf::art
