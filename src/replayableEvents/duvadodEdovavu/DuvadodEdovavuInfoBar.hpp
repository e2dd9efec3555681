#pragma once
// Duvadod Edovavu's bar at the bottom left of the screen: the countdown to the next phase,
// the progress to the next goal with its icon, and a click that opens the page due now. It
// sits above the chat box when there is one.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class DuvadodEdovavuInfoBar : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "DuvadodEdovavuBar_CLIP";
  static constexpr double kFullWidth = 100;
  static constexpr double kLeft = 35, kBottomGap = 10, kAboveChat = 53;

  static std::shared_ptr<DuvadodEdovavuInfoBar> create();
  ~DuvadodEdovavuInfoBar() override;

  // Set up, placed and updated on every display frame from now on.
  void start();
  // No more updates; the bar stays where it is.
  void stop();
  void Setup();
  void Update();

  bool updating() const { return frameListener_ != ListenerId{}; }
  const std::string& iconPath() const { return iconPath_; }

 private:
  void updateTexts();
  void updateIcon();
  void place();

  ListenerId frameListener_{}, clickListener_{};
  std::string iconPath_;
};

}  // namespace qf
