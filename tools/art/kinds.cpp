/*
 * Turns a building type number into the look the painters use, and supplies the colour arithmetic
 * they share. lookOf first takes shape and size from the table or from a fallback by number range,
 * then sets the realm's wall and roof colours, then lets the kind override one of them. That order
 * matters, because each later step overwrites the earlier one. Everything is computed from the
 * arguments and constant tables, so equal arguments give equal looks.
 */
#include "kinds.hpp"

#include <algorithm>

namespace qf::art {

// Each channel is clamped, so brightening saturates: 0.8 scaled by 1.5 gives 1, not 1.2. A strong
// factor can therefore shift the hue.
Colour Colour::scaled(double f) const {
  return {std::clamp(r * f, 0.0, 1.0), std::clamp(g * f, 0.0, 1.0), std::clamp(b * f, 0.0, 1.0)};
}
// A t of 0 gives this colour and 1 gives o; 0.2 towards 0.6 at t 0.25 is 0.3. Nothing is clamped
// here, so t outside 0 to 1 can leave the valid range.
Colour Colour::mixed(const Colour& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

Colour resourceColour(int resource, bool ashdeep) {
  static const Colour surface[] = {{0.6, 0.6, 0.6}, {0.55, 0.36, 0.16}, {0.62, 0.68, 0.76}, {0.66, 0.36, 0.8}, {0.36, 0.8, 0.26}};
  static const Colour deep[] = {{0.6, 0.6, 0.6}, {0.92, 0.88, 0.78}, {0.22, 0.22, 0.25}, {0.93, 0.85, 0.2}, {0.95, 0.38, 0.08}};
  // Slot 0 is the neutral grey. It serves 0 (none), 5 (all four) and any value out of range, which
  // also keeps the index inside both tables.
  const int i = resource >= 1 && resource <= 4 ? resource : 0;
  return ashdeep ? deep[i] : surface[i];
}

namespace {

// The table below fills these fields by position, so reordering them means reordering every row.
struct Row {
  int type;
  Kind kind;
  double footprint;
  Turret turret;
  int resource;
  double tallness;
};

// Footprints as the client's building classes give them.
constexpr Row kRows[] = {
    {1, Kind::Harvester, 70, Turret::None, 1, 0.45},   {2, Kind::Harvester, 70, Turret::None, 2, 0.45},
    {3, Kind::Harvester, 70, Turret::None, 3, 0.45},   {4, Kind::Harvester, 70, Turret::None, 4, 0.45},
    {5, Kind::Flinger, 90, Turret::None, 0, 0.5},      {6, Kind::Storage, 80, Turret::None, 5, 0.6},
    {7, Kind::Mushroom, 30, Turret::None, 0, 0.5},     {8, Kind::Lab, 100, Turret::None, 0, 0.5},
    {9, Kind::Lab, 80, Turret::None, 4, 0.45},         {10, Kind::Workshop, 100, Turret::None, 0, 0.45},
    {11, Kind::MapRoom, 90, Turret::None, 0, 0.55},    {12, Kind::Workshop, 70, Turret::None, 2, 0.45},
    {13, Kind::Hatchery, 100, Turret::None, 3, 0.5},   {14, Kind::TownHall, 130, Turret::None, 5, 1.0},
    {15, Kind::Housing, 160, Turret::None, 0, 0.4},    {16, Kind::Hatchery, 100, Turret::None, 1, 0.6},
    {17, Kind::Wall, 20, Turret::None, 1, 0.55},       {18, Kind::Wall, 20, Turret::None, 2, 0.6},
    {19, Kind::Workshop, 80, Turret::None, 4, 0.5},    {20, Kind::Tower, 70, Turret::Cannon, 0, 0.7},
    {21, Kind::Tower, 70, Turret::Sniper, 0, 0.9},     {22, Kind::Bunker, 90, Turret::None, 0, 0.45},
    {23, Kind::Tower, 70, Turret::Laser, 0, 0.8},      {24, Kind::Trap, 20, Turret::None, 0, 0.1},
    {25, Kind::Tower, 70, Turret::Tesla, 0, 0.85},     {26, Kind::Workshop, 100, Turret::None, 3, 0.55},
    {27, Kind::Trojan, 140, Turret::None, 0, 0.6},     {51, Kind::Catapult, 90, Turret::None, 2, 0.5},
    {52, Kind::Flag, 40, Turret::None, 0, 0.6},        {112, Kind::Outpost, 130, Turret::None, 5, 0.8},
    {113, Kind::Radio, 80, Turret::None, 0, 0.9},      {114, Kind::Cage, 160, Turret::None, 0, 0.55},
    {115, Kind::Tower, 70, Turret::Flak, 0, 0.7},      {116, Kind::Lab, 100, Turret::None, 3, 0.6},
    {117, Kind::Trap, 20, Turret::None, 0, 0.12},      {118, Kind::Tower, 70, Turret::Railgun, 0, 0.8},
    {119, Kind::Cage, 100, Turret::None, 4, 0.6},      {127, Kind::Portal, 175, Turret::None, 4, 0.6},
    {128, Kind::Housing, 160, Turret::None, 0, 0.45},  {129, Kind::Tower, 70, Turret::Quake, 0, 0.7},
    {130, Kind::Tower, 70, Turret::Cannon, 0, 0.7},    {132, Kind::Tower, 70, Turret::Magma, 0, 0.75},
    {133, Kind::Siege, 100, Turret::None, 2, 0.5},     {134, Kind::Siege, 100, Turret::None, 3, 0.55},
    {136, Kind::Tower, 70, Turret::Spurtz, 0, 0.7},    {137, Kind::Tower, 70, Turret::Spurtz, 0, 0.7},
    {138, Kind::Tower, 130, Turret::Guard, 0, 0.9},     {139, Kind::Storage, 130, Turret::None, 5, 0.5},
    {140, Kind::Tower, 130, Turret::Guard, 0, 0.6},
};

}  // namespace

// Gives a usable look for any number, known or not. The seed affects decorations only.
Look lookOf(int type, bool ashdeep, std::uint32_t seed) {
  Look l;
  const Row* row = nullptr;
  // The scan runs to the end, so if a type were listed twice the later row would win; the table
  // lists each type once.
  for (const Row& r : kRows)
    if (r.type == type) row = &r;
  if (row) {
    l.kind = row->kind;
    l.footprint = row->footprint;
    l.turret = row->turret;
    l.resource = row->resource;
    l.tallness = row->tallness;
    // The realm's own town hall and academy classes take other squares.
    if (ashdeep && type == 14) l.footprint = 160;
    // These corrections must follow the copy from the row, which would otherwise overwrite them.
    if (ashdeep && type == 26) l.footprint = 80;
    // The portal's 190 by 160 rectangle: its diamond drawn as the square of the mean side, about
    // a middle 15 to the right of the top corner.
    if (type == 127) l.offsetX = 15;
  } else if (type >= 28 && type <= 50) {
    // Tallness, turret and resource keep Look's defaults here and in the branch below: 0.6, none
    // and 0.
    l.kind = Kind::Flag;
    l.footprint = 20;
  } else {
    // An unlisted positive type is taken for a decoration; zero and negative numbers fall back to
    // a plain workshop.
    l.kind = type > 0 ? Kind::Decoration : Kind::Workshop;
    l.footprint = 40;
  }
  // Walls and roofs: timber and clay on the surface, dark stone and ember in Ashdeep.
  l.wall = ashdeep ? Colour{0.42, 0.38, 0.4} : Colour{0.78, 0.68, 0.52};
  l.roof = ashdeep ? Colour{0.55, 0.2, 0.1} : Colour{0.62, 0.28, 0.2};
  // Each case replaces only the wall or only the roof, and the other keeps the realm's colour.
  // Kinds without a case keep both.
  switch (l.kind) {
    case Kind::Tower: l.wall = ashdeep ? Colour{0.4, 0.36, 0.36} : Colour{0.66, 0.66, 0.62}; break;
    // Type 18 is grey and the other wall timber brown, in both realms alike.
    case Kind::Wall: l.wall = type == 18 ? Colour{0.62, 0.62, 0.64} : Colour{0.6, 0.42, 0.24}; break;
    case Kind::TownHall:
    case Kind::Outpost: l.roof = ashdeep ? Colour{0.75, 0.3, 0.08} : Colour{0.22, 0.36, 0.7}; break;
    case Kind::Lab:
    case Kind::Hatchery: l.roof = Colour{0.3, 0.55, 0.45}; break;
    case Kind::Decoration: {
      // Folds the seed into 0 up to just under 1, so decorations differ but stay muted, with
      // channels between 0.4 and 0.9. Seed 90 gives 0.25 and the wall (0.6, 0.625, 0.55).
      const double h = (seed % 360) / 360.0;
      l.wall = Colour{0.5 + 0.4 * h, 0.7 - 0.3 * h, 0.4 + 0.2 * (1 - h)};
      break;
    }
    default: break;
  }
  return l;
}

}  // namespace qf::art
