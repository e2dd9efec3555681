#include "map3_pictures.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace qf::art {

namespace map3art {

constexpr double kCellW = 104, kCellH = 68, kPlantH = 92;
constexpr int kBuffFrames = 40;
constexpr double kBuffFrameW = 50, kBuffFrameH = 60;
constexpr int kDamageBands = 17;
// The cell card: room for its five lines (12 apart, 20 high) and the portrait over its bar.
constexpr double kCardHeight = 68;

const char* const kTiles[] = {
    "clover01",      "clover02",      "clover03",      "clover04",      "clover05",      "clover06",
    "brownplant01",  "brownplant02",  "brownplant03",  "brownplant04",  "brownplant05",  "greenplant01",
    "greenplant02",  "greenplant03",  "greenplant04",  "greenplant05",  "spiky01",       "spiky02",
    "spiky03",       "spiky04",       "spiky05",       "spiky06",       "spiky07",       "borderplant01",
    "borderplant02", "borderplant03", "borderplant04", "borderplant05",
};
const char* const kIcons[] = {
    "damage_protection",      "player_base",           "resource_cell",          "guard_tower",
    "wild_monster_base_v2",   "hellrider_event_base",  "hellrider_event_base_tile", "fortification_v2",
    "fortification_east_v2",  "fortification_west_v2", "fortification_north_east_v2",
    "fortification_north_west_v2", "fortification_south_east_v2", "fortification_south_west_v2",
    "fortification_light_blue_v2", "fortification_light_green_v2", "fortification_light_red_v2",
    "fortification_light_yellow_v2", "fully_fortified_back", "fully_fortified_front",
};
const char* const kBuffSheets[] = {
    "guard_tower_buff_effect.v2", "guard_tower_buff_effect_enemy.v3", "guard_tower_buff_effect_player.v3",
    "guard_tower_buff_effect_mixed.v3",
};
const char* const kGlows[] = {"red", "blue", "green", "yellow"};
const char* const kPanelButtons[] = {"enter", "scout_attack", "bookmark_add", "bookmark_remove",
                                     "message", "alliance",     "truce"};

std::uint32_t hashOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Colour keyColour(const std::string& key) {
  const std::uint32_t h = hashOf(key);
  return {0.25 + (h & 0xff) / 400.0, 0.25 + ((h >> 8) & 0xff) / 400.0, 0.25 + ((h >> 16) & 0xff) / 400.0};
}

// By the colour word in the name: glow_red, fortification_light_blue_v2 ...
Colour glowColour(const std::string& name) {
  if (name.find("red") != std::string::npos) return {0.9, 0.2, 0.15};
  if (name.find("blue") != std::string::npos) return {0.2, 0.45, 0.95};
  if (name.find("green") != std::string::npos) return {0.25, 0.8, 0.3};
  return {0.95, 0.85, 0.2};
}

// The pointy-topped hexagon of the cell box, its bottom `bottom` pixels down.
void hexPath(cairo_t* cr, double top, double bottom, double inset = 0.5) {
  const double w = kCellW, h = bottom - top;
  cairo_move_to(cr, w / 2, top + inset);
  cairo_line_to(cr, w - inset, top + h * 0.25);
  cairo_line_to(cr, w - inset, top + h * 0.75);
  cairo_line_to(cr, w / 2, bottom - inset);
  cairo_line_to(cr, inset, top + h * 0.75);
  cairo_line_to(cr, inset, top + h * 0.25);
  cairo_close_path(cr);
}

Colour tileColour(const std::string& name) {
  if (name.rfind("clover", 0) == 0) return {0.45, 0.70, 0.30};
  if (name.rfind("brownplant", 0) == 0) return {0.55, 0.42, 0.25};
  if (name.rfind("greenplant", 0) == 0) return {0.25, 0.55, 0.25};
  if (name.rfind("spiky", 0) == 0) return {0.50, 0.50, 0.48};
  if (name == "lava") return {0.85, 0.30, 0.08};
  return {0.30, 0.28, 0.22};  // border plants
}

// One cell of ground: the hexagon of the cell box with its corner at (x, y), outlined, with
// specks placed by the seed.
void groundHex(const Painter& p, double x, double y, const Colour& base, std::uint32_t seed) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  hexPath(cr, 0, kCellH);
  p.colour(base);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  p.colour(base.scaled(0.6));
  cairo_stroke(cr);
  std::uint32_t s = seed;
  for (int i = 0; i < 10; ++i) {
    s = s * 1664525u + 1013904223u;
    p.disc(30 + (s >> 8) % 44, 20 + (s >> 20) % 28, 2 + (s >> 28) % 2, base.scaled(i % 2 ? 0.8 : 1.2), 0.8);
  }
  cairo_restore(cr);
}

// Ground hexagon at the foot of the picture, with a plant or rock rising above it on the
// taller pictures; specks placed by the key, the same on every run.
void tile(const Painter& p, const Picture& pic) {
  const double h = pic.geometry.height, top = h - kCellH;
  const Colour base = tileColour(pic.layer);
  groundHex(p, 0, top, base, hashOf(pic.key));
  if (top > 0) {
    // The plant of a blocked height: a cone rising out of the ground.
    p.cone(kCellW / 2, h - kCellH / 2, 26, kCellH / 2 + top - 4, base.mixed({0.2, 0.35, 0.15}, 0.4));
  }
}

// The low ground under every cell that has no tile (below the first tile's height): cells of
// meadow on the map's own grid. The map lays the picture from the canvas's corner, so a size of
// whole columns (104) and of an even number of rows (50 apart, odd ones shifted by half a
// cell) puts every hexagon on a cell and wraps without a seam.
constexpr int kLowColumns = 5, kLowRows = 10;
constexpr double kLowWidth = kLowColumns * kCellW, kLowHeight = kLowRows * 50;
const Colour kLowGround{0.38, 0.62, 0.28};

void background(const Painter& p, const Picture&) {
  // Each cell seeded by its place in the period, so the copies across the wrap match.
  for (int r = -1; r <= kLowRows; ++r)
    for (int c = -1; c <= kLowColumns; ++c) {
      const int wc = (c + kLowColumns) % kLowColumns, wr = (r + kLowRows) % kLowRows;
      const double x = c * kCellW + (wr % 2 ? kCellW / 2 : 0), y = r * 50.0;
      groundHex(p, x, y, kLowGround, hashOf("low ground " + std::to_string(wr * kLowColumns + wc)));
    }
}

// 17 bands of 4 rows, green (whole) to red (destroyed).
void damageBar(const Painter& p) {
  cairo_t* cr = p.cr();
  for (int i = 0; i < kDamageBands; ++i) {
    const double t = i / double(kDamageBands - 1);
    cairo_rectangle(cr, 0, i * 4, 41, 4);
    p.colour({0.1, 0.1, 0.1});
    cairo_fill(cr);
    cairo_rectangle(cr, 1, i * 4 + 1, 39 * (1 - t), 2);
    p.colour({0.2 + 0.75 * t, 0.85 - 0.65 * t, 0.15});
    cairo_fill(cr);
  }
}

// 40 frames side by side: a ring that swells and fades.
void buffSheet(const Painter& p, const Picture& pic) {
  const Colour c = keyColour(pic.key);
  for (int k = 0; k < kBuffFrames; ++k) {
    const double phase = k / double(kBuffFrames);
    const double cx = k * kBuffFrameW + kBuffFrameW / 2, cy = kBuffFrameH / 2;
    p.glow(cx, cy, 8 + 14 * phase, c, 0.8 * (1 - phase) + 0.1);
  }
}

// A closed polygon through the points, filled and outlined in ink.
void polygon(const Painter& p, std::initializer_list<std::pair<double, double>> pts, const Colour& c) {
  cairo_t* cr = p.cr();
  bool first = true;
  for (auto [x, y] : pts) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  p.colour({0.12, 0.1, 0.08}, 0.85);
  cairo_stroke(cr);
}

void box(const Painter& p, double x, double y, double w, double h, const Colour& c) {
  polygon(p, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

// The player's yard: a house with a red roof.
void playerBase(const Painter& p) {
  box(p, 10, 19, 20, 15, {0.86, 0.76, 0.58});
  polygon(p, {{5, 21}, {20, 7}, {35, 21}}, {0.75, 0.22, 0.18});
  box(p, 17, 25, 6, 9, {0.3, 0.2, 0.12});
}

// A resource cell: a faceted crystal.
void resourceCell(const Painter& p) {
  const Colour c{0.35, 0.75, 0.9};
  polygon(p, {{20, 4}, {31, 15}, {26, 35}, {14, 35}, {9, 15}}, c);
  p.line(20, 4, 20, 35, 1, c.scaled(0.6));
  p.line(9, 15, 31, 15, 1, c.scaled(0.6));
}

// A stronghold: a stone tower with battlements and a pennant.
void stronghold(const Painter& p) {
  const Colour stone{0.66, 0.64, 0.6};
  box(p, 12, 13, 16, 23, stone);
  for (double x : {11.0, 17.0, 23.0}) box(p, x, 8, 6, 6, stone);
  box(p, 18.5, 19, 3, 7, {0.15, 0.12, 0.1});
  p.line(20, 8, 20, 2, 1.2, {0.2, 0.15, 0.1});
  polygon(p, {{20, 2}, {28, 4}, {20, 6}}, {0.85, 0.2, 0.2});
}

// Wild monsters: a horned skull.
void wildMonsterBase(const Painter& p) {
  const Colour bone{0.92, 0.88, 0.78};
  polygon(p, {{7, 8}, {13, 13}, {11, 17}}, bone);
  polygon(p, {{33, 8}, {27, 13}, {29, 17}}, bone);
  cairo_arc(p.cr(), 20, 18, 10, 0, 2 * kPi);
  p.colour(bone);
  cairo_fill_preserve(p.cr());
  cairo_set_line_width(p.cr(), 1.5);
  p.colour({0.12, 0.1, 0.08}, 0.85);
  cairo_stroke(p.cr());
  box(p, 14, 26, 12, 7, bone);
  p.disc(16, 17, 2.8, {0.1, 0.05, 0.05});
  p.disc(24, 17, 2.8, {0.1, 0.05, 0.05});
  for (double x : {17.0, 20.0, 23.0}) p.line(x, 27, x, 33, 1, {0.2, 0.15, 0.1});
}

// A fortification: a crenellated wall of stone blocks.
void wall(const Painter& p) {
  const Colour stone{0.55, 0.5, 0.44};
  box(p, 6, 19, 28, 14, stone);
  for (double x : {6.0, 14.0, 22.0, 30.0}) box(p, x, 15, 4, 4, stone);
  p.line(6, 26, 34, 26, 1, stone.scaled(0.6));
  for (double x : {13.0, 20.0, 27.0}) p.line(x, 19, x, 26, 1, stone.scaled(0.6));
  for (double x : {10.0, 17.0, 24.0, 31.0}) p.line(x, 26, x, 33, 1, stone.scaled(0.6));
}

// The direction a fortification guards from its name (east, north_west, ...), as a unit step
// on the hex grid's six neighbours; none for the plain wall.
bool guardDirection(const std::string& name, double& dx, double& dy) {
  const bool north = name.find("north") != std::string::npos, south = name.find("south") != std::string::npos;
  const bool east = name.find("east") != std::string::npos, west = name.find("west") != std::string::npos;
  if (!east && !west) return false;
  dx = (east ? 1 : -1) * (north || south ? 0.5 : 1);
  dy = north ? -0.87 : south ? 0.87 : 0;
  return true;
}

// A bold arrow from the centre towards (dx, dy).
void arrow(const Painter& p, double dx, double dy) {
  const double cx = 20, cy = 20, len = 16, head = 7;
  const double tx = cx + dx * len, ty = cy + dy * len;
  const double px = -dy, py = dx;  // perpendicular
  p.line(cx - dx * 4, cy - dy * 4, tx - dx * head * 0.6, ty - dy * head * 0.6, 5, {0.12, 0.1, 0.08}, 0.85);
  p.line(cx - dx * 4, cy - dy * 4, tx - dx * head * 0.6, ty - dy * head * 0.6, 3, {1, 0.9, 0.35});
  polygon(p, {{tx, ty}, {tx - dx * head + px * head * 0.7, ty - dy * head + py * head * 0.7},
              {tx - dx * head - px * head * 0.7, ty - dy * head - py * head * 0.7}},
          {1, 0.9, 0.35});
}

// The lamp on a fortification's wall, in the owner's relationship colour.
void fortificationLight(const Painter& p, const Picture& pic) {
  const Colour c = glowColour(pic.layer);
  p.glow(20, 12, 8, c, 0.9);
  p.disc(20, 12, 3.5, c.mixed({1, 1, 1}, 0.35));
}

// Damage protection: a blue shield at the upper right of the main icon.
void protectionShield(const Painter& p) {
  polygon(p, {{26, 2}, {38, 2}, {38, 10}, {32, 17}, {26, 10}}, {0.35, 0.6, 0.95});
  p.line(32, 4, 32, 14, 1.2, {0.9, 0.95, 1});
}

// Full fortification: a golden ring behind the main icon and a golden star in front.
void fullyFortifiedBack(const Painter& p) {
  cairo_arc(p.cr(), 20, 20, 17, 0, 2 * kPi);
  p.colour({0.95, 0.78, 0.25}, 0.55);
  cairo_fill_preserve(p.cr());
  cairo_set_line_width(p.cr(), 2);
  p.colour({0.75, 0.55, 0.1});
  cairo_stroke(p.cr());
}

void fullyFortifiedFront(const Painter& p) {
  const double cx = 20, cy = 34, ro = 6, ri = 2.6;
  cairo_t* cr = p.cr();
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? ri : ro;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  p.colour({1, 0.85, 0.2});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  p.colour({0.55, 0.35, 0.05});
  cairo_stroke(cr);
}

// The marks of the cells' kinds; other icons get the generic plate.
bool cellIcon(const Painter& p, const Picture& pic) {
  const std::string& n = pic.layer;
  if (n == "player_base") return playerBase(p), true;
  if (n == "resource_cell") return resourceCell(p), true;
  if (n == "guard_tower") return stronghold(p), true;
  if (n == "wild_monster_base_v2") return wildMonsterBase(p), true;
  if (n == "damage_protection") return protectionShield(p), true;
  if (n == "fully_fortified_back") return fullyFortifiedBack(p), true;
  if (n == "fully_fortified_front") return fullyFortifiedFront(p), true;
  if (n.rfind("fortification_light_", 0) == 0) return fortificationLight(p, pic), true;
  if (n.rfind("fortification_", 0) == 0) {
    double dx = 0, dy = 0;
    const bool directed = guardDirection(n.substr(std::string("fortification_").size()), dx, dy);
    wall(p);
    if (directed) arrow(p, dx, dy);
    return true;
  }
  return false;
}

void icon(const Painter& p, const Picture& pic) {
  if (cellIcon(p, pic)) return;
  const double w = pic.geometry.width, h = pic.geometry.height;
  const Colour c = keyColour(pic.key);
  roundedRect(p.cr(), 2, 2, w - 4, h - 4, 6);
  p.colour(c);
  cairo_fill_preserve(p.cr());
  cairo_set_line_width(p.cr(), 1.5);
  p.colour(c.scaled(0.4));
  cairo_stroke(p.cr());
  p.disc(w / 2, h / 2, w / 5, c.scaled(1.4), 0.9);
}

void glow(const Painter& p, const Picture& pic) {
  hexPath(p.cr(), 0, kCellH, 3);
  p.colour(glowColour(pic.layer), 0.45);
  cairo_fill(p.cr());
}

// Panels and buttons: a rounded plate; the rollover form is lighter.
void plate(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  const bool over = pic.layer.find("rollover") != std::string::npos;
  const Colour c = keyColour(pic.key.substr(0, pic.key.find("_rollover")));
  roundedRect(p.cr(), 1, 1, w - 2, h - 2, 5);
  p.colour(over ? c.scaled(1.35) : c, 0.92);
  cairo_fill(p.cr());
}

// The cell card's button marks, drawn on a 40 by 40 plate in cream with ink edges.
const Colour kMarkCream{0.96, 0.92, 0.8}, kMarkInk{0.12, 0.1, 0.08};

// A stroke in ink with a cream core, so the mark reads on any plate.
void markLine(const Painter& p, double x0, double y0, double x1, double y1, double width) {
  p.line(x0, y0, x1, y1, width + 2, kMarkInk, 0.85);
  p.line(x0, y0, x1, y1, width, kMarkCream);
}

// Scout or attack: two crossed swords.
void crossedSwords(const Painter& p) {
  for (int side : {-1, 1}) {
    const double x0 = 20 - side * 11, x1 = 20 + side * 10;
    markLine(p, x0, 29, x1, 9, 3);                        // the blade
    markLine(p, x0 - side * 4, 24, x0 + side * 3, 29, 2.5);  // the guard
    markLine(p, x0, 29, x0 - side * 3, 33, 3);            // the grip
  }
}

// Enter: a door ajar with an arrow going in.
void door(const Painter& p) {
  box(p, 17, 8, 14, 24, kMarkCream.scaled(0.75));
  polygon(p, {{17, 8}, {25, 11}, {25, 34}, {17, 32}}, kMarkCream);
  markLine(p, 5, 20, 14, 20, 3);
  polygon(p, {{12, 15}, {18, 20}, {12, 25}}, kMarkCream);
}

// The bookmark ribbon, with a plus or a minus on it.
void ribbon(const Painter& p, bool add) {
  polygon(p, {{12, 6}, {28, 6}, {28, 34}, {20, 27}, {12, 34}}, kMarkCream);
  p.line(15, 16, 25, 16, 3, kMarkInk);
  if (add) p.line(20, 11, 20, 21, 3, kMarkInk);
}

// Send a message: an envelope.
void envelope(const Painter& p) {
  box(p, 7, 11, 26, 18, kMarkCream);
  p.line(7.5, 11.5, 20, 21, 1.5, kMarkInk);
  p.line(32.5, 11.5, 20, 21, 1.5, kMarkInk);
}

// Invite to the alliance: a shield with a star.
void allianceShield(const Painter& p) {
  polygon(p, {{9, 8}, {31, 8}, {31, 20}, {20, 34}, {9, 20}}, kMarkCream);
  cairo_t* cr = p.cr();
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 2.8 : 6.5;
    const double x = 20 + r * std::cos(a), y = 18 + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  p.colour({0.8, 0.55, 0.15});
  cairo_fill(cr);
}

// Ask for a truce: a white flag on its pole.
void whiteFlag(const Painter& p) {
  markLine(p, 12, 6, 12, 35, 2.5);
  polygon(p, {{13, 8}, {31, 10}, {27, 15}, {32, 21}, {13, 20}}, {1, 1, 1});
}

// The HUD's round option buttons (36 by 36): a dark disc with a bright rim and a cream mark.
void optionDisc(const Painter& p, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
  p.disc(cx, cy + 1, r, {0, 0, 0}, 0.35);  // its shadow
  p.disc(cx, cy, r, {0.62, 0.52, 0.36});
  p.disc(cx, cy, r - 2.5, {0.2, 0.27, 0.3});
}

// Zoom: a magnifying glass with a minus (out) or a plus (in) in its lens.
void magnifier(const Painter& p, bool plus) {
  cairo_t* cr = p.cr();
  const double lx = 15.5, ly = 15.5, lr = 7.5;
  p.line(lx + 5, ly + 5, 27, 27, 6, kMarkInk, 0.85);
  p.line(lx + 5, ly + 5, 27, 27, 4, kMarkCream);
  cairo_new_path(cr);
  cairo_arc(cr, lx, ly, lr, 0, 2 * kPi);
  p.colour(kMarkInk, 0.85);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  p.colour(kMarkCream);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  p.line(lx - 4, ly, lx + 4, ly, 2.5, kMarkCream);
  if (plus) p.line(lx, ly - 4, lx, ly + 4, 2.5, kMarkCream);
}

// Full screen: four arrows out to the corners.
void cornerArrows(const Painter& p) {
  cairo_t* cr = p.cr();
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      const double tx = 18 + sx * 10, ty = 18 + sy * 10;  // the arrow's tip
      markLine(p, 18 + sx * 3, 18 + sy * 3, tx - sx * 2, ty - sy * 2, 2.5);
      cairo_new_path(cr);
      cairo_move_to(cr, tx, ty);
      cairo_line_to(cr, tx - sx * 7, ty);
      cairo_line_to(cr, tx, ty - sy * 7);
      cairo_close_path(cr);
      p.colour(kMarkCream);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1);
      p.colour(kMarkInk, 0.85);
      cairo_stroke(cr);
    }
}

void optionButton(const Painter& p, const Picture& pic) {
  optionDisc(p, pic.geometry.width, pic.geometry.height);
  if (pic.layer == "button_full_screen") return cornerArrows(p);
  magnifier(p, pic.layer == "button_zoom_in");
}

// The plate and, for the cell card's buttons and truce badge, their mark.
void panelPicture(const Painter& p, const Picture& pic) {
  plate(p, pic);
  if (pic.layer == "icon_truce") {  // the card's truce badge: the flag, smaller
    cairo_save(p.cr());
    cairo_scale(p.cr(), pic.geometry.width / 40, pic.geometry.height / 40);
    whiteFlag(p);
    cairo_restore(p.cr());
    return;
  }
  std::string name = pic.layer.substr(0, pic.layer.find("_rollover"));
  if (pic.key.rfind("worldmap/rollover/button_", 0) != 0 || name == "button_background") return;
  name = name.substr(std::string("button_").size());
  if (name == "scout_attack") return crossedSwords(p);
  if (name == "enter") return door(p);
  if (name == "bookmark_add" || name == "bookmark_remove") return ribbon(p, name == "bookmark_add");
  if (name == "message") return envelope(p);
  if (name == "alliance") return allianceShield(p);
  if (name == "truce") return whiteFlag(p);
}

Picture make(const std::string& folder, const std::string& name, const char* ext, double w, double h) {
  Picture pic = sizedPicture("worldmap/" + folder + name + ext, w, h, Role::Map3);
  pic.layer = name;
  return pic;
}

}  // namespace map3art

std::vector<Picture> map3Pictures() {
  using namespace map3art;
  std::vector<Picture> out;
  for (const char* t : kTiles) {
    const std::string name = t;
    const bool tall = name.rfind("clover", 0) != 0;
    out.push_back(make("tiles/", name, ".png", kCellW, tall ? kPlantH : kCellH));
  }
  out.push_back(make("tiles/tests/", "lava", ".png", kCellW, kCellH));
  out.push_back(make("", "background", ".jpg", kLowWidth, kLowHeight));
  out.push_back(make("", "cell_health_bar", ".png", 41, 68));
  for (const char* i : kIcons) out.push_back(make("icons/", i, ".png", 40, 40));
  for (const char* s : kBuffSheets) out.push_back(make("icons/", s, ".png", kBuffFrames * kBuffFrameW, kBuffFrameH));
  for (const char* g : kGlows) out.push_back(make("overlays/", std::string("glow_") + g, ".png", kCellW, kCellH));
  out.push_back(make("hud/", "bookmark_thumbnail_resource", ".png", 48, 48));
  out.push_back(make("hud/", "bookmark_thumbnail_stronghold", ".png", 48, 48));
  for (const char* b : {"button_full_screen", "button_zoom_in", "button_zoom_out"})
    out.push_back(make("hud/options/", b, ".png", 36, 36));
  out.push_back(make("hud/", "buttons_background", ".png", 60, 60));
  out.push_back(make("hud/", "coordinates_background", ".png", 140, 30));
  out.push_back(make("rollover/", "background", ".png", 220, kCardHeight));
  out.push_back(make("rollover/", "button_background", ".png", 44, 44));
  for (const char* b : kPanelButtons) {
    out.push_back(make("rollover/", std::string("button_") + b, ".png", 40, 40));
    out.push_back(make("rollover/", std::string("button_") + b + "_rollover", ".png", 40, 40));
  }
  out.push_back(make("rollover/", "icon_truce", ".png", 24, 24));
  return out;
}

void drawMap3Picture(const Painter& p, const Picture& pic) {
  using namespace map3art;
  const std::string& key = pic.key;
  if (key.rfind("worldmap/tiles/", 0) == 0) return tile(p, pic);
  if (pic.layer == "background" && key.rfind("worldmap/rollover/", 0) != 0) return background(p, pic);
  if (pic.layer == "cell_health_bar") return damageBar(p);
  if (key.find("buff_effect") != std::string::npos) return buffSheet(p, pic);
  if (key.rfind("worldmap/overlays/", 0) == 0) return glow(p, pic);
  if (key.rfind("worldmap/icons/", 0) == 0) return icon(p, pic);
  if (key.rfind("worldmap/hud/options/", 0) == 0) return optionButton(p, pic);
  panelPicture(p, pic);
}

}  // namespace qf::art
