#pragma once
// The starter kit chooser of an outpost: the three kits with their pictures and prices, the
// resource purchase (with a Radud top-up for a shortfall), the outright Radud purchase, and the
// building of a kit into the yard.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class Button;
class Event;

class popup_prefab : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_prefab";

  // A kit's layout, decoded afresh on every call, and its price: twigs, pebbles, putty and
  // the Radud it costs outright. Neither for a number outside 1 to 3.
  struct Kit {
    value::Json buildings;
    std::vector<SecNum> costs;
  };
  static Kit GetBuildings(int kit);

  static std::shared_ptr<popup_prefab> Create();

  std::function<void(Event&)> Enlarge(int kit);
  void ThumbnailLoaded(const std::string& key, const Picture& picture, const ImageCache::Extra& extra);
  std::function<void(Event&)> PreSelect(int kit);
  std::function<void(Event&)> PreBuyOutright(int kit, std::int64_t shownPrice);
  void Select(int kit);
  void PayForKit(int kit, std::int32_t price);
  void BuyOutright(int kit, std::int64_t shownPrice);
  void BuildKit(int kit, bool instant = false);

  std::shared_ptr<Button> resourceButton(int kit) const;
  std::shared_ptr<Button> radudButton(int kit) const;

  bool _triggered = false;

 private:
  void open();
  std::weak_ptr<popup_prefab> weakSelf();
  // With more than the core in the yard, the warning first; its button goes on.
  void afterWarning(std::function<void()> purchase);
};

}  // namespace qf
