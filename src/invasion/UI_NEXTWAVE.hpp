#pragma once
// The invasion event's next-wave bar: a button just above the right end of the bottom menu
// that names the next wave, starts a round when clicked and lists the wave's monsters while
// the pointer rests on it. The bottom menu makes it again at each set-up and keeps it hidden.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Event;
class bubblepopupDownBuff;

class UI_NEXTWAVE : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "NEXTWAVEBAR_CLIP";
  static constexpr double kBubbleX = 20, kBubbleY = -20, kBubbleArrowX = 30;
  static std::shared_ptr<UI_NEXTWAVE> create();

  // Sets the event up (once per program run) and wires the bar.
  void Setup();
  void Resize();
  // The bar may be shown: build mode on the main yard past the tutorial, the event's week
  // running, a wave left and no round running.
  static bool ShouldDisplay();
  // The label of wave n; above the last wave the bar hides.
  void SetWave(int n);
  void WaveShow(Event* event = nullptr);
  void WaveHide(Event* event = nullptr);

  clips::LibraryClipPtr mcHit() const { return child<clips::LibraryClip>("mcHit"); }
  std::shared_ptr<TextField> tR() const { return child<TextField>("tR"); }
  const std::shared_ptr<bubblepopupDownBuff>& bubble() const { return bubble_; }

 private:
  std::shared_ptr<bubblepopupDownBuff> bubble_;
};

}  // namespace qf
