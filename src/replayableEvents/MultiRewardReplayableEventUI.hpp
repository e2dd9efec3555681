#pragma once
// The event bar with a reward ribbon per rewarded quota: a countdown, a progress bar with one
// coloured section per reward, help and action buttons. It follows the event's start and end
// while it lives.
#include <memory>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "replayableEvents/IReplayableEventUI.hpp"

namespace qf {

// One drawn section of the progress bar and its reward slot: pointing at either lifts the
// slot's picture and ribbon and fills the section.
class RewardGraphics {
 public:
  static constexpr std::uint32_t k_OUTLINE_COLOR = 0xA8A8A8;
  static constexpr double k_LIFT = -50, k_LIFT_SECONDS = 0.25;
  RewardGraphics(std::shared_ptr<Sprite> fill, std::shared_ptr<clips::LibraryClip> ribbon);
  ~RewardGraphics();
  RewardGraphics(const RewardGraphics&) = delete;
  RewardGraphics& operator=(const RewardGraphics&) = delete;

  const std::shared_ptr<Sprite>& fill() const { return fill_; }
  const std::shared_ptr<clips::LibraryClip>& ribbon() const { return ribbon_; }
  double width() const { return width_; }
  double height() const { return height_; }
  bool lifted() const { return lifted_; }
  void over();
  void out();

 private:
  void draw(double fillAlpha);
  void lift(double y);
  std::shared_ptr<Sprite> fill_;
  std::shared_ptr<clips::LibraryClip> ribbon_;
  double width_, height_;
  bool lifted_ = false;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, ListenerId>> listeners_;
  fx::TweenScope tweens_;
};

class MultiRewardReplayableEventUI : public clips::LibraryClip, public IReplayableEventUI {
 public:
  static constexpr const char* kArt = "MultiRewardEventsBar";
  static constexpr std::uint32_t k_REWARD_COLOR = 15924337;    // 0xF2FC71
  static constexpr std::uint32_t k_PROGRESS_COLOR = 8567294;   // 0x82B9FE
  static constexpr double k_BUFFER = 0.25;
  static constexpr int k_SLOTS = 3;

  static std::shared_ptr<MultiRewardReplayableEventUI> create();

  DisplayObjectPtr eventUI() override { return shared_from_this(); }
  void setup(const std::shared_ptr<ReplayableEvent>& event) override;
  void update() override;

  const std::vector<std::unique_ptr<RewardGraphics>>& rewardGraphics() const { return rewards_; }
  const std::shared_ptr<Shape>& progressFill() const { return progressFill_; }

 private:
  void placeRewards();
  std::shared_ptr<ReplayableEvent> event_;
  std::vector<std::unique_ptr<RewardGraphics>> rewards_;
  std::shared_ptr<Shape> progressFill_ = std::make_shared<Shape>();
};

}  // namespace qf
