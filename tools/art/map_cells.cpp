/*
 * Lists and paints the pictures of the map's hexagonal cells. mapCellPictures walks the clip file
 * for image keys, gives each a size by its folder and puts the bare file name in Picture::layer.
 * drawMapCell later reads the key and the layer to choose a painting function, so both must agree
 * on folders and sizes. The painting functions share no state but the Cairo context inside the
 * Painter. Scatter and fallback colours come from a hash of a key or name, which keeps them equal
 * from run to run.
 */
#include "map_cells.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace qf::art {

// Named, not anonymous: the tool builds its files together.
namespace mapart {

constexpr const char* kClipFile = "clips/maproom.json";
constexpr const char* kClip = "MapRoomCell_CLIP";
constexpr const char* kFolder = "maproom/";
// The size of the top face; tiles other than the water surface are kSkirt taller, 150 by 135, to
// leave room for the side below it.
constexpr double kHexW = 150, kHexH = 75, kSkirt = 60;

// `frame` must equal the file stem of a tile key, since drawMapCell finds the band by that match.
// `water` changes the skirt's tint and fixes the size of the specks.
struct Band {
  const char* frame;
  Colour top;
  bool water;
};
// Deep water to high rock; the seabed of the water bands shows through the surface.
const Band kBands[] = {
    {"water1", {0.16, 0.27, 0.38}, true},  {"water2", {0.24, 0.36, 0.42}, true},
    {"water3", {0.42, 0.50, 0.45}, true},  {"sand1", {0.86, 0.78, 0.55}, false},
    {"sand2", {0.80, 0.71, 0.47}, false},  {"land1", {0.56, 0.75, 0.36}, false},
    {"land2", {0.44, 0.66, 0.29}, false},  {"land3", {0.36, 0.58, 0.25}, false},
    {"land4", {0.30, 0.50, 0.23}, false},  {"land5", {0.55, 0.52, 0.47}, false},
    {"land6", {0.68, 0.66, 0.62}, false},
};

// Painter.cpp has a kInk of its own in an unnamed namespace; the mapart scope keeps the two apart
// when the sources are compiled as one unit.
const Colour kInk{0.14, 0.11, 0.08};
const Colour kPlayerBlue{0.25, 0.50, 0.82};
const Colour kStone{0.74, 0.68, 0.58};

// FNV-1a over the bytes in 32 bits. The unsigned char matters: a signed one would spread its sign
// bit over the whole word and give other results for non-ASCII names.
std::uint32_t hashOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// The flat-topped hexagon of one cell, inset by `inset`, moved down by `dy`.
void hexPath(cairo_t* cr, double inset, double dy = 0) {
  // With no inset the corners are (0, 37.5), (37.5, 0), (112.5, 0), (150, 37.5), (112.5, 75) and
  // (37.5, 75). The path is only appended, so the caller must start with an empty one and fill or
  // stroke it afterwards.
  const double w = kHexW, h = kHexH, q = kHexW / 4;
  cairo_move_to(cr, inset, h / 2 + dy);
  cairo_line_to(cr, q + inset * 0.5, inset + dy);
  cairo_line_to(cr, w - q - inset * 0.5, inset + dy);
  cairo_line_to(cr, w - inset, h / 2 + dy);
  cairo_line_to(cr, w - q - inset * 0.5, h - inset + dy);
  cairo_line_to(cr, q + inset * 0.5, h - inset + dy);
  cairo_close_path(cr);
}

// The lower half of the hexagon pulled down: the side a raised tile shows.
void skirt(const Painter& p, const Colour& c) {
  cairo_t* cr = p.cr();
  const double w = kHexW, h = kHexH, q = kHexW / 4;
  cairo_move_to(cr, 0, h / 2);
  cairo_line_to(cr, q, h);
  cairo_line_to(cr, w - q, h);
  cairo_line_to(cr, w, h / 2);
  cairo_line_to(cr, w, h / 2 + kSkirt);
  cairo_line_to(cr, w - q, h + kSkirt);
  cairo_line_to(cr, q, h + kSkirt);
  cairo_line_to(cr, 0, h / 2 + kSkirt);
  cairo_close_path(cr);
  // The shade runs from the widest row of the hexagon, y 37.5, to the foot of the skirt at 135, so
  // the side darkens towards the ground.
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, h / 2, 0, h + kSkirt);
  const Colour a = c.scaled(0.62), b = c.scaled(0.30);
  cairo_pattern_add_color_stop_rgb(shade, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, b.r, b.g, b.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  // Two faint upright lines mark where the front face meets the slanting ones. Their strokes also
  // leave the path empty for the hexagon that tile adds next.
  p.line(q, h, q, h + kSkirt, 1, c.scaled(0.25), 0.5);
  p.line(w - q, h, w - q, h + kSkirt, 1, c.scaled(0.25), 0.5);
}

void tile(const Painter& p, const Band& band, const std::string& key) {
  cairo_t* cr = p.cr();
  // The skirt goes down first, because the top face must cover its upper edge.
  skirt(p, band.water ? band.top.scaled(0.8) : band.top.mixed({0.45, 0.35, 0.25}, 0.5));
  hexPath(cr, 0.5);
  p.colour(band.top);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  p.colour(band.top.scaled(0.55));
  cairo_stroke(cr);
  // Grass tufts, pebbles or rocks scattered by the key, the same on every run.
  std::uint32_t h = hashOf(key);
  for (int i = 0; i < 14; ++i) {
    // One generator step gives x, y and radius from different bits. It runs before the rejection
    // below, so a skipped speck still advances the sequence.
    h = h * 1664525u + 1013904223u;
    const double x = 30 + (h >> 8) % 90, y = 14 + (h >> 20) % 48;
    // Keeps specks within a diamond inside the hexagon. The point (75, 14) scores 0 + 0.63 and
    // stays; (30, 14) scores 0.6 + 0.63 and is dropped, so a tile may show fewer than 14.
    if (std::abs(x - 75) / 75 + std::abs(y - 37.5) / 37.5 > 0.9) continue;
    const Colour speck = band.top.scaled(i % 2 ? 0.82 : 1.15);
    p.disc(x, y, band.water ? 3 : 2 + (h >> 28) % 3, speck, 0.7);
  }
}

void blank(const Painter& p) {
  hexPath(p.cr(), 1);
  p.colour({0.12, 0.30, 0.46}, 0.5);
  cairo_fill_preserve(p.cr());
  cairo_set_line_width(p.cr(), 1);
  p.colour({0.5, 0.7, 0.85}, 0.4);
  cairo_stroke(p.cr());
}

void surface(const Painter& p) {
  hexPath(p.cr(), 0.5);
  // The alpha of 0.62 lets a tile painted underneath show through; the picture has no skirt.
  p.colour({0.20, 0.48, 0.72}, 0.62);
  cairo_fill(p.cr());
  p.line(40, 30, 70, 30, 1.5, {0.85, 0.93, 1}, 0.35);
  p.line(82, 46, 108, 46, 1.5, {0.85, 0.93, 1}, 0.35);
}

// Glow frames 2 to 6: hover, in range, in range under the pointer, the inviting yard.
void glowFrame(const Painter& p, int frame) {
  cairo_t* cr = p.cr();
  const Colour white{1, 1, 1}, amber{1, 0.62, 0.15}, gold{1, 0.85, 0.3};
  // Frame 2 is white, 5 and above gold, the rest amber. Frames 4 and 5 also get the thick white
  // rim, so frame 5 is gold inside white while 6 is gold throughout.
  const Colour fill = frame == 2 ? white : frame >= 5 ? gold : amber;
  hexPath(cr, 2);
  p.colour(fill, frame == 2 ? 0.25 : 0.45);
  cairo_fill(cr);
  hexPath(cr, 3);
  cairo_set_line_width(cr, frame == 4 || frame == 5 ? 4 : 2.5);
  p.colour(frame == 4 || frame == 5 ? white : fill, 0.9);
  cairo_stroke(cr);
}

Colour tribeColour(const std::string& name) {
  if (name == "Dizaradazuv") return {0.70, 0.20, 0.15};
  if (name == "Zoda") return {0.35, 0.60, 0.20};
  if (name == "Zeroviro") return {0.85, 0.55, 0.10};
  if (name == "Dideriver") return {0.30, 0.30, 0.60};
  if (name == "Dreadnought") return {0.25, 0.22, 0.20};
  const std::uint32_t h = hashOf(name);
  // A name not listed above takes one hash byte for each channel: 0 gives 0.3 and 255 gives about
  // 0.8, so the colour is never near black or white.
  return {0.3 + (h & 0xff) / 512.0, 0.3 + ((h >> 8) & 0xff) / 512.0, 0.3 + ((h >> 16) & 0xff) / 512.0};
}

// (x, y) is the foot of the pole; the flag flies to the right from its top, 22 units higher.
void banner(const Painter& p, double x, double y, const Colour& c) {
  p.line(x, y, x, y - 22, 1.5, kInk);
  cairo_t* cr = p.cr();
  cairo_move_to(cr, x + 1, y - 22);
  cairo_line_to(cr, x + 13, y - 18);
  cairo_line_to(cr, x + 1, y - 13);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill(cr);
}

void smoke(const Painter& p, double x, double y) {
  p.disc(x, y, 7, {0.3, 0.3, 0.3}, 0.45);
  p.disc(x + 5, y - 8, 6, {0.4, 0.4, 0.4}, 0.35);
  p.disc(x + 2, y - 16, 5, {0.5, 0.5, 0.5}, 0.25);
}

void flame(const Painter& p, double x, double y) {
  p.glow(x, y - 3, 9, {1, 0.5, 0.1}, 0.6);
  p.disc(x, y - 2, 4, {1, 0.75, 0.2});
}

// A player's yard: a keep with a roof for a main yard, a lone tower for an outpost.
void playerMarker(const Painter& p, bool main, const std::string& state) {
  // Centre of the footprint on the 80 by 70 plan; after drawMapCell's scaling it lies at (50, 70)
  // in the 100 by 88 picture.
  const double cx = 40, cy = 56;
  const bool destroyed = state == "destroyed";
  const Colour wall = destroyed ? kStone.scaled(0.5) : kStone;
  p.disc(cx, cy, 26, {0, 0, 0}, 0.18);  // the shadow on the ground
  if (destroyed) {
    const int pieces = main ? 5 : 3;
    // The remainders vary the rubble without a random source: five pieces stand 5, 8, 11, 5 and 8
    // tall, every second one 3 units further back.
    for (int i = 0; i < pieces; ++i) p.prism(cx - 16 + i * 8, cy - (i % 2) * 3, 6, 5 + (i % 3) * 3, wall);
    smoke(p, cx + 4, cy - 20);
    // Returns early, so a destroyed yard gets no roof, banner or state overlay.
    return;
  }
  if (main) {
    p.prism(cx, cy, 24, 20, wall);
    p.roof(cx, cy, 24, 20, 16, kPlayerBlue.scaled(0.8));
    p.cylinder(cx - 18, cy - 2, 6, 30, wall);
    p.cone(cx - 18, cy - 32, 7, 10, kPlayerBlue.scaled(0.8));
    banner(p, cx + 4, cy - 38, kPlayerBlue);
  } else {
    p.cylinder(cx, cy - 2, 11, 30, wall);
    p.cone(cx, cy - 32, 13, 14, kPlayerBlue.scaled(0.8));
    banner(p, cx + 1, cy - 46, kPlayerBlue);
  }
  // Overlays go over the finished building. A state other than these two, the empty one included,
  // leaves the yard whole.
  if (state == "damaged") {
    p.line(cx - 8, cy - 14, cx - 2, cy - 4, 1.5, kInk, 0.8);
    flame(p, cx + 10, cy - 12);
  } else if (state == "protected") {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 22);
    cairo_scale(cr, 1, 0.85);
    cairo_arc(cr, 0, 0, 36, 0, 2 * kPi);
    // Restoring before the stroke keeps the bubble's path but gives its rim an even 2-unit pen.
    cairo_restore(cr);
    p.colour({0.55, 0.85, 1}, 0.28);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    p.colour({0.75, 0.95, 1}, 0.8);
    cairo_stroke(cr);
  }
}

// A tribe's camp: huts of hide round a totem in the tribe's colour.
void tribeMarker(const Painter& p, const std::string& name) {
  const Colour c = tribeColour(name);
  const double cx = 40, cy = 56;
  p.disc(cx, cy, 26, {0, 0, 0}, 0.18);
  p.cone(cx - 16, cy, 11, 22, c.mixed({0.6, 0.45, 0.3}, 0.6));
  p.cone(cx + 16, cy - 2, 10, 20, c.mixed({0.6, 0.45, 0.3}, 0.6));
  p.line(cx, cy, cx, cy - 38, 4, {0.35, 0.22, 0.12});
  p.disc(cx, cy - 38, 7, c);
  p.disc(cx - 2.5, cy - 39, 1.5, {1, 1, 1});
  p.disc(cx + 2.5, cy - 39, 1.5, {1, 1, 1});
  p.glow(cx, cy + 4, 6, {1, 0.55, 0.1}, 0.7);
}

void mark(const Painter& p, const std::string& which) {
  const double s = 22, c = s / 2;
  // The dark disc shows as a rim 1.5 units wide round the coloured one.
  p.disc(c, c, c - 1, kInk);
  p.disc(c, c, c - 2.5, which == "truce" ? Colour{0.95, 0.95, 0.9} : which == "worker" ? Colour{0.9, 0.7, 0.2} : Colour{0.4, 0.7, 0.9});
  if (which == "truce") {
    banner(p, 8, 18, {1, 1, 1});
    p.line(8, 18, 8, 4, 1.2, kInk);
  } else if (which == "worker") {
    p.line(7, 16, 15, 8, 2, {0.4, 0.25, 0.12});
    p.line(12, 5, 18, 11, 3, {0.35, 0.35, 0.38});
  } else {
    cairo_rectangle(p.cr(), 5, 7, 12, 8);
    p.colour({1, 1, 1});
    cairo_fill(p.cr());
    p.line(5, 7, 11, 12, 1, kInk);
    p.line(17, 7, 11, 12, 1, kInk);
  }
}

// Every "image" key under the clip's tree.
void collect(const nlohmann::json& node, std::set<std::string>& keys) {
  // Recurses through every value, so nesting depth does not matter. The set drops repeats and
  // leaves the keys sorted.
  if (node.is_object()) {
    if (node.contains("image") && node["image"].is_string()) keys.insert(node["image"].get<std::string>());
    for (const auto& [k, v] : node.items()) collect(v, keys);
  } else if (node.is_array()) {
    for (const auto& v : node) collect(v, keys);
  }
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "maproom/markers/main-damaged.png" -> "main-damaged".
std::string stem(const std::string& key) {
  // With no slash, npos + 1 wraps to 0 and the whole name is used; with no dot, the count is so
  // large that substr runs to the end.
  const std::size_t slash = key.rfind('/'), dot = key.rfind('.');
  return key.substr(slash + 1, dot - slash - 1);
}

}  // namespace mapart

std::vector<Picture> mapCellPictures(const std::string& assetsDir) {
  using namespace mapart;
  const std::filesystem::path file = std::filesystem::path(assetsDir) / kClipFile;
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // The last two flags let the parser throw and skip comments in the file. Bad JSON or a missing
  // clip therefore raises the JSON library's own exceptions.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
  std::set<std::string> keys;
  collect(doc.at("clips").at(kClip), keys);
  std::vector<Picture> out;
  for (const std::string& key : keys) {
    if (!startsWith(key, kFolder)) continue;
    // Glow frames and the water surface keep this plain hexagon size; the tests below replace it
    // for the other folders.
    double w = kHexW, h = kHexH;
    if (startsWith(key, "maproom/tiles/") && stem(key) != "surface") h = kHexH + kSkirt;
    if (startsWith(key, "maproom/markers/")) w = 100, h = 88;
    if (startsWith(key, "maproom/marks/")) w = h = 22;
    Picture p = sizedPicture(key, w, h, Role::MapCell);
    p.layer = stem(key);
    out.push_back(std::move(p));
  }
  return out;
}

void drawMapCell(const Painter& p, const Picture& picture) {
  using namespace mapart;
  const std::string& key = picture.key;
  const std::string& name = picture.layer;
  if (startsWith(key, "maproom/tiles/")) {
    if (name == "blank") return blank(p);
    if (name == "surface") return surface(p);
    // Matches the layer against the band table; a tile name without a band is painted as a blank
    // cell.
    for (const Band& b : kBands)
      if (name == b.frame) return tile(p, b, key);
    return blank(p);
  }
  if (startsWith(key, "maproom/glow/")) return glowFrame(p, std::atoi(name.c_str()));
  if (startsWith(key, "maproom/marks/")) return mark(p, name);
  // The markers are laid out on an 80 by 70 plan.
  cairo_scale(p.cr(), 1.25, 1.25);
  // "tribe-Zoda" passes "Zoda": six characters go, the dash included. A bare "tribe" passes an
  // empty name.
  if (startsWith(name, "tribe")) return tribeMarker(p, name.size() > 6 ? name.substr(6) : "");
  const bool main = startsWith(name, "main");
  // "main-damaged" gives a main yard in state "damaged". A marker that begins with neither "tribe"
  // nor "main" is drawn as an outpost, and one without a dash has an empty state.
  const std::size_t dash = name.find('-');
  playerMarker(p, main, dash == std::string::npos ? "" : name.substr(dash + 1));
}

}  // namespace qf::art
