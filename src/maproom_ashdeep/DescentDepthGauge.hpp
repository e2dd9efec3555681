#pragma once
// The depth gauge both descent views draw: a bar as long as the depth on the view's scale,
// the depth label and its warning taking turns once a second while deeper than 8.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/timers.hpp"
#include "platform/display/display_object.hpp"

namespace qf {

class TextField;
namespace clips {
class LibraryClip;
}

class DescentDepthGauge {
 public:
  static constexpr double kFullBar = 100;
  static constexpr int kAlwaysBoth = 8;  // at this depth or less both texts show
  static constexpr std::int64_t kFlipMs = 1000;

  explicit DescentDepthGauge(int maxDepth);
  // Takes tDepth, tDepth2 and depthBar.mcBar of the view's art.
  void bind(const clips::LibraryClip& art);
  // Width of the bar at a level: 100 / maxDepth per level, never under 1.
  double barWidth(int level) const;
  // Keeps the level and its texts and sizes the bar.
  void set(int level, std::string text, std::string text2);
  // Flips the turn and shows the texts for it.
  void flip();
  // (Re)starts the one-second turn, calling `check` each time.
  void start(std::function<void()> check);
  void stop();
  bool running() const { return _t.running(); }

  const int maxDepth;
  int currLvl = 0;
  std::string depthTxt, depthTxt2;
  bool depthFlip = false;
  std::shared_ptr<TextField> tDepth, tDepth2;
  DisplayObjectPtr mcBar;

 private:
  TimerScope timers_;
  TimerHandle _t;
};

}  // namespace qf
