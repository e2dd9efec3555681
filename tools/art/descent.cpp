/*
 * Builds the list of descent pictures and paints each one with Cairo. Everything a painting needs
 * travels in the picture's layer string: "map:" followed by the encoded areas for the background,
 * or a camp label such as "base3_dark". descentPictures writes that string and drawDescentPicture
 * reads it back, so the two must change together, and drawing never opens the clip file. Random
 * placement uses seeds fixed by the code, the area or the camp size.
 */
#include "descent.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "board_areas.hpp"
#include "maproom_ashdeep/DescentSlots.hpp"

namespace qf::art {

namespace descentart {

constexpr const char* kClipFile = "clips/descent.json";
constexpr const char* kClip = "map_descent_bg";
constexpr const char* kMapKey = "ui/descent_maproom2.jpg";
constexpr double kWidth = 700, kHeight = 1842;
constexpr double kBaseW = 100, kBaseH = 80;
// lookOf reads the size from a single character, so this cannot go past 9 without changing the
// label format.
constexpr int kSizes = 7;


// The descent yards' places, depth 1 to 13 (the player's own place left out).
std::span<const Point> yardPlaces() { return std::span(kDescentSlots).subspan(1); }

const Colour kRim{0.42, 0.40, 0.40};
const Colour kRock{0.24, 0.18, 0.20};
const Colour kDeep{0.20, 0.06, 0.05};
const Colour kTrail{0.55, 0.44, 0.34};
const Colour kLava{0.95, 0.38, 0.08};
const Colour kInk{0.10, 0.07, 0.07};
const Colour kHide{0.55, 0.36, 0.24};
const Colour kBone{0.86, 0.82, 0.70};

// The clip's areas: lava pools and rock falls.
using Area = BoardArea;
constexpr int kRockFall = 0, kLavaPool = 1;
// Case-sensitive; a name without "Lava" counts as a rock fall, and drawMap likewise draws every
// kind but kLavaPool as stones.
int kindOf(const std::string& name) { return name.find("Lava") != std::string::npos ? kLavaPool : kRockFall; }

void drawMap(const Painter& p, const std::vector<Area>& areas) {
  cairo_t* cr = p.cr();
  // Grey at the rim, red-brown in the depths.
  cairo_pattern_t* fall = cairo_pattern_create_linear(0, 0, 0, kHeight);
  // The stops put the change from rim to rock in the top quarter, down to about y 460 of 1842; the
  // rest fades slowly to the deep colour.
  cairo_pattern_add_color_stop_rgb(fall, 0, kRim.r, kRim.g, kRim.b);
  cairo_pattern_add_color_stop_rgb(fall, 0.25, kRock.r, kRock.g, kRock.b);
  cairo_pattern_add_color_stop_rgb(fall, 1, kDeep.r, kDeep.g, kDeep.b);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  cairo_set_source(cr, fall);
  cairo_fill(cr);
  cairo_pattern_destroy(fall);
  Dice dice{92};
  for (int i = 0; i < 140; ++i) {
    const double x = dice.in(0, kWidth), y = dice.in(0, kHeight), r = dice.in(20, 70);
    ellipse(cr, x, y, r, r * dice.in(0.4, 0.8));
    p.colour(i % 2 ? Colour{0, 0, 0} : Colour{0.5, 0.4, 0.38}, 0.12);
    cairo_fill(cr);
  }
  // The walls of the cavern close in on both sides.
  for (double x : {0.0, kWidth}) {
    // The gradient runs inward from the edge, 0 to 70 on the left and 700 to 630 on the right, so
    // both sides are darkest at the border.
    cairo_pattern_t* wall = cairo_pattern_create_linear(x, 0, x == 0 ? 70 : kWidth - 70, 0);
    cairo_pattern_add_color_stop_rgba(wall, 0, 0, 0, 0, 0.7);
    cairo_pattern_add_color_stop_rgba(wall, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, x == 0 ? 0 : kWidth - 70, 0, 70, kHeight);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
  }
  // The trail from the rim through every place in depth order.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroking clears the path, so each pass builds it again: 22 wide in ink, then 14 wide in the
  // trail colour, leaving a dark edge 4 wide on each side.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, 350, 0);
    double px = 350, py = 0;
    for (const Point& s : yardPlaces()) {
      // Both control points share mx and take the height of their own end, so the trail leaves and
      // enters each place level. From (350, 0) to (200, 100), mx is 275 + 15 = 290.
      const double mx = (px + s.x) / 2 + (s.y - py) * 0.15;
      cairo_curve_to(cr, mx, py, mx, s.y, s.x, s.y);
      px = s.x;
      py = s.y;
    }
    p.colour(pass == 0 ? kInk : kTrail, pass == 0 ? 0.6 : 0.9);
    cairo_set_line_width(cr, pass == 0 ? 22 : 14);
    cairo_stroke(cr);
  }
  // A flat clearing at each place.
  for (const Point& s : yardPlaces()) {
    ellipse(cr, s.x, s.y - 10, 62, 24);
    p.colour(kTrail.scaled(0.8), 0.85);
    cairo_fill(cr);
  }
  // Drawn after the trail and clearings, so blocked ground covers them where they overlap.
  for (const Area& a : areas) {
    if (a.kind == kLavaPool) {
      ellipse(cr, a.x + a.w / 2, a.y + a.h / 2, a.w / 2, a.h / 2);
      p.colour(kInk);
      cairo_fill(cr);
      ellipse(cr, a.x + a.w / 2, a.y + a.h / 2, a.w / 2 - 6, a.h / 2 - 6);
      p.colour(kLava);
      cairo_fill(cr);
      p.glow(a.x + a.w / 2, a.y + a.h / 2, std::max(a.w, a.h) * 0.7, kLava, 0.35);
    } else {
      // Seeded from the area's corner, so a fall's stones depend on its place and not on the order
      // of the list. A corner at (100, 50) gives 750.
      Dice d{static_cast<std::uint32_t>(a.x * 7 + a.y)};
      for (int i = 0; i < 9; ++i) {
        const double r = d.in(14, 28);
        // The range is drawn in by r on both sides so a stone stays inside its area: with a.x 0,
        // a.w 100 and r 20, x falls between 20 and 80.
        const double x = d.in(a.x + r, a.x + a.w - r), y = d.in(a.y + r, a.y + a.h - r);
        ellipse(cr, x, y, r, r * 0.8);
        p.colour(Colour{0.40, 0.38, 0.37}.scaled(d.in(0.8, 1.1)));
        cairo_fill_preserve(cr);
        p.colour(kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    }
  }
}

// The looks' label: "base<n>" then "_dark" and "_destroyed".
struct Look {
  int size = 1;
  bool dark = false, destroyed = false;
};

// "base7_dark_destroyed" gives size 7 with both flags set. A label too short to hold a size gives
// 1, and a digit out of range is clamped.
Look lookOf(const std::string& label) {
  Look l;
  l.size = std::clamp(label.size() > 4 ? label[4] - '0' : 1, 1, kSizes);
  l.dark = label.find("_dark") != std::string::npos;
  l.destroyed = label.find("_destroyed") != std::string::npos;
  return l;
}

void hut(const Painter& p, double x, double y, double r, const Colour& hide) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x - r, y);
  cairo_line_to(cr, x, y - r * 1.5);
  cairo_line_to(cr, x + r, y);
  cairo_close_path(cr);
  p.colour(hide);
  cairo_fill_preserve(cr);
  p.colour(kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  p.line(x, y - r * 1.5, x, y - r * 1.9, 1.5, kBone);
}

void drawBase(const Painter& p, const std::string& label) {
  cairo_t* cr = p.cr();
  const Look look = lookOf(label);
  const double cx = kBaseW / 2, cy = kBaseH - 18;
  // Half the camp's width: 22 at size 1 and 46 at size 7, against a half picture of 50.
  const double spread = 18 + look.size * 4;
  ellipse(cr, cx, cy, spread + 8, 12 + look.size);
  p.colour(kTrail.scaled(0.7), 0.9);
  cairo_fill(cr);
  if (look.destroyed) {
    // Seeded by size alone, so the dark and the plain ruin of one size show the same heap.
    Dice d{static_cast<std::uint32_t>(look.size * 31)};
    for (int i = 0; i < 6 + look.size * 2; ++i) {
      ellipse(cr, d.in(cx - spread, cx + spread), d.in(cy - 10, cy + 4), d.in(3, 7), d.in(2, 4));
      p.colour(Colour{0.25, 0.22, 0.2});
      cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) p.disc(cx - 12 + i * 12, cy - 26 - i * 6, 9 + i * 2, Colour{0.3, 0.3, 0.3}, 0.45);
  } else {
    // Walls from the fourth size on, a tall hall from the sixth.
    if (look.size >= 4) {
      for (int i = -1; i <= 1; i += 2)
        for (int s = 0; s < 4; ++s) p.line(cx + i * (spread + 4 - s * 3), cy + 4, cx + i * (spread + 4 - s * 3), cy - 14, 3, kBone);
    }
    // Three huts at size 1, rising to seven at size 5 and staying there; odd ones stand 8 higher
    // and a little lighter.
    const int huts = std::min(2 + look.size, 7);
    for (int i = 0; i < huts; ++i) {
      const double t = huts == 1 ? 0.5 : static_cast<double>(i) / (huts - 1);
      hut(p, cx - spread + t * spread * 2, cy - (i % 2) * 8, 8 + look.size * 0.6, kHide.scaled(0.85 + 0.1 * (i % 2)));
    }
    if (look.size >= 6) {
      p.prism(cx, cy - 6, 14, 22 + look.size * 2, Colour{0.35, 0.2, 0.22});
      p.line(cx, cy - 34 - look.size * 2, cx, cy - 50 - look.size * 2, 2, kBone);
    }
    p.glow(cx, cy - 4, 10, kLava, 0.5);
  }
  if (look.dark) {
    // ATOP keeps the alpha already there, so the tint darkens the camp and leaves the clear
    // surroundings clear. OVER is put back afterwards for later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, 0, 0, kBaseW, kBaseH);
    cairo_set_source_rgba(cr, 0.03, 0.02, 0.05, 0.62);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
}

}  // namespace descentart

std::vector<Picture> descentPictures(const std::string& assetsDir) {
  using namespace descentart;
  const std::vector<Area> areas =
      boardAreas((std::filesystem::path(assetsDir) / kClipFile).string(), kClip, kindOf);
  std::vector<Picture> out;
  Picture map = sizedPicture(kMapKey, kWidth, kHeight, Role::Descent);
  // The prefix is what drawDescentPicture tests; camp labels begin with "base", so the two cannot
  // be confused.
  map.layer = "map:" + encodeAreas(areas);
  out.push_back(map);
  for (int n = 1; n <= kSizes; ++n)
    for (const char* suffix : {"", "_dark", "_destroyed", "_dark_destroyed"}) {
      const std::string label = "base" + std::to_string(n) + suffix;
      Picture look = sizedPicture("descent/" + label + ".png", kBaseW, kBaseH, Role::Descent);
      look.layer = label;
      out.push_back(look);
    }
  return out;
}

void drawDescentPicture(const Painter& p, const Picture& picture) {
  using namespace descentart;
  // rfind from position 0 is a plain prefix test; substr(4) then drops "map:".
  if (picture.layer.rfind("map:", 0) == 0)
    drawMap(p, decodeAreas(picture.layer.substr(4)));
  else
    drawBase(p, picture.layer);
}

}  // namespace qf::art
