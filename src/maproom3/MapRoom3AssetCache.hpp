/*
 * Declares the picture paths of the hex map, the measures used to cut them up, and the cache that
 * serves them. A path constant has two uses: it is an entry in the list to request and the key to
 * look the picture up by afterwards. Load has to be called once before anything can be served;
 * from then on the getters return null until the group's reply has been handled. What the reply
 * fills lives in a separately owned state block, while the buff records are made on demand from
 * the sheets in it.
 */
#pragma once
// The fixed pictures of the third-generation map, asked for once per run as one group, and
// what is cut from them: the damage bar's segments and the stronghold buff sheets' records.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rendering/ImageCache.hpp"
#include "rendering/SpriteData.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// Callers should treat null from a getter as "not yet or not there" and draw without the picture.
// To add a picture, declare its path here and also list it in IMAGES_TO_LOAD.
class MapRoom3AssetCache {
 public:
  // The name under which the image cache is asked for the whole group.
  static constexpr const char* GROUP_NAME = "map_room_3_assets";

  // These strings must match the keys in the reply exactly, since GetAsset does a plain lookup by
  // the full path, including any version mark in the file name.
  static inline const std::string CELL_ICON_DAMAGE_PROTECTION = "worldmap/icons/damage_protection.png";
  static inline const std::string CELL_ICON_PLAYER_BASE = "worldmap/icons/player_base.png";
  static inline const std::string CELL_ICON_RESOURCE_CELL = "worldmap/icons/resource_cell.png";
  // Stronghold pictures are filed under guard_tower names, so search for the path and not the
  // constant's name when looking for the file.
  static inline const std::string CELL_ICON_STRONGHOLD = "worldmap/icons/guard_tower.png";
  // The neutral sheet is requested with the others but has no record getter below; it can be had
  // as a plain picture through GetAsset.
  static inline const std::string CELL_ICON_STRONGHOLD_BUFF_EFFECT_NEUTRAL =
      "worldmap/icons/guard_tower_buff_effect.v2.png";
  static inline const std::string CELL_ICON_STRONGHOLD_BUFF_EFFECT_ENEMY =
      "worldmap/icons/guard_tower_buff_effect_enemy.v3.png";
  static inline const std::string CELL_ICON_STRONGHOLD_BUFF_EFFECT_PLAYER =
      "worldmap/icons/guard_tower_buff_effect_player.v3.png";
  static inline const std::string CELL_ICON_STRONGHOLD_BUFF_EFFECT_MIXED =
      "worldmap/icons/guard_tower_buff_effect_mixed.v3.png";
  static inline const std::string CELL_ICON_WILD_MONSTER_BASE = "worldmap/icons/wild_monster_base_v2.png";
  static inline const std::string CELL_ICON_HELLRIDER_EVENT_BASE = "worldmap/icons/hellrider_event_base.png";
  static inline const std::string CELL_ICON_HELLRIDER_EVENT_BASE_TILE =
      "worldmap/icons/hellrider_event_base_tile.png";
  // The directional pictures cover six sides, with no plain north or south, as suits a hex cell.
  static inline const std::string CELL_ICON_FORTIFICATION = "worldmap/icons/fortification_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_EAST = "worldmap/icons/fortification_east_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_WEST = "worldmap/icons/fortification_west_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_NORTH_EAST =
      "worldmap/icons/fortification_north_east_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_NORTH_WEST =
      "worldmap/icons/fortification_north_west_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_SOUTH_EAST =
      "worldmap/icons/fortification_south_east_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_SOUTH_WEST =
      "worldmap/icons/fortification_south_west_v2.png";
  // The light variants come in the same four colours as the glow overlays further down.
  static inline const std::string CELL_ICON_FORTIFICATION_LIGHT_BLUE =
      "worldmap/icons/fortification_light_blue_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_LIGHT_GREEN =
      "worldmap/icons/fortification_light_green_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_LIGHT_RED =
      "worldmap/icons/fortification_light_red_v2.png";
  static inline const std::string CELL_ICON_FORTIFICATION_LIGHT_YELLOW =
      "worldmap/icons/fortification_light_yellow_v2.png";
  static inline const std::string CELL_ICON_FULLY_FORTIFIED_BACK = "worldmap/icons/fully_fortified_back.png";
  static inline const std::string CELL_ICON_FULLY_FORTIFIED_FRONT = "worldmap/icons/fully_fortified_front.png";
  static inline const std::string CELL_OVERLAY_GLOW_RED = "worldmap/overlays/glow_red.png";
  static inline const std::string CELL_OVERLAY_GLOW_BLUE = "worldmap/overlays/glow_blue.png";
  static inline const std::string CELL_OVERLAY_GLOW_GREEN = "worldmap/overlays/glow_green.png";
  static inline const std::string CELL_OVERLAY_GLOW_YELLOW = "worldmap/overlays/glow_yellow.png";
  static inline const std::string HUD_BOOKMARK_THUMBNAIL_RESOURCE = "worldmap/hud/bookmark_thumbnail_resource.png";
  static inline const std::string HUD_BOOKMARK_THUMBNAIL_STRONGHOLD =
      "worldmap/hud/bookmark_thumbnail_stronghold.png";
  static inline const std::string HUD_BUTTON_FULL_SCREEN = "worldmap/hud/options/button_full_screen.png";
  static inline const std::string HUD_BUTTON_ZOOM_IN = "worldmap/hud/options/button_zoom_in.png";
  static inline const std::string HUD_BUTTON_ZOOM_OUT = "worldmap/hud/options/button_zoom_out.png";
  static inline const std::string HUD_BUTTONS_BAR_BACKGROUND = "worldmap/hud/buttons_background.png";
  static inline const std::string HUD_COORDINATES_BACKGROUND = "worldmap/hud/coordinates_background.png";
  static inline const std::string MOUSEOVER_BACKGROUND = "worldmap/rollover/background.png";
  static inline const std::string MOUSEOVER_BUTTON_BACKGROUND = "worldmap/rollover/button_background.png";
  // The action buttons come in pairs, a normal picture and a _ROLLOVER one. A new button needs
  // both of them in the request list.
  static inline const std::string MOUSEOVER_BUTTON_ENTER = "worldmap/rollover/button_enter.png";
  static inline const std::string MOUSEOVER_BUTTON_ENTER_ROLLOVER = "worldmap/rollover/button_enter_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_SCOUT_ATTACK = "worldmap/rollover/button_scout_attack.png";
  static inline const std::string MOUSEOVER_BUTTON_SCOUT_ATTACK_ROLLOVER =
      "worldmap/rollover/button_scout_attack_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_BOOKMARK_ADD = "worldmap/rollover/button_bookmark_add.png";
  static inline const std::string MOUSEOVER_BUTTON_BOOKMARK_ADD_ROLLOVER =
      "worldmap/rollover/button_bookmark_add_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_BOOKMARK_REMOVE = "worldmap/rollover/button_bookmark_remove.png";
  static inline const std::string MOUSEOVER_BUTTON_BOOKMARK_REMOVE_ROLLOVER =
      "worldmap/rollover/button_bookmark_remove_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_SEND_MESSAGE = "worldmap/rollover/button_message.png";
  static inline const std::string MOUSEOVER_BUTTON_SEND_MESSAGE_ROLLOVER =
      "worldmap/rollover/button_message_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE = "worldmap/rollover/button_alliance.png";
  static inline const std::string MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE_ROLLOVER =
      "worldmap/rollover/button_alliance_rollover.png";
  static inline const std::string MOUSEOVER_BUTTON_REQUEST_TRUCE = "worldmap/rollover/button_truce.png";
  static inline const std::string MOUSEOVER_BUTTON_REQUEST_TRUCE_ROLLOVER =
      "worldmap/rollover/button_truce_rollover.png";
  static inline const std::string MOUSEOVER_ICON_TRUCE = "worldmap/rollover/icon_truce.png";

  // One picture holding all the damage states stacked from top to bottom, least damaged first; it
  // is cut into segments when it arrives.
  static inline const std::string DAMAGE_BAR = "worldmap/cell_health_bar.png";
  static constexpr int DAMAGE_BAR_WIDTH = 41;
  // Equals the segment count times the segment height, 17 * 4 = 68. The three values have to
  // change together with the picture.
  static constexpr int DAMAGE_BAR_TOTAL_HEIGHT = 68;
  static constexpr int DAMAGE_BAR_SEGMENT_HEIGHT = 4;
  // Drives both the cutting loop and the index calculation, which keeps a computed index inside
  // the cut list.
  static constexpr int DAMAGE_BAR_NUM_SEGMENTS = 17;
  // Divides a sheet into frames by integer division: a sheet 4000 pixels wide gives frames of 100,
  // and one of 4010 also gives 100, with the remainder ignored.
  static constexpr int STRONGHOLD_BUFF_EFFECT_TOTAL_FRAMES = 40;
  static constexpr int STRONGHOLD_BUFF_EFFECT_OFFSET_Y = -20;

  // The 53 pictures, in the order they are asked for.
  static const std::vector<std::string> IMAGES_TO_LOAD;

  static MapRoom3AssetCache& instance() { return GameContext::current().service<MapRoom3AssetCache>(); }

  // Only the first call asks for the group, also while that request is in flight.
  void Load();
  // True once the reply has been handled, even if a picture was missing from it, so a result of
  // GetAsset still needs its null check.
  bool areAssetsLoaded() const { return state_->loaded; }
  // Returns null before the reply, and afterwards for a path that the reply did not contain.
  Picture GetAsset(const std::string& path) const;
  // The segment for a damage fraction (0 whole, 1 destroyed), or none before the bar is cut.
  Picture GetDamageBarSegmentAsset(double fraction) const;
  // Needs no loaded picture. Values outside 0 to 1 are clamped, so the result is 0 to 16 for any
  // input.
  static int damageBarSegmentIndex(double fraction);
  // A buff sheet holds its frames side by side in one row.
  static int buffFrameWidth(int sheetWidth) { return sheetWidth / STRONGHOLD_BUFF_EFFECT_TOTAL_FRAMES; }
  // The slot numbers only have to differ between the three getters and stay below the size of
  // buffRecords_; their order carries no meaning.
  std::shared_ptr<SpriteData> GetStrongholdBuffEffectPlayer() { return buffRecord(1, CELL_ICON_STRONGHOLD_BUFF_EFFECT_PLAYER); }
  std::shared_ptr<SpriteData> GetStrongholdBuffEffectEnemy() { return buffRecord(0, CELL_ICON_STRONGHOLD_BUFF_EFFECT_ENEMY); }
  std::shared_ptr<SpriteData> GetStrongholdBuffEffectMixed() { return buffRecord(2, CELL_ICON_STRONGHOLD_BUFF_EFFECT_MIXED); }

 private:
  // Kept apart from the cache object so that the pending request can watch it through a weak
  // pointer.
  struct State {
    // Unset means the group was never asked for; an empty map means the request is out. Load
    // relies on this difference to send only once.
    std::optional<std::unordered_map<std::string, Picture>> images;
    // Either empty or, after the cut, one picture per damage step, indexed by
    // damageBarSegmentIndex.
    std::vector<Picture> segments;
    bool loaded = false;
  };
  // Static, working on the state alone, so the callback never needs a pointer to the cache itself.
  static void arrived(State& state, const ImageCache::Pictures& pictures);
  static void cutDamageBar(State& state);
  std::shared_ptr<SpriteData> buffRecord(int slot, const std::string& path);

  // The cache holds the lasting reference; the callback takes one only while it handles the reply.
  std::shared_ptr<State> state_ = std::make_shared<State>();
  // Indexed by slot, and null until the matching getter first finds its sheet loaded.
  std::array<std::shared_ptr<SpriteData>, 3> buffRecords_;
};

}  // namespace qf
