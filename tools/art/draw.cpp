/*
 * Turns a Picture into PNG bytes: drawPng makes a surface, picks a drawing function by role and
 * encodes the result. Building roles first fit a ground diamond into the frame, then gather look,
 * level and seed into a Scene, and building() picks the shape by kind. Animated and directional
 * pictures go through drawSheet, which hands a callback one clipped cell at a time. Parts are
 * painted back to front, so the order of calls decides what covers what. Variation here comes from
 * hashOf and jitter, which keep no state, so adding a detail does not disturb the others.
 */
#include "draw.hpp"

#include "buff_icons.hpp"
#include "store_icons.hpp"
#include "events.hpp"
#include "frontpage.hpp"
#include "kits.hpp"
#include "invasion.hpp"
#include "champions.hpp"
#include "creatures.hpp"
#include "hud.hpp"
#include "worker_icons.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdint>
#include <stdexcept>

#include "kinds.hpp"
#include "painter.hpp"
#include "png_out.hpp"
#include "popups.hpp"
#include "quests.hpp"
#include "tribes.hpp"
#include "map3_pictures.hpp"
#include "map_board.hpp"
#include "descent.hpp"
#include "player_portraits.hpp"
#include "push_pins.hpp"
#include "map_cells.hpp"
#include "siege.hpp"
#include "screenshot_borders.hpp"
#include "toggles.hpp"

namespace qf::art {

// FNV-1a over the bytes, wrapping at 32 bits. std::hash may differ between libraries, while this
// keeps colours and layouts the same everywhere. The unsigned char stops bytes above 127 from
// being sign-extended; changing anything here reshuffles every seeded picture.
std::uint32_t hashOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A stable pseudo-random number in [0, 1) for the n-th detail of a picture.
double jitter(std::uint32_t seed, int n) {
  // n + 1 makes detail 0 mix in the constant too; without it a seed of 0 with n 0 would stay 0
  // through every step. Equal seed and n give the equal number, so callers give independent
  // details different n.
  std::uint32_t x = seed ^ (0x9E3779B9u * static_cast<std::uint32_t>(n + 1));
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // Keeps the low 24 bits and divides by 2 to the 24th, so the largest result is just under 1.
  return (x & 0xFFFFFF) / double(0x1000000);
}

namespace {

// Places the footprint's diamond in a frame of w x h whose building origin (the diamond's top
// corner) is at (ox, oy): where the whole diamond fits, exactly where the client puts the
// footprint, so the building stands on it; in a frame too narrow (a record placing its picture
// by a point of its own) the diamond shrinks to `shrunk` or less about the same lowest corner.
Ground fitGround(double w, double h, double ox, double oy, double footprint, double shrunk) {
  Ground g;
  // The diamond spans the footprint to either side of ox and the same distance down from oy. In a
  // 100 by 120 frame with the origin at (50, 60), a footprint of 40 covers x 10 to 90 and y 60 to
  // 100 and is used unchanged.
  if (ox - footprint >= 0 && ox + footprint <= w && oy >= 0 && oy + footprint <= h) {
    g.cx = ox;
    // Set before cy, because hh() depends on the half-width.
    g.hw = footprint;
    g.cy = oy + g.hh();
    // The free height above the top corner, less a margin of 2; the floor of 4 keeps part heights
    // positive when the origin is near the frame's top.
    g.room = std::max(4.0, oy - 2);
    return g;
  }
  // The centre is held to the middle part of the frame, then the half-width must leave 2 on each
  // side. With w 60, h 50, ox 10 and shrunk 40, cx is 18 and hw is min(40, 16, 40, 21) = 16.
  g.cx = std::clamp(ox, w * 0.3, w * 0.7);
  g.hw = std::min({shrunk, g.cx - 2, w - g.cx - 2, h * 0.42});
  g.hw = std::max(g.hw, 2.0);
  // The lowest corner stays the footprint's where the frame reaches it.
  const double bottom = std::clamp(oy + footprint, g.hw + 2, h - 2);
  g.cy = bottom - g.hh();
  g.room = std::max(4.0, g.cy - g.hh() - 2);
  // Tells tower() that the frame was too small for the real footprint, so it stretches its shaft
  // to the frame's top.
  g.narrow = true;
  return g;
}

// Tested from the highest step down, since a level of 9 would also pass the lower tests. Level 5
// gets the colour of step 3, level 6 the next one.
Colour trimOf(int level) {
  if (level >= 9) return {0.95, 0.78, 0.2};
  if (level >= 6) return {0.82, 0.84, 0.88};
  if (level >= 3) return {0.75, 0.48, 0.25};
  return {0.35, 0.3, 0.25};
}

// What the shape functions share for one drawing. It holds a reference to the Painter, so it must
// not outlive it. Part heights are shares of the room: with room 100, tallness 0.5 and level 10, a
// share of 0.4 gives 100 * 0.725 * 0.4 = 29; tallness above about 0.69 gains nothing more.
struct Scene {
  const Painter& p;
  Ground g;
  Look look;
  int level;
  bool ashdeep;
  std::uint32_t seed;
  // Level 0 gives 0.8, level 5 gives 0.9, and level 10 or more gives 1, so higher levels stand
  // taller without leaving the room.
  double grow() const { return 0.8 + 0.2 * std::min(level, 10) / 10.0; }
  // Tallness 1 fills the room above the footprint; the shares of a building's parts add up.
  double height(double share) const { return g.room * std::min(1.0, look.tallness * 1.45) * share * grow(); }
};

// A band of the level's trim round a prism's top, and a stud per level step.
void trim(const Scene& s, double cx, double cy, double hw, double top) {
  // The two lines follow the front edges of the prism's top face, from the left corner to the near
  // corner and on to the right one. The caller must pass the same centre, half-width and height it
  // gave the prism.
  const Colour t = trimOf(s.level);
  s.p.line(cx - hw, cy - top, cx, cy + hw / 2 - top, std::max(1.0, hw * 0.08), t);
  s.p.line(cx, cy + hw / 2 - top, cx + hw, cy - top, std::max(1.0, hw * 0.08), t.scaled(0.75));
  const int studs = std::min(s.level, 10);
  // Studs sit along the left front edge at the middles of equal parts: four of them at 0.125,
  // 0.375, 0.625 and 0.875. A level of 0 draws none, and prisms of half-width 8 or less are too
  // small for them.
  for (int i = 0; i < studs && hw > 8; ++i) {
    const double f = (i + 0.5) / studs;
    s.p.disc(cx - hw + f * hw, cy + f * hw / 2 - top + hw * 0.08, std::max(0.8, hw * 0.035), t.scaled(1.1));
  }
}

// (x, y) is the foot of the pole. The cloth's lower edge repeats the upper edge's bend in reverse
// order, so the flag keeps its height as it waves; wave 0 is flat and a negative value bends it
// the other way.
void flagOn(const Scene& s, double x, double y, double tall, const Colour& cloth, double wave) {
  s.p.line(x, y, x, y - tall, std::max(1.0, tall * 0.05), {0.3, 0.25, 0.2});
  cairo_t* cr = s.p.cr();
  const double fw = tall * 0.55, fh = tall * 0.32;
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - tall);
  cairo_curve_to(cr, x + fw * 0.33, y - tall - fh * 0.3 * wave, x + fw * 0.66, y - tall + fh * 0.3 * wave, x + fw,
                 y - tall);
  cairo_line_to(cr, x + fw, y - tall + fh);
  cairo_curve_to(cr, x + fw * 0.66, y - tall + fh + fh * 0.3 * wave, x + fw * 0.33, y - tall + fh - fh * 0.3 * wave, x,
                 y - tall + fh);
  cairo_close_path(cr);
  s.p.colour(cloth);
  cairo_fill(cr);
}

// A walled block with door and trim, also used as the base of several other kinds. A roofShare of
// 0 leaves a flat top at heightShare for the caller to build on.
void house(const Scene& s, double hwShare, double heightShare, double roofShare) {
  const double hw = s.g.hw * hwShare, h = s.height(heightShare);
  s.p.prism(s.g.cx, s.g.cy, hw, h, s.look.wall);
  // a door on the lit face
  const double dx = s.g.cx - hw * 0.45, dy = s.g.cy + hw * 0.27;
  // The foot lies close to the left front edge: 0.45 hw left of centre that edge is 0.275 hw below
  // it. The door is limited by both wall height and width, so it fits low or narrow houses.
  s.p.line(dx, dy, dx, dy - std::min(h * 0.45, hw * 0.5), std::max(1.5, hw * 0.18), {0.2, 0.12, 0.08});
  trim(s, s.g.cx, s.g.cy, hw, h);
  if (roofShare > 0) s.p.roof(s.g.cx, s.g.cy, hw * 1.05, h, s.height(roofShare), s.look.roof);
}

// The body is moved left to make room for the wheel on the right. Only the wheel follows the
// angle, so the rest stays still from frame to frame.
void harvester(const Scene& s, double angle) {
  const double hw = s.g.hw * 0.75, h = s.height(0.45);
  const double bx = s.g.cx - s.g.hw * 0.12;
  s.p.prism(bx, s.g.cy, hw, h, s.look.wall);
  trim(s, bx, s.g.cy, hw, h);
  // the heap it gathers, on the roof
  const Colour res = resourceColour(s.look.resource, s.ashdeep);
  s.p.dome(bx - hw * 0.15, s.g.cy - h, hw * 0.5, hw * 0.45, res);
  // its chimney
  s.p.cylinder(bx + hw * 0.45, s.g.cy - h - hw * 0.05, hw * 0.12, s.height(0.35), {0.45, 0.4, 0.38});
  // the working wheel on the right, and the emblem on the lit face
  s.p.wheel(s.g.cx + s.g.hw * 0.62, s.g.cy - hw * 0.25, std::max(3.0, hw * 0.42), angle, res.mixed({0.4, 0.3, 0.2}, 0.4));
  s.p.emblem(s.look.resource, s.ashdeep, bx - hw * 0.5, s.g.cy - h * 0.35, std::max(2.0, hw * 0.2));
}

void storage(const Scene& s) {
  // Bins of each resource, the tallest at the back.
  const double r = s.g.hw * 0.3;
  // Ordered back, left, right, front so nearer bins cover farther ones. The row number also picks
  // the resource (i + 1) and the height share (0.75 down to 0.45), so reordering the rows changes
  // all three.
  const double offs[4][2] = {{0, -0.3}, {-0.45, 0}, {0.45, 0}, {0, 0.3}};
  for (int i = 0; i < 4; ++i) {
    const double x = s.g.cx + offs[i][0] * s.g.hw, y = s.g.cy + offs[i][1] * s.g.hw * 0.6;
    const double h = s.height(0.75 - 0.1 * i);
    const Colour c = s.look.wall.mixed(resourceColour(i + 1, s.ashdeep), 0.55);
    s.p.cylinder(x, y, r, h, c);
    s.p.dome(x, y - h, r, r * 0.6, c.scaled(0.85));
    s.p.line(x - r, y - h * 0.55, x + r, y - h * 0.55, std::max(1.0, r * 0.12), trimOf(s.level));
  }
}

// Stacks a lower storey of 0.38, an upper one of 0.30 and a roof of 0.22, each starting where the
// last ended. The outpost has the same body with round corner towers in place of the flag.
void townHall(const Scene& s, bool outpost) {
  const double hw = s.g.hw * 0.85, h1 = s.height(0.38);
  s.p.prism(s.g.cx, s.g.cy, hw, h1, s.look.wall);
  trim(s, s.g.cx, s.g.cy, hw, h1);
  const double hw2 = hw * 0.62, h2 = s.height(0.3);
  s.p.prism(s.g.cx, s.g.cy - h1, hw2, h2, s.look.wall.scaled(1.05));
  s.p.roof(s.g.cx, s.g.cy - h1, hw2 * 1.08, h2, s.height(0.22), s.look.roof);
  if (outpost) {
    for (double side : {-1.0, 1.0}) s.p.cylinder(s.g.cx + side * hw * 0.85, s.g.cy, hw * 0.15, s.height(0.55), s.look.wall);
  } else {
    // the spire with the yard's flag: the tallest thing in the yard
    const double top = s.g.cy - h1 - h2 - s.height(0.22);
    // The foot is sunk 2 into the roof's peak so no gap shows between them.
    flagOn(s, s.g.cx, top + 2, s.height(0.22), {0.85, 0.15, 0.15}, 0.6);
  }
  // The outer emblems are set higher than the inner ones because the two front faces slope down
  // towards the near corner.
  s.p.emblem(1, s.ashdeep, s.g.cx - hw * 0.75, s.g.cy - h1 * 0.4, hw * 0.08);
  s.p.emblem(2, s.ashdeep, s.g.cx - hw * 0.5, s.g.cy - h1 * 0.25, hw * 0.08);
  s.p.emblem(3, s.ashdeep, s.g.cx + hw * 0.5, s.g.cy - h1 * 0.25, hw * 0.08);
  s.p.emblem(4, s.ashdeep, s.g.cx + hw * 0.75, s.g.cy - h1 * 0.4, hw * 0.08);
}

// (x, y) is the middle of the tower's top and every size is a multiple of r, so a turret scales
// with its tower. Only the cannon's barrel uses spin.
void turret(const Scene& s, double x, double y, double r, double spin) {
  const Colour metal{0.3, 0.32, 0.36};
  switch (s.look.turret) {
    case Turret::Cannon:
      s.p.dome(x, y, r, r * 0.8, metal);
      s.p.line(x, y - r * 0.4, x + std::cos(spin) * r * 1.5, y - r * 0.4 + std::sin(spin) * r * 0.6, r * 0.45, {0.15, 0.15, 0.17});
      break;
    case Turret::Sniper:
      s.p.prism(x, y, r * 0.8, r * 0.9, {0.5, 0.36, 0.22});
      s.p.line(x, y - r, x + r * 1.6, y - r * 1.3, r * 0.2, {0.15, 0.15, 0.15});
      break;
    case Turret::Laser:
    // Same mount and barrel for both; only the barrel's colour differs.
    case Turret::Railgun:
      s.p.cylinder(x, y, r * 0.7, r * 0.7, metal);
      s.p.line(x - r * 0.2, y - r, x + r * 1.6, y - r * 1.5, r * 0.3, s.look.turret == Turret::Laser ? Colour{0.9, 0.2, 0.2} : Colour{0.3, 0.6, 0.95});
      break;
    case Turret::Tesla:
      s.p.cone(x, y, r * 0.6, r * 1.6, metal);
      s.p.disc(x, y - r * 1.7, r * 0.5, {0.55, 0.8, 1.0});
      break;
    case Turret::Flak:
      s.p.prism(x, y, r * 0.8, r * 0.6, metal);
      for (double d : {-0.3, 0.0, 0.3}) s.p.line(x + d * r, y - r * 0.6, x + d * r + r * 0.4, y - r * 1.8, r * 0.18, {0.15, 0.15, 0.15});
      break;
    case Turret::Quake:
      s.p.dome(x, y, r, r * 0.5, {0.5, 0.35, 0.2});
      s.p.cylinder(x, y - r * 0.3, r * 0.35, r * 1.2, {0.35, 0.25, 0.15});
      break;
    case Turret::Magma:
      s.p.cone(x, y, r, r * 1.2, {0.35, 0.2, 0.15});
      s.p.glow(x, y - r * 1.2, r * 0.8, {1.0, 0.45, 0.05}, 0.9);
      break;
    case Turret::Spurtz:
      s.p.dome(x, y, r * 0.9, r * 0.9, {0.35, 0.6, 0.3});
      s.p.disc(x + r * 0.5, y - r * 0.6, r * 0.3, {0.1, 0.1, 0.1});
      break;
    case Turret::Guard:
    // A plain small roof instead of a weapon. Its base height is 0 because y is already the
    // tower's top.
    case Turret::None:
      s.p.roof(x, y, r, 0, r * 1.3, s.look.roof);
      break;
  }
}

void tower(const Scene& s, double spin) {
  const double hw = s.g.hw * 0.6, hb = s.height(0.18);
  s.p.prism(s.g.cx, s.g.cy, hw, hb, s.look.wall.scaled(0.85));
  const double r = hw * 0.55;
  // In a frame the record places itself, the tower rises to the frame's top: the record puts
  // its working part there, and the tower is pressed where it is drawn.
  const double shaft =
      s.g.narrow ? std::max(s.height(0.55), s.g.cy - hb - r * 1.4 - 3) : s.height(0.55);
  // In a narrow frame the shaft is chosen so its top lies r * 1.4 + 3 below the frame's top, which
  // leaves space for the turret. With cy 90, hb 8 and r 10 the shaft is 65 and the top is at 17.
  s.p.cylinder(s.g.cx, s.g.cy - hb, r, shaft, s.look.wall);
  s.p.line(s.g.cx - r, s.g.cy - hb - shaft * 0.5, s.g.cx + r, s.g.cy - hb - shaft * 0.5, std::max(1.0, r * 0.15), trimOf(s.level));
  // crenels round the top
  const double top = s.g.cy - hb - shaft;
  // The angles run from 18 to 162 degrees, where the sine is positive, so the five blocks go from
  // left to right round the near half of the rim only.
  for (int i = 0; i < 5; ++i) {
    const double a = kPi * (0.1 + 0.2 * i);
    s.p.prism(s.g.cx - std::cos(a) * r * 0.9, top + std::sin(a) * r * 0.45, r * 0.18, r * 0.3, s.look.wall.scaled(1.05));
  }
  turret(s, s.g.cx, top, r * 0.75, spin);
}

// Height comes from the half-width and level, not from the kind's tallness, so with enough room
// segments of one size and level are equally high: hw 20 gives 17.6 at level 0 and 22 at level 10.
// Type 18 carries two blocks on top, other types three spikes.
void wall(const Scene& s, int type) {
  // The whole footprint, so that neighbouring segments meet.
  const double h = std::min(s.g.room, s.g.hw * 1.1) * s.grow();
  s.p.prism(s.g.cx, s.g.cy, s.g.hw, h, s.look.wall);
  if (type == 18) {
    s.p.prism(s.g.cx - s.g.hw * 0.5, s.g.cy - h - s.g.hw * 0.0, s.g.hw * 0.35, s.g.hw * 0.3, s.look.wall.scaled(1.05));
    s.p.prism(s.g.cx + s.g.hw * 0.5, s.g.cy - h, s.g.hw * 0.35, s.g.hw * 0.3, s.look.wall.scaled(1.05));
  } else {
    for (double f : {-0.5, 0.0, 0.5}) s.p.cone(s.g.cx + f * s.g.hw, s.g.cy - h + std::abs(f) * 0, s.g.hw * 0.22, s.g.hw * 0.5, s.look.wall.scaled(1.1));
  }
  trim(s, s.g.cx, s.g.cy, s.g.hw, h);
}

void trap(const Scene& s, bool open) {
  // Low and hidden: a patch of earth under scattered leaves, a glint of the spikes.
  const Colour leaf = s.ashdeep ? Colour{0.35, 0.3, 0.28} : Colour{0.35, 0.55, 0.25};
  // A trap draws its own pad, because drawTop and drawCard call it directly; building() leaves the
  // pad out for this kind so it is not painted twice.
  s.p.plot(s.g, s.ashdeep);
  for (int i = 0; i < 7; ++i) {
    // Angles use numbers 0 to 6 and distances 9 to 15, so the two do not repeat each other.
    // Distances stay below 0.6, which keeps each leaf's centre inside the diamond: cosine plus
    // sine is at most 1.42, times 0.6 is 0.85.
    const double a = jitter(s.seed, i) * 2 * kPi, d = jitter(s.seed, i + 9) * 0.6;
    s.p.disc(s.g.cx + std::cos(a) * s.g.hw * d, s.g.cy + std::sin(a) * s.g.hh() * d, std::max(1.2, s.g.hw * 0.2), leaf, 0.9);
  }
  // A closed trap shows two short tips of 0.2 hw; an open one raises five spikes to 0.9 hw.
  const int spikes = open ? 5 : 2;
  for (int i = 0; i < spikes; ++i) {
    const double x = s.g.cx + (i - spikes / 2.0) * s.g.hw * 0.3;
    s.p.line(x, s.g.cy, x, s.g.cy - (open ? s.g.hw * 0.9 : s.g.hw * 0.2), std::max(1.0, s.g.hw * 0.08), {0.75, 0.75, 0.8});
  }
}

void housing(const Scene& s) {
  // Back, left, right, front, as in storage(): each hut is finished with its roof before a nearer
  // one is painted over it.
  const double pos[4][2] = {{0, -0.28}, {-0.45, 0}, {0.45, 0}, {0, 0.28}};
  for (auto& q : pos) {
    const double x = s.g.cx + q[0] * s.g.hw, y = s.g.cy + q[1] * s.g.hw * 0.55, hw = s.g.hw * 0.28;
    s.p.prism(x, y, hw, s.height(0.25), s.look.wall);
    s.p.roof(x, y, hw * 1.1, s.height(0.25), s.height(0.2), s.look.roof);
  }
}

void mapRoom(const Scene& s) {
  const double hw = s.g.hw * 0.75, h = s.height(0.4);
  s.p.prism(s.g.cx, s.g.cy, hw, h, s.look.wall);
  trim(s, s.g.cx, s.g.cy, hw, h);
  // The dome stands on the flat roof, so its base is the wall height h; the green stroke is laid
  // over it and must come after.
  s.p.dome(s.g.cx, s.g.cy - h, hw * 0.6, hw * 0.6, {0.25, 0.5, 0.8});
  s.p.line(s.g.cx - hw * 0.45, s.g.cy - h - hw * 0.3, s.g.cx + hw * 0.3, s.g.cy - h - hw * 0.45, std::max(1.0, hw * 0.08), {0.3, 0.7, 0.3});
}

void thrower(const Scene& s, bool catapult, double angle) {
  const double hw = s.g.hw * 0.7, h = s.height(0.2);
  s.p.prism(s.g.cx, s.g.cy, hw, h, {0.5, 0.36, 0.22});
  // Only the catapult stands on wheels; the same angle turns them and swings the arm below.
  if (catapult)
    for (double d : {-0.6, 0.6}) s.p.wheel(s.g.cx + d * hw, s.g.cy + hw * 0.15, hw * 0.25, angle, {0.4, 0.28, 0.15});
  const double px = s.g.cx, py = s.g.cy - h;
  // The angle starts at straight up and leans right by 0.5 radians, swinging 0.3 either way with
  // the sine. It therefore stays between 0.2 and 0.8 and returns to its start after a full turn.
  const double arm = s.height(0.8), a = -kPi / 2 + 0.5 + 0.3 * std::sin(angle);
  s.p.line(px, py, px + std::cos(a) * arm, py + std::sin(a) * arm, std::max(1.5, hw * 0.12), {0.45, 0.3, 0.15});
  s.p.disc(px + std::cos(a) * arm, py + std::sin(a) * arm, std::max(2.0, hw * 0.16), catapult ? resourceColour(2, s.ashdeep) : Colour{0.4, 0.3, 0.2});
  trim(s, s.g.cx, s.g.cy, hw, h);
}

void mushroom(const Scene& s, bool gold) {
  const double r = s.g.hw * 0.8;
  s.p.cylinder(s.g.cx, s.g.cy, r * 0.25, s.height(0.5), {0.93, 0.9, 0.8});
  const Colour cap = gold ? Colour{0.95, 0.75, 0.15} : Colour{0.85, 0.15, 0.12};
  const double top = s.g.cy - s.height(0.5);
  s.p.dome(s.g.cx, top, r, r * 0.7, cap);
  // Across and up use different numbers (0 to 3 and 5 to 8) so the spots do not line up. They are
  // placed from the seed, which keeps them still between drawings of the same building.
  for (int i = 0; i < 4; ++i) s.p.disc(s.g.cx + (jitter(s.seed, i) - 0.5) * r * 1.2, top - r * 0.15 - jitter(s.seed, i + 5) * r * 0.4, std::max(0.8, r * 0.12), {1, 1, 0.95});
}

void bunker(const Scene& s) {
  const double hw = s.g.hw * 0.85, h = s.height(0.5);
  s.p.prism(s.g.cx, s.g.cy, hw, h, s.look.wall.scaled(0.7));
  // The slit drops 0.3 hw over a run of 0.6 hw, the same slope of one half as the wall's left
  // front edge, so it looks cut into that face.
  s.p.line(s.g.cx - hw * 0.8, s.g.cy - h * 0.5, s.g.cx - hw * 0.2, s.g.cy - h * 0.5 + hw * 0.3, std::max(1.5, h * 0.15), {0.05, 0.05, 0.05});
  s.p.dome(s.g.cx, s.g.cy - h, hw * 0.5, hw * 0.3, s.look.wall.scaled(0.8));
  trim(s, s.g.cx, s.g.cy, hw, h);
}

void lab(const Scene& s, double pulse) {
  // No roof, so the two vessels can stand on the flat top. The 0.4 here must match the height h
  // computed next, or they would float or sink.
  house(s, 0.7, 0.4, 0);
  const double h = s.height(0.4);
  // A kind without a resource of its own takes the colour of resource 3.
  const Colour c = resourceColour(s.look.resource ? s.look.resource : 3, s.ashdeep);
  for (double d : {-0.35, 0.3}) {
    const double x = s.g.cx + d * s.g.hw * 0.7, y = s.g.cy - h;
    s.p.cylinder(x, y, s.g.hw * 0.12, s.height(0.3), {0.8, 0.9, 0.95});
    // The glow's radius goes from 0.18 to 0.26 of the half-width as pulse goes from 0 to 1;
    // building() passes 0.5.
    s.p.glow(x, y - s.height(0.3), s.g.hw * (0.18 + 0.08 * pulse), c, 0.9);
  }
}

void hatchery(const Scene& s) {
  const double hw = s.g.hw * 0.8, h = s.height(0.25);
  s.p.prism(s.g.cx, s.g.cy, hw, h, s.look.wall);
  s.p.dome(s.g.cx, s.g.cy - h, hw * 0.7, hw * 0.7, s.look.roof);
  for (double d : {-0.4, 0.0, 0.4}) {
    cairo_t* cr = s.p.cr();
    // The squeeze applies only while the circle is traced. Cairo keeps the path through the
    // restore, so the egg shape stays, and the colour is set after the restore because a restore
    // would bring back the old source.
    cairo_save(cr);
    cairo_translate(cr, s.g.cx + d * hw, s.g.cy - h - hw * 0.2);
    cairo_scale(cr, 0.75, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, hw * 0.15, 0, 2 * kPi);
    cairo_restore(cr);
    s.p.colour({0.95, 0.93, 0.82});
    cairo_fill(cr);
  }
  trim(s, s.g.cx, s.g.cy, hw, h);
}

// The gate rises out of its pad a stage at a time: cracks with a faint glow at the first, then
// its two pillars breaking through and growing, the ring closing over them at the fourth, and
// at the last the whole ring standing with its swirl lit.
void portal(const Scene& s, double pulse) {
  // Levels outside 1 to 5 take the nearest stage; rise then goes 0, 0.25, 0.5, 0.75, 1.
  const int stage = std::clamp(s.level, 1, 5);
  const double rise = (stage - 1) / 4.0;
  const double cx = s.g.cx, cy = s.g.cy, hw = s.g.hw;
  const Colour stone{0.46, 0.40, 0.44}, violet{0.6, 0.2, 0.9}, crack{0.16, 0.08, 0.2};
  for (int i = 0; i < 6; ++i) {
    // Six cracks spread 0.33 of pi apart, almost a full turn, each nudged by the seed. The
    // downward part is half the sideways part so that they lie flat on the ground.
    const double a = kPi * (0.15 + i * 0.33) + jitter(s.seed, i) * 0.3;
    s.p.line(cx, cy, cx + std::cos(a) * hw * 0.7, cy + std::sin(a) * hw * 0.35, std::max(1.0, hw * 0.04), crack);
  }
  // Bounded by width and by room. The ring's upper edge is 2.05 rr above cy, so 0.46 of the room
  // comes to about 0.94 of it and the ring stays below the frame's top.
  const double rr = std::max(4.0, std::min(hw * 0.62, s.g.room * 0.46));
  const double ringY = cy - rr * 1.05;
  // Until the last stage the glow sits on the ground and grows with the stage; at stage 5 it moves
  // up to the ring's centre.
  s.p.glow(cx, stage == 5 ? ringY : cy, (stage == 5 ? rr * 1.1 : hw * (0.25 + 0.1 * stage)) * (0.9 + 0.2 * pulse),
           violet, stage == 5 ? 0.95 : 0.3 + 0.1 * stage);
  if (stage == 1) return;
  cairo_t* cr = s.p.cr();
  if (stage >= 4) {
    // The ring: half closed at the fourth stage, whole at the last.
    cairo_new_path(cr);
    if (stage == 5)
      cairo_arc(cr, cx, ringY, rr, 0, 2 * kPi);
    else {
      // Cairo's angles run clockwise from the right here, as y points down. The first arc goes up
      // the left side, the second down the right, leaving a wide gap at the top and a small one at
      // the bottom.
      cairo_arc(cr, cx, ringY, rr, kPi * 0.55, kPi * 1.25);
      // Without a new sub-path Cairo would draw a straight line from the end of the first arc to
      // the start of the second.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, ringY, rr, kPi * 1.75, kPi * 2.45);
    }
    cairo_set_line_width(cr, std::max(3.0, rr * 0.24));
    s.p.colour(stone.scaled(0.8));
    cairo_stroke(cr);
  }
  if (stage == 5) {
    // The swirl inside the lit ring.
    for (int arm = 0; arm < 3; ++arm) {
      cairo_new_path(cr);
      for (int k = 0; k <= 24; ++k) {
        // Each arm winds 1.2 turns while its distance shrinks to 0 at the centre; the three start
        // a third of a turn apart, and pulse turns them together.
        const double t = k / 24.0, a = arm * 2 * kPi / 3 + t * 2.4 * kPi + pulse, d = rr * 0.85 * (1 - t);
        const double x = cx + std::cos(a) * d, y = ringY + std::sin(a) * d;
        k ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      }
      cairo_set_line_width(cr, std::max(1.0, rr * 0.08));
      s.p.colour({0.95, 0.8, 1.0}, 0.8);
      cairo_stroke(cr);
    }
  }
  // The pillars either side, from stones at the second stage to the ring's top at the last.
  const double tall = rr * (0.6 + 0.9 * rise);
  // Painted last so the pillars cover the ring's sides. They are 0.825 rr high at stage 2 and 1.5
  // rr at stage 5.
  for (int d : {-1, 1}) s.p.prism(cx + d * rr, cy, std::max(2.0, rr * 0.2), tall, stone.scaled(d < 0 ? 1.0 : 0.85));
}

void trojan(const Scene& s) {
  const Colour wood{0.6, 0.42, 0.22};
  const double hw = s.g.hw * 0.5, h = s.height(0.45);
  // Body and head start 0.15 of the height above the ground, which leaves the wheels visible
  // below.
  s.p.prism(s.g.cx, s.g.cy - s.height(0.15), hw, h * 0.5, wood);
  s.p.prism(s.g.cx - hw * 0.9, s.g.cy - s.height(0.15) - h * 0.4, hw * 0.3, h * 0.7, wood.scaled(1.05));
  for (double d : {-0.7, 0.7}) s.p.wheel(s.g.cx + d * hw, s.g.cy, hw * 0.25, 0, {0.4, 0.28, 0.15});
}

void decoration(const Scene& s) {
  const double hw = s.g.hw * 0.6;
  s.p.prism(s.g.cx, s.g.cy, hw, s.height(0.15), {0.7, 0.7, 0.68});
  const double top = s.g.cy - s.height(0.15);
  // The shape comes from the seed, which sceneFor takes from the folder and type and not the file
  // name, so a decoration keeps its shape across the pictures in one folder.
  switch (s.seed % 3) {
    case 0: s.p.dome(s.g.cx, top, hw * 0.6, hw * 0.9, s.look.wall); break;
    case 1: s.p.cone(s.g.cx, top, hw * 0.45, s.height(0.7), s.look.wall); break;
    default: s.p.cylinder(s.g.cx, top, hw * 0.35, s.height(0.5), s.look.wall); break;
  }
}

// The pen's bars on a plinth under a roof; open, the gate's bars are gone and the inside
// glows.
void cage(const Scene& s, bool open = false) {
  const double hw = s.g.hw * 0.75, h = s.height(0.15);
  s.p.prism(s.g.cx, s.g.cy, hw, h, s.look.wall.scaled(0.8));
  const double bars = s.height(0.55);
  // Painted before the bars so that the remaining ones stand dark against the light.
  if (open) s.p.glow(s.g.cx, s.g.cy - h - bars * 0.4, hw * 0.7, {1.0, 0.8, 0.35}, 0.8);
  for (int i = 0; i <= 6; ++i) {
    if (open && i >= 2 && i <= 4) continue;  // the gate at the front
    const double f = i / 6.0;
    // The feet follow the two front edges of the plinth: bar 0 is at the left corner, bar 3 at the
    // near corner half a half-width lower, bar 6 at the right. Bars 2 to 4 round the near corner
    // form the gate.
    const double x = s.g.cx - hw + f * 2 * hw, y = s.g.cy - h + (f < 0.5 ? f : 1 - f) * hw;
    s.p.line(x, y, x, y - bars, std::max(1.0, hw * 0.05), {0.3, 0.3, 0.32});
  }
  // Its base height is the length of the bars, so the roof rests on their tips.
  s.p.roof(s.g.cx, s.g.cy - h, hw, bars, s.height(0.2), {0.3, 0.3, 0.35});
}

void radio(const Scene& s) {
  house(s, 0.55, 0.3, 0);
  // The mast starts at the house's flat top, so this 0.3 must match the one passed to house().
  // With the mast's 0.7 the two use the full height.
  const double base = s.g.cy - s.height(0.3), mast = s.height(0.7);
  s.p.line(s.g.cx, base, s.g.cx, base - mast, std::max(1.0, s.g.hw * 0.05), {0.4, 0.4, 0.45});
  s.p.disc(s.g.cx, base - mast, std::max(1.5, s.g.hw * 0.08), {0.9, 0.2, 0.2});
}

void siege(const Scene& s, double angle) {
  house(s, 0.75, 0.4, 0.25);
  s.p.wheel(s.g.cx + s.g.hw * 0.5, s.g.cy - s.height(0.2), s.g.hw * 0.25, angle, {0.5, 0.5, 0.55});
}

// phase is the part of a turn completed: 0 for a still top, 0.1 on a card, the frame's share in a
// strip. It moves the harvester, flinger, catapult and siege shapes; the lab and portal get a
// fixed pulse, so they look the same at every phase.
void building(const Scene& s, int type, const std::string& key, double phase) {
  const double angle = phase * 2 * kPi;
  // Every building stands on an earth pad that is its whole footprint: the ground it takes.
  if (s.look.kind != Kind::Trap) s.p.plot(s.g, s.ashdeep);
  switch (s.look.kind) {
    case Kind::Harvester: return harvester(s, angle);
    case Kind::Storage: return storage(s);
    case Kind::TownHall: return townHall(s, false);
    case Kind::Outpost: return townHall(s, true);
    case Kind::Tower: return tower(s, -0.4);
    case Kind::Wall: return wall(s, type);
    case Kind::Trap: return trap(s, false);
    case Kind::Housing: return housing(s);
    case Kind::MapRoom: return mapRoom(s);
    case Kind::Flinger: return thrower(s, false, angle);
    case Kind::Catapult: return thrower(s, true, angle);
    case Kind::Mushroom: return mushroom(s, key.find("gold") != std::string::npos);
    case Kind::Hatchery: return hatchery(s);
    case Kind::Bunker: return bunker(s);
    case Kind::Lab: return lab(s, 0.5);
    case Kind::Portal: return portal(s, 0.5);
    case Kind::Trojan: return trojan(s);
    case Kind::Flag: {
      // Numbers 1 to 3 give one channel each, from 0.3 up to just under 0.9, so cloth is never
      // near black or pure white.
      const Colour cloth{0.3 + 0.6 * jitter(s.seed, 1), 0.3 + 0.6 * jitter(s.seed, 2), 0.3 + 0.6 * jitter(s.seed, 3)};
      return flagOn(s, s.g.cx, s.g.cy, std::max(6.0, s.g.room * 0.9), cloth, 0.5);
    }
    case Kind::Decoration: return decoration(s);
    case Kind::Cage: return cage(s);
    case Kind::Siege: return siege(s, angle);
    case Kind::Radio: return radio(s);
    case Kind::Workshop: {
      house(s, 0.8, 0.45, 0.3);
      s.p.emblem(s.look.resource, s.ashdeep, s.g.cx - s.g.hw * 0.4, s.g.cy - s.height(0.25), s.g.hw * 0.15);
      return;
    }
  }
}

// Cracks, soot and a missing corner over the standing building.
void damage(const Scene& s, double w, double h) {
  cairo_t* cr = s.p.cr();
  for (int i = 0; i < 5; ++i) {
    // A crack starts within the middle of the building and takes four steps. Each goes down by
    // 0.08 to 0.16 of the half-width and sideways by at most 0.125, so it always runs downward.
    double x = s.g.cx + (jitter(s.seed, i) - 0.5) * s.g.hw * 1.2, y = s.g.cy - jitter(s.seed, i + 20) * s.g.room * 0.6;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 4; ++k) {
      x += (jitter(s.seed, i * 7 + k) - 0.5) * s.g.hw * 0.25;
      y += s.g.hw * 0.08 + jitter(s.seed, i * 11 + k) * s.g.hw * 0.08;
      cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, std::max(0.8, s.g.hw * 0.03));
    s.p.colour({0.1, 0.07, 0.05}, 0.85);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i)
    s.p.disc(s.g.cx + (jitter(s.seed, 40 + i) - 0.5) * s.g.hw, s.g.cy - jitter(s.seed, 50 + i) * s.g.room * 0.5, s.g.hw * 0.18, {0.1, 0.1, 0.1}, 0.35);
  (void)w;
  (void)h;
}

// What stands after a building falls: a charred plot under a heap of broken pieces.
void rubble(const Scene& s, bool fire) {
  // diamond() leaves a path for the fill two lines below; the charred ground must come first,
  // under the heap.
  s.p.diamond(s.g.cx, s.g.cy, s.g.hw, s.g.hh());
  s.p.colour({0.16, 0.13, 0.11}, 0.9);
  cairo_fill(s.p.cr());
  for (int i = 0; i < 9; ++i) {
    const double a = jitter(s.seed, i) * 2 * kPi, d = jitter(s.seed, i + 30) * 0.55;
    const double x = s.g.cx + std::cos(a) * s.g.hw * d, y = s.g.cy + std::sin(a) * s.g.hh() * d;
    s.p.prism(x, y, s.g.hw * (0.1 + 0.1 * jitter(s.seed, i + 60)), s.g.hw * 0.12 * (1 + jitter(s.seed, i + 70)), s.look.wall.scaled(0.6));
  }
  s.p.line(s.g.cx - s.g.hw * 0.5, s.g.cy, s.g.cx + s.g.hw * 0.1, s.g.cy - s.g.hw * 0.35, std::max(1.0, s.g.hw * 0.06), {0.3, 0.2, 0.12});
  if (!fire) return;
  // Four flames laid over the same debris, so the burning and burnt pictures match. Each is a
  // closed teardrop 2.2 f high, with f between 0.2 and 0.35 of the half-width, and a bright spot
  // inside.
  for (int i = 0; i < 4; ++i) {
    const double x = s.g.cx + (jitter(s.seed, 80 + i) - 0.5) * s.g.hw, y = s.g.cy - s.g.hh() * 0.2;
    const double f = s.g.hw * (0.2 + 0.15 * jitter(s.seed, 90 + i));
    cairo_t* cr = s.p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - f * 2.2);
    cairo_curve_to(cr, x + f, y - f, x + f * 0.8, y, x, y);
    cairo_curve_to(cr, x - f * 0.8, y, x - f, y - f, x, y - f * 2.2);
    s.p.colour({1.0, 0.5, 0.1}, 0.9);
    cairo_fill(cr);
    s.p.disc(x, y - f * 0.5, f * 0.4, {1.0, 0.9, 0.3}, 0.9);
  }
}

// The seed uses the folder and type: "a/b.png" with type 5 hashes "a5", so the states and levels
// kept in one folder share their details. A key without a slash is used whole, since substr then
// takes everything.
Scene sceneFor(const Painter& p, const Picture& pic, const Ground& g) {
  const std::uint32_t seed = hashOf(pic.key.substr(0, pic.key.rfind('/')) + std::to_string(pic.type));
  return Scene{p, g, lookOf(pic.type, pic.ashdeep, seed), pic.level, pic.ashdeep, seed};
}

// A footprint given by the picture wins over the look's. The anchor is where the frame's corner
// lies from the building's origin, so its negative places the origin in the frame: anchorY -60
// means 60 below the top edge. drawTop and drawShadow both use this, which keeps the shadow under
// its building.
Ground groundOf(const Picture& pic, double w, double h) {
  const Look look = lookOf(pic.type, pic.ashdeep, 0);
  const double footprint = pic.footprint > 0 ? pic.footprint : look.footprint;
  // In a frame too small for the footprint, tall kinds keep it smaller so that their height fits.
  const double shrunk = look.tallness >= 0.7 ? std::min(footprint, h * 0.3) : footprint;
  return fitGround(w, h, look.offsetX - pic.geometry.anchorX, -pic.geometry.anchorY, footprint, shrunk);
}

// The order of the tests matters: a destroyed or burning building is rubble whatever its kind, and
// the open trap and open cage have drawings of their own. Damage is painted over the finished
// building.
void drawTop(const Painter& p, const Picture& pic) {
  const Scene s = sceneFor(p, pic, groundOf(pic, pic.geometry.width, pic.geometry.height));
  if (pic.state == State::Destroyed || pic.state == State::Fire) return rubble(s, pic.state == State::Fire);
  if (s.look.kind == Kind::Trap) return trap(s, pic.state == State::Open);
  if (s.look.kind == Kind::Cage && pic.state == State::Open) return cage(s, true);
  building(s, pic.type, pic.key, 0);
  if (pic.state == State::Damaged) damage(s, pic.geometry.width, pic.geometry.height);
}

// The frames of a strip: the working part turns, or a glow pulses, one step per frame.
// The outpost defender's lamp by its owner's relationship ("self.light.png" ...), or none.
std::optional<Colour> lampColour(const std::string& file) {
  // No ".light." in the name means no lamp, and drawStrip picks another colour. With it, the start
  // of the name decides; anything but self, ally or enemy gets yellow.
  if (file.find(".light.") == std::string::npos) return std::nullopt;
  if (file.rfind("self", 0) == 0) return Colour{0.2, 0.45, 0.95};
  if (file.rfind("ally", 0) == 0) return Colour{0.25, 0.8, 0.3};
  if (file.rfind("enemy", 0) == 0) return Colour{0.9, 0.2, 0.15};
  return Colour{0.95, 0.85, 0.2};
}

void drawStrip(const Painter& p, const Picture& pic) {
  const Geometry& g = pic.geometry;
  const Look look = lookOf(pic.type, pic.ashdeep, 0);
  cairo_t* cr = p.cr();
  for (int f = 0; f < g.columns; ++f) {
    // Edges are rounded down so frames meet on whole pixels: a width of 33.5 gives edges 0, 33 and
    // 67, frames 33 and 34 wide with no gap between them.
    const double x0 = std::floor(g.width * f), x1 = std::floor(g.width * (f + 1));
    // Dividing by the column count leaves phase 1 out: four frames use 0, 0.25, 0.5 and 0.75, so
    // the strip repeats without showing one position twice.
    const double w = x1 - x0, h = g.height, phase = double(f) / g.columns;
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, w, h);
    // Keeps glows and flags out of the neighbouring frames until the restore at the end of the
    // loop.
    cairo_clip(cr);
    cairo_translate(cr, x0, 0);
    const double r = std::max(2.0, std::min(w, h) * 0.4);
    const Colour res = resourceColour(look.resource ? look.resource : 3, pic.ashdeep);
    // Without a still top the strip is all the player sees of the building: each frame draws it.
    if (pic.body) building(sceneFor(p, pic, groundOf(pic, w, h)), pic.type, pic.key, phase);
    if (look.kind == Kind::Harvester || look.kind == Kind::Siege || look.kind == Kind::Catapult ||
        look.kind == Kind::Trojan) {
      // a wheel on a short mast, rising from the roof below the strip
      p.line(w / 2, h, w / 2, h * 0.5, std::max(1.0, r * 0.15), {0.35, 0.28, 0.2});
      p.wheel(w / 2, h * 0.5, r * 0.7, phase * 2 * kPi, res.mixed({0.4, 0.3, 0.2}, 0.4));
    } else if (look.kind == Kind::Flag) {
      // flagOn reads only the Painter from this Scene, so the ground given here does not affect
      // the flag; the seed serves the cloth's colour.
      const Scene s{p, Ground{w * 0.2, h * 0.95, w * 0.2, h * 0.9}, look, pic.level, pic.ashdeep, hashOf(pic.key)};
      const Colour cloth{0.3 + 0.6 * jitter(s.seed, 1), 0.3 + 0.6 * jitter(s.seed, 2), 0.3 + 0.6 * jitter(s.seed, 3)};
      flagOn(s, w * 0.1, h * 0.98, h * 0.9, cloth, std::sin(phase * 2 * kPi));
    } else {
      const double pulse = 0.5 + 0.5 * std::sin(phase * 2 * kPi);
      const std::optional<Colour> lamp = lampColour(pic.layer);
      // The lamp comes first, then the tower's orange, then the resource colour.
      const Colour c = lamp ? *lamp : look.kind == Kind::Tower ? Colour{1.0, 0.6, 0.2} : res;
      p.glow(w / 2, h * 0.7, r * (0.35 + 0.25 * pulse), c, 0.35 + 0.55 * pulse);
    }
    if (pic.state == State::Damaged) p.disc(w * 0.6, h * 0.4, r * 0.3, {0.1, 0.1, 0.1}, 0.4);
    cairo_restore(cr);
  }
}

// Opaque white with a soft grey shape: multiplied onto the ground it darkens only there.
void drawShadow(const Painter& p, const Picture& pic) {
  cairo_t* cr = p.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  // White leaves the ground unchanged when multiplied, so the whole frame must be filled before
  // the shape is drawn.
  cairo_paint(cr);
  const Ground g = groundOf(pic, pic.geometry.width, pic.geometry.height);
  const bool fallen = pic.state == State::Destroyed;
  // On the footprint, reaching a little to the right of it: no lower than its bottom corner.
  const double rx = std::min(g.hw * (fallen ? 0.9 : 1.05), pic.geometry.width * 0.5);
  const double ry = std::min(g.hh() * (fallen ? 0.8 : 1.0), pic.geometry.height * 0.5);
  // rx and ry were limited to half the frame, so the lower bound of each clamp cannot pass the
  // upper one. The ellipse is moved inward where needed to keep it from being cut off.
  const double x = std::clamp(g.cx + g.hw * (fallen ? 0 : 0.1), rx, pic.geometry.width - rx);
  const double y = std::clamp(g.cy, ry, pic.geometry.height - ry);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Scaling height by ry / rx lets one round gradient and circle serve as an ellipse.
  cairo_scale(cr, 1, ry / rx);
  cairo_pattern_t* grad = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
  const double dark = pic.state == State::Damaged ? 0.62 : 0.55;
  cairo_pattern_add_color_stop_rgb(grad, 0, dark, dark, dark * 1.02);
  cairo_pattern_add_color_stop_rgb(grad, 0.55, dark + 0.1, dark + 0.1, dark + 0.11);
  // The gradient ends in the same white as the background, so the shadow has no visible rim.
  cairo_pattern_add_color_stop_rgb(grad, 1, 1, 1, 1);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rx, 0, 2 * kPi);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
  cairo_restore(cr);
}

Colour fortColour(int level) {
  static const Colour c[] = {{0.6, 0.42, 0.24}, {0.6, 0.6, 0.62}, {0.4, 0.42, 0.48}, {0.45, 0.7, 0.95}};
  // Levels below 1 take the first colour and above 4 the last, so the index stays within the
  // table.
  return c[std::clamp(level, 1, 4) - 1];
}

// A rampart round the footprint: the two near edges in front, the two far edges behind.
void drawFort(const Painter& p, const Picture& pic, bool front) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  const double hw = w / 2 - 2, hh = std::min(hw / 2, h * 0.5);
  // For the front, the lowest corner sits 2 above the frame's bottom. For the back, the far corner
  // lies tall + 1 below the top, so posts of that height just fit; the expression is the same as
  // the one for tall.
  const double cx = w / 2, cy = front ? h - hh - 2 : hh + std::min(h * 0.4, hw * 0.25) + 1;
  const double tall = std::min(h * 0.4, hw * 0.25);
  const Colour c = fortColour(pic.level);
  // Ten posts per edge, since both ends are included. Both edges reach the corner at cx, so that
  // post is drawn twice and ends in the darker tone.
  const int posts = 9;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i <= posts; ++i) {
      const double f = double(i) / posts;
      double x, y;
      if (front) {
        x = side == 0 ? cx - hw + f * hw : cx + f * hw;
        y = side == 0 ? cy + f * hh : cy + hh - f * hh;
      } else {
        x = side == 0 ? cx - hw + f * hw : cx + f * hw;
        y = side == 0 ? cy - f * hh : cy - hh + f * hh;
      }
      p.prism(x, y, std::max(1.5, hw / posts * 0.6), tall, side == 0 ? c : c.scaled(0.8));
    }
  }
}

// A card with the building on it; the silhouette is the same shape in one dark tone.
void drawCard(const Painter& p, const Picture& pic, bool silhouette) {
  cairo_t* cr = p.cr();
  const double w = pic.geometry.width, h = pic.geometry.height;
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.62, 0.8, 0.92);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.42, 0.62, 0.3);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);
  Picture inner = pic;
  inner.state = State::Normal;
  const Look look = lookOf(pic.type, pic.ashdeep, 0);
  // Half-width as a share of the card: 0.24 for a tiny footprint up to 0.38 at 130 or more, less
  // 0.06 for tall kinds to leave them height. A footprint of 65 on a card 100 wide gives 31.
  const double hw = (0.24 + 0.14 * std::clamp(look.footprint / 130.0, 0.0, 1.0) - (look.tallness >= 0.7 ? 0.06 : 0)) * w;
  // The lowest corner rests at 88% of the height whatever the size, and the room stops 3 short of
  // the top.
  const Ground g{w / 2, h * 0.88 - hw / 2, hw, h * 0.88 - hw - 3};
  // Draws the building alone into a clear layer, leaving out the background. The mask below uses
  // only the layer's alpha, so all its colours become one tone. Each push needs its pop, and the
  // popped pattern belongs to us and must be destroyed.
  if (silhouette) cairo_push_group(cr);
  const Scene s = sceneFor(p, inner, g);
  if (s.look.kind == Kind::Trap) trap(s, true);
  else building(s, pic.type, pic.key, 0.1);
  if (silhouette) {
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source_rgba(cr, 0.15, 0.17, 0.2, 0.9);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
  }
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
  cairo_stroke(cr);
}

void drawFortifyButton(const Painter& p, const Picture& pic) {
  cairo_t* cr = p.cr();
  const double w = pic.geometry.width, h = pic.geometry.height;
  cairo_set_source_rgb(cr, 0.85, 0.8, 0.65);
  cairo_paint(cr);
  Picture piece = pic;
  // Each half of the rampart is fitted to half the button. The translations add up, to 0.05 h and
  // then 0.45 h, and the far edges are painted first so the near ones overlap them.
  piece.geometry.height = h * 0.5;
  cairo_save(cr);
  cairo_translate(cr, 0, h * 0.05);
  drawFort(p, piece, false);
  cairo_translate(cr, 0, h * 0.4);
  drawFort(p, piece, true);
  cairo_restore(cr);
  (void)w;
}

void drawLock(const Painter& p, const Picture& pic) {
  cairo_t* cr = p.cr();
  const double w = pic.geometry.width, h = pic.geometry.height, s = std::min(w, h) * 0.35;
  cairo_new_path(cr);
  // From pi to 2 pi is the upper half of the circle. Its ends lie on the body's top edge and the
  // body is painted afterwards, so it covers where they join.
  cairo_arc(cr, w / 2, h / 2 - s * 0.2, s * 0.55, kPi, 2 * kPi);
  cairo_set_line_width(cr, s * 0.2);
  p.colour({0.55, 0.55, 0.6});
  cairo_stroke(cr);
  cairo_rectangle(cr, w / 2 - s * 0.8, h / 2 - s * 0.2, s * 1.6, s * 1.2);
  p.colour({0.85, 0.68, 0.2});
  cairo_fill(cr);
  p.disc(w / 2, h / 2 + s * 0.3, s * 0.15, {0.2, 0.15, 0.1});
}

// A sheet: a column per facing (clockwise from the right), a row per step.
template <class Figure>
void drawSheet(const Painter& p, const Picture& pic, Figure figure) {
  // The figure gets the cell's size, its origin (the negated anchor), the facing and the row, all
  // measured from the cell's own corner. With eight columns, column 2 faces pi / 2, which is down
  // because y grows downward. State the figure changes on the context is undone by the restore
  // after each cell.
  const Geometry& g = pic.geometry;
  cairo_t* cr = p.cr();
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.columns; ++col) {
      // Corners are rounded as in drawStrip, so cells with a fractional size still meet on whole
      // pixels.
      const double x0 = std::floor(g.width * col), y0 = std::floor(g.height * row);
      const double w = std::floor(g.width * (col + 1)) - x0, h = std::floor(g.height * (row + 1)) - y0;
      cairo_save(cr);
      cairo_rectangle(cr, x0, y0, w, h);
      cairo_clip(cr);
      cairo_translate(cr, x0, y0);
      figure(w, h, -g.anchorX, -g.anchorY, 2 * kPi * col / g.columns, row);
      cairo_restore(cr);
    }
  }
}

void drawWorker(const Painter& p, const Picture& pic) {
  const Colour shirt = pic.ashdeep ? Colour{0.45, 0.45, 0.5} : Colour{0.9, 0.5, 0.15};
  drawSheet(p, pic, [&](double w, double h, double ox, double oy, double facing, int step) {
    // All of the body is measured in this unit, 1/27 of the cell's shorter side, so the worker
    // scales with the sheet.
    const double u = std::min(w, h) / 27.0;
    // The foot point follows the anchor but is kept away from the edges, so an anchor outside the
    // cell still shows a figure.
    const double fx = std::clamp(ox, 6 * u, w - 6 * u), fy = std::clamp(oy, 14 * u, h - 1);
    // Halving the vertical part gives the foreshortening of ground seen from above at a slant.
    const double dx = std::cos(facing), dy = std::sin(facing) * 0.5;
    // the stride: legs apart along the walking direction, the other leg leads on the next step
    const double stride = (step % 2 ? -1 : 1) * 3 * u;
    p.line(fx, fy - 6 * u, fx + dx * stride, fy + dy * stride, 2 * u, {0.25, 0.25, 0.45});
    p.line(fx, fy - 6 * u, fx - dx * stride, fy - dy * stride, 2 * u, {0.2, 0.2, 0.38});
    p.line(fx, fy - 6 * u, fx, fy - 12 * u, 4.5 * u, shirt);
    p.line(fx, fy - 11 * u, fx - dx * stride * 0.8, fy - 8 * u, 1.5 * u, shirt.scaled(0.8));
    p.disc(fx + dx * u, fy - 14.5 * u, 2.6 * u, {0.95, 0.78, 0.6});
    p.disc(fx + dx * u, fy - 15.8 * u, 2.4 * u, {0.98, 0.85, 0.1});  // hard hat
    // A dark dot pushed towards the facing; with the head's small shift it shows which way the
    // worker looks.
    p.disc(fx + dx * 2.4 * u, fy - 14.5 * u + dy * u, 0.6 * u, {0.1, 0.1, 0.1});
  });
}

void drawCreature(const Painter& p, const Picture& pic) {
  const std::uint32_t seed = hashOf(pic.key);
  // Colour comes from the whole key, so every cell of a sheet has the same body colour while
  // different sheets differ.
  const Colour body{0.3 + 0.6 * jitter(seed, 1), 0.3 + 0.6 * jitter(seed, 2), 0.3 + 0.6 * jitter(seed, 3)};
  const CreatureShape shape = creatureShape(pic.key);
  const int championLevel = championSheetLevel(pic.key);
  drawSheet(p, pic, [&](double w, double h, double ox, double oy, double facing, int step) {
    const double r = std::min(w, h) * 0.3;
    // r is 0.3 of the shorter side, so the clamp bounds stay in order and the body stays inside.
    // Odd steps lift it by 0.15 r for a bob.
    const double cx = std::clamp(ox, r, w - r), cy = std::clamp(oy - r * 0.8, r, h - r) - (step % 2) * r * 0.15;
    // Parts and crest come before the body's dome, which covers the places where they join; the
    // eyes go on last. A champion level of 0 means no crest.
    drawCreatureParts(p, shape, cx, cy, r, facing, step, body);
    if (championLevel > 0) drawChampionCrest(p, cx, cy - r * 0.3, r, championLevel, body);
    p.dome(cx, cy + r * 0.5, r, r * 1.2, body);
    // The eyes slide towards the facing, less up and down than sideways, and the pupils move a
    // little further the same way.
    const double ex = cx + std::cos(facing) * r * 0.55, ey = cy + std::sin(facing) * r * 0.3;
    p.disc(ex - r * 0.18, ey, r * 0.2, {1, 1, 1});
    p.disc(ex + r * 0.18, ey, r * 0.2, {1, 1, 1});
    p.disc(ex - r * 0.18 + std::cos(facing) * r * 0.07, ey, r * 0.09, {0, 0, 0});
    p.disc(ex + r * 0.18 + std::cos(facing) * r * 0.07, ey, r * 0.09, {0, 0, 0});
  });
}

// A slim rocket along the frame's facing: flame behind, grey body, red nose.
void drawRocket(const Painter& p, const Picture& pic) {
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int) {
    cairo_t* cr = p.cr();
    const double cx = w / 2, cy = h / 2, len = std::min(w, h) * 0.42;
    const double ux = std::cos(facing), uy = std::sin(facing);
    // The flame is painted first so the body covers its front end. The vertical part is not halved
    // here, so the rocket turns in the plane of the picture.
    p.glow(cx - ux * len * 0.9, cy - uy * len * 0.9, len * 0.45, {1.0, 0.6, 0.15}, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(2.0, len * 0.45));
    p.colour({0.55, 0.57, 0.6});
    cairo_move_to(cr, cx - ux * len * 0.6, cy - uy * len * 0.6);
    cairo_line_to(cr, cx + ux * len * 0.4, cy + uy * len * 0.4);
    cairo_stroke(cr);
    p.disc(cx + ux * len * 0.6, cy + uy * len * 0.6, std::max(1.0, len * 0.22), {0.8, 0.15, 0.1});
  });
}

void drawIcon(const Painter& p, const Picture& pic) {
  const std::uint32_t seed = hashOf(pic.key);
  const Colour c{0.4 + 0.6 * jitter(seed, 1), 0.3 + 0.6 * jitter(seed, 2), 0.2 + 0.6 * jitter(seed, 3)};
  // The catapult's shots are the resource they throw; anything else a pulsing glow.
  const bool hit = pic.key.find("hit") != std::string::npos;
  // "hit" is tested first, so a pebble's hit shows a dust-coloured glow and not the pebble. 0
  // stands for no thrown resource.
  const int thrown = hit ? 0 : pic.key.find("pebble") != std::string::npos ? 2 : pic.key.find("twig") != std::string::npos ? 1 : 0;
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int step) {
    if (thrown) return p.emblem(thrown, false, w / 2, h / 2, std::min(w, h) * 0.4);
    // Columns go once round the sine and each row starts one radian later, so the rows do not
    // pulse together.
    const double pulse = 0.5 + 0.5 * std::sin(facing + step);
    p.glow(w / 2, h / 2, std::min(w, h) * (0.3 + 0.15 * pulse), hit ? Colour{0.85, 0.75, 0.55} : c, 0.6 + 0.4 * pulse);
  });
}

// A teardrop standing on (x, y): round at the bottom, pointed at the top.
void drop(const Painter& p, double x, double y, double r, double tall, const Colour& c) {
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - tall);
  // The control point right above (x + r, y - r) makes the side arrive vertically, so it joins the
  // lower half circle without a corner. The left side mirrors it.
  cairo_curve_to(cr, x + r * 0.4, y - tall * 0.6, x + r, y - r * 1.2, x + r, y - r);
  cairo_arc(cr, x, y - r, r, 0, kPi);
  cairo_curve_to(cr, x - r, y - r * 1.2, x - r * 0.4, y - tall * 0.6, x, y - tall);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill(cr);
}

// The status marks: one frame drawn in every column, flickering a little from column to
// column so a sheet that plays still reads as the same mark.
void drawStatusIcon(const Painter& p, const Picture& pic) {
  const std::string& k = pic.key;
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int) {
    // Runs between 0.8 and 1.0, three times over the sheet, and never grows the mark past its full
    // size. Rows do not matter, so they repeat.
    const double flicker = 0.9 + 0.1 * std::sin(facing * 3);
    const double r = std::min(w, h) * 0.4;
    if (k.find("flame") != std::string::npos) {
      drop(p, w / 2, h - 1, w * 0.45, (h - 2) * flicker, {0.95, 0.35, 0.05});
      drop(p, w / 2, h - 2, w * 0.25, (h - 2) * 0.55 * flicker, {1.0, 0.85, 0.2});
    } else if (k.find("heart") != std::string::npos) {
      heart(p, w / 2, h / 2, r * flicker, {0.9, 0.15, 0.3});
    } else if (k.find("venomBal") != std::string::npos) {
      cairo_save(p.cr());
      cairo_translate(p.cr(), w / 2, h * 0.6);
      // Only the puddle is flattened; the restore comes before the bubbles so that they stay
      // round. A key that matches none of the names gets the green drop.
      cairo_scale(p.cr(), 1, 0.55);
      p.disc(0, 0, w * 0.45, {0.35, 0.75, 0.15}, 0.7);
      cairo_restore(p.cr());
      for (int b = 0; b < 5; ++b)
        p.disc(w * (0.25 + 0.12 * b), h * (0.55 + 0.05 * std::sin(b + facing)), r * 0.08 * flicker, {0.6, 0.95, 0.3});
    } else {
      drop(p, w / 2, h - 1, w * 0.4, (h - 2) * flicker, {0.3, 0.8, 0.2});
      p.disc(w * 0.42, h * 0.62, w * 0.1, {0.75, 1.0, 0.6});
    }
  });
}

// The siege jar over a tower: a glass bell with a cork, frames 1 and 2 cracked more and
// more, then the glass bursting into shards that fly out and fade.
void drawJarSheet(const Painter& p, const Picture& pic) {
  const int columns = pic.geometry.columns;
  const Colour glass{0.65, 0.85, 0.95}, rim{0.9, 0.97, 1.0}, crack{1, 1, 1}, cork{0.55, 0.38, 0.2};
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int) {
    // drawSheet passes an angle and not a column, so the column is worked back from it. Rounding
    // matters: the division can land just below a whole number, and a plain cast would then give
    // the frame before.
    const int frame = static_cast<int>(std::lround(facing * columns / (2 * kPi)));
    const double cx = w / 2, bottom = h * 0.92, r = std::min(w * 0.42, h * 0.4);
    cairo_t* cr = p.cr();
    if (frame < 3) {
      cairo_new_path(cr);
      // The arc goes over the top from left to right, then straight down to the base, which makes
      // a bell 2 r high.
      cairo_arc(cr, cx, bottom - r, r, kPi, 2 * kPi);
      cairo_line_to(cr, cx + r, bottom);
      cairo_line_to(cr, cx - r, bottom);
      cairo_close_path(cr);
      p.colour(glass, 0.45);
      cairo_fill_preserve(cr);
      p.colour(rim, 0.9);
      cairo_set_line_width(cr, std::max(1.5, r * 0.05));
      cairo_stroke(cr);
      p.disc(cx, bottom - 2 * r - r * 0.08, r * 0.14, cork);
      p.line(cx - r * 0.55, bottom - r * 1.3, cx - r * 0.35, bottom - r * 0.5, r * 0.06, rim, 0.8);
      // No cracks in frame 0, three in frame 1, six in frame 2. The seeds depend on c alone, so
      // the earlier cracks stay in place as new ones join them. Their angles lie in the upper
      // half, within the dome.
      for (int c = 0; c < frame * 3; ++c) {
        const double a = kPi * (1.1 + 0.8 * jitter(static_cast<std::uint32_t>(c + 1), 7));
        const double x0 = cx + std::cos(a) * r * 0.2, y0 = bottom - r + std::sin(a) * r * 0.2;
        p.line(x0, y0, cx + std::cos(a) * r * 0.95, bottom - r + std::sin(a) * r * 0.95, 1.2, crack, 0.9);
      }
      return;
    }
    // From 0 at frame 3 to 1 at the last column: with ten columns, frame 9 gives 6 / 6. The max
    // avoids dividing by zero on a sheet of four columns.
    const double t = static_cast<double>(frame - 3) / std::max(1, columns - 4);
    for (int s = 0; s < 14; ++s) {
      const double a = 2 * kPi * s / 14 + jitter(static_cast<std::uint32_t>(s + 11), 3);
      const double d = r * (0.3 + 1.1 * t) * (0.7 + 0.3 * jitter(static_cast<std::uint32_t>(s + 5), 9));
      // Shards fly outward evenly while the squared term pulls them down faster and faster. Their
      // opacity is 1 - t, so the last frame is empty.
      const double x = cx + std::cos(a) * d, y = bottom - r + std::sin(a) * d * 0.8 + t * t * r * 0.6;
      p.line(x, y, x + std::cos(a + 1) * r * 0.18, y + std::sin(a + 1) * r * 0.18, r * 0.07, glass, 1 - t);
    }
  });
}

// The decoy's three sheets: the lure (a drum on a stake sending out rings), its fuse (a cord
// whose spark burns down), and the blast (a fireball that swells, then smoke that thins).
void drawDecoySheet(const Painter& p, const Picture& pic) {
  const int columns = pic.geometry.columns;
  const std::string& key = pic.key;
  const bool fuse = key.find("fuse") != std::string::npos, blast = key.find("explosion") != std::string::npos;
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int) {
    const int frame = static_cast<int>(std::lround(facing * columns / (2 * kPi)));
    // The last column reaches exactly 1, so the cord and the blast run to their end; the max
    // covers a single-column sheet.
    const double t = static_cast<double>(frame) / std::max(1, columns - 1);
    cairo_t* cr = p.cr();
    if (blast) {
      // The square root makes the fireball swell fast and then slow down: at a quarter of the time
      // it already has half its growth, 0.30 of the cell.
      const double r = std::min(w, h) * (0.12 + 0.36 * std::sqrt(t));
      p.glow(w / 2, h * 0.55, r * 1.3, {1.0, 0.55, 0.1}, 0.9 * (1 - t));
      p.disc(w / 2, h * 0.55, r, {1.0, 0.8 - 0.5 * t, 0.2 * (1 - t)}, 1 - t * 0.8);
      for (int s = 0; s < 10; ++s) {
        const double a = 2 * kPi * s / 10 + jitter(static_cast<std::uint32_t>(s + 3), 5);
        // The smoke's opacity, 0.7 * t * (1 - t) * 4, is 0 at both ends and peaks at 0.7 halfway
        // through.
        p.disc(w / 2 + std::cos(a) * r * 0.9, h * 0.55 + std::sin(a) * r * 0.6, r * 0.25, {0.35, 0.33, 0.3},
               0.7 * t * (1 - t) * 4);
      }
      return;
    }
    if (fuse) {
      const double x0 = w * 0.2, y0 = h * 0.85, x1 = w * 0.8, y1 = h * 0.15;
      const double burnt = t;
      // The cord is drawn only up to the spark, which moves from the upper right end back to the
      // lower left as t rises.
      p.line(x0, y0, x0 + (x1 - x0) * (1 - burnt), y0 + (y1 - y0) * (1 - burnt), 2.5, {0.45, 0.3, 0.15});
      const double sx = x0 + (x1 - x0) * (1 - burnt), sy = y0 + (y1 - y0) * (1 - burnt);
      p.glow(sx, sy, 6, {1.0, 0.7, 0.2}, 0.9);
      p.disc(sx, sy, 2.2, {1.0, 0.95, 0.6});
      return;
    }
    // The lure: rings grow out of the drum and fade, one after another.
    for (int ring = 0; ring < 3; ++ring) {
      // The rings are a third of a cycle apart and wrap at 1: at t 0 they are at 0, 0.33 and 0.67.
      // Each grows and fades with its own phase.
      const double phase = std::fmod(t + ring / 3.0, 1.0);
      cairo_save(cr);
      cairo_translate(cr, w / 2, h * 0.45);
      cairo_scale(cr, 1, 0.6);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, w * (0.12 + 0.36 * phase), 0, 2 * kPi);
      // Restored before stroking so that only the ring's shape is flattened; under the scale the
      // line itself would be thinner at top and bottom.
      cairo_restore(cr);
      p.colour({1.0, 0.4, 0.6}, 0.8 * (1 - phase));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    p.line(w / 2, h * 0.95, w / 2, h * 0.5, 3, {0.45, 0.3, 0.15});
    p.cylinder(w / 2, h * 0.5, w * 0.16, h * 0.18, {0.8, 0.2, 0.3});
    heart(p, w / 2, h * 0.2, w * 0.12 * (1 + 0.15 * std::sin(t * 2 * kPi)), {0.95, 0.2, 0.4});
  });
}

// The vacuum hose: a nozzle whose grille turns as it sucks, and pipe segments whose bands
// run upwards frame by frame; the segments tile end to end.
void drawHoseSheet(const Painter& p, const Picture& pic) {
  const int columns = pic.geometry.columns;
  const bool nozzle = pic.key.find("vacuum-end") != std::string::npos;
  const Colour steel{0.6, 0.62, 0.66}, band{0.35, 0.37, 0.42};
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int) {
    const int frame = static_cast<int>(std::lround(facing * columns / (2 * kPi)));
    // The motion repeats every 15 frames, so longer sheets simply run through it again.
    const double t = static_cast<double>(frame % 15) / 15;
    cairo_t* cr = p.cr();
    if (nozzle) {
      p.line(w / 2, 0, w / 2, h * 0.4, w * 0.5, steel);
      cairo_save(cr);
      cairo_translate(cr, w / 2, h * 0.65);
      cairo_scale(cr, 1, 0.5);
      p.disc(0, 0, w * 0.45, steel);
      p.disc(0, 0, w * 0.33, {0.15, 0.15, 0.18});
      for (int s = 0; s < 6; ++s) {
        // Over one cycle the grille turns a sixth of a turn, the gap between two spokes, so the
        // end meets the start without a jump.
        const double a = 2 * kPi * (s / 6.0 + t / 6);
        p.line(0, 0, std::cos(a) * w * 0.33, std::sin(a) * w * 0.33, 1.5, band);
      }
      cairo_restore(cr);
      return;
    }
    // Runs the full height of the cell without caps, so stacked segments join.
    cairo_rectangle(cr, w * 0.15, 0, w * 0.7, h);
    p.colour(steel);
    cairo_fill(cr);
    for (int b = 0; b < 4; ++b) {
      // A cycle moves the bands up by a quarter of the height, their own spacing, which makes the
      // loop seamless. Adding h keeps fmod's argument positive, as it keeps the sign: band 0 at t
      // 0.5 comes to 0.875 h.
      const double y = std::fmod(h * (b / 4.0 - t / 4) + h, h);
      p.line(w * 0.15, y, w * 0.85, y, 3, band);
    }
    p.line(w * 0.3, 0, w * 0.3, h, 1.5, {0.85, 0.87, 0.9}, 0.7);
  });
}

// The catapult bombs' particles. Twigs and pebbles fly as one piece per cell; the pebble's
// hit (rows by variation, frames across) bursts into dust and settles as rubble, and the
// putty blob (its flight in the first cell) splats and spreads into a puddle. A landing's
// last frame stays on the ground as debris.
void drawBombParticles(const Painter& p, const Picture& pic) {
  const std::string& key = pic.key;
  const int columns = pic.geometry.columns;
  const bool twigs = key.find("twigs") != std::string::npos, hit = key.find("hit") != std::string::npos;
  const bool putty = key.find("putty") != std::string::npos;
  drawSheet(p, pic, [&](double w, double h, double, double, double facing, int row) {
    const int frame = static_cast<int>(std::lround(facing * columns / (2 * kPi)));
    // Different for neighbouring cells, so each twig cell gets its own turn.
    const auto seed = static_cast<std::uint32_t>(frame * 31 + row * 7 + 1);
    cairo_t* cr = p.cr();
    if (twigs) {
      cairo_save(cr);
      cairo_translate(cr, w / 2, h / 2);
      cairo_rotate(cr, 2 * kPi * jitter(seed, 2));
      p.emblem(1, false, 0, 0, std::min(w, h) * 0.38);
      cairo_restore(cr);
      return;
    }
    // Neither a hit nor putty leaves the pebble in flight, drawn the same in every cell.
    if (!hit && !putty) return p.emblem(2, false, w / 2, h / 2, std::min(w, h) * 0.42);
    const double t = static_cast<double>(frame) / std::max(1, columns - 1);
    if (hit) {
      // Dust that swells and thins, stones bouncing out and coming to rest.
      p.glow(w / 2, h * 0.7, w * (0.15 + 0.3 * t), {0.75, 0.68, 0.55}, 0.7 * (1 - t));
      for (int s = 0; s < 6; ++s) {
        const double a = 2 * kPi * jitter(seed + static_cast<std::uint32_t>(s) * 13, 3) + row;
        const double d = w * 0.3 * std::min(1.0, t * 1.6) * (0.5 + 0.5 * jitter(static_cast<std::uint32_t>(s + row), 5));
        // A half sine carries the stones up and down again. It is back to 0 once t reaches 0.625
        // and stays there, so the last frames show them at rest.
        const double lift = h * 0.3 * std::sin(kPi * std::min(1.0, t * 1.6));
        p.emblem(2, false, w / 2 + std::cos(a) * d, h * 0.75 + std::sin(a) * d * 0.4 - lift, w * 0.06);
      }
      return;
    }
    // Putty: the first cell is the blob in flight; a landing flattens it into a puddle.
    if (row == 0 && frame == 0) return p.emblem(3, false, w / 2, h * 0.32, w * 0.22);
    // The puddle grows from 0.18 to 0.40 of the cell's width by two thirds of the way, then keeps
    // its size to the last frame.
    const double spread = 0.18 + 0.22 * std::min(1.0, t * 1.5);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.4);
    cairo_scale(cr, 1, 0.45);
    p.disc(0, 0, w * spread, resourceColour(3, false), 0.9);
    cairo_restore(cr);
    for (int s = 0; s < 4; ++s) {
      // The angles do not depend on the frame, so each droplet keeps its direction and only moves
      // outward with the puddle's spread.
      const double a = 2 * kPi * (s / 4.0 + jitter(static_cast<std::uint32_t>(s + row * 5), 4) * 0.2);
      p.disc(w / 2 + std::cos(a) * w * spread * 1.2, h * 0.4 + std::sin(a) * w * spread * 0.5, w * 0.04,
             resourceColour(3, false), 0.9 * (1 - t * 0.5));
    }
  });
}

// A bomb's picture in the catapult window: its load heaped on a card, more the dearer it is
// (the digit of the file name).
void drawBombButton(const Painter& p, const Picture& pic) {
  const std::string& key = pic.key;
  const int resource = key.find("twigs") != std::string::npos ? 1 : key.find("pebbles") != std::string::npos ? 2 : 3;
  const auto digit = key.find_first_of("1234");
  // Taken from the first character between 1 and 4 anywhere in the key; none gives size 1. The
  // load is then 5, 8, 11 or 14 pieces.
  const int size = digit == std::string::npos ? 1 : key[digit] - '0';
  const double w = pic.geometry.width, h = pic.geometry.height;
  cairo_t* cr = p.cr();
  roundedRect(cr, 2, 2, w - 4, h - 4, 8);
  p.colour(resourceColour(resource, false).scaled(0.35), 0.9);
  cairo_fill(cr);
  const int pieces = 2 + size * 3;
  for (int i = 0; i < pieces; ++i) {
    const auto seed = static_cast<std::uint32_t>(i * 17 + resource);
    const double x = w * (0.22 + 0.56 * jitter(seed, 1));
    // Later pieces may lie higher, which builds a heap, and a larger size lifts all of it. The
    // seeds leave out the size, so pieces keep their place across the card as the load grows.
    const double y = h * (0.78 - 0.45 * (static_cast<double>(i) / pieces) * jitter(seed, 2) - 0.05 * size);
    p.emblem(resource, false, x, y, w * (0.09 + 0.015 * size));
  }
}

}  // namespace

std::string drawPng(const Picture& pic) {
  const int w = pic.geometry.pixelWidth(), h = pic.geometry.pixelHeight();
  // A new ARGB32 surface starts fully transparent, so whatever a role does not paint stays clear.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  {
    // The block ends the Painter's life before the context it draws with is destroyed.
    const Painter p(cr);
    switch (pic.role) {
      case Role::Top: drawTop(p, pic); break;
      case Role::Shadow: drawShadow(p, pic); break;
      case Role::Strip: drawStrip(p, pic); break;
      case Role::FortFront: drawFort(p, pic, true); break;
      case Role::FortBack: drawFort(p, pic, false); break;
      case Role::Button:
      case Role::Thumb: drawCard(p, pic, false); break;
      case Role::Silhouette: drawCard(p, pic, true); break;
      case Role::FortifyButton: drawFortifyButton(p, pic); break;
      case Role::LockOverlay: drawLock(p, pic); break;
      case Role::Worker: drawWorker(p, pic); break;
      case Role::Creature: drawCreature(p, pic); break;
      case Role::Icon: drawIcon(p, pic); break;
      case Role::StatusIcon: drawStatusIcon(p, pic); break;
      case Role::ResurrectBall: drawResurrectBall(p, pic); break;
      case Role::Hud: drawHud(p, pic); break;
      case Role::Popup: drawPopup(p, pic); break;
      case Role::FrontPage: drawFrontPage(p, pic); break;
      case Role::Kit: drawKit(p, pic); break;
      case Role::EventArt: drawEventArt(p, pic); break;
      case Role::WorkerIcon: drawWorkerIcon(p, pic); break;
      case Role::Toggle: drawToggle(p, pic); break;
      case Role::CreatureShadow: drawCreatureShadow(p, pic); break;
      case Role::HealthBar: drawHealthBar(p, pic); break;
      case Role::Rocket: drawRocket(p, pic); break;
      case Role::JarSheet: drawJarSheet(p, pic); break;
      case Role::DecoySheet: drawDecoySheet(p, pic); break;
      case Role::HoseSheet: drawHoseSheet(p, pic); break;
      case Role::SiegePicture: drawSiegePicture(p, pic); break;
      case Role::Tribe: drawTribe(p, pic); break;
      case Role::CreaturePortrait: drawCreaturePortrait(p, pic); break;
      case Role::LabPortrait: drawLabPortrait(p, pic); break;
      case Role::BombParticle: drawBombParticles(p, pic); break;
      case Role::BombButton: drawBombButton(p, pic); break;
      case Role::BuffIcon: drawBuffIcon(p, pic); break;
      case Role::ScreenshotBorder: drawScreenshotBorder(p, pic); break;
      case Role::ChampionPortrait: drawChampionPortrait(p, pic); break;
      case Role::MapCell: drawMapCell(p, pic); break;
      case Role::QuestPicture: drawQuestPicture(p, pic); break;
      case Role::Map3: drawMap3Picture(p, pic); break;
      case Role::PushPin: drawPushPin(p, pic); break;
      case Role::PlayerPortrait: drawPlayerPortrait(p, pic); break;
      case Role::MapBoard: drawMapBoard(p, pic); break;
      case Role::Descent: drawDescentPicture(p, pic); break;
      case Role::StoreIcon: drawStorePicture(p, pic); break;
      case Role::Invasion: drawInvasionPicture(p, pic); break;
    }
  }
  cairo_destroy(cr);
  // Cairo may still hold drawing back, so the surface is flushed before its pixels are read.
  // Encoding must come before the destroy, which frees them; the returned string keeps the bytes.
  cairo_surface_flush(surface);
  std::string png = encodePng(surface);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace qf::art
