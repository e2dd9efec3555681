/*
 * Lists and paints a small set of cartoon faces that share one drawing and differ by a table row
 * of colours and hair length. The listing writes a face's number, counted from 1, into the
 * picture's key, and the drawing step reads it back to pick the row, so both depend on the same
 * key format.
 */
#include "player_portraits.hpp"

#include <cairo.h>

#include <string>

namespace qf::art {

namespace {

constexpr double kSide = 50;
constexpr const char* kPrefix = "social/portrait";

// Per face: backdrop, skin, hair, and whether the hair is long.
struct Face {
  Colour backdrop, skin, hair;
  bool longHair;
};
const Face kFaces[kPlayerPortraits] = {
    {{0.42, 0.58, 0.74}, {0.96, 0.8, 0.66}, {0.36, 0.22, 0.12}, false},
    {{0.62, 0.74, 0.42}, {0.84, 0.64, 0.48}, {0.12, 0.1, 0.08}, true},
    {{0.8, 0.52, 0.42}, {0.98, 0.86, 0.74}, {0.86, 0.66, 0.3}, true},
    {{0.56, 0.46, 0.7}, {0.62, 0.44, 0.3}, {0.16, 0.12, 0.1}, false},
    {{0.86, 0.74, 0.4}, {0.94, 0.76, 0.62}, {0.62, 0.28, 0.14}, false},
    {{0.36, 0.62, 0.6}, {0.72, 0.52, 0.38}, {0.3, 0.3, 0.32}, true},
    {{0.74, 0.44, 0.58}, {0.98, 0.84, 0.72}, {0.2, 0.16, 0.14}, true},
    {{0.5, 0.54, 0.58}, {0.88, 0.7, 0.56}, {0.52, 0.36, 0.2}, false},
};

void drawFace(const Painter& p, const Face& f) {
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 0, 0, kSide, kSide);
  p.colour(f.backdrop);
  cairo_fill(cr);
  // Shoulders, then the head with hair behind and over it, eyes and a smile.
  p.disc(25, 58, 22, f.backdrop.scaled(0.55));
  // Painted before the face, so radius 15 leaves a rim round the head's 12 and falls to y 41, over
  // the shoulders' top at 36.
  if (f.longHair) p.disc(25, 26, 15, f.hair);
  p.disc(25, 23, 12, f.skin);
  cairo_save(cr);
  // With y running down, these angles sweep over the crown; the fill closes them with a chord near
  // y 19, above the eyes.
  cairo_arc(cr, 25, 21, 12.5, 3.3, 6.12);
  p.colour(f.hair);
  cairo_fill(cr);
  cairo_restore(cr);
  p.disc(20.5, 24, 1.5, {0.12, 0.1, 0.08});
  p.disc(29.5, 24, 1.5, {0.12, 0.1, 0.08});
  cairo_arc(cr, 25, 27, 4.5, 0.35, 2.8);
  p.colour(f.skin.scaled(0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0.5, 0.5, kSide - 1, kSide - 1);
  p.colour(f.backdrop.scaled(0.5));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

std::vector<Picture> playerPortraitPictures() {
  std::vector<Picture> out;
  for (int i = 1; i <= kPlayerPortraits; ++i)
    out.push_back(sizedPicture(kPrefix + std::to_string(i) + ".png", kSide, kSide, Role::PlayerPortrait));
  return out;
}

void drawPlayerPortrait(const Painter& p, const Picture& picture) {
  const std::string n = picture.key.substr(std::string(kPrefix).size());
  // Parsing stops at the dot: "social/portrait3.png" gives 3, hence row 2. Numbers outside the
  // table draw nothing; a key without a number there throws.
  const int i = std::stoi(n);
  if (i >= 1 && i <= kPlayerPortraits) drawFace(p, kFaces[i - 1]);
}

}  // namespace qf::art
