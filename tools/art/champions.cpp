#include "champions.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qf::art {

namespace {

constexpr int kChampionKindCount = 5, kChampionLevels = 6;
constexpr double kChampionSmall = 50, kChampionMedium = 150, kChampionLarge = 250;

struct ChampionKind {
  Colour body;
  const char* portrait;  // the selection window's picture; null for a kind it never lists
  bool floats;           // drawn hovering, without legs
};

// Vedar, Rurid, Dudad, Vavevi, Vodudaz.
const ChampionKind kChampionKinds[kChampionKindCount] = {
    {{0.55, 0.42, 0.3}, "popups/guardian_select_vedar.png", false},
    {{0.3, 0.5, 0.65}, "popups/guardian_select_rurid.png", false},
    {{0.45, 0.6, 0.3}, "popups/guardian_select_dudad.png", true},
    {{0.75, 0.3, 0.2}, "popups/guardian_select_vavevi.v2.png", false},
    {{0.5, 0.3, 0.6}, nullptr, false},
};

// The picture's kind (1 to 5), level and whether it is the greyed preview, from the layer
// name "kind:level:grey".
struct ChampionLook {
  int kind = 1, level = 1;
  bool grey = false;
};

ChampionLook championLookOf(const Picture& pic) {
  ChampionLook l;
  l.kind = std::clamp(pic.type, 1, kChampionKindCount);
  l.level = std::clamp(pic.level, 1, kChampionLevels + 1);
  l.grey = pic.layer == "grey";
  return l;
}

Picture championPicture(const std::string& key, double side, int kind, int level, bool grey = false) {
  Picture p = sizedPicture(key, side, side, Role::Champion);
  p.type = kind;
  p.level = level;
  p.layer = grey ? "grey" : "plain";
  return p;
}

// The champion: a broad body that grows and gains horns and a crest with its level, on a
// soft shadow; the greyed preview is its dark silhouette.
void championFigure(const Painter& p, double s, const ChampionLook& l) {
  const ChampionKind& k = kChampionKinds[l.kind - 1];
  const double grow = 0.7 + 0.05 * l.level;
  const double r = s * 0.22 * grow, cx = s / 2, cy = s * (k.floats ? 0.46 : 0.52);
  const Colour body = l.grey ? Colour{0.28, 0.28, 0.3} : k.body;
  p.disc(cx, s * 0.88, r * 0.55, {0, 0, 0}, 0.25);
  if (!k.floats)
    for (int side : {-1, 1}) p.line(cx + side * r * 0.45, cy + r * 0.6, cx + side * r * 0.55, s * 0.86, r * 0.3, body.scaled(0.7));
  for (int side : {-1, 1}) p.line(cx + side * r * 0.8, cy - r * 0.1, cx + side * r * 1.35, cy + r * 0.45, r * 0.28, body.scaled(0.8));
  p.dome(cx, cy + r * 0.7, r * 1.05, r * 1.6, body);
  if (l.level >= 3)
    for (int side : {-1, 1})
      p.line(cx + side * r * 0.45, cy - r * 0.75, cx + side * r * 0.8, cy - r * 1.35, r * 0.14, {0.92, 0.88, 0.78});
  if (l.level >= 5) p.line(cx - r * 0.3, cy - r * 0.95, cx + r * 0.3, cy - r * 0.95, r * 0.2, {0.9, 0.75, 0.2});
  if (l.grey) return;
  for (int side : {-1, 1}) {
    p.disc(cx + side * r * 0.32, cy - r * 0.35, r * 0.17, {1, 1, 1});
    p.disc(cx + side * r * 0.32, cy - r * 0.32, r * 0.08, {0.05, 0.05, 0.05});
  }
  // One star for every level, along the bottom.
  for (int i = 0; i < l.level; ++i)
    p.disc(cx + (i - (l.level - 1) / 2.0) * s * 0.07, s * 0.95, s * 0.022, {0.95, 0.8, 0.25});
}

}  // namespace

std::vector<Picture> championPictures() {
  std::vector<Picture> out;
  for (int kind = 1; kind <= kChampionKindCount; ++kind) {
    const std::string stem = "monsters/G" + std::to_string(kind) + "_L";
    for (int level = 1; level <= kChampionLevels; ++level) {
      const std::string at = stem + std::to_string(level);
      out.push_back(championPicture(at + "-150.png", kChampionMedium, kind, level));
      out.push_back(championPicture(at + "-150G.png", kChampionMedium, kind, level, true));
      out.push_back(championPicture(at + "-250.png", kChampionLarge, kind, level));
      out.push_back(championPicture(at + "-small.png", kChampionSmall, kind, level));
    }
    if (const char* portrait = kChampionKinds[kind - 1].portrait) out.push_back(championPicture(portrait, kChampionMedium, kind, 1));
  }
  return out;
}

void drawChampion(const Painter& p, const Picture& pic) {
  const ChampionLook l = championLookOf(pic);
  const double s = std::min(pic.geometry.width, pic.geometry.height);
  if (!l.grey) p.glow(s / 2, s / 2, s * 0.48, kChampionKinds[l.kind - 1].body.mixed({1, 1, 1}, 0.6), 0.45);
  championFigure(p, s, l);
}

}  // namespace qf::art
