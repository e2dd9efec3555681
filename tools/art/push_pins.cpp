#include "push_pins.hpp"

#include <cairo.h>

#include <string>

namespace qf::art {

namespace {

constexpr const char* kSheet = "maproom/pushpin.png";
constexpr const char* kShadow = "maproom/pinshadow.png";
constexpr double kCellW = 21, kCellH = 25;
constexpr int kColumns = 5, kRows = 4;
// Where the point goes into the board; the client moves the pin so that it meets the marker.
constexpr double kPointX = 8, kPointY = 1;

// Pin colours by sheet row: green, yellow, orange, red.
const Colour kHeads[kRows] = {{0.24, 0.68, 0.24}, {0.95, 0.8, 0.16}, {0.95, 0.52, 0.12}, {0.84, 0.16, 0.12}};
const Colour kInk{0.13, 0.1, 0.07};
const Colour kSteel{0.72, 0.72, 0.74};

// One pin in its cell: the needle from the point down to a wide base and a rounder knob over
// it. The variants lean the knob a little and move its light.
void pin(const Painter& p, double x, double y, int variant, const Colour& head) {
  const double lean = (variant - 2) * 0.6;
  const double bx = x + 12, by = y + 17;  // the base's centre
  p.line(x + kPointX, y + kPointY, bx - 1, by - 5, 1.6, kSteel.scaled(0.75));
  p.line(x + kPointX + 0.4, y + kPointY, bx - 0.6, by - 5, 0.6, kSteel.mixed({1, 1, 1}, 0.5));
  p.disc(bx, by, 7, kInk);
  p.disc(bx, by, 6.2, head.scaled(0.72));
  p.disc(bx + lean, by - 3, 4.6, kInk);
  p.disc(bx + lean, by - 3, 3.9, head);
  p.disc(bx + lean - 1.4 + 0.3 * variant, by - 4.4, 1.4, Colour{1, 1, 1}, 0.75);
}

void drawSheet(const Painter& p) {
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) pin(p, column * kCellW, row * kCellH, column, kHeads[row]);
}

// The shadow of the base and the needle: a soft dark blot.
void drawShadow(const Painter& p) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, 12, 17);
  cairo_scale(cr, 1, 0.7);
  cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 1, 0, 0, 8);
  cairo_pattern_add_color_stop_rgba(soft, 0, 0, 0, 0, 0.45);
  cairo_pattern_add_color_stop_rgba(soft, 1, 0, 0, 0, 0);
  cairo_set_source(cr, soft);
  cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(soft);
  cairo_restore(cr);
  p.line(kPointX, kPointY + 1, 11, 12, 1.4, kInk, 0.25);
}

}  // namespace

std::vector<Picture> pushPinPictures() {
  Picture sheet = sizedPicture(kSheet, kCellW, kCellH, Role::PushPin);
  sheet.geometry.columns = kColumns;
  sheet.geometry.rows = kRows;
  return {sheet, sizedPicture(kShadow, kCellW, kCellH, Role::PushPin)};
}

void drawPushPin(const Painter& p, const Picture& picture) {
  if (picture.key == kSheet) drawSheet(p);
  if (picture.key == kShadow) drawShadow(p);
}

}  // namespace qf::art
