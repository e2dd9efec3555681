/*
 * Describes and paints round buff badges. buffIconPictures takes names from a clip's labelled
 * frames and baseBuffIconPictures from a fixed list; both store the name in the picture's layer.
 * drawBuffIcon later maps that layer to a colour and a mark through lookOf, paints the disc and
 * calls the mark's function. The marks use fixed coordinates for a 32-unit square with y growing
 * downward, so changing kSize alone would move the badge but not the marks.
 */
#include "buff_icons.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qf::art {

// Named, not anonymous: the tool builds its files together.
namespace buffart {

constexpr const char* kClipFile = "clips/buffs.json";
constexpr const char* kClip = "ui_buffIcon_CLIP";
constexpr const char* kFolder = "ui/buffs/";
constexpr double kSize = 32;

enum class Mark { Sword, Flag, CrossedSwords, Star, Shield, Tower, Claws, Coins };

// A power's look: the badge colour and the mark on it.
struct Look {
  const char* name;
  Colour badge;
  Mark mark;
};
constexpr Look kLooks[] = {
    {"ap_armament", {0.30, 0.45, 0.70}, Mark::Sword},
    {"ap_conquest", {0.30, 0.58, 0.28}, Mark::Flag},
    {"ap_declarewar", {0.72, 0.18, 0.14}, Mark::CrossedSwords},
    // The server's yard buffs, under kBaseBuffFolder.
    {"towerdefensebuff", {0.25, 0.50, 0.62}, Mark::Shield},
    {"towerdamagebuff", {0.80, 0.42, 0.12}, Mark::Tower},
    {"monsterdamagebuff", {0.50, 0.22, 0.55}, Mark::Claws},
    {"resourcebuff", {0.62, 0.52, 0.20}, Mark::Coins},
};
constexpr const char* kBaseBuffFolder = "bufficons/";
// Each name here matches a kLooks entry exactly; one without an entry would be drawn with the
// fallback star.
constexpr const char* kBaseBuffs[] = {"towerdefensebuff", "towerdamagebuff", "monsterdamagebuff", "resourcebuff"};

// A name without a look of its own still gets a badge: its colour from the name, a star.
Look lookOf(const std::string& name) {
  for (const Look& l : kLooks)
    if (name == l.name) return l;
  // FNV-1a over the name's bytes: unsigned arithmetic wraps by definition, so a name keeps the
  // same colour on every run.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // The three low bytes give one channel each, from 0.35 to about 0.75 (0.35 + 255 / 640), which
  // avoids near-black and near-white badges.
  return {"", {0.35 + (h & 0xff) / 640.0, 0.35 + ((h >> 8) & 0xff) / 640.0, 0.35 + ((h >> 16) & 0xff) / 640.0},
          Mark::Star};
}

const Colour kInk{0.16, 0.12, 0.08};
const Colour kMetal{0.90, 0.91, 0.93};
const Colour kGold{0.93, 0.76, 0.28};

// Runs from the pommel (x0, y0) to the tip (x1, y1). The points must differ, since their distance
// is a divisor. For 16,25 to 16,6 the guard sits at y 20.25 and spans x 12 to 20.
void sword(const Painter& p, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  const double nx = -dy / len, ny = dx / len;  // across the blade
  const double gx = x0 + dx * 0.25, gy = y0 + dy * 0.25;  // the guard
  // The wider ink line goes first, so the metal over it leaves a dark edge of 0.6 on each side.
  p.line(gx, gy, x1, y1, 3, kInk);
  p.line(gx, gy, x1, y1, 1.8, kMetal);
  p.line(gx - nx * 4, gy - ny * 4, gx + nx * 4, gy + ny * 4, 2.2, kGold);
  p.line(x0, y0, gx, gy, 2.2, kInk.mixed(kGold, 0.4));
}

void flag(const Painter& p, const Colour& cloth) {
  cairo_t* cr = p.cr();
  p.line(11, 7, 11, 25, 2, kInk);
  cairo_move_to(cr, 12, 8);
  cairo_curve_to(cr, 16, 6, 19, 11, 23, 9);
  cairo_line_to(cr, 23, 17);
  cairo_curve_to(cr, 19, 19, 16, 14, 12, 16);
  cairo_close_path(cr);
  p.colour(cloth);
  // Keeps the path alive so the stroke below can outline the same cloth.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  p.colour(kInk);
  cairo_stroke(cr);
}

void star(const Painter& p) {
  cairo_t* cr = p.cr();
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up at (16, 7); even ones lie at radius 9, odd
    // ones at 4, which makes five tips.
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 4 : 9;
    const double x = 16 + std::cos(a) * r, y = 16 + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  p.colour(kGold);
  cairo_fill(cr);
}

// A heater shield with a cross band.
void shield(const Painter& p) {
  cairo_t* cr = p.cr();
  cairo_move_to(cr, 9, 8);
  cairo_line_to(cr, 23, 8);
  cairo_curve_to(cr, 23, 17, 20, 22, 16, 25);
  cairo_curve_to(cr, 12, 22, 9, 17, 9, 8);
  cairo_close_path(cr);
  p.colour(kMetal);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  p.colour(kInk);
  cairo_stroke(cr);
  p.line(16, 9, 16, 23, 2, kGold);
  p.line(10, 13, 22, 13, 2, kGold);
}

// A battlemented tower with a spark at its top.
void tower(const Painter& p) {
  cairo_t* cr = p.cr();
  cairo_rectangle(cr, 12, 12, 8, 13);
  // Battlements at x 11, 15 and 19 reach down to y 12.5, half a unit into the body, so the single
  // fill joins them without a seam.
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 11 + i * 4, 9, 2.4, 3.5);
  p.colour(kMetal.mixed(kInk, 0.25));
  cairo_fill(cr);
  p.disc(16, 6.5, 2.5, kGold);
  p.line(15, 17, 17, 17, 3, kInk);  // the loophole
}

// Three claw marks.
void claws(const Painter& p) {
  for (int i = 0; i < 3; ++i) {
    const double x = 10 + i * 5;
    p.line(x, 8, x + 4, 24, 3, kInk);
    p.line(x, 8, x + 4, 24, 1.6, kMetal);
  }
}

// A small heap of coins.
void coins(const Painter& p) {
  const double spots[][2] = {{12, 20}, {20, 20}, {16, 14}};
  // The upper coin comes last and so overlaps the two below it.
  for (const auto& s : spots) {
    p.disc(s[0], s[1], 5, kInk);
    p.disc(s[0], s[1], 4, kGold);
    p.disc(s[0] - 1, s[1] - 1, 1.5, Colour{1, 1, 1}, 0.5);
  }
}

}  // namespace buffart

std::vector<Picture> baseBuffIconPictures() {
  using namespace buffart;
  std::vector<Picture> out;
  for (const char* name : kBaseBuffs) {
    Picture p = sizedPicture(std::string(kBaseBuffFolder) + name + ".png", kSize, kSize, Role::BuffIcon);
    // drawBuffIcon looks the badge up by this bare name, not by the picture's key.
    p.layer = name;
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<Picture> buffIconPictures(const std::string& assetsDir) {
  using namespace buffart;
  const std::filesystem::path file = std::filesystem::path(assetsDir) / kClipFile;
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // The last two arguments make malformed JSON throw and let the file contain comments.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
  const nlohmann::json& frames = doc.at("clips").at(kClip).at("frames");
  std::vector<Picture> out;
  // Frames without a string label are skipped and yield no picture.
  for (const nlohmann::json& frame : frames)
    if (frame.contains("label") && frame["label"].is_string()) {
      Picture p = sizedPicture(std::string(kFolder) + frame["label"].get<std::string>() + ".png", kSize, kSize,
                               Role::BuffIcon);
      p.layer = frame["label"].get<std::string>();
      out.push_back(std::move(p));
    }
  return out;
}

void drawBuffIcon(const Painter& p, const Picture& picture) {
  using namespace buffart;
  const buffart::Look look = lookOf(picture.layer);
  const double c = kSize / 2;
  p.disc(c, c, c - 1, kInk);
  // With c = 16 the ink disc has radius 15 and the badge 13.5, leaving a dark rim of 1.5.
  p.disc(c, c, c - 2.5, look.badge);
  p.disc(c - 4, c - 5, 6, Colour{1, 1, 1}, 0.18);  // light from the upper left
  // There is no default case, so a new Mark needs its own case here or its badge stays blank.
  switch (look.mark) {
    case Mark::Sword: sword(p, 16, 25, 16, 6); break;
    case Mark::Flag: flag(p, kGold); break;
    case Mark::CrossedSwords:
      sword(p, 9, 24, 23, 8);
      sword(p, 23, 24, 9, 8);
      break;
    case Mark::Star: star(p); break;
    case Mark::Shield: shield(p); break;
    case Mark::Tower: tower(p); break;
    case Mark::Claws: claws(p); break;
    case Mark::Coins: coins(p); break;
  }
}

}  // namespace qf::art
