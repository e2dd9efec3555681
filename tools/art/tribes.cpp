#include "tribes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qf::art {

namespace {

constexpr double kSplashWidth = 200, kSplashHeight = 160, kPortrait = 50;
// The portal raid's warning shows the realm's tribe in a tall portrait of its own.
constexpr const char* kEmergencePortrait = "popups/portrait_zoviza.png";
constexpr double kEmergenceWidth = 110, kEmergenceHeight = 158;

enum class Mask { Horned, Many, Spark, Hooded };

struct Tribe {
  const char* splash;
  const char* portrait;
  Colour banner;
  Mask mask;
};

// The main four, the descent's tribe and the events' tribe.
const Tribe kTribes[] = {
    {"popups/tribe_dizaradazuv.v2.png", "monsters/tribe_dizaradazuv_50.v2.jpg", {0.7, 0.2, 0.15}, Mask::Horned},
    {"popups/tribe_zoda.v2.png", "monsters/tribe_zoda_50.v2.jpg", {0.35, 0.6, 0.2}, Mask::Many},
    {"popups/tribe_zeroviro.v2.png", "monsters/tribe_zeroviro_50.v2.jpg", {0.85, 0.55, 0.1}, Mask::Spark},
    {"popups/tribe_dideriver.v2.png", "monsters/tribe_dideriver_50.v2.jpg", {0.3, 0.3, 0.6}, Mask::Hooded},
    {"popups/tribe_zoviza.png", "monsters/tribe_zoviza_50.jpg", {0.45, 0.15, 0.1}, Mask::Horned},
    {"popups/tribe_zeviduru.png", "monsters/tribe_zeviduru_50.jpg", {0.2, 0.5, 0.55}, Mask::Spark},
};

const Tribe& tribeOf(const std::string& key) {
  for (const Tribe& t : kTribes)
    if (key == t.splash || key == t.portrait) return t;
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
  }
  out.push_back(sizedPicture(kEmergencePortrait, kEmergenceWidth, kEmergenceHeight, Role::Tribe));
  for (Picture& p : out) p.layer = "tribe";
  return out;
}

void drawTribe(const Painter& p, const Picture& pic) {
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
