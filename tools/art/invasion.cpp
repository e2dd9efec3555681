/*
 * Lists the invasion event's pictures and paints each from its key alone. ruleOf parses the key
 * back into a subject and a step, and drawInvasionPicture hands these to one scene function. The
 * scenes are layered from shared parts, back to front: sky, then woods, then eyes, then any totem
 * or banners. Each scene with woods seeds its own dice with a constant, and the parts draw from it
 * in turn, so an extra roll in one part shifts whatever is rolled after it.
 */
#include "invasion.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qf::art {

namespace {

constexpr double kBannerW = 672, kBannerH = 82, kSquare = 200, kWideW = 672, kWideH = 200;
// These counts drive both the list of keys and the clamping of parsed steps. ruleOf reads a single
// digit, so a tenth totem level would be read as level 1.
constexpr int kStages = 3, kTotemLevels = 6;

enum class Subject { Banner, Stage, Wide, Totem, End };

struct Rule {
  Subject kind;
  int step;  // the stage 1 to 3, the totem level 1 to 6
};

// Keys must be in the form invasionPictures builds. The wide picture has to be matched before the
// fallback, since the character before its extension is a 2 and it would otherwise pass for stage
// 2.
Rule ruleOf(const std::string& key) {
  if (key == "specialevent/wmi2_banner.jpg") return {Subject::Banner, 0};
  if (key == "specialevent/wmi2_4-v2.png") return {Subject::Wide, 0};
  if (key == "popups/wmi2eventend.jpg") return {Subject::End, 0};
  // The prefix is 25 characters long, so index 25 is the level digit.
  if (key.starts_with("popups/building-wmi2totem")) return {Subject::Totem, key[25] - '0'};
  // Every other key counts as a stage; the digit sits just before a four-character extension, so
  // "wmi2_3.jpg" gives 3.
  return {Subject::Stage, key[key.size() - 5] - '0'};
}

const Colour kDusk{0.32, 0.18, 0.28}, kEmber{0.86, 0.32, 0.12}, kWood{0.18, 0.22, 0.14};
const Colour kTimber{0.55, 0.36, 0.2}, kGold{0.9, 0.72, 0.25}, kEye{1.0, 0.85, 0.2};

// The sky fading from dusk at the top to the horizon's glow; redder with the danger (0 to 1).
void sky(const Painter& p, double w, double h, double danger) {
  // Danger changes the top colour and, through it, the stop at 0.7; the horizon stays the same. At
  // danger 0.5 the top is (0.41, 0.13, 0.17).
  const Colour top = kDusk.mixed({0.5, 0.08, 0.06}, danger);
  shadeDown(p, w, h, {{0, top}, {0.7, top.mixed(kEmber, 0.55)}, {1, kEmber.mixed({1, 0.8, 0.5}, 0.3)}});
}

// A dark tree line along the bottom third.
void woods(const Painter& p, Dice& dice, double w, double h) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  // Treetops land between 0.50 and 0.62 of the height, so on a 200-pixel square between y 100 and
  // 124.
  for (double x = 0; x <= w; x += 12) cairo_line_to(cr, x, h * 0.62 - dice.in(0, h * 0.12));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  p.colour(kWood);
  cairo_fill(cr);
}

// Pairs of glowing eyes in the dark: the horde, `count` strong.
void eyes(const Painter& p, Dice& dice, double w, double h, int count) {
  for (int i = 0; i < count; ++i) {
    // Starting at 0.68 of the height keeps the eyes below the tree line's lowest point, 0.62, so
    // they sit against the dark wood.
    const double x = dice.in(w * 0.05, w * 0.95), y = dice.in(h * 0.68, h * 0.95), r = dice.in(1.6, 3.2);
    // The halo goes down first so that both pupils stay crisp on top of it.
    p.glow(x, y, r * 4, kEye, 0.35);
    p.disc(x - r * 1.4, y, r, kEye);
    p.disc(x + r * 1.4, y, r, kEye);
  }
}

// A carved pole standing on the ground at x, with `heads` faces stacked up it.
void totem(const Painter& p, double x, double ground, double unit, int heads) {
  cairo_t* cr = p.cr();
  const bool gilded = heads >= 5;
  for (int i = 0; i < heads; ++i) {
    // Heads stack upwards from the ground, i = 0 being the lowest, and y is the head's upper edge.
    // The box is 0.96 of a unit high, which leaves a thin gap between heads.
    const double y = ground - unit * (i + 1);
    // Only the topmost head is gilded; every second head is slightly darker so that neighbours
    // stand apart.
    const Colour c = (gilded && i == heads - 1 ? kGold : kTimber).scaled(1 - 0.06 * (i % 2));
    roundedRect(cr, x - unit * 0.45, y, unit * 0.9, unit * 0.96, unit * 0.12);
    p.colour(c);
    cairo_fill_preserve(cr);
    p.colour(c.scaled(0.45));
    cairo_set_line_width(cr, std::max(1.0, unit * 0.05));
    cairo_stroke(cr);
    p.disc(x - unit * 0.18, y + unit * 0.34, unit * 0.08, kEye);
    p.disc(x + unit * 0.18, y + unit * 0.34, unit * 0.08, kEye);
    p.line(x - unit * 0.2, y + unit * 0.7, x + unit * 0.2, y + unit * 0.7, std::max(1.0, unit * 0.06), c.scaled(0.35));
  }
  // Wings at the top from the third level on.
  if (heads >= 3) {
    // Anchored 0.3 of a unit below the top head's upper edge. With unit 24, ground 184 and six
    // heads that edge is at 40, so the wings join at 47.2 and their tips reach 38.8.
    const double y = ground - unit * heads + unit * 0.3;
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      cairo_move_to(cr, x + side * unit * 0.45, y);
      cairo_line_to(cr, x + side * unit * 1.2, y - unit * 0.35);
      cairo_line_to(cr, x + side * unit * 0.45, y + unit * 0.45);
      cairo_close_path(cr);
      p.colour(gilded ? kGold : kTimber.scaled(0.8));
      cairo_fill(cr);
    }
  }
}

void banner(const Painter& p) {
  Dice dice{7};
  sky(p, kBannerW, kBannerH, 0.6);
  woods(p, dice, kBannerW, kBannerH);
  eyes(p, dice, kBannerW, kBannerH, 40);
  // A ragged war banner's band across the middle.
  cairo_t* cr = p.cr();
  roundedRect(cr, kBannerW * 0.25, kBannerH * 0.18, kBannerW * 0.5, kBannerH * 0.42, 6);
  p.colour({0.45, 0.1, 0.08}, 0.85);
  cairo_fill_preserve(cr);
  p.colour(kGold, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The three studs sit at x 268.8, 336 and 403.2, on the band's middle line: 0.18 + 0.42 / 2 =
  // 0.39 of the height.
  for (int i = 0; i < 3; ++i) p.disc(kBannerW * (0.4 + 0.1 * i), kBannerH * 0.39, 7, kGold);
}

void stage(const Painter& p, int n) {
  Dice dice{static_cast<std::uint32_t>(100 + n)};
  // Spreads the stages evenly over 0 to 1: 0, 0.5 and 1. It needs at least two stages, or the
  // divisor is zero.
  const double danger = (n - 1) / static_cast<double>(kStages - 1);
  sky(p, kSquare, kSquare, danger);
  woods(p, dice, kSquare, kSquare);
  // Grows faster than the stage number: 3, 27 and 75 pairs for stages 1, 2 and 3.
  eyes(p, dice, kSquare, kSquare, 3 + 12 * (n - 1) * n);
}

void wide(const Painter& p) {
  Dice dice{41};
  sky(p, kWideW, kWideH, 1);
  woods(p, dice, kWideW, kWideH);
  eyes(p, dice, kWideW, kWideH, 160);
  // Four heads give the pole wings but no gilding.
  totem(p, kWideW / 2, kWideH * 0.95, kWideH * 0.14, 4);
}

void totemPicture(const Painter& p, int level) {
  p.glow(kSquare / 2, kSquare / 2, kSquare * 0.48, level >= 5 ? kGold : kEmber, 0.45);
  p.disc(kSquare / 2, kSquare * 0.92, kSquare * 0.3, kWood, 0.6);
  // The unit is fixed by the highest level, so each level adds a head at the same scale instead of
  // resizing the pole. It is 200 * 0.8 / 6.5, about 24.6, and six heads stand about 148 high, with
  // room left for the wing tips.
  totem(p, kSquare / 2, kSquare * 0.92, kSquare * 0.8 / (kTotemLevels + 0.5), level);
}

void end(const Painter& p) {
  Dice dice{77};
  sky(p, kSquare, kSquare, 0);
  woods(p, dice, kSquare, kSquare);
  // Fallen banners of the horde at the totem's foot.
  for (int i = 0; i < 4; ++i) {
    const double x = kSquare * (0.15 + 0.22 * i);
    p.line(x, kSquare * 0.92, x + kSquare * 0.12, kSquare * 0.8, 3, kTimber.scaled(0.6));
    p.disc(x + kSquare * 0.12, kSquare * 0.8, 5, {0.45, 0.1, 0.08});
  }
  // Drawn last so that the pole stands in front of the fallen banners.
  totem(p, kSquare / 2, kSquare * 0.92, kSquare * 0.12, kTotemLevels);
}

}  // namespace

std::vector<Picture> invasionPictures() {
  std::vector<Picture> out;
  out.push_back(sizedPicture("specialevent/wmi2_banner.jpg", kBannerW, kBannerH, Role::Invasion));
  for (int n = 1; n <= kStages; ++n)
    out.push_back(sizedPicture("specialevent/wmi2_" + std::to_string(n) + ".jpg", kSquare, kSquare, Role::Invasion));
  out.push_back(sizedPicture("specialevent/wmi2_4-v2.png", kWideW, kWideH, Role::Invasion));
  for (int level = 1; level <= kTotemLevels; ++level)
    out.push_back(sizedPicture("popups/building-wmi2totem" + std::to_string(level) + ".png", kSquare, kSquare, Role::Invasion));
  out.push_back(sizedPicture("popups/wmi2eventend.jpg", kSquare, kSquare, Role::Invasion));
  return out;
}

void drawInvasionPicture(const Painter& p, const Picture& picture) {
  const Rule rule = ruleOf(picture.key);
  switch (rule.kind) {
    case Subject::Banner: banner(p); break;
    case Subject::Stage: stage(p, std::clamp(rule.step, 1, kStages)); break;
    case Subject::Wide: wide(p); break;
    case Subject::Totem: totemPicture(p, std::clamp(rule.step, 1, kTotemLevels)); break;
    case Subject::End: end(p); break;
  }
}

}  // namespace qf::art
