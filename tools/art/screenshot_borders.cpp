/*
 * Lists three border pictures and paints each as a frame that leaves its middle transparent. A
 * picture's key is its sole link to a style: the key's place in kKeys gives a number, and
 * drawScreenshotBorder switches on it. The clear middle comes from filling an outer rectangle and
 * an inner outline together under the even-odd rule, which has to be set back afterwards because
 * the cairo context keeps it.
 */
#include "screenshot_borders.hpp"

#include <cairo.h>

#include <cmath>
#include <string>

namespace qf::art {

namespace {

constexpr double kWidth = 700, kHeight = 460;
// The order matters: the first key is border 1, and reordering the keys would swap the styles.
constexpr const char* kKeys[] = {"screenshot/screenshot_border1.png", "screenshot/screenshot_border2.png",
                                 "screenshot/screenshot_border3.png"};

// Returns 0 for a foreign key, for which nothing is drawn.
int borderNumber(const Picture& picture) {
  for (int i = 0; i < 3; ++i)
    if (picture.key == kKeys[i]) return i + 1;
  return 0;
}

// The whole picture, less the middle (even-odd), filled with the current source.
void frameAround(cairo_t* cr, double inset, double radius) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  roundedRect(cr, inset, inset, kWidth - 2 * inset, kHeight - 2 * inset, radius);
  // A point in the middle lies inside both outlines, an even count, and stays clear; a point in
  // the rim lies inside one and is filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A white print edge with a thin grey line at the photo.
void printEdge(const Painter& p) {
  cairo_t* cr = p.cr();
  p.colour({0.97, 0.97, 0.95});
  frameAround(cr, 18, 0);
  // A line of width 1 centred on 18.5 covers 18 to 19, exactly the first unit inside the white
  // edge.
  roundedRect(cr, 18.5, 18.5, kWidth - 37, kHeight - 37, 0);
  cairo_set_line_width(cr, 1);
  p.colour({0.55, 0.55, 0.55});
  cairo_stroke(cr);
}

// A dark plastic frame with round inner corners and a soft shade fading into the photo.
void toyFrame(const Painter& p) {
  cairo_t* cr = p.cr();
  // The insets grow from 30 to 47.5, so the faint layers pile up towards the frame: just inside 30
  // seven overlap, about 0.59 opaque, and near 47.5 a single one is left at 0.12.
  for (int i = 0; i < 8; ++i) {
    p.colour({0.05, 0.05, 0.06}, 0.12);
    frameAround(cr, 30 + i * 2.5, 60 + i * 2);
  }
  p.colour({0.08, 0.08, 0.09});
  // The opaque frame comes after the shade and hides the layers that also fell on the rim.
  frameAround(cr, 30, 60);
  p.colour({0.2, 0.2, 0.22});
  roundedRect(cr, 8, 8, kWidth - 16, kHeight - 16, 16);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// An old print: a cream edge gnawed into a wavy line, sepia stains and black photo corners.
void oldPrint(const Painter& p) {
  cairo_t* cr = p.cr();
  const double inset = 22;
  // The two waves add up to at most 5 either way, so the cream edge is between 17 and 27 wide. The
  // seed gives each side its own wave.
  auto wobble = [](double t, double seed) { return 3 * std::sin(t * 0.11 + seed) + 2 * std::sin(t * 0.037 + seed * 2); };
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  // Starts a second outline inside the rectangle, walked clockwise in steps of 4: top, right,
  // bottom, left.
  cairo_move_to(cr, inset, inset);
  for (double x = inset; x <= kWidth - inset; x += 4) cairo_line_to(cr, x, inset + wobble(x, 1));
  for (double y = inset; y <= kHeight - inset; y += 4) cairo_line_to(cr, kWidth - inset + wobble(y, 2), y);
  for (double x = kWidth - inset; x >= inset; x -= 4) cairo_line_to(cr, x, kHeight - inset + wobble(x, 3));
  for (double y = kHeight - inset; y >= inset; y -= 4) cairo_line_to(cr, inset + wobble(y, 4), y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  p.colour({0.86, 0.78, 0.6});
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int i = 0; i < 14; ++i) {
    // Multiples of 173 wrapped at the width scatter the stains, odd ones along the top and even
    // ones along the bottom. The largest radius is 8, so a stain reaches 17 inward at most and
    // stays on the cream.
    const double x = std::fmod(i * 173.0, kWidth), y = i % 2 ? 9 : kHeight - 9;
    p.disc(x, y, 5 + i % 4, {0.6, 0.45, 0.25}, 0.25);
  }
  // Photo corners: dark triangles over the photo's corners.
  const double c = 46;
  // Each row holds three x, y pairs: a corner of the picture, then a point 46 along each of its
  // two edges.
  const double corners[4][6] = {{0, 0, c, 0, 0, c},
                                {kWidth, 0, kWidth - c, 0, kWidth, c},
                                {0, kHeight, c, kHeight, 0, kHeight - c},
                                {kWidth, kHeight, kWidth - c, kHeight, kWidth, kHeight - c}};
  for (const auto& t : corners) {
    cairo_new_path(cr);
    cairo_move_to(cr, t[0], t[1]);
    cairo_line_to(cr, t[2], t[3]);
    cairo_line_to(cr, t[4], t[5]);
    cairo_close_path(cr);
    p.colour({0.12, 0.1, 0.08});
    cairo_fill(cr);
  }
}

}  // namespace

std::vector<Picture> screenshotBorderPictures() {
  std::vector<Picture> out;
  for (const char* key : kKeys) {
    Picture p = sizedPicture(key, kWidth, kHeight, Role::ScreenshotBorder);
    p.layer = "screenshot";
    out.push_back(std::move(p));
  }
  return out;
}

void drawScreenshotBorder(const Painter& p, const Picture& picture) {
  switch (borderNumber(picture)) {
    case 1: printEdge(p); break;
    case 2: toyFrame(p); break;
    case 3: oldPrint(p); break;
    default: break;
  }
}

}  // namespace qf::art
