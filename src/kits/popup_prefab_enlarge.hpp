#pragma once
// A starter kit's large picture, on the top layer over its own blocker (not in the popup
// queue: it lies over the chooser until closed).
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

class Event;

class popup_prefab_enlarge : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_prefab_enlarge";
  static std::shared_ptr<popup_prefab_enlarge> Create();

  void Setup(int kit);
  void ShowImage(const std::string& key, const Picture& picture);
  void Center();
  void Hide(Event* event = nullptr);
};

}  // namespace qf
