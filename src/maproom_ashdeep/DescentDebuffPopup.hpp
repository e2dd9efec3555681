#pragma once
// The warning of a deep descent attack: how deep the fight is and how much of the descent is
// behind, refreshed every second while it shows in the top bar. The descent's own art and
// depth texts come with the realm; until then it shows the level and a depth bar.
#include <memory>

#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class DescentDebuffPopup : public Sprite {
 public:
  static constexpr double kFromRight = 160, kBelowSound = 20, kBarWidth = 120;
  static std::shared_ptr<DescentDebuffPopup> create();
  DescentDebuffPopup();
  // Shows the warning for the level in the top bar.
  void Show(int level);
  // Takes the warning away and clears the bar's hold on it.
  void Hide();
  int level() const { return level_; }
  const std::shared_ptr<TextField>& depthText() const { return depth_; }

 private:
  void refresh();
  std::shared_ptr<TextField> depth_;
  std::shared_ptr<Shape> bar_;
  TimerScope timers_;
  TimerHandle timer_;
  int level_ = 0;
};

}  // namespace qf
