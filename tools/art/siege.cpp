/*
 * Recognises the siege weapons' pictures by their key and paints them. The key's prefix selects
 * the layout: a wide scene for video previews, a round medallion for build pictures, a framed box
 * for the rest. The file name selects the weapon, and with it the tint and the emblem. Emblems are
 * drawn around a centre with one size, so the layouts share them at any scale.
 */
#include "siege.hpp"

#include <algorithm>
#include <cmath>

namespace qf::art {

namespace {

enum class SiegeKind { Decoy, Jars, Vacuum, Unknown };

SiegeKind siegeKindOf(const std::string& key) {
  // Searching just the file name keeps folder names from matching. Without a slash, npos + 1 wraps
  // to 0 and the whole key is used.
  const std::string file = key.substr(key.rfind('/') + 1);
  if (file.find("decoy") != std::string::npos) return SiegeKind::Decoy;
  if (file.find("jars") != std::string::npos) return SiegeKind::Jars;
  if (file.find("vacuum") != std::string::npos) return SiegeKind::Vacuum;
  return SiegeKind::Unknown;
}

// Each weapon's ground colour, so its pictures read as one family.
Colour siegeTint(SiegeKind w) {
  switch (w) {
    case SiegeKind::Decoy: return {0.78, 0.3, 0.35};
    case SiegeKind::Jars: return {0.35, 0.6, 0.78};
    case SiegeKind::Vacuum: return {0.45, 0.62, 0.32};
    case SiegeKind::Unknown: break;
  }
  return {0.6, 0.55, 0.5};
}

// Clears the current path first, since a leftover one would be filled along with the box.
void siegeBox(const Painter& p, double x, double y, double w, double h, double r, const Colour& c) {
  cairo_new_path(p.cr());
  roundedRect(p.cr(), x, y, w, h, r);
  p.colour(c);
  cairo_fill(p.cr());
}

// The decoy: a red heart on a wooden stake with a lit fuse.
void decoyEmblem(const Painter& p, double cx, double cy, double s) {
  // The stake goes first so that the heart covers its upper end; the glow comes last, at the
  // fuse's tip.
  p.line(cx, cy + s * 0.15, cx, cy + s * 0.5, s * 0.08, {0.45, 0.3, 0.15});
  heart(p, cx, cy, s * 0.32, {0.85, 0.12, 0.2});
  p.disc(cx - s * 0.1, cy - s * 0.12, s * 0.06, {1, 0.7, 0.75}, 0.8);
  p.line(cx + s * 0.05, cy - s * 0.2, cx + s * 0.2, cy - s * 0.38, s * 0.03, {0.3, 0.25, 0.2});
  p.glow(cx + s * 0.21, cy - s * 0.4, s * 0.08, {1, 0.75, 0.2}, 0.9);
}

// The jars: a glass bell with a cork.
void jarEmblem(const Painter& p, double cx, double cy, double s) {
  cairo_t* cr = p.cr();
  // The dome's circle sits one radius above the base: with size 100 and centre 50 the radius is
  // 30, the base at 85, the circle's centre at 55 and the top at 25, with the cork centred at 23.
  const double r = s * 0.3, bottom = cy + s * 0.35;
  cairo_new_path(cr);
  // As y grows downwards, pi to 2 pi runs over the top from left to right; the lines then close
  // the bell along its flat base.
  cairo_arc(cr, cx, bottom - r, r, kPi, 2 * kPi);
  cairo_line_to(cr, cx + r, bottom);
  cairo_line_to(cr, cx - r, bottom);
  cairo_close_path(cr);
  p.colour({0.65, 0.85, 0.95}, 0.7);
  // Keeps the path so that the same outline can be stroked; the stroke is at least 1 wide, so it
  // still shows on small pictures.
  cairo_fill_preserve(cr);
  p.colour({0.9, 0.97, 1.0});
  cairo_set_line_width(cr, std::max(1.0, s * 0.03));
  cairo_stroke(cr);
  p.disc(cx, bottom - 2 * r - s * 0.02, s * 0.06, {0.55, 0.38, 0.2});
  p.line(cx - r * 0.5, bottom - r * 1.3, cx - r * 0.3, bottom - r * 0.5, s * 0.03, {1, 1, 1}, 0.8);
}

// The vacuum: a coiled hose ending in a wide nozzle.
void vacuumEmblem(const Painter& p, double cx, double cy, double s) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s * 0.1);
  // The coil runs round the bottom, left and top and stays open on the right, where the straight
  // piece of hose starts near its upper end.
  cairo_arc(cr, cx - s * 0.08, cy + s * 0.05, s * 0.22, 0.2 * kPi, 1.9 * kPi);
  p.colour({0.3, 0.45, 0.25});
  cairo_stroke(cr);
  p.line(cx + s * 0.12, cy - s * 0.08, cx + s * 0.3, cy - s * 0.28, s * 0.1, {0.3, 0.45, 0.25});
  cairo_new_path(cr);
  cairo_move_to(cr, cx + s * 0.22, cy - s * 0.4);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.2);
  cairo_line_to(cr, cx + s * 0.38, cy - s * 0.13);
  cairo_line_to(cr, cx + s * 0.28, cy - s * 0.3);
  cairo_close_path(cr);
  p.colour({0.75, 0.75, 0.7});
  cairo_fill(cr);
}

void siegeEmblem(const Painter& p, SiegeKind w, double cx, double cy, double s) {
  switch (w) {
    case SiegeKind::Decoy: return decoyEmblem(p, cx, cy, s);
    case SiegeKind::Jars: return jarEmblem(p, cx, cy, s);
    case SiegeKind::Vacuum: return vacuumEmblem(p, cx, cy, s);
    case SiegeKind::Unknown: return p.disc(cx, cy, s * 0.3, {0.6, 0.55, 0.5});
  }
}

// A wide scene for the still previews: sky, a yard's ground, a few towers, the weapon at work.
void siegePreview(const Painter& p, SiegeKind w, double width, double height) {
  cairo_t* cr = p.cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.62, 0.82);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.8, 0.86, 0.9);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  // The context holds its own reference to the pattern while it is the source, so this gives up
  // just the local one.
  cairo_pattern_destroy(sky);
  p.colour({0.42, 0.58, 0.3});
  cairo_rectangle(cr, 0, height * 0.62, width, height * 0.38);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // Places the towers at 0.15, 0.45 and 0.75 of the width.
    const double x = width * (0.15 + 0.3 * i);
    p.prism(x, height * 0.72, height * 0.1, height * 0.22, {0.6, 0.55, 0.5});
  }
  const Colour tint = siegeTint(w);
  p.glow(width / 2, height * 0.55, height * 0.4, tint, 0.6);
  siegeEmblem(p, w, width / 2, height * 0.5, height * 0.8);
}

}  // namespace

bool isSiegePicture(const std::string& key) {
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test. Keys under "videos/" must also contain "_preview", so other pictures there are not
  // claimed.
  const auto in = [&](const char* prefix) { return key.rfind(prefix, 0) == 0; };
  return in("popups/siege_icon_") || in("siegebuttons/") || in("popups/siegebuild_") ||
         (in("videos/") && key.find("_preview") != std::string::npos);
}

void drawSiegePicture(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  const SiegeKind weapon = siegeKindOf(pic.key);
  // Previews leave before the square side is worked out, as their scene fills the full width and
  // height.
  if (pic.key.rfind("videos/", 0) == 0) return siegePreview(p, weapon, w, h);
  const double s = std::min(w, h);
  const Colour tint = siegeTint(weapon);
  if (pic.key.rfind("popups/siegebuild_", 0) == 0) {
    p.glow(w / 2, h / 2, s * 0.48, tint, 0.55);
    p.disc(w / 2, h / 2, s * 0.4, tint.mixed({1, 1, 1}, 0.55));
  } else {
    siegeBox(p, 1, 1, w - 2, h - 2, s * 0.18, tint.scaled(0.55));
    // The lighter box lies 2 further in than the darker one, which leaves a rim 2 wide whatever
    // the picture's size.
    siegeBox(p, 3, 3, w - 6, h - 6, s * 0.15, tint.mixed({1, 1, 1}, 0.35));
  }
  siegeEmblem(p, weapon, w / 2, h / 2, s * 0.9);
}

}  // namespace qf::art
