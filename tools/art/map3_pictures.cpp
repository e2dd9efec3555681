#include "map3_pictures.hpp"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace qf::art {

namespace map3art {

constexpr double kCellW = 104, kCellH = 68, kPlantH = 92;
constexpr int kBuffFrames = 40;
constexpr double kBuffFrameW = 50, kBuffFrameH = 60;
constexpr int kDamageBands = 17;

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

Colour glowColour(const std::string& name) {
  if (name == "red") return {0.9, 0.2, 0.15};
  if (name == "blue") return {0.2, 0.45, 0.95};
  if (name == "green") return {0.25, 0.8, 0.3};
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

// Ground hexagon at the foot of the picture, with a plant or rock rising above it on the
// taller pictures; specks placed by the key, the same on every run.
void tile(const Painter& p, const Picture& pic) {
  cairo_t* cr = p.cr();
  const double h = pic.geometry.height, top = h - kCellH;
  const Colour base = tileColour(pic.layer);
  hexPath(cr, top, h);
  p.colour(base);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  p.colour(base.scaled(0.6));
  cairo_stroke(cr);
  std::uint32_t s = hashOf(pic.key);
  for (int i = 0; i < 10; ++i) {
    s = s * 1664525u + 1013904223u;
    p.disc(30 + (s >> 8) % 44, top + 20 + (s >> 20) % 28, 2 + (s >> 28) % 2, base.scaled(i % 2 ? 0.8 : 1.2), 0.8);
  }
  if (top > 0) {
    // The plant of a blocked height: a cone rising out of the ground.
    p.cone(kCellW / 2, h - kCellH / 2, 26, kCellH / 2 + top - 4, base.mixed({0.2, 0.35, 0.15}, 0.4));
  }
}

void background(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  cairo_t* cr = p.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.18, 0.30, 0.20);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.20, 0.14);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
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

void icon(const Painter& p, const Picture& pic) {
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
  out.push_back(make("", "background", ".jpg", 512, 512));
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
  out.push_back(make("rollover/", "background", ".png", 220, 120));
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
  plate(p, pic);
}

}  // namespace qf::art
