/*
 * Implements the drawing steps that the picture families build on, over a Cairo context the
 * Painter borrows and never frees. Solids are painted face by face: build a path, fill it while
 * preserving it, then let outline stroke and so clear it. Because y grows downwards, heights are
 * subtracted from the ground point. Shapes are laid out under a temporary scale where they need
 * squashing, and the scale is undone before an outline is stroked. Colour, line width, cap and
 * join stay set on the context after a call.
 */
#include "painter.hpp"

#include <algorithm>
#include <cmath>

namespace qf::art {

namespace {
const Colour kInk{0.12, 0.1, 0.08};
}  // namespace

void Painter::colour(const Colour& c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

// Strokes the current path and consumes it, so callers fill with cairo_fill_preserve first. The
// round join stays in force for later strokes.
void Painter::outline(double width) const {
  cairo_set_line_width(cr_, width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  colour(kInk, 0.7);
  cairo_stroke(cr_);
}

// Adds a closed path and paints nothing; the caller fills or strokes it. It does not clear a path
// already begun.
void Painter::diamond(double cx, double cy, double hw, double hh) const {
  cairo_move_to(cr_, cx, cy - hh);
  cairo_line_to(cr_, cx + hw, cy);
  cairo_line_to(cr_, cx, cy + hh);
  cairo_line_to(cr_, cx - hw, cy);
  cairo_close_path(cr_);
}

// (cx, cy) is the centre of the base, not a corner. With cy 56, hw 24 and height 20, the front
// corner stands at y 68 and the top diamond is centred on y 36. The top is painted last so that it
// covers the inner half of the side faces' upper outlines.
void Painter::prism(double cx, double cy, double hw, double height, const Colour& c) const {
  const double hh = hw / 2;
  // left face
  cairo_move_to(cr_, cx - hw, cy);
  cairo_line_to(cr_, cx, cy + hh);
  cairo_line_to(cr_, cx, cy + hh - height);
  cairo_line_to(cr_, cx - hw, cy - height);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill_preserve(cr_);
  outline();
  // right face
  cairo_move_to(cr_, cx, cy + hh);
  cairo_line_to(cr_, cx + hw, cy);
  cairo_line_to(cr_, cx + hw, cy - height);
  cairo_line_to(cr_, cx, cy + hh - height);
  cairo_close_path(cr_);
  colour(c.scaled(0.62));
  cairo_fill_preserve(cr_);
  outline();
  diamond(cx, cy - height, hw, hh);
  colour(c.scaled(1.2).mixed({1, 1, 1}, 0.08));
  cairo_fill_preserve(cr_);
  outline();
}

// Give it the prism's cx, cy and hw, with `eaves` as the prism's height. The two front slopes hide
// the prism's top only if `rise` is at least hw / 2: for hw 24 a rise of 16 clears the back
// corner, which lies 12 above the centre.
void Painter::roof(double cx, double cy, double hw, double eaves, double rise, const Colour& c) const {
  const double hh = hw / 2, y = cy - eaves, apex = y - rise;
  // front-left slope (lit), front-right slope (shaded); the back slopes are hidden.
  cairo_move_to(cr_, cx - hw, y);
  cairo_line_to(cr_, cx, y + hh);
  cairo_line_to(cr_, cx, apex);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill_preserve(cr_);
  outline();
  cairo_move_to(cr_, cx, y + hh);
  cairo_line_to(cr_, cx + hw, y);
  cairo_line_to(cr_, cx, apex);
  cairo_close_path(cr_);
  colour(c.scaled(0.6));
  cairo_fill_preserve(cr_);
  outline();
}

// The radius must not be zero, since the squash divides by it. The shade runs across the body from
// lit left to dark right, with the plain colour at 35 per cent.
void Painter::cylinder(double cx, double cy, double r, double height, const Colour& c) const {
  const double ry = r / 2;
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
  const Colour lit = c.scaled(1.15), dark = c.scaled(0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(p, 0.35, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_new_path(cr_);
  cairo_move_to(cr_, cx - r, cy - height);
  cairo_line_to(cr_, cx - r, cy);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, 1, ry / r);
  // Running from pi down to 0 passes through pi / 2, which points down on the screen, so this is
  // the near half of the base rim. The far half stays hidden.
  cairo_arc_negative(cr_, 0, 0, r, kPi, 0);
  cairo_restore(cr_);
  cairo_line_to(cr_, cx + r, cy - height);
  cairo_close_path(cr_);
  cairo_set_source(cr_, p);
  cairo_fill_preserve(cr_);
  // Drops only this function's reference; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(p);
  outline();
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy - height);
  cairo_scale(cr_, 1, ry / r);
  // The lid is a separate ellipse in a flat, lighter colour, painted over the body's straight
  // upper edge.
  cairo_new_path(cr_);
  cairo_arc(cr_, 0, 0, r, 0, 2 * kPi);
  cairo_restore(cr_);
  colour(c.scaled(1.25).mixed({1, 1, 1}, 0.1));
  cairo_fill_preserve(cr_);
  outline();
}

void Painter::dome(double cx, double cy, double r, double rise, const Colour& c) const {
  // The inner circle sits up and to the left of the centre, which puts the highlight on the lit
  // side.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - rise * 0.6, r * 0.1, cx, cy, r * 1.1);
  const Colour lit = c.scaled(1.3).mixed({1, 1, 1}, 0.15), dark = c.scaled(0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, 1, rise / r);
  // The upper arc ends at (cx + r, cy), exactly where the lower one starts, so the two squashed
  // halves join in a single outline. The upper is scaled to `rise`, the lower to half of r as a
  // ground ellipse.
  cairo_arc(cr_, 0, 0, r, kPi, 2 * kPi);
  cairo_restore(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, 1, 0.5);
  cairo_arc(cr_, 0, 0, r, 0, kPi);
  cairo_restore(cr_);
  cairo_close_path(cr_);
  cairo_set_source(cr_, p);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(p);
  outline();
}

// Two flat triangles stand in for the curved side, meeting on a line from the tip to the front
// point at cy + r / 2. They differ only in shade.
void Painter::cone(double cx, double cy, double r, double rise, const Colour& c) const {
  cairo_move_to(cr_, cx - r, cy);
  cairo_line_to(cr_, cx, cy - rise);
  cairo_line_to(cr_, cx, cy + r / 2);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill_preserve(cr_);
  outline();
  cairo_move_to(cr_, cx, cy + r / 2);
  cairo_line_to(cr_, cx, cy - rise);
  cairo_line_to(cr_, cx + r, cy);
  cairo_close_path(cr_);
  colour(c.scaled(0.6));
  cairo_fill_preserve(cr_);
  outline();
}

void Painter::disc(double x, double y, double r, const Colour& c, double alpha) const {
  // Drops any path left over, which the fill would otherwise paint too.
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, r, 0, 2 * kPi);
  colour(c, alpha);
  cairo_fill(cr_);
}

void Painter::line(double x0, double y0, double x1, double y1, double width, const Colour& c, double alpha) const {
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_set_line_width(cr_, width);
  // Round caps reach half the width beyond each end point, and the setting remains for strokes
  // made afterwards.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  colour(c, alpha);
  cairo_stroke(cr_);
}

void Painter::glow(double x, double y, double r, const Colour& c, double alpha) const {
  // White at the centre passes to the full colour at 30 per cent of the radius and to nothing at
  // the rim. For r 9 and alpha 0.6 the colour peaks at 2.7 units with alpha 0.54.
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.3, c.r, c.g, c.b, alpha * 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, r, 0, 2 * kPi);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Painter::wheel(double x, double y, double r, double angle, const Colour& rim) const {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, 0.55, 1);  // seen from the front-left
  cairo_new_path(cr_);
  cairo_arc(cr_, 0, 0, r, 0, 2 * kPi);
  colour(rim.scaled(0.5));
  // The rim is stroked twice, wide and dark, then narrower and lighter, which leaves a dark edge
  // on both sides. For r 10 the widths are 2.8 and 1.6; the lower limits keep small wheels
  // visible.
  cairo_set_line_width(cr_, std::max(1.5, r * 0.28));
  cairo_stroke_preserve(cr_);
  colour(rim);
  cairo_set_line_width(cr_, std::max(1.0, r * 0.16));
  cairo_stroke(cr_);
  // Six spokes look the same after every 60 degrees of turn, so the paddle below is what tells
  // those positions apart.
  for (int i = 0; i < 6; ++i) {
    const double a = angle + i * kPi / 3;
    cairo_move_to(cr_, 0, 0);
    cairo_line_to(cr_, std::cos(a) * r, std::sin(a) * r);
  }
  cairo_set_line_width(cr_, std::max(0.8, r * 0.1));
  colour(rim.scaled(0.7));
  cairo_stroke(cr_);
  // a paddle on one spoke shows the turning even at small sizes
  cairo_arc(cr_, std::cos(angle) * r * 0.8, std::sin(angle) * r * 0.8, std::max(1.2, r * 0.2), 0, 2 * kPi);
  colour({0.95, 0.85, 0.3});
  cairo_fill(cr_);
  cairo_restore(cr_);
  // Drawn after the restore, so the hub is round and not squeezed like the rim.
  disc(x, y, std::max(1.0, r * 0.15), rim.scaled(0.4));
}

// Each mark is sized by r about (x, y). A resource outside 1 to 4 draws nothing.
void Painter::emblem(int resource, bool ashdeep, double x, double y, double r) const {
  const Colour c = resourceColour(resource, ashdeep);
  cairo_new_path(cr_);
  switch (resource) {
    case 1:  // a forked stick (a bone in Ashdeep)
      // The dark, wider stroke lies under the lighter one and serves as its outline.
      line(x - r, y + r * 0.6, x + r, y - r * 0.6, std::max(1.5, r * 0.45), c.scaled(0.6));
      line(x - r, y + r * 0.6, x + r, y - r * 0.6, std::max(1.0, r * 0.3), c);
      line(x + r * 0.1, y, x + r * 0.5, y + r * 0.7, std::max(1.0, r * 0.25), c);
      break;
    case 2:  // a rounded stone (a coal lump)
      cairo_save(cr_);
      cairo_translate(cr_, x, y);
      cairo_scale(cr_, 1, 0.75);
      cairo_arc(cr_, 0, 0, r, 0, 2 * kPi);
      cairo_restore(cr_);
      colour(c);
      cairo_fill_preserve(cr_);
      outline(std::max(0.6, r * 0.15));
      disc(x - r * 0.35, y - r * 0.25, r * 0.25, {1, 1, 1}, 0.6);
      break;
    case 3:  // a squashed blob
      cairo_move_to(cr_, x - r, y + r * 0.5);
      // Both control points lie above the ends, so the curve bulges upwards; closing the path adds
      // the flat base.
      cairo_curve_to(cr_, x - r * 1.1, y - r * 0.8, x + r * 1.1, y - r * 1.0, x + r, y + r * 0.5);
      cairo_close_path(cr_);
      colour(c);
      cairo_fill_preserve(cr_);
      outline(std::max(0.6, r * 0.15));
      break;
    case 4:  // a drop
      cairo_move_to(cr_, x, y - r * 1.2);
      // The second curve mirrors the first, going from the bottom back up to the tip.
      cairo_curve_to(cr_, x + r * 1.1, y, x + r * 0.8, y + r, x, y + r);
      cairo_curve_to(cr_, x - r * 0.8, y + r, x - r * 1.1, y, x, y - r * 1.2);
      colour(c);
      cairo_fill_preserve(cr_);
      outline(std::max(0.6, r * 0.15));
      disc(x - r * 0.3, y, r * 0.22, {1, 1, 1}, 0.7);
      break;
    default:
      break;
  }
}

void Painter::plot(const Ground& g, bool ashdeep) const {
  diamond(g.cx, g.cy, g.hw, g.hh());
  const Colour earth = ashdeep ? Colour{0.3, 0.24, 0.22} : Colour{0.55, 0.45, 0.3};
  colour(earth, 0.9);
  cairo_fill_preserve(cr_);
  colour(earth.scaled(0.6), 0.9);
  cairo_set_line_width(cr_, 1);
  cairo_stroke(cr_);
}

// A heart standing on its point at (x, y + r).
void shadeDown(const Painter& p, double w, double h, std::initializer_list<ShadeStop> stops) {
  // The rectangle starts at the origin; to place it elsewhere the caller must translate the
  // context first.
  cairo_t* cr = p.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  for (const ShadeStop& s : stops) cairo_pattern_add_color_stop_rgb(g, s.at, s.colour.r, s.colour.g, s.colour.b);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void heart(const Painter& p, double x, double y, double r, const Colour& c) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + r);
  // The left lobe runs from the lower point up to the notch at y - r / 2; the next curve mirrors
  // it back down.
  cairo_curve_to(cr, x - r * 1.6, y - r * 0.2, x - r * 0.8, y - r * 1.4, x, y - r * 0.5);
  cairo_curve_to(cr, x + r * 0.8, y - r * 1.4, x + r * 1.6, y - r * 0.2, x, y + r);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without this, the first arc would be joined by a line to whatever point came before. Earlier
  // sub-paths are kept, unlike in ellipse. The arcs run clockwise from the top right and Cairo
  // adds the straight sides; r should not exceed half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A unit circle is stretched to the two radii, so neither may be zero: Cairo puts the context
  // into an error state on a matrix it cannot invert.
  cairo_scale(cr, rx, ry);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

}  // namespace qf::art
