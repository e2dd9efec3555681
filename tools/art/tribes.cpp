#include "tribes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qf::art {

namespace {

constexpr double kSplashWidth = 200, kSplashHeight = 160, kPortrait = 50;
// The portal raid's warning shows the realm's tribe in a tall portrait of its own.
constexpr const char* kEmergencePortrait = "popups/portrait_zoviza.png";
constexpr double kEmergenceWidth = 110, kEmergenceHeight = 158;
// The descent's leader after an attack, at the same size: grinning over a lost attack,
// sobbing over a won one.
constexpr const char* kGloatPortrait = "popups/portrait_muloch_gloat.png";
constexpr const char* kWhimperPortrait = "popups/portrait_muloch_whimper.png";

enum class Mask { Horned, Many, Spark, Hooded };

struct Tribe {
  const char* splash;
  const char* portrait;
  Colour banner;
  Mask mask;
  const char* mapPortrait;  // the hex map's cell card, by the tribe's name; none for some
};

// The main four, the descent's tribe and the events' tribe.
const Tribe kTribes[] = {
    {"popups/tribe_dizaradazuv.v2.png", "monsters/tribe_dizaradazuv_50.v2.jpg", {0.7, 0.2, 0.15}, Mask::Horned,
     "worldmap/rollover/tribe_dizaradazuv.png"},
    {"popups/tribe_zoda.v2.png", "monsters/tribe_zoda_50.v2.jpg", {0.35, 0.6, 0.2}, Mask::Many,
     "worldmap/rollover/tribe_zoda.png"},
    {"popups/tribe_zeroviro.v2.png", "monsters/tribe_zeroviro_50.v2.jpg", {0.85, 0.55, 0.1}, Mask::Spark,
     "worldmap/rollover/tribe_zeroviro.png"},
    {"popups/tribe_dideriver.v2.png", "monsters/tribe_dideriver_50.v2.jpg", {0.3, 0.3, 0.6}, Mask::Hooded,
     "worldmap/rollover/tribe_dideriver.png"},
    {"popups/tribe_zoviza.png", "monsters/tribe_zoviza_50.jpg", {0.45, 0.15, 0.1}, Mask::Horned, nullptr},
    {"popups/tribe_zeviduru.png", "monsters/tribe_zeviduru_50.jpg", {0.2, 0.5, 0.55}, Mask::Spark, nullptr},
};

// The realm's neighbours: the portraits the game server hands out for players below, by the
// player's number mod their count. Each is a face in the realm's ember light, its own hue.
constexpr int kRealmPortraits = 6;
constexpr const char* kRealmPortraitStem = "ashdeep/neighbour_portrait";

// The alliance pictures "alliances/<n>_<size>.png" in the three sizes they are made for; the
// medium one sits in its 50-pixel relation swatch with a 2-pixel border.
constexpr int kAllianceEmblems = 12;
constexpr struct {
  const char* suffix;
  double side;
} kEmblemSizes[] = {{"_small", 25}, {"_medium", 46}, {"_large", 75}};

const Tribe& tribeOf(const std::string& key) {
  for (const Tribe& t : kTribes)
    if (key == t.splash || key == t.portrait || (t.mapPortrait && key == t.mapPortrait)) return t;
  if (key == kEmergencePortrait) return tribeOf("popups/tribe_zoviza.png");
  return kTribes[0];
}

// One face: a round head in the tribe's colour with eyes and the tribe's mark.
void face(const Painter& p, double x, double y, double r, const Tribe& t) {
  const Colour skin = t.banner.mixed({0.9, 0.85, 0.7}, 0.45);
  switch (t.mask) {
    case Mask::Horned:
      p.line(x - r * 0.6, y - r * 0.6, x - r * 1.1, y - r * 1.3, r * 0.25, {0.95, 0.9, 0.8});
      p.line(x + r * 0.6, y - r * 0.6, x + r * 1.1, y - r * 1.3, r * 0.25, {0.95, 0.9, 0.8});
      break;
    case Mask::Hooded: p.disc(x, y - r * 0.15, r * 1.25, t.banner.scaled(0.5)); break;
    case Mask::Spark:
      for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        p.line(x, y - r * 1.2, x + std::cos(a) * r * 0.5, y - r * 1.2 + std::sin(a) * r * 0.5, r * 0.1, {1, 0.9, 0.3});
      }
      break;
    case Mask::Many: break;
  }
  p.disc(x, y, r, skin);
  p.disc(x - r * 0.38, y - r * 0.1, r * 0.2, {1, 1, 1});
  p.disc(x + r * 0.38, y - r * 0.1, r * 0.2, {1, 1, 1});
  p.disc(x - r * 0.38, y - r * 0.08, r * 0.09, {0.1, 0.08, 0.05});
  p.disc(x + r * 0.38, y - r * 0.08, r * 0.09, {0.1, 0.08, 0.05});
  p.line(x - r * 0.4, y + r * 0.45, x + r * 0.4, y + r * 0.45, r * 0.12, {0.25, 0.1, 0.08});
}

}  // namespace

std::vector<Picture> tribePictures() {
  std::vector<Picture> out;
  for (const Tribe& t : kTribes) {
    out.push_back(sizedPicture(t.splash, kSplashWidth, kSplashHeight, Role::Tribe));
    out.push_back(sizedPicture(t.portrait, kPortrait, kPortrait, Role::Tribe));
    if (t.mapPortrait) out.push_back(sizedPicture(t.mapPortrait, kPortrait, kPortrait, Role::Tribe));
  }
  out.push_back(sizedPicture(kEmergencePortrait, kEmergenceWidth, kEmergenceHeight, Role::Tribe));
  for (Picture& p : out) p.layer = "tribe";
  for (const char* key : {kGloatPortrait, kWhimperPortrait}) {
    out.push_back(sizedPicture(key, kEmergenceWidth, kEmergenceHeight, Role::Tribe));
    out.back().layer = "leader";
  }
  for (int n = 0; n < kRealmPortraits; ++n) {
    out.push_back(sizedPicture(kRealmPortraitStem + std::to_string(n) + ".png", kPortrait, kPortrait, Role::Tribe));
    out.back().layer = "realm";
  }
  for (int n = 1; n <= kAllianceEmblems; ++n) {
    for (const auto& size : kEmblemSizes) {
      out.push_back(sizedPicture("alliances/" + std::to_string(n) + size.suffix + ".png", size.side, size.side,
                                 Role::Tribe));
      out.back().layer = "alliance";
    }
  }
  return out;
}

namespace {
// A shield in a colour of its number, with 1 to 4 dots (the number's remainder by 4, plus 1).
void emblem(const Painter& p, const Picture& pic) {
  const int n = std::max(1, std::atoi(pic.key.c_str() + std::string("alliances/").size()));
  const double w = pic.geometry.width, h = pic.geometry.height;
  const Colour c{0.3 + 0.6 * ((n * 37) % 10) / 10.0, 0.25 + 0.6 * ((n * 53) % 10) / 10.0, 0.3 + 0.6 * ((n * 71) % 10) / 10.0};
  cairo_t* cr = p.cr();
  cairo_move_to(cr, w * 0.1, h * 0.08);
  cairo_line_to(cr, w * 0.9, h * 0.08);
  cairo_line_to(cr, w * 0.9, h * 0.5);
  cairo_curve_to(cr, w * 0.9, h * 0.75, w * 0.6, h * 0.88, w * 0.5, h * 0.95);
  cairo_curve_to(cr, w * 0.4, h * 0.88, w * 0.1, h * 0.75, w * 0.1, h * 0.5);
  cairo_close_path(cr);
  p.colour(c, 1);
  cairo_fill_preserve(cr);
  p.colour(c.scaled(0.5), 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const int dots = n % 4 + 1;
  for (int i = 0; i < dots; ++i) p.disc(w * (0.5 + (i - (dots - 1) / 2.0) * 0.18), h * 0.42, w * 0.07, {1, 1, 0.9});
}
}  // namespace

namespace {
// The descent tribe's face with its mood: a wide grin with teeth, or a drooping mouth and tears.
void leader(const Painter& p, const Picture& pic) {
  const Tribe& t = tribeOf("popups/tribe_zoviza.png");
  const double w = pic.geometry.width, h = pic.geometry.height, s = std::min(w, h);
  const bool gloat = pic.key == kGloatPortrait;
  p.glow(w / 2, h / 2, s * 0.5, gloat ? Colour{0.9, 0.35, 0.1} : Colour{0.3, 0.35, 0.6}, 0.6);
  p.disc(w / 2, h / 2, s * 0.42, t.banner.mixed({1, 1, 1}, 0.35));
  const double r = s * 0.3, x = w / 2, y = h / 2 + s * 0.06;
  face(p, x, y, r, t);
  const Colour skin = t.banner.mixed({0.9, 0.85, 0.7}, 0.45);
  p.line(x - r * 0.42, y + r * 0.45, x + r * 0.42, y + r * 0.45, r * 0.16, skin);  // the plain mouth off
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  if (gloat) {
    cairo_arc(cr, x, y + r * 0.2, r * 0.45, 0.15 * kPi, 0.85 * kPi);
    cairo_close_path(cr);
    p.colour({0.25, 0.08, 0.06}, 1);
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i) p.disc(x + i * r * 0.13, y + r * 0.38, r * 0.06, {1, 1, 0.92});
  } else {
    cairo_arc(cr, x, y + r * 0.75, r * 0.32, 1.15 * kPi, 1.85 * kPi);
    cairo_set_line_width(cr, r * 0.1);
    p.colour({0.25, 0.1, 0.08}, 1);
    cairo_stroke(cr);
    for (const double side : {-1.0, 1.0}) p.disc(x + side * r * 0.45, y + r * 0.25, r * 0.1, {0.55, 0.75, 1}, 0.9);
  }
}

// A neighbour below: a dark ground lit from beneath, a face whose hue follows the number.
void realmPortrait(const Painter& p, const Picture& pic) {
  const int n = std::atoi(pic.key.c_str() + std::string(kRealmPortraitStem).size());
  const double w = pic.geometry.width, h = pic.geometry.height, s = std::min(w, h);
  const Colour ember{0.85, 0.3 + 0.08 * n, 0.1};
  p.disc(w / 2, h / 2, s * 0.5, {0.12, 0.07, 0.06});
  p.glow(w / 2, h * 0.8, s * 0.55, ember, 0.7);
  const Tribe look{nullptr, nullptr, Colour{0.35 + 0.1 * (n % 3), 0.25 + 0.12 * (n % 2), 0.3 + 0.08 * (n % 4)},
                   static_cast<Mask>(n % 4), nullptr};
  face(p, w / 2, h / 2 + s * 0.04, s * 0.26, look);
}
}  // namespace

void drawTribe(const Painter& p, const Picture& pic) {
  if (pic.layer == "alliance") return emblem(p, pic);
  if (pic.layer == "leader") return leader(p, pic);
  if (pic.layer == "realm") return realmPortrait(p, pic);
  const Tribe& t = tribeOf(pic.key);
  const double w = pic.geometry.width, h = pic.geometry.height, s = std::min(w, h);
  p.glow(w / 2, h / 2, s * 0.5, t.banner, 0.6);
  p.disc(w / 2, h / 2, s * 0.42, t.banner.mixed({1, 1, 1}, 0.35));
  if (t.mask == Mask::Many) {
    for (int i = -1; i <= 1; ++i) face(p, w / 2 + i * s * 0.24, h / 2 + std::abs(i) * s * 0.06, s * 0.13, t);
  } else {
    face(p, w / 2, h / 2 + s * 0.06, s * 0.24, t);
  }
}

}  // namespace qf::art
