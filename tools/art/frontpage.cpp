#include "frontpage.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace qf::art {

namespace frontpageart {

constexpr const char* kPrefix = "fp_";
constexpr const char* kTitleSuffix = "_title";

std::uint32_t keywordHash(const std::string& keyword) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : keyword) h = (h ^ c) * 16777619u;
  return h;
}

// A colour of the given hue (0 to 1) at a fixed softness.
Colour hueColour(double hue, double light) {
  auto channel = [&](double shift) {
    const double k = std::fmod(hue * 6 + shift, 6.0);
    return light * (1 - 0.55 * std::clamp(std::min(k, 4 - k), 0.0, 1.0));
  };
  return {channel(5), channel(3), channel(1)};
}

// A band of rolling hills across the picture, its crest at `y`.
void hills(const Painter& p, Dice& dice, double y, double amplitude, const Colour& c) {
  cairo_t* cr = p.cr();
  const double w = kFrontPageWidth, h = kFrontPageHeight;
  const double phase = dice.in(0, 2 * kPi), waves = dice.in(1.2, 2.6);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  for (int x = 0; x <= static_cast<int>(w); x += 10)
    cairo_line_to(cr, x, y - amplitude * std::sin(phase + waves * 2 * kPi * x / w));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill(cr);
}

}  // namespace frontpageart

std::string frontPagePictureKey(const std::string& keyword) {
  return std::string("popups/front_page/") + frontpageart::kPrefix + keyword + ".jpg";
}

std::vector<std::string> frontPageKeywords(const std::string& assetsDir) {
  std::ifstream in(std::filesystem::path(assetsDir) / "lang" / "english.json");
  if (!in) return {};
  const nlohmann::json lang = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (!lang.is_object()) return out;
  const std::string prefix = frontpageart::kPrefix, suffix = frontpageart::kTitleSuffix;
  for (const auto& [key, text] : lang.items())
    if (key.size() > prefix.size() + suffix.size() && key.starts_with(prefix) && key.ends_with(suffix))
      out.push_back(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()));
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Picture> frontPagePictures(const std::string& assetsDir) {
  std::vector<Picture> out;
  for (const std::string& keyword : frontPageKeywords(assetsDir)) {
    Picture pic = sizedPicture(frontPagePictureKey(keyword), kFrontPageWidth, kFrontPageHeight, Role::FrontPage);
    pic.layer = keyword;
    out.push_back(std::move(pic));
  }
  return out;
}

void drawFrontPage(const Painter& p, const Picture& pic) {
  using namespace frontpageart;
  const std::uint32_t hash = keywordHash(pic.layer);
  Dice dice{hash};
  const double hue = (hash % 360) / 360.0;
  const double w = kFrontPageWidth, h = kFrontPageHeight;
  // Sky in the keyword's hue, lighter towards the horizon.
  shadeDown(p, w, h, {{0, hueColour(hue, 0.55)}, {0.65, hueColour(hue, 0.95)}, {1, hueColour(hue, 0.95)}});
  // A sun or moon, placed by the keyword.
  const double sx = dice.in(0.15, 0.85) * w, sy = dice.in(0.15, 0.35) * h;
  p.glow(sx, sy, 60, {1, 0.95, 0.75}, 0.6);
  p.disc(sx, sy, 26, {1, 0.93, 0.7});
  // Three bands of hills, darker towards the front, in the opposite hue.
  const double ground = std::fmod(hue + 0.35, 1.0);
  hills(p, dice, h * 0.58, 22, hueColour(ground, 0.7));
  hills(p, dice, h * 0.7, 18, hueColour(ground, 0.55));
  hills(p, dice, h * 0.84, 12, hueColour(ground, 0.4));
  // A row of marker stones, one per letter of the keyword (at most twelve).
  const int stones = std::clamp(static_cast<int>(pic.layer.size()), 1, 12);
  for (int i = 0; i < stones; ++i) {
    const double x = w * (i + 1) / (stones + 1), y = h * 0.9;
    p.disc(x, y, 7, {0.25, 0.2, 0.16});
    p.disc(x - 1.5, y - 1.5, 5.5, hueColour(std::fmod(hue + i * 0.07, 1.0), 0.9));
  }
  // A thin frame.
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  cairo_set_line_width(cr, 3);
  p.colour({0.3, 0.22, 0.14});
  cairo_stroke(cr);
}

}  // namespace qf::art
