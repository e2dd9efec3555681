#pragma once
// The Bolt's blink across the last stretch of its path: ten jumps, each a tenth of the
// distance to the path's end measured when the blink began, on top of its own walking.
// Meanwhile it is translucent and cannot be targeted.
#include <cstdint>

#include "monsters/components/Component.hpp"

namespace qf {

class Blink : public Component {
 public:
  static constexpr double k_BLINK_OPACITY = 0.3;

  explicit Blink(std::int32_t maxBlinkPoints = 10);

  std::int32_t m_maxBlinkPoints;
  std::int32_t m_blinkPoints = 0;    // jumps left; 0: not blinking
  std::int32_t m_blinkDistance = 0;  // pixels per jump

  void tick(std::int32_t n = 1) override;
  // Whether the end of the owner's path is near enough, by its power level, to blink to.
  bool isInBlinkRange() const;
  bool blinking() const { return m_blinkPoints != 0; }

 private:
  void startBlink();
  void jumpTowardPathEnd();
  void stopBlink();
};

}  // namespace qf
