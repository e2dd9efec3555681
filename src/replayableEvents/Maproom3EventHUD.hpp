#pragma once
// The event banner of the hex map's event: its picture, a countdown and the event experience,
// with an information button for the event store. It sits directly above the map HUD's
// bottom-left bar (or the open chat, or the screen's foot) and follows the event's start and
// end while it lives.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "replayableEvents/IReplayableEventUI.hpp"

namespace qf {

class Maproom3EventHUD : public clips::LibraryClip, public IReplayableEventUI {
 public:
  static constexpr const char* kArt = "MR3EventHUD_CLIP";
  static constexpr int k_preEventState = 1, k_duringEventState = 2, k_postEventState = 3;

  static std::shared_ptr<Maproom3EventHUD> create();

  DisplayObjectPtr eventUI() override { return shared_from_this(); }
  void setup(const std::shared_ptr<ReplayableEvent>& event) override;
  void update() override;
  // Placement above the map's left bar.
  void resize();

  int state() const { return state_; }

 private:
  int currentState() const;
  void updateState();
  std::shared_ptr<ReplayableEvent> event_;
  int state_ = 0;
  DisplayObjectPtr picture_;
  std::string pictureKey_;
};

}  // namespace qf
