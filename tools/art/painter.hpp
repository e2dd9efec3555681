#pragma once
// Drawing steps over a Cairo context in the yard's projection: a footprint square becomes a
// diamond twice as wide as high; light comes from the upper left, so left faces are lit and
// right faces shaded.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "kinds.hpp"

namespace qf::art {

inline constexpr double kPi = std::numbers::pi;

// Where a building stands inside its picture: the diamond's centre and half width.
struct Ground {
  double cx = 0, cy = 0, hw = 10;
  double hh() const { return hw / 2; }
  double room = 10;  // height free above the centre
  bool narrow = false;  // a frame the record places by its own point, narrower than the footprint
};

class Painter {
 public:
  explicit Painter(cairo_t* cr) : cr_(cr) {}
  cairo_t* cr() const { return cr_; }

  void colour(const Colour& c, double alpha = 1) const;
  void diamond(double cx, double cy, double hw, double hh) const;
  // A box standing on the diamond (cx, cy, hw, hw / 2), `height` tall: lit left face, shaded
  // right face, bright top, thin dark outline.
  void prism(double cx, double cy, double hw, double height, const Colour& c) const;
  // A four-sided roof over a prism of that diamond whose eaves are at `eaves` above cy.
  void roof(double cx, double cy, double hw, double eaves, double rise, const Colour& c) const;
  void cylinder(double cx, double cy, double r, double height, const Colour& c) const;
  void dome(double cx, double cy, double r, double rise, const Colour& c) const;
  void cone(double cx, double cy, double r, double rise, const Colour& c) const;
  void disc(double x, double y, double r, const Colour& c, double alpha = 1) const;
  void line(double x0, double y0, double x1, double y1, double width, const Colour& c, double alpha = 1) const;
  void glow(double x, double y, double r, const Colour& c, double alpha) const;
  // A spoked wheel turned by `angle` (radians), seen at an angle (squashed vertically).
  void wheel(double x, double y, double r, double angle, const Colour& rim) const;
  // The resource's small mark: twig, pebble, putty blob, goo drop (bone, coal, sulphur, magma).
  void emblem(int resource, bool ashdeep, double x, double y, double r) const;
  // Flat earth diamond: the footprint the building stands on.
  void plot(const Ground& g, bool ashdeep) const;

 private:
  void outline(double width = 1) const;
  cairo_t* cr_;
};

// Shapes more than one family of pictures draws.
void heart(const Painter& p, double x, double y, double r, const Colour& c);
// A w by h rectangle at the origin filled with a top-to-bottom shade through the stops
// (position 0 to 1, colour).
struct ShadeStop {
  double at;
  Colour colour;
};
void shadeDown(const Painter& p, double w, double h, std::initializer_list<ShadeStop> stops);
// The path of a rectangle with rounded corners (a new sub-path; fill or stroke it after).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// The path of an ellipse about (cx, cy) (a new path; fill or stroke it after).
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A small generator of the pictures' own, so the same picture comes out on every machine.
struct Dice {
  std::uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  }
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }
};

}  // namespace qf::art
