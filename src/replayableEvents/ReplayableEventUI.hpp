#pragma once
// The event bar above the bottom menu: title or title picture, the event's picture, a
// countdown to its next date, the progress in percent, and help and action buttons. Its frame
// and action button are chosen once, when it is set up: a bar made before the start keeps its
// pre-start look and asks the player to reload once the start has passed.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "replayableEvents/IReplayableEventUI.hpp"

namespace qf {

class ReplayableEventUI : public clips::LibraryClip, public IReplayableEventUI {
 public:
  static constexpr const char* kArt = "EventsBar_CLIP";
  static constexpr double k_BACKGROUND_WIDTH = 290, k_HELP_X = 272;
  static constexpr double k_LEFT = 35, k_BOTTOM_GAP = 10, k_CHAT_GAP = 53;

  static std::shared_ptr<ReplayableEventUI> create();

  DisplayObjectPtr eventUI() override { return shared_from_this(); }
  void setup(const std::shared_ptr<ReplayableEvent>& event) override;
  void update() override;

  const std::shared_ptr<ReplayableEvent>& event() const { return event_; }

 private:
  void loadPictures();
  void place();
  std::shared_ptr<ReplayableEvent> event_;
  std::string imageLoaded_, titleImageLoaded_;
};

}  // namespace qf
