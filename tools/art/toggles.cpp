/*
 * Draws the top bar's toggle sheet, four round icons and a guard picture as vector shapes.
 * togglePictures lists each picture with its key and size, and drawToggle later finds the drawing
 * by comparing that key, so both lean on the same constants and the same icon table. The sheet's
 * helpers take the top left corner of a cell and draw inside 22 units, the icon marks use fixed
 * coordinates in a 46-unit square, and the guard scales with its picture's width. Shapes cover
 * what was drawn before them, so a plate or stone must come before its mark.
 */
#include "toggles.hpp"

#include <cairo.h>

#include <cmath>
#include <iterator>
#include <string>

namespace qf::art {

namespace {

constexpr const char* kSheet = "ui/topbar_toggles.png";
constexpr const char* kBouncer = "popups/greenbouncer.png";
constexpr double kCell = 22;
// The columns are looks 0 to 2. Only the magnifier has a third look of its own; in the other rows
// the last column repeats the first.
constexpr int kColumns = 3, kRows = 5;  // rows: save, zoom, full screen, sound, music

const Colour kInk{0.23, 0.18, 0.13};
const Colour kStone{0.85, 0.78, 0.63};
const Colour kOff{0.75, 0.16, 0.1};
const Colour kGreen{0.3, 0.62, 0.28};

// The round stone every look sits on.
void plate(const Painter& p, double x, double y) {
  // Radius 10 about the middle of a 22-unit cell leaves one unit free on each side, so
  // neighbouring stones never touch. The smaller disc leaves a rim one unit wide.
  p.disc(x + 11, y + 11, 10, kInk);
  p.disc(x + 11, y + 11, 9, kStone);
  p.disc(x + 9, y + 8, 4, Colour{1, 1, 1}, 0.25);
}

// Both strokes run from 5 to 17 and meet at 11, the middle of the cell when x and y are its
// corner.
void cross(const Painter& p, double x, double y) {
  p.line(x + 5, y + 5, x + 17, y + 17, 2.2, kOff);
  p.line(x + 17, y + 5, x + 5, y + 17, 2.2, kOff);
}

// A floppy disk; while saving, three dots run along its label.
void disk(const Painter& p, double x, double y, bool saving) {
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, x + 6, y + 6, 10, 10);
  p.colour(kInk);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 8, y + 6, 6, 3);
  p.colour(kStone);
  cairo_fill(cr);
  if (saving) {
    for (int i = 0; i < 3; ++i) p.disc(x + 8 + i * 3, y + 13, 0.9, Colour{1, 0.85, 0.2});
  } else {
    p.line(x + 7.5, y + 12.5, x + 10, y + 15, 1.4, kGreen.mixed({1, 1, 1}, 0.3));
    p.line(x + 10, y + 15, x + 14.5, y + 10.5, 1.4, kGreen.mixed({1, 1, 1}, 0.3));
  }
}

// A magnifier: minus to zoom out, plus to zoom back in, faded while full screen fixes the view.
void magnifier(const Painter& p, double x, double y, int look) {
  // Look 2 is the minus glass at 0.35 opacity, since the upright stroke of the plus is added for
  // look 1 alone.
  const double alpha = look == 2 ? 0.35 : 1;
  cairo_t* cr = p.cr();
  // Clears any path left in the shared context; otherwise cairo would join its last point to the
  // start of the arc with a line.
  cairo_new_path(cr);
  cairo_arc(cr, x + 10, y + 10, 4.5, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.8);
  p.colour(kInk, alpha);
  cairo_stroke(cr);
  p.line(x + 13.3, y + 13.3, x + 17, y + 17, 2.4, kInk, alpha);
  p.line(x + 8, y + 10, x + 12, y + 10, 1.4, kInk, alpha);
  if (look == 1) p.line(x + 10, y + 8, x + 10, y + 12, 1.4, kInk, alpha);
}

// Four arrows pointing at the corners.
void corners(const Painter& p, double x, double y) {
  const double c = 11, in = 3, out = 6.5;
  // The low bit of i picks left or right and the high bit top or bottom. For i = 1 the signs are 1
  // and -1: a shaft from (14, 8) to (17.5, 4.5) in the cell, with barbs back to (14.5, 4.5) and
  // (17.5, 7.5).
  for (int i = 0; i < 4; ++i) {
    const double sx = i % 2 ? 1 : -1, sy = i / 2 ? 1 : -1;
    const double ex = x + c + sx * out, ey = y + c + sy * out;
    p.line(x + c + sx * in, y + c + sy * in, ex, ey, 1.5, kInk);
    p.line(ex, ey, ex - sx * 3, ey, 1.5, kInk);
    p.line(ex, ey, ex, ey - sy * 3, 1.5, kInk);
  }
}

void speaker(const Painter& p, double x, double y, bool muted) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x + 5, y + 9);
  cairo_line_to(cr, x + 8, y + 9);
  cairo_line_to(cr, x + 12, y + 5.5);
  cairo_line_to(cr, x + 12, y + 16.5);
  cairo_line_to(cr, x + 8, y + 13);
  cairo_line_to(cr, x + 5, y + 13);
  cairo_close_path(cr);
  p.colour(kInk);
  cairo_fill(cr);
  if (muted) {
    // Shifted 3 units right, so the cross is centred at 14, over the mouth of the horn where the
    // sound waves would be.
    cross(p, x + 3, y);
    return;
  }
  // The arcs set no colour: they are stroked in the ink chosen for the horn's fill, so that call
  // has to stay before them.
  for (double r : {3.0, 6.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, x + 12, y + 11, r, -kPi / 4, kPi / 4);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
}

void note(const Painter& p, double x, double y, bool muted) {
  p.disc(x + 8, y + 15, 2.4, kInk);
  p.disc(x + 14, y + 13.5, 2.4, kInk);
  p.line(x + 10.2, y + 15, x + 10.2, y + 5.5, 1.3, kInk);
  p.line(x + 16.2, y + 13.5, x + 16.2, y + 4, 1.3, kInk);
  p.line(x + 10.2, y + 5.5, x + 16.2, y + 4, 2.2, kInk);
  if (muted) cross(p, x, y);
}

// The row numbers here must agree with the order noted at kRows. Row 3, look 1 starts at (22, 66)
// and is the muted speaker. A row added without a case would show bare stones.
void drawSheet(const Painter& p) {
  for (int row = 0; row < kRows; ++row)
    for (int look = 0; look < kColumns; ++look) {
      const double x = look * kCell, y = row * kCell;
      plate(p, x, y);
      switch (row) {
        case 0: disk(p, x, y, look == 1); break;
        case 1: magnifier(p, x, y, look); break;
        case 2: corners(p, x, y); break;
        case 3: speaker(p, x, y, look == 1); break;
        case 4: note(p, x, y, look == 1); break;
      }
    }
}

// The bouncer who keeps attackers out: a broad green guard with crossed arms before a shield.
void drawBouncer(const Painter& p, double s) {
  // All positions are fractions of s, for height as well as width, so the picture is taken to be
  // square.
  p.glow(s / 2, s / 2, s * 0.48, kGreen, 0.55);
  p.disc(s / 2, s / 2, s * 0.4, kGreen.mixed({1, 1, 1}, 0.6));
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.5, s * 0.18);
  cairo_line_to(cr, s * 0.8, s * 0.28);
  cairo_curve_to(cr, s * 0.8, s * 0.6, s * 0.65, s * 0.75, s * 0.5, s * 0.85);
  cairo_curve_to(cr, s * 0.35, s * 0.75, s * 0.2, s * 0.6, s * 0.2, s * 0.28);
  cairo_close_path(cr);
  p.colour(Colour{0.8, 0.75, 0.6});
  // Keeps the path after filling, so that the outline below follows the same shape.
  cairo_fill_preserve(cr);
  p.colour(kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const Colour body = kGreen.scaled(0.9);
  p.disc(s * 0.5, s * 0.62, s * 0.2, body);
  p.disc(s * 0.5, s * 0.36, s * 0.12, body.mixed({1, 1, 1}, 0.15));
  // The forearms cross at the middle of the chest. The second lies on top and is a little lighter,
  // which keeps the two apart.
  p.line(s * 0.35, s * 0.6, s * 0.62, s * 0.66, s * 0.07, body.scaled(0.7));
  p.line(s * 0.65, s * 0.6, s * 0.38, s * 0.66, s * 0.07, body.scaled(0.75));
  p.disc(s * 0.46, s * 0.34, s * 0.018, kInk);
  p.disc(s * 0.54, s * 0.34, s * 0.018, kInk);
  p.line(s * 0.44, s * 0.41, s * 0.56, s * 0.41, s * 0.02, kInk);
}

// The top bar's social and alert icons: a round stone in the icon's colour with its mark.
constexpr double kIcon = 46;
struct SocialIcon {
  const char* key;
  Colour colour;
};
// The order matters: drawToggle chooses the mark by an entry's index here, while the colour comes
// from the entry itself.
const SocialIcon kSocialIcons[] = {{"ui/topbar/invite.png", {0.89, 0.6, 0.29}},
                                   {"ui/topbar/gift.png", {0.83, 0.35, 0.54}},
                                   {"ui/topbar/inbox.png", {0.35, 0.54, 0.83}},
                                   {"ui/topbar/alert.png", {0.83, 0.76, 0.35}}};

// The first disc is a faint shadow, set 1.5 units lower so that it shows beneath the stone's dark
// rim.
void iconStone(const Painter& p, const Colour& c) {
  const double m = kIcon / 2;
  p.disc(m, m + 1.5, m - 1, kInk, 0.45);
  p.disc(m, m, m - 2, kInk);
  p.disc(m, m, m - 4, c);
  p.disc(m - 6, m - 8, 9, Colour{1, 1, 1}, 0.18);
}

// The outline is centred on the edge, so it reaches 0.8 units beyond the given rectangle.
void box(const Painter& p, double x, double y, double w, double h, const Colour& fill) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  p.colour(fill);
  cairo_fill_preserve(cr);
  p.colour(kInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// A parcel tied with a ribbon and a bow.
void giftMark(const Painter& p) {
  const Colour paper{0.98, 0.93, 0.8}, ribbon{0.75, 0.16, 0.1};
  box(p, 12, 20, 22, 15, paper);
  // The lid is drawn second and overlaps the parcel by one unit, hiding its top edge.
  box(p, 10, 15, 26, 6, paper);
  p.line(23, 15, 23, 35, 3.5, ribbon);
  cairo_t* cr = p.cr();
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    // Each loop starts and ends at the knot (23, 15); side mirrors the control points to make the
    // left and right halves of the bow.
    cairo_move_to(cr, 23, 15);
    cairo_curve_to(cr, 23 + side * 9, 6, 23 + side * 11, 14, 23, 15);
    p.colour(ribbon);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
}

// A sealed envelope.
void inboxMark(const Painter& p) {
  box(p, 10, 15, 26, 17, Colour{0.98, 0.95, 0.88});
  p.line(10.5, 15.5, 23, 25, 1.6, kInk);
  p.line(35.5, 15.5, 23, 25, 1.6, kInk);
  p.disc(23, 25, 2.6, kOff);
}

// A friend's head and shoulders with a plus beside them.
void inviteMark(const Painter& p) {
  const Colour face{0.98, 0.93, 0.8};
  p.disc(20, 18, 6, kInk);
  p.disc(20, 18, 4.8, face);
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  // With y pointing down, the angles from pi to 2 pi trace the upper half circle, from (10, 35)
  // over to (30, 35). Closing the path gives the shoulders their flat base.
  cairo_arc(cr, 20, 35, 10, kPi, 2 * kPi);
  cairo_close_path(cr);
  p.colour(face);
  cairo_fill_preserve(cr);
  p.colour(kInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  p.line(33, 14, 33, 24, 3, kInk);
  p.line(28, 19, 38, 19, 3, kInk);
}

// A bold mark of exclamation.
void alertMark(const Painter& p) {
  p.line(23, 11, 23, 27, 6, kInk);
  p.disc(23, 34, 3.4, kInk);
}

}  // namespace

std::vector<Picture> togglePictures() {
  // The size given is that of one cell; with the columns and rows set below, drawSheet covers 66
  // by 110 units.
  Picture sheet = sizedPicture(kSheet, kCell, kCell, Role::Toggle);
  sheet.geometry.columns = kColumns;
  sheet.geometry.rows = kRows;
  Picture bouncer = sizedPicture(kBouncer, 130, 130, Role::Toggle);
  bouncer.layer = "popup";
  std::vector<Picture> out = {sheet, bouncer};
  for (const SocialIcon& icon : kSocialIcons) out.push_back(sizedPicture(icon.key, kIcon, kIcon, Role::Toggle));
  return out;
}

// The keys all differ, so at most one branch draws, and an unknown key leaves the picture
// untouched.
void drawToggle(const Painter& p, const Picture& picture) {
  if (picture.key == kSheet) drawSheet(p);
  if (picture.key == kBouncer) drawBouncer(p, picture.geometry.width);
  for (std::size_t i = 0; i < std::size(kSocialIcons); ++i) {
    if (picture.key != kSocialIcons[i].key) continue;
    iconStone(p, kSocialIcons[i].colour);
    // The cases follow the order of kSocialIcons. The default serves the alert at index 3, and
    // would also catch any entry appended after it.
    switch (i) {
      case 0: inviteMark(p); break;
      case 1: giftMark(p); break;
      case 2: inboxMark(p); break;
      default: alertMark(p); break;
    }
  }
}

}  // namespace qf::art
