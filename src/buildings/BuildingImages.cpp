// A building's pictures: the image set of its level and state loaded as one group, the
// layers it turns into (shadow, top, three animation strips, fortification front and back),
// their canvas points, depths and visibility, the frame animation and the sounds and smoke
// of the damaged and destroyed transitions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/art_data.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/images.hpp"
#include "effects/Smoke.hpp"
#include "platform/core/random.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The two arrays are read with one index, which also picks the strip in _anims: index 1 is the
// second strip's slot, its layer name and its playing state. Reorder them together.
constexpr std::uint32_t kAnimSlots[3] = {BFOUNDATION::_RASTERDATA_ANIM, BFOUNDATION::_RASTERDATA_ANIM2,
                                         BFOUNDATION::_RASTERDATA_ANIM3};
constexpr const char* kAnimNames[3] = {"anim", "anim2", "anim3"};

// The cache hands out shared read-only pictures; the renderer only reads what it is given.
BitmapDataPtr drawable(const std::shared_ptr<const BitmapData>& p) {
  // Casting const away holds because nothing here draws into a cached picture: AnimFrame copies
  // out of a strip into a frame bitmap the building owns.
  return std::const_pointer_cast<BitmapData>(p);
}

// Where a layer's image sits relative to the building, and a strip's frame size: the data's
// own geometry where it gives one, else the art table's entry for the picture.
catalogue::Rect layerBox(const std::string& baseurl, const catalogue::LayerEntry& e) {
  // Later sources override earlier ones. A rect replaces the whole box, a point only its corner:
  // an art entry anchored at (-40, -20) sized 80 by 60, with a point of (-35, -10), gives (-35,
  // -10, 80, 60). With no source the box stays empty.
  catalogue::Rect box;
  if (const catalogue::ArtEntry* a =
          catalogue::ArtData::builtIn().find(catalogue::pictureKey(baseurl, e.file)))
    box = {a->anchor.x, a->anchor.y, a->width, a->height};
  if (e.rect) box = *e.rect;
  if (e.point) box.x = e.point->x, box.y = e.point->y;
  return box;
}
int layerFrames(const std::string& baseurl, const catalogue::LayerEntry& e) {
  // A strip with no count in either place is treated as a single still frame.
  if (e.frames) return *e.frames;
  const catalogue::ArtEntry* a = catalogue::ArtData::builtIn().find(catalogue::pictureKey(baseurl, e.file));
  return a ? a->frames : 1;
}

// The image group of the loaded yard: third-generation player yards draw as the main yard,
// their resource, stronghold and fortification cells as outposts.
std::uint32_t yardImageGroup() {
  // The result goes into both the request key and the cache group's name, so one kind of building
  // drawn in two yard groups gets two separate requests. Types not listed here keep their own
  // number.
  const std::uint32_t t = BASE::yardType();
  if (t == 101) return 0;
  if (t == 102 || t == 103 || t == 104) return 1;
  return t;
}

// The highest listed entry at or below `level`, down to 1.
template <class Sets>
auto entryAtOrBelow(const Sets& sets, int level) -> decltype(&sets.begin()->second) {
  auto it = sets.upper_bound(level);
  if (it == sets.begin()) return nullptr;
  --it;
  return it->first >= 1 ? &it->second : nullptr;
}
int entryLevelAtOrBelow(const std::map<int, catalogue::PictureSet>& sets, int level) {
  // upper_bound finds the first level above the one asked, so the entry before it is the answer:
  // with sets at 1, 3 and 6, level 5 lands on 6 and steps back to 3. Zero means there is nothing
  // to draw.
  auto it = sets.upper_bound(level);
  if (it == sets.begin()) return 0;
  --it;
  return it->first >= 1 ? it->first : 0;
}

// Tells whether a picture placed at `at`, in canvas units, overlaps the view. Edges that merely
// touch do not count, and without a scene everything passes.
bool meetsView(const RasterData& item, const Point& at) {
  const MAP* scene = MAP::instance();
  if (!scene) return true;
  const Rect size = RasterData::measure(item.data());
  const Rect& v = scene->viewRect();
  return at.x < v.right() && at.x + size.width > v.x && at.y < v.bottom() && at.y + size.height > v.y;
}

// What a building asks the image cache for one state of its kind's set at one level: the
// picture keys, the group's name and the state the set has pictures for. The same for every
// building of the kind, so made once: a battle's damaged and destroyed sets are asked of many
// buildings at once.
struct SetRequest {
  std::vector<std::string> keys;
  // The name under which the cache loads the pictures together; buildings with the same name share
  // one load.
  std::string group;
  // May differ from the state asked for: it is the default state when the set has no top picture
  // for the wanted one.
  std::string resolved;
};
struct SetRequestKey {
  // Compared by address, not by content, so an entry holds good only while the kind's image table
  // stays in place and unchanged.
  const catalogue::ImageData* images;
  std::uint32_t yardGroup;
  std::int64_t type;
  int level;
  std::string state;
  // Compares member by member in the order declared, which gives std::map the ordering it needs. A
  // new member joins the key by itself.
  auto operator<=>(const SetRequestKey&) const = default;
};
struct SetRequests {
  std::map<SetRequestKey, SetRequest> made;
};

// The reference returned points into a std::map, whose entries do not move when others are added,
// so a caller may keep it across further requests.
const SetRequest& setRequest(const catalogue::ImageData& images, const catalogue::ChosenSet& chosen, int level,
                             std::int64_t type, const std::string& state) {
  auto& made = GameContext::current().service<SetRequests>().made;
  SetRequestKey key{&images, yardImageGroup(), type, level, state};
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  const catalogue::PictureSet& entry = *chosen.set;
  SetRequest r;
  // The top layer alone decides for the whole set. Without a top picture for the state, every
  // layer falls back to the default state, so worn and unworn layers are not mixed.
  r.resolved = entry.find("top" + state) ? state : BFOUNDATION::k_STATE_DEFAULT;
  r.keys.reserve(BFOUNDATION::_IMAGE_NAMES.size());
  for (std::uint32_t slot = 0; slot < BFOUNDATION::_IMAGE_NAMES.size(); ++slot) {
    // The footprint is drawn at run time by showFootprint, so it has no picture to load.
    if (slot == BFOUNDATION::_RASTERDATA_FOOTPRINT) continue;
    if (const catalogue::LayerEntry* e = entry.find(std::string(BFOUNDATION::_IMAGE_NAMES[slot]) + r.resolved))
      r.keys.push_back(catalogue::pictureKey(images.baseurl, e->file));
  }
  // Built from the level of the chosen set, not the level asked for, so levels that share a set
  // also share a group. Yard group 0, type 20 and set level 3 give "0b20-3" followed by the
  // state's text.
  r.group = std::to_string(key.yardGroup) + "b" + std::to_string(type) + "-" + std::to_string(chosen.level) +
            r.resolved;
  return made.emplace(std::move(key), std::move(r)).first->second;
}

// The size of a kind's pictures at a level and state (0 normal, 1 damaged, 2 destroyed), by
// the layers' boxes: made once per kind, level and state and kept.
struct PictureSizeKey {
  const catalogue::ImageData* images;
  int level;
  int state;
  auto operator<=>(const PictureSizeKey&) const = default;
};
struct PictureShape {
  Point size;
  bool animated = false;  // the set has a first strip
};
struct PictureSizes {
  std::map<PictureSizeKey, PictureShape> made;
};

// Takes the smallest rectangle around the top and the strips. A top at (-40, -60) sized 80 by 90
// and a strip at (10, -80) sized 50 by 40 span -40 to 60 across and -80 to 30 down, so the size is
// 100 by 110.
PictureShape measurePictures(const catalogue::ImageData& images, int level, int state) {
  const std::optional<catalogue::ChosenSet> chosen = catalogue::chooseSet(images, level);
  if (!chosen || !chosen->set) return {};
  const catalogue::PictureSet& entry = *chosen->set;
  constexpr const char* kStates[3] = {BFOUNDATION::k_STATE_DEFAULT, BFOUNDATION::k_STATE_DAMAGED,
                                      BFOUNDATION::k_STATE_DESTROYED};
  const std::string wanted = kStates[state];
  // The same fallback as in setRequest, so the size measured belongs to the pictures Render asks
  // for.
  const std::string resolved = entry.find("top" + wanted) ? wanted : BFOUNDATION::k_STATE_DEFAULT;
  double left = 0, top = 0, right = 0, bottom = 0;
  // The first box sets all four edges. Growing from the initial zeros instead would pull the
  // building's origin into every size, even where no layer reaches it.
  bool any = false;
  for (const char* name : {"top", "anim", "anim2", "anim3"}) {
    const catalogue::LayerEntry* e = entry.find(name + resolved);
    if (!e) continue;
    const catalogue::Rect box = layerBox(images.baseurl, *e);
    // A layer without known geometry has an empty box and must not stretch the result.
    if (box.width <= 0 || box.height <= 0) continue;
    left = any ? std::min(left, box.x) : box.x;
    top = any ? std::min(top, box.y) : box.y;
    right = any ? std::max(right, box.x + box.width) : box.x + box.width;
    bottom = any ? std::max(bottom, box.y + box.height) : box.y + box.height;
    any = true;
  }
  // Asks whether the strip is listed, whatever its box, so a strip of unknown size still counts as
  // animated. With no usable box the size is zero by zero.
  return {{right - left, bottom - top}, entry.find("anim" + resolved) != nullptr};
}

}  // namespace

namespace {

PictureShape shapeOf(const BFOUNDATION& b) {
  const catalogue::ImageData* images =
      b._buildingProps && b._buildingProps->imageData ? &*b._buildingProps->imageData : nullptr;
  if (!images) return {};
  // Health is tested first, so a building at zero health counts as destroyed whatever
  // isCriticallyDamaged says.
  const int state = b.health() <= 0 ? 2 : b.isCriticallyDamaged() ? 1 : 0;
  const PictureSizeKey key{images, static_cast<int>(b._lvl.Get()), state};
  auto& made = GameContext::current().service<PictureSizes>().made;
  auto it = made.find(key);
  // Measured at the first ask for this level and state; later asks by any building of the kind
  // reuse it.
  if (it == made.end()) it = made.emplace(key, measurePictures(*images, key.level, state)).first;
  return it->second;
}

}  // namespace

Point BFOUNDATION::pictureSize() const { return shapeOf(*this).size; }

bool BFOUNDATION::showsFirstStrip() const { return shapeOf(*this).animated; }

// Measures all three states of the current level ahead of time, so pictureSize and showsFirstStrip
// find them ready when the building wears. A new level has its own entries, measured at the first
// ask unless this runs again.
void BFOUNDATION::KeepPictureSizes() const {
  const catalogue::ImageData* images =
      _buildingProps && _buildingProps->imageData ? &*_buildingProps->imageData : nullptr;
  if (!images) return;
  auto& made = GameContext::current().service<PictureSizes>().made;
  for (int state = 0; state < 3; ++state) {
    const PictureSizeKey key{images, static_cast<int>(_lvl.Get()), state};
    // Checked before emplace because the arguments are worked out first: without the test the set
    // would be measured again and the result thrown away.
    if (!made.count(key)) made.emplace(key, measurePictures(*images, key.level, state));
  }
}

Point BFOUNDATION::getRandomPointOnGraphic() const {
  // The simulation's generator is used, so each call moves its sequence on. The braces below fix
  // the order, x before y, which keeps the point the same for the same sequence.
  Random& r = simulationRandom();
  const Point size = pictureSize();
  // A quarter of the size to each side keeps the point in the middle half of the picture: 120 by
  // 80 gives x from -30 to 30 and y from -20 to 20, as an offset and not a yard position.
  const double w = size.x / 4, h = size.y / 4;
  return {r.rangeReal(-w, w), r.rangeReal(-h, h)};
}

namespace {

// Each building's damaged and destroyed picture sets, made once and kept.
template <class Fn>
void forEachWornSet(std::span<BFOUNDATION* const> buildings, Fn&& fn) {
  // Null entries and buildings without image data or a chosen set are passed over, so callers need
  // not filter the list.
  for (const BFOUNDATION* b : buildings) {
    const catalogue::ImageData* images =
        b && b->_buildingProps && b->_buildingProps->imageData ? &*b->_buildingProps->imageData : nullptr;
    if (!images) continue;
    const int level = static_cast<int>(b->_lvl.Get());
    const std::optional<catalogue::ChosenSet> chosen = catalogue::chooseSet(*images, level);
    if (!chosen) continue;
    for (const char* state : {BFOUNDATION::k_STATE_DAMAGED, BFOUNDATION::k_STATE_DESTROYED})
      fn(setRequest(*images, *chosen, level, b->_type, state));
  }
}

}  // namespace

void BFOUNDATION::KeepWornPictureRequests(std::span<BFOUNDATION* const> buildings) {
  // Each building asks once for each of its worn sets: the sets' groups get room for all of them.
  std::unordered_map<std::string, std::size_t> asking;
  // Counts requests, not buildings. Where a set has neither worn state, both resolve to the
  // default group and one building adds two to it.
  forEachWornSet(buildings, [&asking](const SetRequest& set) { ++asking[set.group]; });
  for (const auto& [group, n] : asking) ImageCache::KeepGroupCallbackRoom(group, n);
}

void BFOUNDATION::RequestWornPictures(std::span<BFOUNDATION* const> buildings) {
  // Once a set: the buildings sharing it ask again for themselves when they wear.
  std::set<std::string> asked;
  // No callback is passed: this only has the pictures loaded, and no building changes its look
  // here.
  forEachWornSet(buildings, [&asked](const SetRequest& set) {
    // insert reports true just for a name not seen before, which keeps it to one request per
    // group.
    if (asked.insert(set.group).second)
      ImageCache::GetImageGroupWithCallBack(set.group, set.keys, nullptr, true, 2, set.resolved);
  });
}

// --- requests ---

void BFOUNDATION::Render(const std::string& state) {
  // Returns before anything is recorded, so the first Render after the catch-up still sees the
  // state as new and asks for its pictures.
  if (GLOBAL::_catchup()) return;
  const int level = static_cast<int>(_lvl.Get());
  const catalogue::ImageData* images =
      _buildingProps && _buildingProps->imageData ? &*_buildingProps->imageData : nullptr;
  // Pictures are asked for only when the state or level differs from the last one recorded.
  // RenderClear(true) empties _renderState, which makes the next call ask again.
  if (!_renderState || state != *_renderState || level != _renderLevel) {
    _renderLevel = level;
    std::optional<catalogue::ChosenSet> chosen;
    if (images) chosen = catalogue::chooseSet(*images, level);
    _oldRenderState = _renderState;
    _renderState = state;
    if (chosen) {
      const SetRequest& set = setRequest(*images, *chosen, level, _type, state);
      const std::string& resolved = set.resolved;
      const bool worn = resolved == k_STATE_DAMAGED || resolved == k_STATE_DESTROYED;
      // These flags say which strips the new set has delivered. ImageCallback empties the slot of
      // each strip still marked false, so marking one true here is what keeps its old picture.
      _animLoaded = false;
      _anim2Loaded = false;
      _anim3Loaded = worn;  // a worn set keeps the previous third strip
      // The number ties a callback to its request. When a building goes from damaged to destroyed
      // quickly, the damaged pictures may arrive late and must not replace the newer ones.
      const std::uint64_t id = ++m_imageRequests;
      if (_imageCallbackHelpers.capacity() == 0) _imageCallbackHelpers.reserve(4);  // at the first, on load
      // Recorded, like the latest number below, before the cache is asked, so a callback running
      // inside that call would already find its request.
      _imageCallbackHelpers.push_back({id, resolved, chosen->level});
      m_latestImageRequest = id;
      ImageCache::GetImageGroupWithCallBack(
          set.group, set.keys,
          [self = m_slot.handle(), id](const Pictures& pictures, const std::string& groupState) {
            // The handle reads as null once the building is gone, so pictures arriving after that
            // are dropped.
            if (BFOUNDATION* b = self.get()) b->ImageCallback(pictures, groupState, id);
          },
          true, 2, resolved);
    }
  }

  // Fortification is handled apart from the state above: it is checked on every call, even when
  // the body's pictures need no change.
  const int fort = static_cast<int>(_fortification.Get());
  if (fort == _renderFortLevel) return;
  // Returns without recording the level, so the fortification drawn before stays.
  if (fort > 4) {
    LOGGER::Log("err", "Illegal fortification level " + std::to_string(fort));
    return;
  }
  _renderFortLevel = fort;
  const catalogue::ImageData* forts =
      _buildingProps && _buildingProps->fortImgData ? &*_buildingProps->fortImgData : nullptr;
  // Zero stands for no fortification data or no set at or below the level; otherwise the result is
  // a real key of the map, so at() below finds it.
  const int entryLevel = forts ? entryLevelAtOrBelow(forts->sets, fort) : 0;
  if (entryLevel == 0) return;
  const catalogue::PictureSet& entry = forts->sets.at(entryLevel);
  std::vector<std::string> keys;
  for (const char* name : {"front", "back"})
    if (const catalogue::LayerEntry* e = entry.find(name))
      keys.push_back(catalogue::pictureKey(forts->baseurl, e->file));
  std::weak_ptr<BFOUNDATION*> token = m_token;
  // The group's own state text belongs to whichever building asked first; the level this
  // building asked for travels with its own callback.
  ImageCache::GetImageGroupWithCallBack(
      "fort" + std::to_string(_type) + "-" + std::to_string(entryLevel), keys,
      [token, fort, entryLevel](const Pictures& pictures, const std::string&) {
        if (auto self = token.lock(); self && *self) (*self)->fortImagesArrived(pictures, fort, entryLevel);
      },
      true, 2, "fort" + std::to_string(fort));
}

// Empties the holders but leaves the raster slots alone, so the old layers stay on the canvas
// until new ones replace them. ImageCallback passes false because the recorded state is the one
// just arriving.
void BFOUNDATION::RenderClear(bool resetState) {
  if (m_isCleared) return;
  if (resetState) _renderState.reset();
  for (const SpritePtr& holder : {topContainer, animContainer, anim2Container, anim3Container})
    if (holder) holder->removeChildren();
}

// --- arrivals ---

void BFOUNDATION::ImageCallback(const Pictures& images, const std::string& /*state*/,
                                std::uint64_t requestId) {
  if (m_isCleared) return;
  auto pending = std::find_if(_imageCallbackHelpers.begin(), _imageCallbackHelpers.end(),
                              [&](const ImageRequest& r) { return r.id == requestId; });
  if (pending == _imageCallbackHelpers.end()) return;
  // Copied, since erasing the record ends the life of what `pending` points at.
  const ImageRequest request = *pending;
  _imageCallbackHelpers.erase(pending);
  // The record is removed first, so outdated requests do not pile up. With requests 5 and 6 sent,
  // the arrival of 5 is struck off and ignored, and 6 is drawn.
  if (requestId != m_latestImageRequest || !_buildingProps || !_buildingProps->imageData) return;
  const catalogue::ImageData& table = *_buildingProps->imageData;
  // The request holds the chosen set's own level, so an exact lookup is enough.
  auto set = table.sets.find(request.level);
  if (set == table.sets.end()) return;
  const catalogue::PictureSet& entry = set->second;
  const std::string& resolved = request.state;

  RenderClear(false);
  // The first load has no earlier state and passes silently. States are compared as resolved, so a
  // kind without damaged pictures gives no damage sound or smoke.
  if (_lastLoadedState) transitionEffects(*_lastLoadedState, resolved);
  _lastLoadedState = resolved;
  detachTickFast();
  const bool firstTop = !_rasterData[_RASTERDATA_TOP];
  const bool hasTop = entry.find("top" + resolved) != nullptr;

  for (const auto& [url, picture] : images) {
    if (!picture) continue;
    // Gives the entry of a layer when the arrived picture is the one it names, else null. Pictures
    // come back by key, so this is how each finds its slot.
    auto matches = [&](const std::string& name) -> const catalogue::LayerEntry* {
      const catalogue::LayerEntry* e = entry.find(name + resolved);
      return e && catalogue::pictureKey(table.baseurl, e->file) == url ? e : nullptr;
    };
    if (const catalogue::LayerEntry* e = matches("shadow")) {
      m_shadowBMD = picture;
      const catalogue::Rect box = layerBox(table.baseurl, *e);
      _offsets[_RASTERDATA_SHADOW] = {box.x, box.y};
      // The shadow stands at _mcBase, as in updateRasterData, and not at the building's own x and
      // y.
      const Point anchor = _mcBase ? Point{_mcBase->x(), _mcBase->y()} : Point{x, y};
      if (!_rasterPt[_RASTERDATA_SHADOW]) _rasterPt[_RASTERDATA_SHADOW] = std::make_shared<Point>();
      *_rasterPt[_RASTERDATA_SHADOW] = {anchor.x + box.x - MAP::kOffsetX, anchor.y + box.y - MAP::kOffsetY};
      if (RasterDataPtr& item = _rasterData[_RASTERDATA_SHADOW])
        item->setData(drawable(picture));
      else
        item = RasterData::create(drawable(picture), _rasterPt[_RASTERDATA_SHADOW], MAP::DEPTH_SHADOW,
                                  BlendMode::Multiply, true);
    } else if (matches("top")) {
      // Must come before setupHit, which reads this slot's picture and offset to find how high the
      // hit shape reaches.
      setupImage(_RASTERDATA_TOP, resolved, topContainer, entry, "top", drawable(picture), 0);
      setupHit(_RASTERDATA_TOP, request.level, resolved);
      // A new item starts at the unplaced depth; this gives it its real depth and visibility at
      // once.
      if (firstTop) updateRasterData();
    } else {
      for (int i = 0; i < 3; ++i) {
        const catalogue::LayerEntry* e = matches(kAnimNames[i]);
        if (!e) continue;
        AnimStrip& a = _anims[static_cast<std::size_t>(i)];
        a.strip = picture;
        (i == 0 ? _animLoaded : i == 1 ? _anim2Loaded : _anim3Loaded) = true;
        const catalogue::Rect box = layerBox(table.baseurl, *e);
        a.rect = {0, 0, box.width, box.height};
        a.frames = std::max(1, layerFrames(table.baseurl, *e));
        const bool fromZero =
            !_animRandomStart || (i == 0 && (_type == 9 || _type == 19 || _type == 25 || _type == 54));
        // Drawn from the cosmetic generator, so the moment pictures happen to arrive does not
        // shift the simulation's random sequence.
        a.tick = fromZero ? 0 : static_cast<int>(cosmeticRandom().range(0, a.frames - 2));
        // Each building plays its strip into its own bitmap, since others share the strip at
        // different ticks. The minimum of one pixel covers a box of unknown size.
        a.frame = std::make_shared<BitmapData>(std::max(1, value::toInt32(box.width)),
                                               std::max(1, value::toInt32(box.height)), true, 0);
        SpritePtr holder = i == 0 ? animContainer : i == 1 ? anim2Container : anim3Container;
        setupImage(kAnimSlots[i], resolved, holder, entry, kAnimNames[i], a.frame, 0);
        // The first strip starts ticking as soon as it is in; the second and third start it only
        // once all three flags are set. AnimFrame(false) shows the current tick without moving on.
        if (i == 0 || (_animLoaded && _anim2Loaded && _anim3Loaded)) {
          AnimFrame(false);
          attachTickFast();
        }
        // A set without a top picture takes its hit shape from its strips, or the building would
        // keep the shape of its previous pictures.
        if (!hasTop) setupHit(kAnimSlots[i], request.level, resolved);
        break;
      }
    }
  }

  const bool loaded[3] = {_animLoaded, _anim2Loaded, _anim3Loaded};
  for (int i = 0; i < 3; ++i) {
    // Strips the new set did not bring are dropped with their playing state, so an old animation
    // does not go on over the new pictures.
    if (loaded[i]) continue;
    clearSlot(kAnimSlots[i]);
    _anims[static_cast<std::size_t>(i)] = {};
  }
  AnimFrame(true);
}

void BFOUNDATION::transitionEffects(const std::string& from, const std::string& to) {
  const int level = static_cast<int>(_lvl.Get());
  const bool wall = _type == 17 || _type == 18;
  const Point at{x, y + _middle};
  // Only single steps downward have effects: default to damaged and damaged to destroyed. Repairs,
  // and a jump straight from default to destroyed, pass without sound or smoke.
  if (to == k_STATE_DESTROYED && from == k_STATE_DAMAGED) {
    SOUNDS::Play(_type == 14 ? "destroytownhall" : SOUNDS::DestroySoundIDForLevel(level));
    if (!wall) Smoke::CreatePoof(at, _middle, 1);
    if (_class != "wall" && _class != "trap" && _type != 15) Smoke::CreateStream(at);
  } else if (to == k_STATE_DAMAGED && from == k_STATE_DEFAULT) {
    SOUNDS::Play(SOUNDS::DamageSoundIDForLevel(level));
    if (!wall) Smoke::CreatePoof(at, _middle, 0.5);
  }
}

void BFOUNDATION::fortImagesArrived(const Pictures& images, int level, int entryLevel) {
  // `level` is the fortification asked for and `entryLevel` the set that serves it. If the
  // building has moved to another level since, this arrival is stale and is ignored.
  if (m_isCleared || _renderFortLevel != level || !_buildingProps || !_buildingProps->fortImgData) return;
  const catalogue::ImageData& table = *_buildingProps->fortImgData;
  auto set = table.sets.find(entryLevel);
  if (set == table.sets.end()) return;
  for (const auto& [url, picture] : images) {
    if (!picture) continue;
    for (const auto& [name, slot] :
         {std::pair{"front", _RASTERDATA_FORTFRONT}, std::pair{"back", _RASTERDATA_FORTBACK}}) {
      const catalogue::LayerEntry* e = set->second.find(name);
      if (!e || catalogue::pictureKey(table.baseurl, e->file) != url) continue;
      const catalogue::Rect box = layerBox(table.baseurl, *e);
      // The point has to exist before fillSlot, which hands it to a newly made item.
      placeSlot(slot, {box.x, box.y});
      fillSlot(slot, drawable(picture));
      break;
    }
  }
  updateRasterData();
}

void BFOUNDATION::setupImage(std::uint32_t slot, const std::string& state, const SpritePtr& holder,
                             const catalogue::PictureSet& entry, const std::string& imageSet,
                             const BitmapDataPtr& image, double /*depth*/) {
  Point offset;
  if (const catalogue::LayerEntry* e = entry.find(imageSet + state)) {
    // Relies on _buildingProps and its image data being present; ImageCallback checks both before
    // it calls this.
    const catalogue::Rect box = layerBox(_buildingProps->imageData->baseurl, *e);
    offset = {box.x, box.y};
  }
  placeSlot(slot, offset);
  fillSlot(slot, image);
  _rasterData[slot]->setVisible(_mc->visible());
  // Remembered so that updateRasterData can hide the layer whenever its holder is invisible.
  _sources[slot] = holder;
}

// --- slots ---

void BFOUNDATION::placeSlot(std::uint32_t slot, const Point& offset) {
  _offsets[slot] = offset;
  // The point is shared with the raster item, so it is made once and then written in place.
  // Replacing it would leave an existing item at the old position.
  if (!_rasterPt[slot]) _rasterPt[slot] = std::make_shared<Point>();
  *_rasterPt[slot] = {x + offset.x - MAP::kOffsetX, y + offset.y - MAP::kOffsetY};
}

void BFOUNDATION::fillSlot(std::uint32_t slot, const BitmapDataPtr& image) {
  // An existing item keeps its depth and point and just changes picture; a new one waits at the
  // unplaced depth for updateRasterData.
  if (RasterDataPtr& item = _rasterData[slot])
    item->setData(image);
  else
    item = RasterData::create(image, _rasterPt[slot], RasterData::kUnplacedDepth);
}

// Keeps the slot's point and offset, so it can be filled again; clearRasterData drops those too.
void BFOUNDATION::clearSlot(std::uint32_t slot) {
  if (_rasterData[slot]) _rasterData[slot]->clear();
  _rasterData[slot].reset();
  _sources[slot].reset();
}

void BFOUNDATION::clearRasterData() {
  for (std::uint32_t slot = 0; slot < _RASTERDATA_AMOUNT; ++slot) {
    clearSlot(slot);
    _rasterPt[slot].reset();
    _offsets[slot] = {};
  }
}

// --- refresh and animation ---

double BFOUNDATION::depthKey() const {
  // A _middle of zero counts as not set, and half the clip's height stands in for it.
  const double middle = _middle != 0 ? _middle : _mc->height() / 2;
  // Rows count a thousandfold, so lower buildings draw in front and x only settles ties within a
  // row: canvas x 250, y 300 and middle 40 give 340250. The floor keeps buildings above the shadow
  // depth.
  return std::max<double>(MAP::DEPTH_SHADOW + 1, (y - MAP::kOffsetY + middle) * 1000 + (x - MAP::kOffsetX));
}

void BFOUNDATION::updateRasterData() {
  if (m_isCleared) return;
  if (_mcHit) _mcHit->setPosition(x, y);
  const double key = depthKey();
  std::uint32_t highest = 0;
  for (std::uint32_t slot = 1; slot < _RASTERDATA_AMOUNT; ++slot)
    if (_rasterData[slot]) highest = slot;
  // One below the highest filled slot, the same step a layer in that slot adds to the key: slot 5
  // gives 4. With none filled it is zero.
  m_baseDepth = highest > 0 ? highest - 1 : 0;
  for (std::uint32_t slot = 1; slot < _RASTERDATA_AMOUNT; ++slot) {
    RasterData* item = _rasterData[slot].get();
    if (!item) continue;
    // Layers stack in slot order from the key upward: with key 340250, slot 3 gets 340252. The
    // back fortification goes one below the key, behind the building's other layers.
    item->setDepth(slot == _RASTERDATA_FORTBACK ? key - 1 : key + slot - 1);
    // Written through the shared point, so the item moves without being told.
    Point& at = *_rasterPt[slot];
    at = {x + _offsets[slot].x - MAP::kOffsetX, y + _offsets[slot].y - MAP::kOffsetY};
    const bool switchedOff = _sources[slot] && !_sources[slot]->visible();
    item->setVisible(!switchedOff && meetsView(*item, at) && _mc->visible());
    item->setAlpha(_mc->alpha());
  }
  // A blocked spot under the building on the pointer shows above every building, so the
  // player sees why a release there would not set it down even where others stand in front.
  if (RasterData* mark = _rasterData[_RASTERDATA_FOOTPRINT].get();
      mark && _mcFootprint && _mcFootprint->currentFrame() == 2 && (GLOBAL::_newBuilding() == this || _moving))
    mark->setDepth(RasterData::kUnplacedDepth - 1);
  // Handled outside the loop because it follows _mcBase and keeps the shadow depth it was made
  // with, instead of one from the key.
  if (RasterData* shadow = _rasterData[_RASTERDATA_SHADOW].get()) {
    const Point anchor = _mcBase ? Point{_mcBase->x(), _mcBase->y()} : Point{x, y};
    Point& at = *_rasterPt[_RASTERDATA_SHADOW];
    at = {anchor.x + _offsets[_RASTERDATA_SHADOW].x - MAP::kOffsetX,
          anchor.y + _offsets[_RASTERDATA_SHADOW].y - MAP::kOffsetY};
    // While moving or being placed the footprint display decides the shadow's visibility.
    if (!_moving && GLOBAL::_newBuilding() != this)
      shadow->setVisible(meetsView(*shadow, at) && (!_mcBase || _mcBase->visible()));
  }
  GameObject::updateRasterData();
}

void BFOUNDATION::AnimFrame(bool advance) {
  if (GLOBAL::_catchup()) return;
  bool drawn = false;
  for (int i = 0; i < 3; ++i) {
    AnimStrip& a = _anims[static_cast<std::size_t>(i)];
    // Skips strips not loaded or cleared, whose state ImageCallback has reset.
    if (!a.strip || !a.frame) continue;
    // Frames lie side by side in the strip: tick 7 of a strip 64 wide copies from x 448.
    a.rect.x = a.rect.width * a.tick;
    a.frame->copyPixels(
        *a.strip,
        IntRect{value::toInt32(a.rect.x), 0, value::toInt32(a.rect.width), value::toInt32(a.rect.height)},
        Point{0, 0});
    drawn = true;
    if (!advance) continue;
    int step = 1;
    // Overdrive speeds up just the first strip of resource buildings, up to and including its end
    // time; the other strips keep moving one frame at a time.
    if (i == 0 && _class == "resource" && GLOBAL::_harvesterOverdrive() >= GLOBAL::Timestamp() &&
        GLOBAL::_harvesterOverdrivePower().Get() > 0)
      step = static_cast<int>(GLOBAL::_harvesterOverdrivePower().Get());
    a.tick += step;
    // Passing the end restarts at frame 0 and drops the excess: with 30 frames, tick 28 and a step
    // of 4 reach 32 and go back to 0, not 2.
    if (a.tick >= a.frames) a.tick = 0;
  }
  if (drawn) updateRasterData();
}

void BFOUNDATION::attachTickFast() {
  // One listener at most, though several strips may ask for it in one arrival; a second would run
  // TickFast twice a frame.
  if (m_tickFastListener.value != 0) return;
  // The listener holds a weak token, so it neither keeps the building alive nor calls into one
  // that is gone.
  std::weak_ptr<BFOUNDATION*> token = m_token;
  m_tickFastListener = _mc->addEventListener(events::kEnterFrame, [token](Event&) {
    if (auto self = token.lock(); self && *self) (*self)->TickFast();
  });
}

void BFOUNDATION::detachTickFast() {
  if (m_tickFastListener.value == 0) return;
  _mc->removeEventListener(m_tickFastListener);
  // Resetting the number lets attachTickFast register again.
  m_tickFastListener = {};
}

}  // namespace qf
