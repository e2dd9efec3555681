#include "store_icons.hpp"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qf::art {

// Named, not anonymous: the tool builds its files together.
namespace storeart {

constexpr const char* kClipFile = "clips/store.json";
constexpr const char* kRow = "STOREITEM";
// The gift icon of the page's store windows: a frame per item code, the same pictures.
constexpr const char* kPageClipFile = "clips/store_page.json";
constexpr const char* kGiftIcon = "store_icon_CLIP";
constexpr const char* kBanner = "popups/COMMUNITY_AD.png";
// The town-hall offer's window picture, with its two buttons where the clip's hit areas lie.
constexpr const char* kNcpOffer = "popups/social_ncp.png";
constexpr double kNcpWidth = 480, kNcpHeight = 320;
constexpr const char* kFolder = "store/icons/";
constexpr double kIcon = 64, kBannerWidth = 600, kBannerHeight = 340;

enum class Mark { Worker, Tools, Expand, Storage, Overdrive, Shield, Clock, Repair, Heal, Bait, Pack, Wall, Plain };

// An item's look from its code: the family's mark, and its plate colour.
struct Look {
  Mark mark;
  Colour plate;
  int level = 1;  // pack size, wall level or speed-up step
};

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
int digitAt(const std::string& s, std::size_t i, int fallback) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : fallback;
}

Look lookOf(const std::string& code) {
  const bool realm = !code.empty() && code.back() == 'I';
  const Colour home{0.86, 0.74, 0.52}, ash{0.42, 0.30, 0.34};
  const Colour plate = realm ? ash : home;
  if (starts(code, "BEW")) return {Mark::Worker, plate};
  if (code == "BST") return {Mark::Tools, plate};
  if (starts(code, "ENL")) return {Mark::Expand, plate};
  if (code == "BIP") return {Mark::Storage, plate};
  if (starts(code, "SP")) return {Mark::Clock, {0.62, 0.78, 0.92}, digitAt(code, 2, 1)};
  if (code == "FIX") return {Mark::Repair, {0.80, 0.80, 0.76}};
  if (code == "HAMS") return {Mark::Heal, {0.92, 0.78, 0.78}};
  if (code == "MUSK") return {Mark::Bait, {0.72, 0.82, 0.56}};
  if (starts(code, "PRO")) return {Mark::Shield, {0.66, 0.80, 0.88}, digitAt(code, 3, 1)};
  if (starts(code, "BR")) return {Mark::Pack, plate, digitAt(code, 3, 1)};
  if (starts(code, "BLK")) return {Mark::Wall, plate, digitAt(code, 3, 2)};
  if (code.find("OD") != std::string::npos || starts(code, "EXH"))
    return {Mark::Overdrive, realm ? ash : Colour{0.92, 0.64, 0.40}, starts(code, "HOD") ? digitAt(code, 3, 1) : 1};
  return {Mark::Plain, plate};
}

const Colour kInk{0.20, 0.14, 0.09};
const Colour kMetal{0.78, 0.80, 0.84};
const Colour kGold{0.95, 0.78, 0.25};

void clock(const Painter& p, double c, int step) {
  p.disc(c, c, 20, kInk);
  p.disc(c, c, 18, {1, 1, 1});
  // The share of the face the speed-up takes off: a sliver, one, two hours, all of it.
  const double share = step == 1 ? 0.1 : step == 2 ? 0.33 : step == 3 ? 0.66 : 1.0;
  cairo_t* cr = p.cr();
  cairo_move_to(cr, c, c);
  cairo_arc(cr, c, c, 16, -M_PI / 2, -M_PI / 2 + share * 2 * M_PI);
  cairo_close_path(cr);
  p.colour({0.30, 0.62, 0.30}, 0.8);
  cairo_fill(cr);
  p.line(c, c, c, c - 13, 2.5, kInk);
  p.line(c, c, c + 9, c, 2.5, kInk);
}

void bricks(const Painter& p, double c, int level) {
  const Colour stone = level <= 2 ? Colour{0.66, 0.64, 0.60} : level == 3 ? kMetal : level == 4 ? kGold : Colour{0.2, 0.2, 0.22};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const double x = c - 18 + col * 13 + (row % 2 ? 6 : 0), y = c + 8 - row * 11;
      p.line(x, y, x + 11, y, 9, stone);
      p.line(x, y - 4.5, x + 11, y - 4.5, 1, kInk, 0.5);
    }
}

void drawIcon(const Painter& p, const std::string& code) {
  const Look look = lookOf(code);
  const double c = kIcon / 2;
  p.disc(c, c, c - 1, kInk);
  p.disc(c, c, c - 3, look.plate);
  p.disc(c - 8, c - 10, 12, {1, 1, 1}, 0.2);
  switch (look.mark) {
    case Mark::Worker:
      p.line(c, c + 4, c, c + 18, 9, {0.9, 0.5, 0.15});
      p.disc(c, c - 4, 8, {0.95, 0.78, 0.6});
      p.disc(c, c - 9, 7, {0.98, 0.85, 0.1});
      break;
    case Mark::Tools:
      p.line(c - 14, c + 14, c + 8, c - 8, 6, kMetal);
      p.disc(c + 10, c - 10, 8, kMetal);
      p.glow(c - 10, c - 12, 7, {1, 1, 0.8}, 0.9);
      break;
    case Mark::Expand:
      for (int d : {-1, 1}) {
        p.line(c, c, c + d * 18, c, 4, {0.25, 0.5, 0.25});
        p.line(c, c, c, c + d * 18, 4, {0.25, 0.5, 0.25});
      }
      break;
    case Mark::Storage:
      p.line(c - 14, c + 10, c + 14, c + 10, 16, {0.55, 0.38, 0.2});
      p.line(c - 14, c - 8, c + 14, c - 8, 4, kGold);
      break;
    case Mark::Overdrive:
      for (int i = 0; i < look.level; ++i) {
        const double x = c - 10 + i * 8;
        p.line(x, c - 12, x + 10, c, 4, {0.75, 0.2, 0.1});
        p.line(x + 10, c, x, c + 12, 4, {0.75, 0.2, 0.1});
      }
      break;
    case Mark::Shield:
      p.disc(c, c - 2, 17, {0.25, 0.45, 0.7});
      p.line(c - 12, c + 8, c, c + 20, 6, {0.25, 0.45, 0.7});
      p.line(c + 12, c + 8, c, c + 20, 6, {0.25, 0.45, 0.7});
      for (int i = 0; i < look.level; ++i) p.disc(c - 8 + i * 8, c - 2, 3, kGold);
      break;
    case Mark::Clock: clock(p, c, look.level); break;
    case Mark::Repair:
      p.line(c - 14, c + 14, c + 10, c - 10, 6, kMetal);
      p.disc(c + 12, c - 12, 8, kMetal);
      p.disc(c + 14, c - 14, 3, look.plate);
      break;
    case Mark::Heal:
      p.line(c - 14, c, c + 14, c, 9, {0.8, 0.15, 0.15});
      p.line(c, c - 14, c, c + 14, 9, {0.8, 0.15, 0.15});
      break;
    case Mark::Bait:
      p.line(c, c - 4, c, c + 16, 14, {0.45, 0.6, 0.3});
      p.line(c, c - 16, c, c - 6, 5, {0.6, 0.45, 0.3});
      break;
    case Mark::Pack: {
      const int resource = digitAt(code, 2, 1);
      const bool realm = !code.empty() && code.back() == 'I';
      for (int i = 0; i < look.level; ++i) p.emblem(resource, realm, c - 10 + i * 10, c + 4 - i * 6, 10);
      break;
    }
    case Mark::Wall: bricks(p, c, look.level); break;
    case Mark::Plain: p.disc(c, c, 10, kGold); break;
  }
}

// The community tab's banner: a warm board, speech bubbles of the game's players.
void drawBanner(const Painter& p) {
  const double w = kBannerWidth, h = kBannerHeight;
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  p.colour({0.36, 0.24, 0.14});
  cairo_fill(cr);
  cairo_rectangle(cr, 8, 8, w - 16, h - 16);
  p.colour({0.93, 0.85, 0.66});
  cairo_fill(cr);
  const Colour bubbles[] = {{0.55, 0.75, 0.9}, {0.95, 0.7, 0.45}, {0.6, 0.82, 0.55}, {0.85, 0.6, 0.8}};
  for (int i = 0; i < 4; ++i) {
    const double x = 100 + i * 130, y = 120 + (i % 2) * 60;
    p.disc(x, y, 46, kInk);
    p.disc(x, y, 43, bubbles[i]);
    p.line(x - 20, y + 36, x - 34, y + 60, 10, bubbles[i]);
    for (int d = -1; d <= 1; ++d) p.disc(x + d * 16, y, 6, kInk);
  }
  // The band above the bubbles and the one under them stay plain: the store writes its title,
  // its line and its join button there.
}

// The offer window: a parchment board, the town hall's place on the left with a rising
// arrow, and a green tick button right of a red cross button along the bottom.
void drawNcpOffer(const Painter& p) {
  const double w = kNcpWidth, h = kNcpHeight;
  cairo_t* cr = p.cr();
  roundedRect(cr, 0, 0, w, h, 16);
  p.colour({0.36, 0.24, 0.14});
  cairo_fill(cr);
  roundedRect(cr, 8, 8, w - 16, h - 16, 12);
  p.colour({0.95, 0.88, 0.70});
  cairo_fill(cr);
  roundedRect(cr, 24, 54, 170, 170, 10);
  p.colour({0.86, 0.76, 0.56});
  cairo_fill(cr);
  // The rising arrow beside the town hall's place.
  p.line(230, 190, 230, 90, 14, {0.30, 0.55, 0.25});
  p.line(230, 76, 206, 108, 10, {0.30, 0.55, 0.25});
  p.line(230, 76, 254, 108, 10, {0.30, 0.55, 0.25});
  for (int i = 0; i < 3; ++i) p.disc(300 + i * 50, 130, 16, kGold);
  // The buttons under the clip's hit areas: no at (30, 250), yes at (260, 250), 190 by 48.
  const struct {
    double x;
    Colour face;
    bool yes;
  } buttons[] = {{30, {0.72, 0.24, 0.18}, false}, {260, {0.30, 0.58, 0.26}, true}};
  for (const auto& b : buttons) {
    roundedRect(cr, b.x, 250, 190, 48, 10);
    p.colour(kInk);
    cairo_fill(cr);
    roundedRect(cr, b.x + 3, 253, 184, 42, 8);
    p.colour(b.face);
    cairo_fill(cr);
    const double c = b.x + 95;
    if (b.yes) {
      p.line(c - 14, 274, c - 4, 284, 6, {1, 1, 1});
      p.line(c - 4, 284, c + 16, 262, 6, {1, 1, 1});
    } else {
      p.line(c - 12, 262, c + 12, 286, 6, {1, 1, 1});
      p.line(c + 12, 262, c - 12, 286, 6, {1, 1, 1});
    }
  }
}

nlohmann::json clipFile(const std::string& assetsDir, const char* name) {
  const std::filesystem::path file = std::filesystem::path(assetsDir) / name;
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return nlohmann::json::parse(in, nullptr, true, true);
}

// One icon per labelled frame but the first (the blank item), once per code.
void addIcons(const nlohmann::json& frames, std::set<std::string>& seen, std::vector<Picture>& out) {
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const std::string label = frames[i].value("label", "");
    if (label.empty() || !seen.insert(label).second) continue;
    Picture p = sizedPicture(std::string(kFolder) + label + ".png", kIcon, kIcon, Role::StoreIcon);
    p.layer = label;
    out.push_back(std::move(p));
  }
}

}  // namespace storeart

std::vector<Picture> storePictures(const std::string& assetsDir) {
  using namespace storeart;
  std::vector<Picture> out;
  std::set<std::string> seen;
  const nlohmann::json rows = clipFile(assetsDir, kClipFile);  // held: the loop walks inside it
  for (const nlohmann::json& child : rows.at("clips").at(kRow).at("children"))
    if (child.value("name", "") == "mcIcon") addIcons(child.at("frames"), seen, out);
  addIcons(clipFile(assetsDir, kPageClipFile).at("clips").at(kGiftIcon).at("frames"), seen, out);
  out.push_back(sizedPicture(kBanner, kBannerWidth, kBannerHeight, Role::StoreIcon));
  out.push_back(sizedPicture(kNcpOffer, kNcpWidth, kNcpHeight, Role::StoreIcon));
  return out;
}

void drawStorePicture(const Painter& p, const Picture& pic) {
  using namespace storeart;
  if (pic.key == kBanner)
    drawBanner(p);
  else if (pic.key == kNcpOffer)
    drawNcpOffer(p);
  else
    drawIcon(p, pic.layer);
}

}  // namespace qf::art
