#include "champions.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "creatures.hpp"

namespace qf::art {

namespace {

constexpr int kBasicTypes = 4, kTopLevel = 6;
constexpr int kBragSide = 150, kPostSide = 90, kSelectSide = 150;
constexpr int kAllTypes = 5;
constexpr int kWindowSide = 150, kLargeSide = 250, kSmallSide = 50;
// The layer of a stage not reached yet: drawn as a dark silhouette.
constexpr const char* kGreyed = "greyed";
// The sheets' file stems by champion type, as the sprite table names them.
constexpr const char* kSheetStems[] = {"monsters/ape_", "monsters/dragon_", "monsters/fly_", "monsters/vavevi_",
                                       "monsters/vodudaz_"};

// A tint per champion type: Vedar's fur, Rurid's scales, Dudad's shell, Vavevi's hide, Vodudaz.
const Colour kTints[] = {{0.55, 0.38, 0.25}, {0.3, 0.55, 0.3}, {0.35, 0.45, 0.7}, {0.7, 0.3, 0.3}, {0.5, 0.3, 0.6}};

Picture portrait(const std::string& key, double side, int type, int level) {
  Picture p = sizedPicture(key, side, side, Role::ChampionPortrait);
  p.type = type;
  p.level = level;
  return p;
}

nlohmann::json championTable(const std::string& assetsDir) {
  std::ifstream in(std::filesystem::path(assetsDir) / "champions" / "champions.json", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
  return doc.is_discarded() ? nlohmann::json::object() : doc;
}

}  // namespace

std::vector<Picture> championPictures(const std::string& assetsDir) {
  std::vector<Picture> out;
  for (int type = 1; type <= kBasicTypes; ++type) {
    const std::string id = "G" + std::to_string(type);
    for (int level = 1; level <= kTopLevel; ++level)
      out.push_back(portrait("popups/" + id + "_L" + std::to_string(level) + "-150.png", kBragSide, type, level));
    out.push_back(portrait("popups/" + id + "_L6-90.png", kPostSide, type, kTopLevel));
  }
  // The cage and chamber windows: every champion at each of its levels, in the windows' sizes,
  // and the greyed next stage the evolution tab previews.
  for (int type = 1; type <= kAllTypes; ++type) {
    const std::string stem = "monsters/G" + std::to_string(type) + "_L";
    for (int level = 1; level <= kTopLevel; ++level) {
      const std::string at = stem + std::to_string(level);
      out.push_back(portrait(at + "-150.png", kWindowSide, type, level));
      out.push_back(portrait(at + "-250.png", kLargeSide, type, level));
      out.push_back(portrait(at + "-small.png", kSmallSide, type, level));
      Picture next = portrait(at + "-150G.png", kWindowSide, type, level);
      next.layer = kGreyed;
      out.push_back(std::move(next));
    }
  }
  // The select window shows every champion the table holds at its first level.
  const nlohmann::json table = championTable(assetsDir);
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it->is_object() || !it->contains("selectGraphic") || !(*it)["selectGraphic"].is_string()) continue;
    const std::string& id = it.key();
    const int type = id.size() == 2 && id[0] == 'G' ? id[1] - '0' : 1;
    out.push_back(portrait((*it)["selectGraphic"].get<std::string>(), kSelectSide, std::clamp(type, 1, 5), 1));
  }
  return out;
}

int championSheetLevel(const std::string& key) {
  for (const char* stem : kSheetStems) {
    const std::string s = stem;
    if (key.rfind(s, 0) != 0 || key.size() <= s.size()) continue;
    const char digit = key[s.size()];
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
  }
  return 0;
}

void drawChampionCrest(const Painter& p, double cx, double cy, double r, int level, const Colour& body) {
  const int horns = std::clamp(level, 1, kTopLevel);
  for (int i = 0; i < horns; ++i) {
    // Spread over the top of the head, the middle ones tallest.
    const double f = horns == 1 ? 0.5 : double(i) / (horns - 1);
    const double a = -kPi * (0.2 + 0.6 * f), tall = r * (0.45 + 0.25 * (1 - std::abs(f - 0.5) * 2));
    const double bx = cx + std::cos(a) * r * 0.8, by = cy + std::sin(a) * r * 0.8;
    p.line(bx, by, bx + std::cos(a) * tall, by + std::sin(a) * tall, std::max(1.0, r * 0.14), body.scaled(0.45));
  }
}

void drawChampionPortrait(const Painter& p, const Picture& picture) {
  const Geometry& g = picture.geometry;
  const bool greyed = picture.layer == kGreyed;
  const Colour tint = greyed ? Colour{0.3, 0.3, 0.33} : kTints[std::clamp(picture.type, 1, 5) - 1];
  const double s = std::min(g.width, g.height), cx = g.width / 2;
  // The card: a soft halo, brighter for the higher levels.
  p.glow(cx, g.height / 2, s * 0.48, tint.mixed({1, 1, 0.8}, 0.3 + 0.08 * picture.level), 0.6);
  p.disc(cx, g.height / 2, s * 0.42, tint.mixed({1, 1, 1}, 0.6));
  const double r = s * (0.16 + 0.025 * std::clamp(picture.level, 1, kTopLevel)), cy = g.height * 0.55;
  p.disc(cx, g.height * 0.86, r * 1.1, {0, 0, 0}, 0.3);
  const CreatureShape shape = picture.type == 2 || (picture.type == 3 && picture.level >= 3) ? CreatureShape::Flier
                                                                                             : CreatureShape::Walker;
  drawCreatureParts(p, shape, cx, cy, r, kPi / 2, 0, tint);
  drawChampionCrest(p, cx, cy - r * 0.4, r, picture.level, tint);
  p.dome(cx, cy + r * 0.6, r * 1.15, r * 1.35, tint);
  for (int side : {-1, 1}) {
    p.disc(cx + side * r * 0.38, cy - r * 0.1, r * 0.24, {1, 0.95, 0.7});
    p.disc(cx + side * r * 0.38, cy - r * 0.05, r * 0.11, {0.05, 0.05, 0.05});
  }
  p.line(cx - r * 0.35, cy + r * 0.4, cx + r * 0.35, cy + r * 0.4, r * 0.12, tint.scaled(0.4));
}

}  // namespace qf::art
