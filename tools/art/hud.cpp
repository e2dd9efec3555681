/*
 * Draws the menu's boards and button slabs from one constant table. hudPictures turns each row
 * into a sized picture, and drawHud finds the row again by the picture's key, so a row added to
 * the table is both listed and drawn. The row's surface picks the palette and decides between
 * board and slab measures. Nothing is kept between calls.
 */
#include "hud.hpp"

#include <cairo.h>

#include <cmath>
#include <string>

namespace qf::art {

namespace {

enum class Surface { Stone, Lava, Wood, DarkStone };

struct HudPicture {
  const char* key;
  int width, height;
  Surface surface;
};

// Buttons keep a 10-pixel rim (their stretchable centre starts there), boards a 15-pixel one.
constexpr HudPicture kPictures[] = {
    {"ui/stone1.png", 54, 36, Surface::Stone},    {"ui/stone2.png", 59, 36, Surface::Stone},
    {"ui/stone3.png", 79, 36, Surface::Stone},    {"ui/lava1.png", 81, 37, Surface::Lava},
    {"ui/lava2.png", 61, 37, Surface::Lava},      {"ui/lava3.png", 53, 37, Surface::Lava},
    {"ui/lava4.png", 55, 37, Surface::Lava},      {"ui/wood1.png", 120, 50, Surface::Wood},
    {"ui/stonemenu2.png", 120, 50, Surface::DarkStone},
};

// Compares the key's text and returns a row of the static table, so the pointer stays valid; a key
// with no row gives null, on which drawHud draws nothing.
const HudPicture* find(const std::string& key) {
  for (const HudPicture& h : kPictures)
    if (key == h.key) return &h;
  return nullptr;
}

struct Palette {
  Colour top, bottom, rim, vein;
};

Palette paletteOf(Surface s) {
  switch (s) {
    case Surface::Stone: return {{0.62, 0.60, 0.56}, {0.42, 0.40, 0.37}, {0.22, 0.20, 0.18}, {0.50, 0.48, 0.45}};
    case Surface::Lava: return {{0.36, 0.22, 0.18}, {0.20, 0.10, 0.08}, {0.10, 0.05, 0.04}, {0.95, 0.45, 0.10}};
    case Surface::Wood: return {{0.55, 0.36, 0.20}, {0.38, 0.24, 0.12}, {0.20, 0.12, 0.06}, {0.45, 0.28, 0.14}};
    case Surface::DarkStone: return {{0.32, 0.30, 0.32}, {0.18, 0.16, 0.18}, {0.08, 0.07, 0.08}, {0.70, 0.30, 0.10}};
  }
  // Reached only by a value outside the enumerators; the result is all black, from Colour's
  // defaults.
  return {};
}

}  // namespace

std::vector<Picture> hudPictures() {
  std::vector<Picture> out;
  for (const HudPicture& h : kPictures) out.push_back(sizedPicture(h.key, h.width, h.height, Role::Hud));
  return out;
}

void drawHud(const Painter& p, const Picture& picture) {
  const HudPicture* h = find(picture.key);
  if (!h) return;
  cairo_t* cr = p.cr();
  const double w = h->width, ht = h->height;
  const Palette c = paletteOf(h->surface);
  const bool board = h->surface == Surface::Wood || h->surface == Surface::DarkStone;
  const double radius = board ? 10 : 7;

  // Inset by 1 because the 2-pixel rim is centred on this outline and so reaches exactly to the
  // picture's edge.
  roundedRect(cr, 1, 1, w - 2, ht - 2, radius);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, ht);
  cairo_pattern_add_color_stop_rgb(fill, 0, c.top.r, c.top.g, c.top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, c.bottom.r, c.bottom.g, c.bottom.b);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_line_width(cr, 2);
  p.colour(c.rim);
  cairo_stroke(cr);

  // Grain or veins across the middle band only, so the stretched centre stays even.
  const double inset = board ? 15 : 10;
  if (h->surface == Surface::Wood) {
    // On a 120 by 50 board this gives four grain lines, starting at y 15, 20, 25 and 30.
    for (double y = inset; y < ht - inset; y += 5) p.line(inset, y, w - inset, y + 1, 1, c.vein, 0.6);
  } else {
    const double mid = ht / 2;
    // The veins stay in the ends outside the inset: on a 54-pixel slab they run from x 4 to 10 and
    // from 44 to 50.
    p.line(4, mid - 3, inset, mid + 2, 1.5, c.vein, 0.8);
    p.line(w - inset, mid - 2, w - 4, mid + 3, 1.5, c.vein, 0.8);
  }
  // A lit upper edge.
  p.line(radius, 3, w - radius, 3, 1.5, Colour{1, 1, 1}, 0.25);
}

}  // namespace qf::art
