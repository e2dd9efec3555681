#pragma once
// Which pictures show a building type: the yard picture set by level and health state,
// the stacking of its layers with the fortification overlays, and the build-menu tile and
// building-window pictures. Keys are paths below the image root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/art_data.hpp"
#include "catalogue/building_props.hpp"

namespace qf::catalogue {

enum class PictureState { Normal, Damaged, Destroyed, Open };
// "", "damaged", "destroyed", "open".
std::string_view stateSuffix(PictureState s);
// Health 0 or less: destroyed; below half the maximum: damaged; else normal.
PictureState stateForHealth(double health, double maxHealth);

// Key of a picture named by image data: baseurl followed by the file.
std::string pictureKey(std::string_view baseurl, std::string_view file);

struct ChosenSet {
  int level = 0;  // the set's key ("f" + level + state names the hit-area frame)
  const PictureSet* set = nullptr;
};
// Level 0: set "1"; else the set at the level, or the highest key below it.
std::optional<ChosenSet> chooseSet(const ImageData& images, int buildingLevel);
// The state actually drawn: the normal state when the set has no "top" + state.
PictureState effectiveState(const PictureSet& set, PictureState requested);

enum class LayerRole { Shadow, FortBack, Top, Anim, Anim2, Anim3, FortFront };

struct YardLayer {
  LayerRole role = LayerRole::Top;
  std::string layerName;  // as in the data ("topdamaged", "front", ...)
  std::string key;        // picture key
  bool strip = false;     // animation strip: frames of width x height side by side
  Rect box;               // top-left (relative to the screen position) and frame size
  int frames = 1;
  bool multiply = false;  // the shadow is multiplied onto the ground
};

struct YardPicture {
  int setLevel = 0;
  PictureState state = PictureState::Normal;  // after the fallback
  std::vector<YardLayer> layers;              // bottom to top
  std::optional<Point> hitAreaAt;             // top's point, else the strip's corner
};

// The layers a building draws at `level`, asking for `requested` state, at fortification
// level `fortification` (overlays only for 1 to 4). None without imageData.
std::optional<YardPicture> yardPicture(const BuildingProps& rec, int level, PictureState requested,
                                       int fortification, const ArtData& art);
// Source rectangle of frame `frame` in a strip (wraps after the last frame).
Rect stripFrame(const YardLayer& strip, int frame);

// --- build-menu tile and building window ---

// Key of a button picture: "buildingbuttons/" + entry + ".jpg".
std::string buttonKey(std::string_view entry);
// "fortifybuttons/fort" + level (1..4) + ".png".
std::string fortifyButtonKey(int fortificationLevel);

struct TileContext {
  bool anyStanding = false;        // a building of the type stands in the yard
  bool requirementsMet = true;     // of costs entry 0 (HasRequirements)
  std::optional<int> storedLevel;  // level kept with the stored building ("bl" + type)
};
// The record's silhouette would show (ignoring whether one stands in the yard).
bool silhouetteApplies(const BuildingProps& rec, bool requirementsMet);
std::string tilePictureKey(const BuildingProps& rec, const TileContext& ctx);
// A non-decoration type with none standing whose tile shows the silhouette sorts as status 2.
bool tileSortsAsNotYetPossible(const BuildingProps& rec, const TileContext& ctx);

enum class WindowMode { Build, Upgrade, Fortify, More, Info };
struct WindowContext {
  int level = 0;  // 0 in build mode
  int fortification = 0;
  bool requirementsMet = true;
  std::optional<int> storedLevel;
};
std::string windowPictureKey(const BuildingProps& rec, WindowMode mode, const WindowContext& ctx);

// Every picture key the record's image data names (yard, overlays, buttons, thumbnails).
std::vector<std::string> pictureKeysOf(const BuildingProps& rec);

}  // namespace qf::catalogue
