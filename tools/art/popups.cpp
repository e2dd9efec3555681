#include "popups.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace qf::art {

namespace {

constexpr double kSide = 130;  // the windows' picture frame

enum class Motif { NoRadud, Worker, AshdeepWorker, Radud, Stars, Twigs, Outpost, Shield, Wrecked, Takeover, MapHelp, EmergeComplete,
                   Resource, Building, Built, Tape, Loot, Map, Totem, LevelUp, GoldMushroom, Tip };

struct Entry {
  const char* key;
  Motif motif;
};

// Every picture a popup window of the queue asks for.
constexpr Entry kEntries[] = {
    {"popups/aintgotnoradud.png", Motif::NoRadud},  {"popups/helpinghand.png", Motif::Worker},
    {"popups/QFN_WorkerGuy2.png", Motif::AshdeepWorker}, {"popups/purchased.png", Motif::Radud},
    {"popups/fivestarbob.png", Motif::Stars},       {"popups/resourcetwigs.png", Motif::Twigs},
    {"popups/building-outpost.png", Motif::Outpost},
    {"popups/defense2.png", Motif::Shield},         {"popups/military.png", Motif::Wrecked},
    {"popups/base-destroyed.png", Motif::Wrecked},  {"popups/outpost-takeover.png", Motif::Takeover},
    // The second-generation map's help dialogs, one picture each.
    {"ui/mr2_tutorial_1.png", Motif::MapHelp}, {"ui/mr2_tutorial_2.png", Motif::MapHelp},
    {"ui/mr2_tutorial_3.png", Motif::MapHelp}, {"ui/mr2_tutorial_4.png", Motif::MapHelp},
    {"ui/mr2_tutorial_5.png", Motif::MapHelp}, {"ui/mr2_tutorial_6.png", Motif::MapHelp},
    {"ui/mr2_tutorial_7.png", Motif::MapHelp},
    // The portal's emergence completed: the realm's gate fully risen.
    {"popups/popup_emergecomplete.v2.jpg", Motif::EmergeComplete},
    // A received gift's resource, in the main yard and in the realm; an accepted gift.
    {"popups/resourcepebbles.png", Motif::Resource}, {"popups/resourceputty.png", Motif::Resource},
    {"popups/resourcegoo.png", Motif::Resource},
    {"popups/resource-cauldron_bones.png", Motif::Resource}, {"popups/resource-cauldron_coal.png", Motif::Resource},
    {"popups/resource-cauldron_sulphur.png", Motif::Resource}, {"popups/resource-cauldron_magma.png", Motif::Resource},
    {"popups/fantastic.png", Motif::Stars},
    // The upsell suggestions: the building each one leads to.
    {"popups/building-catapult.png", Motif::Building}, {"popups/building-hatchery.png", Motif::Building},
    {"popups/building-hcc.png", Motif::Building},      {"popups/building-storage.png", Motif::Building},
    {"popups/building-laser.png", Motif::Building},    {"popups/building-tesla.png", Motif::Building},
    // The yard's own announcements: a building finished, the repairs and heals, a raid's loot,
    // the map room's upgrade and its new map, the invasion totems won.
    {"popups/build.v2.png", Motif::Built},             {"popups/duct-tape.png", Motif::Tape},
    {"popups/loot.png", Motif::Loot},                  {"popups/mapv2.jpg", Motif::Map},
    {"popups/building-map.png", Motif::Building},
    {"popups/building-wmitotem1.png", Motif::Totem},   {"popups/building-wmitotem2.png", Motif::Totem},
    {"popups/building-wmitotem3.png", Motif::Totem},   {"popups/building-wmitotem4.png", Motif::Totem},
    {"popups/building-wmitotem5.png", Motif::Totem},   {"popups/building-wmitotem6.png", Motif::Totem},
    // The player's level risen.
    {"popups/levelup.v2.png", Motif::LevelUp},
    // A golden mushroom picked (its Radud find), the tip of the day, the sample window's harvest.
    {"popups/goldmushroom.png", Motif::GoldMushroom}, {"popups/tip.png", Motif::Tip},
    {"popups/harvest.png", Motif::Resource},
    // The stories handed to the page: a helper thanked, the quake tower built.
    {"quests/build.v2.png", Motif::Built}, {"quests/quake_tower.png", Motif::Building},
};

// The resource a gift picture shows (1 to 4) and whether it is the realm's.
std::pair<int, bool> resourceOf(const std::string& key) {
  const char* const names[] = {"pebbles", "putty", "goo", "bones", "coal", "sulphur", "magma"};
  const int numbers[] = {2, 3, 4, 1, 2, 3, 4};
  for (int i = 0; i < 7; ++i)
    if (key.find(names[i]) != std::string::npos) return {numbers[i], i >= 3};
  return {1, false};
}

// A colour of its own for each suggested building, from the key's letters.
Colour buildingTint(const std::string& key) {
  unsigned h = 0;
  for (char c : key) h = h * 31 + static_cast<unsigned char>(c);
  return {0.45 + (h % 7) * 0.06, 0.4 + (h / 7 % 5) * 0.08, 0.35 + (h / 35 % 5) * 0.07};
}

constexpr double kHelpWidth = 440, kHelpHeight = 250;  // the help dialog's picture holder
constexpr double kBannerWidth = 400, kBannerHeight = 150;  // the emergence's completion window

const Colour kRadud{0.55, 0.2, 0.75};

Motif motifOf(const std::string& key) {
  for (const Entry& e : kEntries)
    if (key == e.key) return e.motif;
  return Motif::Radud;
}

void backdrop(const Painter& p, double s, const Colour& tint) {
  p.glow(s / 2, s / 2, s * 0.48, tint, 0.55);
  p.disc(s / 2, s / 2, s * 0.4, tint.mixed({1, 1, 1}, 0.55));
}

// A faceted crystal standing on its point.
void crystal(const Painter& p, double x, double y, double r, const Colour& c) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r * 0.6, y - r * 0.2);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r * 0.6, y - r * 0.2);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill_preserve(cr);
  p.colour(c.scaled(0.5));
  cairo_set_line_width(cr, std::max(1.0, r * 0.08));
  cairo_stroke(cr);
  p.line(x, y - r, x, y + r, std::max(1.0, r * 0.06), c.mixed({1, 1, 1}, 0.5), 0.7);
}

void star(const Painter& p, double x, double y, double r, const Colour& c) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45 : r;
    const double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
    i ? cairo_line_to(cr, px, py) : cairo_move_to(cr, px, py);
  }
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill_preserve(cr);
  p.colour(c.scaled(0.55));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The worker waving: hard hat, shirt and one raised hand.
void worker(const Painter& p, double s, bool ashdeep) {
  const Colour shirt = ashdeep ? Colour{0.45, 0.45, 0.5} : Colour{0.9, 0.5, 0.15};
  const double cx = s / 2, u = s / 40;
  p.line(cx - 3 * u, 33 * u, cx - 2 * u, 24 * u, 3 * u, {0.25, 0.25, 0.45});
  p.line(cx + 3 * u, 33 * u, cx + 2 * u, 24 * u, 3 * u, {0.2, 0.2, 0.38});
  p.line(cx, 24 * u, cx, 15 * u, 8 * u, shirt);
  p.line(cx + 3 * u, 16 * u, cx + 9 * u, 8 * u, 2.4 * u, shirt.scaled(0.85));
  p.disc(cx + 9.5 * u, 7.5 * u, 2 * u, {0.95, 0.78, 0.6});
  p.line(cx - 3 * u, 16 * u, cx - 7 * u, 23 * u, 2.4 * u, shirt.scaled(0.8));
  p.disc(cx, 11 * u, 4 * u, {0.95, 0.78, 0.6});
  p.disc(cx, 8.8 * u, 3.8 * u, ashdeep ? Colour{0.8, 0.3, 0.1} : Colour{0.98, 0.85, 0.1});
  p.disc(cx + 1.5 * u, 11 * u, 0.7 * u, {0.1, 0.1, 0.1});
}

// A kite shield with a bright boss: the yard held.
void shield(const Painter& p, double s) {
  cairo_t* cr = p.cr();
  const double cx = s / 2, top = s * 0.24, w = s * 0.26, bottom = s * 0.8;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w, top);
  cairo_line_to(cr, cx + w, top);
  cairo_curve_to(cr, cx + w, s * 0.55, cx + w * 0.5, s * 0.7, cx, bottom);
  cairo_curve_to(cr, cx - w * 0.5, s * 0.7, cx - w, s * 0.55, cx - w, top);
  cairo_close_path(cr);
  p.colour({0.25, 0.42, 0.7});
  cairo_fill_preserve(cr);
  p.colour({0.12, 0.2, 0.38});
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
  p.line(cx, top + s * 0.03, cx, bottom - s * 0.06, s * 0.05, {0.9, 0.8, 0.35});
  p.line(cx - w * 0.8, s * 0.4, cx + w * 0.8, s * 0.4, s * 0.05, {0.9, 0.8, 0.35});
  p.disc(cx, s * 0.4, s * 0.06, {1, 0.9, 0.5});
}

// A toppled block with a crack and smoke: the yard was wrecked.
void wrecked(const Painter& p, double s) {
  p.disc(s * 0.4, s * 0.3, s * 0.1, {0.45, 0.42, 0.4}, 0.6);
  p.disc(s * 0.55, s * 0.24, s * 0.08, {0.5, 0.47, 0.45}, 0.5);
  p.prism(s / 2, s * 0.72, s * 0.24, s * 0.18, {0.62, 0.5, 0.4});
  p.line(s * 0.42, s * 0.56, s * 0.5, s * 0.66, s * 0.025, {0.2, 0.12, 0.08});
  p.line(s * 0.5, s * 0.66, s * 0.46, s * 0.76, s * 0.025, {0.2, 0.12, 0.08});
  p.line(s * 0.3, s * 0.42, s * 0.72, s * 0.82, s * 0.05, {0.8, 0.15, 0.1}, 0.85);
}

}  // namespace

std::vector<Picture> popupPictures() {
  std::vector<Picture> out;
  for (const Entry& e : kEntries) {
    const bool help = e.motif == Motif::MapHelp, banner = e.motif == Motif::EmergeComplete;
    const double w = help ? kHelpWidth : banner ? kBannerWidth : kSide;
    const double h = help ? kHelpHeight : banner ? kBannerHeight : kSide;
    Picture p = sizedPicture(e.key, w, h, Role::Popup);
    p.ashdeep = e.motif == Motif::AshdeepWorker;
    p.layer = "popup";
    out.push_back(std::move(p));
  }
  return out;
}

// A strip of the map's hexagons over the sea, the dialog's own one (its number in the key)
// lit: each dialog shows another cell picked out.
void mapHelp(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  const std::size_t digit = pic.key.find_last_of("0123456789");
  const int n = digit == std::string::npos ? 1 : pic.key[digit] - '0';
  p.glow(w / 2, h / 2, std::max(w, h) * 0.6, {0.35, 0.55, 0.8}, 0.8);
  const double r = h * 0.13;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 3; ++j) {
      const double x = w * 0.14 + i * r * 1.6, y = h * 0.28 + j * r * 1.8 + (i % 2) * r * 0.9;
      const bool lit = i == n - 1 && j == 1;
      if (lit) p.glow(x, y, r * 1.6, {1, 0.9, 0.4}, 0.9);
      p.disc(x, y, r * 0.85, lit ? Colour{0.95, 0.8, 0.3} : Colour{0.45 + 0.05 * j, 0.65, 0.35});
    }
}

void box(const Painter& p, double x, double y, double w, double h, const Colour& c) {
  cairo_new_path(p.cr());
  cairo_rectangle(p.cr(), x, y, w, h);
  p.colour(c);
  cairo_fill(p.cr());
}

// The realm's gate risen out of cracked ground under a dusky sky: a stone arch round a glowing
// opening, rubble at its feet and embers rising.
void emergeComplete(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  shadeDown(p, w, h, {{0, {0.16, 0.08, 0.14}}, {0.65, {0.55, 0.22, 0.12}}, {1, {0.3, 0.18, 0.1}}});
  const double ground = h * 0.78, cx = w / 2;
  box(p, 0, ground, w, h - ground, {0.28, 0.19, 0.13});
  // Cracks running out from the gate.
  for (int i = -3; i <= 3; ++i)
    p.line(cx + i * w * 0.03, ground + 2, cx + i * w * 0.13, h, 2.2, {0.95, 0.45, 0.1}, 0.8);
  // The arch: two pillars and a round top, the opening glowing.
  const double half = w * 0.11, top = h * 0.18;
  p.glow(cx, ground - h * 0.25, h * 0.55, {1, 0.45, 0.1}, 0.7);
  box(p, cx - half * 1.6, top + half, half * 0.6, ground - top - half, {0.42, 0.38, 0.36});
  box(p, cx + half, top + half, half * 0.6, ground - top - half, {0.38, 0.34, 0.33});
  p.disc(cx, top + half, half * 1.6, {0.45, 0.4, 0.38});
  p.disc(cx, top + half, half, {1, 0.62, 0.2});
  box(p, cx - half, top + half, half * 2, ground - top - half, {1, 0.62, 0.2});
  p.glow(cx, ground - h * 0.2, half * 1.2, {1, 0.95, 0.6}, 0.9);
  // Rubble and embers.
  for (int i = 0; i < 6; ++i) {
    const double side = i % 2 ? 1 : -1, x = cx + side * (half * 2 + i * w * 0.02);
    p.disc(x, ground + 4, h * 0.03 + i * 0.6, {0.35, 0.3, 0.28});
    p.disc(cx + side * i * w * 0.04, top + i * h * 0.05, 1.8, {1, 0.8, 0.3}, 0.8);
  }
}

// A finished building with a pennant on its roof and sparkles round it.
void popupBuilt(const Painter& p, double s) {
  p.prism(s / 2, s * 0.74, s * 0.24, s * 0.24, {0.78, 0.62, 0.42});
  p.roof(s / 2, s * 0.74, s * 0.24, s * 0.26, s * 0.16, {0.62, 0.25, 0.18});
  p.line(s / 2, s * 0.36, s / 2, s * 0.16, s * 0.02, {0.3, 0.22, 0.15});
  p.line(s / 2 + s * 0.01, s * 0.19, s * 0.64, s * 0.22, s * 0.06, {0.2, 0.5, 0.85});
  for (int i = 0; i < 3; ++i)
    star(p, s * (0.2 + 0.3 * i), s * (i == 1 ? 0.1 : 0.3), s * 0.05, {1, 0.85, 0.2});
}

// A roll of grey tape, its loose end hanging down.
void popupTape(const Painter& p, double s) {
  p.line(s * 0.62, s * 0.5, s * 0.7, s * 0.86, s * 0.14, {0.62, 0.64, 0.66});
  p.disc(s / 2, s * 0.46, s * 0.27, {0.66, 0.68, 0.7});
  p.disc(s / 2, s * 0.46, s * 0.2, {0.58, 0.6, 0.62});
  p.disc(s / 2, s * 0.46, s * 0.11, {0.82, 0.72, 0.55});
  p.disc(s / 2, s * 0.46, s * 0.07, {0.95, 0.9, 0.8});
}

// A bulging sack tied at the neck, the four resources spilling before it.
void popupLoot(const Painter& p, double s) {
  p.disc(s / 2, s * 0.56, s * 0.24, {0.62, 0.45, 0.26});
  p.disc(s / 2, s * 0.3, s * 0.09, {0.55, 0.4, 0.22});
  p.line(s * 0.42, s * 0.36, s * 0.58, s * 0.36, s * 0.03, {0.3, 0.2, 0.1});
  for (int r = 1; r <= 4; ++r) p.emblem(r, false, s * (0.18 + 0.21 * (r - 1)), s * 0.82, s * 0.11);
}

// A world map on parchment: green isles on blue, a route dotted between them.
void popupMap(const Painter& p, double s) {
  box(p, s * 0.12, s * 0.2, s * 0.76, s * 0.6, {0.93, 0.86, 0.68});
  box(p, s * 0.16, s * 0.24, s * 0.68, s * 0.52, {0.45, 0.65, 0.85});
  p.disc(s * 0.32, s * 0.4, s * 0.1, {0.45, 0.68, 0.35});
  p.disc(s * 0.66, s * 0.6, s * 0.12, {0.5, 0.72, 0.38});
  p.disc(s * 0.62, s * 0.34, s * 0.06, {0.42, 0.62, 0.32});
  for (int i = 0; i < 5; ++i) p.disc(s * (0.38 + i * 0.05), s * (0.45 + i * 0.03), s * 0.012, {0.7, 0.15, 0.1});
}

// A carved totem: one block more for each level of the key, a star at its top.
void popupTotem(const Painter& p, const Picture& pic, double s) {
  const std::size_t digit = pic.key.find_last_of("0123456789");
  const int level = digit == std::string::npos ? 1 : std::clamp(pic.key[digit] - '0', 1, 6);
  const double block = s * 0.1, half = s * 0.16;
  for (int i = 0; i < level; ++i) {
    const double y = s * 0.9 - i * block;
    p.prism(s / 2, y, half, block, Colour{0.55, 0.36, 0.2}.mixed({0.85, 0.3, 0.15}, i / 6.0));
    p.disc(s / 2 - half * 0.35, y - block * 0.2, s * 0.016, {0.1, 0.08, 0.05});
    p.disc(s / 2 + half * 0.35, y - block * 0.2, s * 0.016, {0.1, 0.08, 0.05});
  }
  star(p, s / 2, s * 0.9 - level * block - half * 0.8, s * 0.09, {1, 0.82, 0.15});
}

// A broad arrow rising out of a ribbon badge, stars thrown up on either side: a level gained.
void popupLevelUp(const Painter& p, double s) {
  cairo_t* cr = p.cr();
  const Colour gold{1, 0.78, 0.15};
  p.disc(s / 2, s * 0.64, s * 0.2, {0.25, 0.45, 0.8});
  p.disc(s / 2, s * 0.64, s * 0.15, {0.35, 0.58, 0.92});
  p.line(s * 0.42, s * 0.8, s * 0.36, s * 0.94, s * 0.07, {0.2, 0.38, 0.7});
  p.line(s * 0.58, s * 0.8, s * 0.64, s * 0.94, s * 0.07, {0.2, 0.38, 0.7});
  cairo_new_path(cr);
  cairo_move_to(cr, s / 2, s * 0.12);
  cairo_line_to(cr, s * 0.7, s * 0.38);
  cairo_line_to(cr, s * 0.58, s * 0.38);
  cairo_line_to(cr, s * 0.58, s * 0.68);
  cairo_line_to(cr, s * 0.42, s * 0.68);
  cairo_line_to(cr, s * 0.42, s * 0.38);
  cairo_line_to(cr, s * 0.3, s * 0.38);
  cairo_close_path(cr);
  p.colour({0.3, 0.75, 0.25});
  cairo_fill_preserve(cr);
  p.colour({0.12, 0.4, 0.1});
  cairo_set_line_width(cr, s * 0.02);
  cairo_stroke(cr);
  star(p, s * 0.2, s * 0.34, s * 0.07, gold);
  star(p, s * 0.8, s * 0.3, s * 0.08, gold);
  star(p, s * 0.26, s * 0.16, s * 0.05, gold);
  star(p, s * 0.76, s * 0.12, s * 0.05, gold);
}

// A golden mushroom: a pale stalk under a shining gold cap, sparkles about it.
void popupGoldMushroom(const Painter& p, double s) {
  const Colour gold{1, 0.8, 0.2};
  p.line(s / 2, s * 0.78, s / 2, s * 0.5, s * 0.13, {0.55, 0.48, 0.38});
  p.line(s / 2, s * 0.78, s / 2, s * 0.5, s * 0.1, {0.95, 0.9, 0.78});
  p.dome(s / 2, s * 0.52, s * 0.26, s * 0.2, gold);
  for (double x : {0.4, 0.5, 0.6}) p.disc(s * x, s * 0.44, s * 0.025, {1, 1, 0.85}, 0.9);
  star(p, s * 0.22, s * 0.3, s * 0.06, gold);
  star(p, s * 0.8, s * 0.26, s * 0.07, gold);
  star(p, s * 0.78, s * 0.7, s * 0.05, gold);
}

// The tip of the day: a lit bulb.
void popupTip(const Painter& p, double s) {
  p.glow(s / 2, s * 0.42, s * 0.3, {1, 0.9, 0.4}, 0.6);
  p.disc(s / 2, s * 0.42, s * 0.2, {1, 0.93, 0.55});
  p.line(s * 0.44, s * 0.48, s * 0.5, s * 0.36, s * 0.02, {0.75, 0.5, 0.1});
  p.line(s * 0.56, s * 0.48, s * 0.5, s * 0.36, s * 0.02, {0.75, 0.5, 0.1});
  for (int i = 0; i < 3; ++i)
    p.line(s * 0.42, s * (0.64 + i * 0.05), s * 0.58, s * (0.64 + i * 0.05), s * 0.04, {0.5, 0.5, 0.55});
  p.disc(s / 2, s * 0.8, s * 0.04, {0.3, 0.3, 0.35});
}

void drawPopup(const Painter& p, const Picture& pic) {
  const double s = std::min(pic.geometry.width, pic.geometry.height);
  switch (motifOf(pic.key)) {
    case Motif::MapHelp:
      mapHelp(p, pic);
      break;
    case Motif::EmergeComplete:
      emergeComplete(p, pic);
      break;
    case Motif::NoRadud:
      backdrop(p, s, {0.75, 0.7, 0.78});
      crystal(p, s / 2, s / 2, s * 0.26, kRadud.mixed({0.6, 0.6, 0.6}, 0.7));
      p.line(s * 0.3, s * 0.3, s * 0.7, s * 0.7, s * 0.06, {0.8, 0.15, 0.1});
      p.line(s * 0.7, s * 0.3, s * 0.3, s * 0.7, s * 0.06, {0.8, 0.15, 0.1});
      break;
    case Motif::Worker:
    case Motif::AshdeepWorker:
      backdrop(p, s, pic.ashdeep ? Colour{0.6, 0.35, 0.3} : Colour{0.55, 0.75, 0.5});
      worker(p, s, pic.ashdeep);
      break;
    case Motif::Radud:
      backdrop(p, s, {0.85, 0.75, 0.9});
      crystal(p, s * 0.36, s * 0.56, s * 0.18, kRadud.scaled(0.85));
      crystal(p, s * 0.64, s * 0.56, s * 0.18, kRadud.scaled(0.9));
      crystal(p, s * 0.5, s * 0.44, s * 0.24, kRadud);
      break;
    case Motif::Stars:
      backdrop(p, s, {0.9, 0.85, 0.6});
      for (int i = 0; i < 5; ++i) {
        const double a = kPi + i * kPi / 4;
        star(p, s / 2 + std::cos(a) * s * 0.3, s * 0.62 + std::sin(a) * s * 0.3, s * 0.09, {1, 0.82, 0.15});
      }
      break;
    case Motif::Twigs:
      backdrop(p, s, {0.7, 0.8, 0.55});
      for (int i = 0; i < 3; ++i) p.emblem(1, false, s / 2 + (i - 1) * s * 0.1, s / 2 + (i - 1) * s * 0.06, s * 0.22);
      break;
    case Motif::Resource: {
      const auto [resource, ashdeep] = resourceOf(pic.key);
      backdrop(p, s, ashdeep ? Colour{0.75, 0.5, 0.4} : Colour{0.7, 0.8, 0.55});
      for (int i = 0; i < 3; ++i)
        p.emblem(resource, ashdeep, s / 2 + (i - 1) * s * 0.1, s / 2 + (i - 1) * s * 0.06, s * 0.22);
      break;
    }
    case Motif::Building:
      backdrop(p, s, {0.75, 0.75, 0.65});
      p.prism(s / 2, s * 0.7, s * 0.26, s * 0.26, buildingTint(pic.key));
      p.roof(s / 2, s * 0.7, s * 0.26, s * 0.26, s * 0.14, buildingTint(pic.key).scaled(0.6));
      break;
    case Motif::Built:
      backdrop(p, s, {0.8, 0.75, 0.55});
      popupBuilt(p, s);
      break;
    case Motif::Tape:
      backdrop(p, s, {0.7, 0.75, 0.8});
      popupTape(p, s);
      break;
    case Motif::Loot:
      backdrop(p, s, {0.9, 0.8, 0.5});
      popupLoot(p, s);
      break;
    case Motif::Map:
      backdrop(p, s, {0.6, 0.75, 0.85});
      popupMap(p, s);
      break;
    case Motif::Totem:
      backdrop(p, s, {0.85, 0.65, 0.45});
      popupTotem(p, pic, s);
      break;
    case Motif::LevelUp:
      backdrop(p, s, {0.85, 0.8, 0.55});
      popupLevelUp(p, s);
      break;
    case Motif::GoldMushroom:
      backdrop(p, s, {0.75, 0.8, 0.55});
      popupGoldMushroom(p, s);
      break;
    case Motif::Tip:
      backdrop(p, s, {0.7, 0.78, 0.9});
      popupTip(p, s);
      break;
    case Motif::Shield:
      backdrop(p, s, {0.6, 0.75, 0.9});
      shield(p, s);
      break;
    case Motif::Wrecked:
      backdrop(p, s, {0.85, 0.6, 0.5});
      wrecked(p, s);
      break;
    case Motif::Outpost:
      backdrop(p, s, {0.6, 0.7, 0.85});
      p.prism(s / 2, s * 0.68, s * 0.22, s * 0.22, {0.72, 0.62, 0.48});
      p.roof(s / 2, s * 0.68, s * 0.22, s * 0.22, s * 0.16, {0.55, 0.25, 0.2});
      break;
    case Motif::Takeover:
      // The wrecked yard with the new owner's flag planted on it.
      backdrop(p, s, {0.75, 0.8, 0.55});
      p.prism(s / 2, s * 0.72, s * 0.24, s * 0.18, {0.62, 0.5, 0.4});
      p.line(s * 0.42, s * 0.56, s * 0.5, s * 0.66, s * 0.025, {0.2, 0.12, 0.08});
      p.line(s * 0.62, s * 0.62, s * 0.62, s * 0.2, s * 0.03, {0.3, 0.22, 0.15});
      p.line(s * 0.63, s * 0.26, s * 0.82, s * 0.3, s * 0.1, {0.2, 0.45, 0.8});
      break;
  }
}

}  // namespace qf::art
