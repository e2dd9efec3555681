/*
 * Requests the hex map's picture group and turns the reply into lookups by path. Load opens the
 * picture map and sends the request; arrived stores the pictures, cuts the damage bar and only
 * then raises the loaded flag that GetAsset checks. The segments and buff records are derived from
 * those stored pictures, so both stay unavailable until the reply is in. Lookups answer with null
 * instead of waiting, which lets callers ask again on a later frame.
 */
#include "maproom3/MapRoom3AssetCache.hpp"

#include <algorithm>
#include <cmath>

namespace qf {

using C = MapRoom3AssetCache;

// Copies strings that the header defines as inline variables ahead of this definition, so they are
// already constructed when this vector is built. A picture left out of this list is never
// requested, and GetAsset then returns null for it.
const std::vector<std::string> MapRoom3AssetCache::IMAGES_TO_LOAD = {
    C::CELL_ICON_DAMAGE_PROTECTION, C::CELL_ICON_PLAYER_BASE, C::CELL_ICON_RESOURCE_CELL, C::CELL_ICON_STRONGHOLD,
    C::CELL_ICON_STRONGHOLD_BUFF_EFFECT_NEUTRAL, C::CELL_ICON_STRONGHOLD_BUFF_EFFECT_ENEMY,
    C::CELL_ICON_STRONGHOLD_BUFF_EFFECT_PLAYER, C::CELL_ICON_STRONGHOLD_BUFF_EFFECT_MIXED,
    C::CELL_ICON_WILD_MONSTER_BASE, C::CELL_ICON_HELLRIDER_EVENT_BASE, C::CELL_ICON_HELLRIDER_EVENT_BASE_TILE,
    C::CELL_ICON_FORTIFICATION, C::CELL_ICON_FORTIFICATION_EAST, C::CELL_ICON_FORTIFICATION_WEST,
    C::CELL_ICON_FORTIFICATION_NORTH_EAST, C::CELL_ICON_FORTIFICATION_NORTH_WEST,
    C::CELL_ICON_FORTIFICATION_SOUTH_EAST, C::CELL_ICON_FORTIFICATION_SOUTH_WEST,
    C::CELL_ICON_FORTIFICATION_LIGHT_BLUE, C::CELL_ICON_FORTIFICATION_LIGHT_GREEN,
    C::CELL_ICON_FORTIFICATION_LIGHT_RED, C::CELL_ICON_FORTIFICATION_LIGHT_YELLOW,
    C::CELL_ICON_FULLY_FORTIFIED_BACK, C::CELL_ICON_FULLY_FORTIFIED_FRONT, C::CELL_OVERLAY_GLOW_RED,
    C::CELL_OVERLAY_GLOW_BLUE, C::CELL_OVERLAY_GLOW_GREEN, C::CELL_OVERLAY_GLOW_YELLOW,
    C::HUD_BOOKMARK_THUMBNAIL_RESOURCE, C::HUD_BOOKMARK_THUMBNAIL_STRONGHOLD, C::HUD_BUTTON_FULL_SCREEN,
    C::HUD_BUTTON_ZOOM_IN, C::HUD_BUTTON_ZOOM_OUT, C::HUD_BUTTONS_BAR_BACKGROUND, C::HUD_COORDINATES_BACKGROUND,
    C::MOUSEOVER_BACKGROUND, C::MOUSEOVER_BUTTON_BACKGROUND, C::MOUSEOVER_BUTTON_ENTER,
    C::MOUSEOVER_BUTTON_ENTER_ROLLOVER, C::MOUSEOVER_BUTTON_SCOUT_ATTACK, C::MOUSEOVER_BUTTON_SCOUT_ATTACK_ROLLOVER,
    C::MOUSEOVER_BUTTON_BOOKMARK_ADD, C::MOUSEOVER_BUTTON_BOOKMARK_ADD_ROLLOVER, C::MOUSEOVER_BUTTON_BOOKMARK_REMOVE,
    C::MOUSEOVER_BUTTON_BOOKMARK_REMOVE_ROLLOVER, C::MOUSEOVER_BUTTON_SEND_MESSAGE,
    C::MOUSEOVER_BUTTON_SEND_MESSAGE_ROLLOVER, C::MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE,
    C::MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE_ROLLOVER, C::MOUSEOVER_BUTTON_REQUEST_TRUCE,
    C::MOUSEOVER_BUTTON_REQUEST_TRUCE_ROLLOVER, C::MOUSEOVER_ICON_TRUCE, C::DAMAGE_BAR,
};

void MapRoom3AssetCache::Load() {
  if (state_->images) return;
  // Engaging the map before sending marks the request as made and gives arrived a map to write
  // into.
  state_->images.emplace();
  // Asked once per run: the arrival outlives yard loads.
  std::weak_ptr<State> target = state_;
  ImageCache::GetImageGroupWithCallBack(GROUP_NAME, IMAGES_TO_LOAD,
                                        [target](const ImageCache::Pictures& pictures, const std::string&) {
                                          // The callback holds only a weak pointer, so a reply
                                          // that comes after the cache is gone is dropped.
                                          if (const auto s = target.lock()) arrived(*s, pictures);
                                        });
}

void MapRoom3AssetCache::arrived(State& state, const ImageCache::Pictures& pictures) {
  for (const auto& [key, picture] : pictures) (*state.images)[key] = picture;
  cutDamageBar(state);
  // Set last, and even if some pictures are missing from the reply, so loaded means answered and
  // not complete.
  state.loaded = true;
}

void MapRoom3AssetCache::cutDamageBar(State& state) {
  const Picture bar = (*state.images)[DAMAGE_BAR];
  // Without the bar picture the segments stay empty, and the segment getter keeps returning null.
  if (!bar) return;
  state.segments.clear();
  for (int i = 0; i < DAMAGE_BAR_NUM_SEGMENTS; ++i) {
    auto segment = std::make_shared<BitmapData>(DAMAGE_BAR_WIDTH, DAMAGE_BAR_SEGMENT_HEIGHT, false, 0xFF000000);
    // Segment i starts at row i * 4: the first covers rows 0 to 3, the last (i = 16) rows 64 to
    // 67.
    segment->copyPixels(*bar, {0, i * DAMAGE_BAR_SEGMENT_HEIGHT, DAMAGE_BAR_WIDTH, DAMAGE_BAR_SEGMENT_HEIGHT},
                        {0, 0});
    state.segments.push_back(std::move(segment));
  }
}

Picture MapRoom3AssetCache::GetAsset(const std::string& path) const {
  if (!state_->loaded) return nullptr;
  const auto found = state_->images->find(path);
  return found == state_->images->end() ? nullptr : found->second;
}

int MapRoom3AssetCache::damageBarSegmentIndex(double fraction) {
  // NaN counts as undamaged.
  const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 0.99);
  // The cap of 0.99 keeps a destroyed cell on the last segment: 17 * 0.99 = 16.83 gives 16, while
  // 0.5 gives 8.5 and so 8.
  return std::min(DAMAGE_BAR_NUM_SEGMENTS - 1, static_cast<int>(DAMAGE_BAR_NUM_SEGMENTS * f));
}

Picture MapRoom3AssetCache::GetDamageBarSegmentAsset(double fraction) const {
  if (state_->segments.empty()) return nullptr;
  return state_->segments[static_cast<std::size_t>(damageBarSegmentIndex(fraction))];
}

// Builds the record on the first request after the sheet has arrived, then hands the same one to
// each caller. The slot alone is the key, so a slot must stay paired with one path.
std::shared_ptr<SpriteData> MapRoom3AssetCache::buffRecord(int slot, const std::string& path) {
  auto& record = buffRecords_[static_cast<std::size_t>(slot)];
  if (record) return record;
  const Picture sheet = GetAsset(path);
  // Nothing is stored on this path, so a later call tries again.
  if (!sheet) return nullptr;
  record = std::make_shared<SpriteData>(path, buffFrameWidth(sheet->width()), sheet->height(),
                                        SpriteData::FUBAR_X, SpriteData::FUBAR_Y);
  record->image = sheet;
  return record;
}

}  // namespace qf
