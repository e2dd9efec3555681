#pragma once
// The looting contest as an event kind: its bar's button opens the cage window's Vodudaz tab
// and its progress is the loot's place between the thresholds. The event library does not
// hold it, so no player is offered it or has it restored.
#include "replayableEvents/ReplayableEvent.hpp"

namespace qf {

class KingOfTheHill : public ReplayableEvent {
 public:
  static constexpr std::uint32_t ID = 4;
  static constexpr double k_START_DATE = 1339441200;  // 11 June 2012, 19:00 UTC
  static constexpr std::uint32_t k_DURATION = 604800;
  KingOfTheHill();
  using ReplayableEvent::score;
  void score(double v) override;
  bool hasCompletedEvent() const override { return false; }
  void pressedActionButton() override;
  bool doesQualify() override { return false; }
};

}  // namespace qf
