/*
 * Turns a record's image data into picture keys and placed layers, without loading any picture.
 * For the yard, yardPicture picks a set by level, settles the state that the set can show, then
 * places each layer from the art table and the data's own overrides. For the menu tile and the
 * window, a silhouette comes first, then (window only) a button set, then the older button list,
 * then a picture named by the type's id. The functions keep no state, so results depend on the
 * arguments alone.
 */
#include "catalogue/images.hpp"

#include <algorithm>

namespace qf::catalogue {

std::string_view stateSuffix(PictureState s) {
  switch (s) {
    case PictureState::Normal:
      return "";
    case PictureState::Damaged:
      return "damaged";
    case PictureState::Destroyed:
      return "destroyed";
    case PictureState::Open:
      return "open";
  }
  return "";
}

PictureState stateForHealth(double health, double maxHealth) {
  // Tested first, so a maximum of 0 with health 0 gives Destroyed. Exactly half is still Normal:
  // 50 of 100 is not damaged, 49 is.
  if (health <= 0) return PictureState::Destroyed;
  if (health < maxHealth / 2) return PictureState::Damaged;
  return PictureState::Normal;
}

std::string pictureKey(std::string_view baseurl, std::string_view file) {
  std::string key;
  key.reserve(baseurl.size() + file.size());
  key += baseurl;
  key += file;
  return key;
}

// The result points into `images`, which must outlive it. Level 0 or less accepts set 1 alone,
// with no fallback to another key.
std::optional<ChosenSet> chooseSet(const ImageData& images, int buildingLevel) {
  if (images.sets.empty()) return std::nullopt;
  if (buildingLevel <= 0) {
    const auto it = images.sets.find(1);
    if (it == images.sets.end()) return std::nullopt;
    return ChosenSet{1, &it->second};
  }
  // The set at the level, else the highest key below it.
  auto it = images.sets.upper_bound(buildingLevel);
  // Every key is above the level, so there is no set to step back to. With keys 1, 3 and 6, level
  // 5 finds 6 and steps back to 3.
  if (it == images.sets.begin()) return std::nullopt;
  --it;
  return ChosenSet{it->first, &it->second};
}

namespace {

std::string layerName(std::string_view base, PictureState s) {
  std::string name(base);
  name += stateSuffix(s);
  return name;
}

struct BaseLayer {
  std::string_view name;
  LayerRole role;
  bool strip;
};
constexpr BaseLayer kBuildingLayers[] = {
    {"shadow", LayerRole::Shadow, false}, {"top", LayerRole::Top, false},    {"anim", LayerRole::Anim, true},
    {"anim2", LayerRole::Anim2, true},    {"anim3", LayerRole::Anim3, true},
};

// Settles a layer's box and frame count from the weakest source to the strongest: the art table,
// then the entry's own fields. A picture unknown to the art table keeps the default box unless the
// entry gives one.
YardLayer resolve(LayerRole role, bool strip, std::string name, const std::string& baseurl,
                  const LayerEntry& e, const ArtData& art) {
  YardLayer l;
  l.role = role;
  l.layerName = std::move(name);
  l.key = pictureKey(baseurl, e.file);
  l.strip = strip;
  l.multiply = role == LayerRole::Shadow;
  const ArtEntry* a = art.find(l.key);
  if (a) {
    l.box = {a->anchor.x, a->anchor.y, a->width, a->height};
    l.frames = a->frames;
  }
  // A rect replaces position and size together; a point, applied after it, moves only the corner
  // and keeps the size.
  if (e.rect) l.box = *e.rect;
  if (e.point) {
    l.box.x = e.point->x;
    l.box.y = e.point->y;
  }
  if (e.frames) l.frames = *e.frames;
  // Comes last so that a frame count from either source cannot make a still layer animate.
  if (!strip) l.frames = 1;
  return l;
}

}  // namespace

// Only the "top" layer decides. A set with "animdamaged" but no "topdamaged" is drawn wholly in
// the normal state.
PictureState effectiveState(const PictureSet& set, PictureState requested) {
  if (requested == PictureState::Normal) return requested;
  return set.find(layerName("top", requested)) ? requested : PictureState::Normal;
}

std::optional<YardPicture> yardPicture(const BuildingProps& rec, int level, PictureState requested,
                                       int fortification, const ArtData& art) {
  if (!rec.imageData) return std::nullopt;
  const auto chosen = chooseSet(*rec.imageData, level);
  if (!chosen) return std::nullopt;
  YardPicture out;
  out.setLevel = chosen->level;
  out.state = effectiveState(*chosen->set, requested);

  std::vector<YardLayer> building;
  for (const BaseLayer& b : kBuildingLayers) {
    std::string name = layerName(b.name, out.state);
    // Each layer is looked up by itself in the settled state; one that the set lacks is left out,
    // not replaced by its normal picture.
    if (const LayerEntry* e = chosen->set->find(name))
      building.push_back(resolve(b.role, b.strip, std::move(name), rec.imageData->baseurl, *e, art));
  }

  // Overlays of fortification levels 1 to 4.
  std::optional<YardLayer> back, front;
  // Overlays need a set for exactly this fortification level, and their names carry no state
  // suffix, so they look the same at any health.
  if (rec.fortImgData && fortification >= 1 && fortification <= 4) {
    const auto it = rec.fortImgData->sets.find(fortification);
    if (it != rec.fortImgData->sets.end()) {
      if (const LayerEntry* e = it->second.find("back"))
        back = resolve(LayerRole::FortBack, false, "back", rec.fortImgData->baseurl, *e, art);
      if (const LayerEntry* e = it->second.find("front"))
        front = resolve(LayerRole::FortFront, false, "front", rec.fortImgData->baseurl, *e, art);
    }
  }

  // Bottom to top: shadow, fortification back, top, anim, anim2, anim3, fortification front.
  for (YardLayer& l : building)
    if (l.role == LayerRole::Shadow) out.layers.push_back(l);
  // Must sit between the two loops: the back overlay covers the shadow but stays behind the
  // building. The loops copy layers because `building` is read again below.
  if (back) out.layers.push_back(*back);
  for (YardLayer& l : building)
    if (l.role != LayerRole::Shadow) out.layers.push_back(l);
  if (front) out.layers.push_back(*front);

  for (const YardLayer& l : building) {
    if (l.role == LayerRole::Top) {
      out.hitAreaAt = Point{l.box.x, l.box.y};
      break;
    }
  }
  // Without a top layer, the first strip in the order anim, anim2, anim3 gives the point. A
  // picture with neither leaves it unset.
  if (!out.hitAreaAt) {
    for (const YardLayer& l : building) {
      if (l.strip) {
        out.hitAreaAt = Point{l.box.x, l.box.y};
        break;
      }
    }
  }
  return out;
}

Rect stripFrame(const YardLayer& strip, int frame) {
  // At least 1, since a zero count would make the remainder below divide by zero.
  const int frames = std::max(strip.frames, 1);
  // The second remainder brings negative frames into range: with 4 frames, -1 becomes 3 and 5
  // becomes 1.
  const int f = ((frame % frames) + frames) % frames;
  return {f * strip.box.width, 0, strip.box.width, strip.box.height};
}

std::string buttonKey(std::string_view entry) {
  std::string key = "buildingbuttons/";
  key += entry;
  key += ".jpg";
  return key;
}

std::string fortifyButtonKey(int fortificationLevel) {
  return "fortifybuttons/fort" + std::to_string(std::clamp(fortificationLevel, 1, 4)) + ".png";
}

namespace {

const ButtonSet* lowestSet(const ButtonImageData& d) {
  return d.sets.empty() ? nullptr : &d.sets.begin()->second;
}

std::string defaultButtonKey(const BuildingProps& rec) {
  return "buildingbuttons/" + std::to_string(rec.id) + ".jpg";
}

// Steps shared by the tile and the window: the stored level's button, then (window only)
// the level's button, then the first, then the type's default picture.
std::string buttonFallback(const BuildingProps& rec, std::optional<int> storedLevel,
                           std::optional<int> level) {
  if (rec.buildingbuttons && !rec.buildingbuttons->empty()) {
    const auto& list = *rec.buildingbuttons;
    const int n = static_cast<int>(list.size());
    // Levels count from 1 and the list from 0. With three entries, a stored level of 5 is skipped
    // and level 2 takes the second entry.
    if (storedLevel && *storedLevel >= 1 && *storedLevel <= n)
      return buttonKey(list[static_cast<std::size_t>(*storedLevel - 1)]);
    if (level && *level >= 1 && *level <= n) return buttonKey(list[static_cast<std::size_t>(*level - 1)]);
    return buttonKey(list.front());
  }
  return defaultButtonKey(rec);
}

}  // namespace

// Looks at the lowest-keyed set only. A true result guarantees that upgradeImgData and that set's
// silhouette exist, and the callers dereference both without checking again.
bool silhouetteApplies(const BuildingProps& rec, bool requirementsMet) {
  if (!rec.upgradeImgData || requirementsMet || rec.isRewarded()) return false;
  const ButtonSet* first = lowestSet(*rec.upgradeImgData);
  return first && first->silhouette_img.has_value();
}

std::string tilePictureKey(const BuildingProps& rec, const TileContext& ctx) {
  if (!ctx.anyStanding && silhouetteApplies(rec, ctx.requirementsMet))
    return pictureKey(rec.upgradeImgData->baseurl, *lowestSet(*rec.upgradeImgData)->silhouette_img);
  // Passing no level skips the level step, so a tile without a usable stored level shows the first
  // button of the list.
  return buttonFallback(rec, ctx.storedLevel, std::nullopt);
}

bool tileSortsAsNotYetPossible(const BuildingProps& rec, const TileContext& ctx) {
  return !rec.isDecoration() && !ctx.anyStanding && silhouetteApplies(rec, ctx.requirementsMet);
}

std::string windowPictureKey(const BuildingProps& rec, WindowMode mode, const WindowContext& ctx) {
  // Shows the level being fortified to, capped at 4: fortification 2 shows picture 3, and 4 stays
  // at 4.
  if (mode == WindowMode::Fortify) return fortifyButtonKey(std::min(ctx.fortification + 1, 4));
  // Build mode ignores ctx.level, which leads to set 1 below, or to the lowest set if there is no
  // 1.
  const int level = mode == WindowMode::Build ? 0 : ctx.level;
  if (rec.upgradeImgData) {
    const ButtonImageData& d = *rec.upgradeImgData;
    // Unlike the tile, the window has no check for a building already standing.
    if (silhouetteApplies(rec, ctx.requirementsMet))
      return pictureKey(d.baseurl, *lowestSet(d)->silhouette_img);
    const ButtonSet* set = nullptr;
    if (level <= 0) {
      const auto it = d.sets.find(1);
      set = it != d.sets.end() ? &it->second : lowestSet(d);
    } else {
      // An upgrade previews the next level, but only if that exact set exists. With keys 1, 2 and
      // 4, level 3 shows 4, while level 2 finds no 3 and falls back to 2.
      if (mode == WindowMode::Upgrade) {
        const auto it = d.sets.find(level + 1);
        if (it != d.sets.end()) set = &it->second;
      }
      if (!set) {
        auto it = d.sets.upper_bound(level);
        set = it == d.sets.begin() ? lowestSet(d) : &std::prev(it)->second;
      }
    }
    // Null only when the record has no button sets at all; the older button list then decides.
    if (set) return pictureKey(d.baseurl, set->img);
  }
  return buttonFallback(rec, ctx.storedLevel, level);
}

// Leaves out the default button made from the id and the fortify buttons, as no image data names
// them.
std::vector<std::string> pictureKeysOf(const BuildingProps& rec) {
  std::vector<std::string> keys;
  const auto addImages = [&](const std::optional<ImageData>& d) {
    if (!d) return;
    for (const auto& [level, set] : d->sets)
      for (const auto& [name, entry] : set.layers) keys.push_back(pictureKey(d->baseurl, entry.file));
  };
  const auto addButtons = [&](const std::optional<ButtonImageData>& d) {
    if (!d) return;
    for (const auto& [level, set] : d->sets) {
      keys.push_back(pictureKey(d->baseurl, set.img));
      if (set.silhouette_img) keys.push_back(pictureKey(d->baseurl, *set.silhouette_img));
    }
  };
  addImages(rec.imageData);
  addImages(rec.fortImgData);
  addButtons(rec.upgradeImgData);
  addButtons(rec.thumbImgData);
  if (rec.buildingbuttons)
    for (const std::string& b : *rec.buildingbuttons) keys.push_back(buttonKey(b));
  // Added as it stands, with no baseurl in front.
  if (rec.lockedButtonOverlay) keys.push_back(*rec.lockedButtonOverlay);
  // Sorting must come first, because unique removes only neighbouring duplicates.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace qf::catalogue
