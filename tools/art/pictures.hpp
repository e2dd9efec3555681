#pragma once
// The pictures the client can ask for, gathered from the building tables and the art-data
// table: each with its key, its geometry and what it shows.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qf::art {

// Frame size, the top-left corner relative to the building's screen position, and the grid
// of frames (a strip is columns x 1).
struct Geometry {
  double width = 0, height = 0;
  double anchorX = 0, anchorY = 0;
  int columns = 1, rows = 1;
  // Whole pixels of the picture: the grid of frames rounded up.
  int pixelWidth() const;
  int pixelHeight() const;
};

enum class Role {
  Top,        // the building itself
  Shadow,     // soft shape for the multiply layer
  Strip,      // animation frames side by side
  FortFront,  // fortification pieces in front of and behind the building
  FortBack,
  Button,  // build-menu and window pictures
  Silhouette,
  Thumb,
  FortifyButton,
  LockOverlay,
  Creature,  // sprite sheets: a column per facing, a row per step
  Worker,
  Icon,        // effect and siege pictures
  StatusIcon,  // the marks over a monster: flame, heart, venom, acid
  ResurrectBall,  // the Rezghul's resurrecting shot
  Hud,         // the HUD's boards and button stones
  Popup,       // the pictures of the ready-made popup windows
  WorkerIcon,  // the HUD's worker icons and their tool badge
  Toggle,      // the top bar's toggle sheet and the protection window's picture
  CreatureShadow,  // the soft shadows under flying monsters
  HealthBar,       // the monsters' health-bar strips
  Rocket,          // the missile look of homing shots: a rocket per facing
  JarSheet,        // the siege jar: whole, cracked, badly cracked, then its breaking
  DecoySheet,      // the decoy's lure, its fuse and its blast
  HoseSheet,       // the vacuum hose's nozzle and pipe segment
  SiegePicture,    // the siege weapons' icons, buttons, still previews and built-weapon picture
  Tribe,           // the wild-monster tribes' window pictures and portraits
  CreaturePortrait,  // a monster kind's framed face for windows listing kinds
  LabPortrait,       // the same face in the monster lab's glow, with its flask
  BombParticle,    // the catapult bombs' falling twigs, pebbles and putty and their landings
  BombButton,      // the catapult window's bomb pictures
  BuffIcon,        // the top bar's power-up icons, one per frame of the icon clip
  ScreenshotBorder,  // the screenshot tool's three borders round a clear middle
  ChampionPortrait,  // a champion's framed face at a level, for the chamber and select windows
  MapCell,           // the world map's tiles, glow, owners' markers and marks
  QuestPicture,      // a quest's medallion for the collected window
  Map3,              // the third-generation map's tiles, background, icons, bars and buttons
  PushPin,           // the neighbour boards' pin sheet and the pin's shadow
  MapBoard,          // the neighbour map's board with its ponds, rocks and woods
  Descent,           // the descent window's picture and the descent yards' looks
  StoreIcon,         // the store rows' item icons and the community tab's banner
  FrontPage,         // the front page's message pictures, one per keyword
  Kit,               // the starter kits' layouts seen from above, small and large
  Invasion,          // the invasion event's banner, stage pictures and totems
  EventArt,          // the event bars' titles, badges and reward medallions
  PlayerPortrait,    // the players' square portraits of the social network's picture service
};

enum class State { Normal, Damaged, Destroyed, Fire, Open };

struct Picture {
  std::string key;
  Geometry geometry;
  Role role = Role::Top;
  State state = State::Normal;
  int type = 0;  // building type, 0 when none
  int level = 1;
  bool ashdeep = false;
  std::string layer;  // the layer or sheet name it came from
  // A strip that is the building's whole look: its level shows no still top beside it.
  bool body = false;
  // Side of the building's footprint square in yard units; 0: the look's.
  double footprint = 0;
};

// A picture of a fixed size outside the catalogue, drawn by a role of its own.
inline Picture sizedPicture(std::string key, double width, double height, Role role) {
  Picture p;
  p.key = std::move(key);
  p.geometry.width = width;
  p.geometry.height = height;
  p.role = role;
  return p;
}

// Reads assets/catalogue/*.json and assets/art/art_data.json below `assetsDir`. Geometry a
// record gives wins over the table's; one picture per key, in key order. Throws
// std::runtime_error on unreadable data.
std::vector<Picture> gatherPictures(const std::string& assetsDir);

}  // namespace qf::art
