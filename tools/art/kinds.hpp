#pragma once
// What a building type looks like: its silhouette family, footprint, colours and the
// resource it works with.
#include <cstdint>

namespace qf::art {

enum class Kind {
  Harvester, Storage, TownHall, Outpost, Tower, Wall, Trap, Housing, MapRoom, Flinger, Catapult,
  Mushroom, Hatchery, Bunker, Lab, Portal, Trojan, Flag, Decoration, Cage, Siege, Radio, Workshop,
};

// The tower's turret.
enum class Turret { None, Cannon, Sniper, Laser, Tesla, Flak, Railgun, Quake, Magma, Spurtz, Guard };

struct Colour {
  double r = 0, g = 0, b = 0;
  Colour scaled(double f) const;
  Colour mixed(const Colour& o, double t) const;
};

struct Look {
  Kind kind = Kind::Workshop;
  Turret turret = Turret::None;
  double footprint = 70;  // side of the footprint square in yard units
  double offsetX = 0;     // of the footprint's middle from the top corner, for a rectangle
  Colour wall{0.72, 0.62, 0.48};
  Colour roof{0.55, 0.25, 0.2};
  int resource = 0;  // 1 twig, 2 pebble, 3 putty, 4 goo; 0 none; 5 all four
  double tallness = 0.6;  // of the room above the footprint
};

Look lookOf(int type, bool ashdeep, std::uint32_t seed);
// The colour of a resource (the Ashdeep realm's are bone, coal, sulphur and magma).
Colour resourceColour(int resource, bool ashdeep);

}  // namespace qf::art
