#pragma once
// Buildings that open a service of another part of the game: the wild-monster baiter (19),
// the yard planner building (10), the general store (12) and the radio (113). The first three
// keep the hub's handle to themselves while they stand built.
#include <cstdint>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

// The moments a service building announces with the built window and its feed story.
enum class ServicePopup { BaiterBuilt, BaiterUpgraded, PlannerBuilt };
// Queues the window of the moment; `level` fills the texts that name one.
void showServicePopup(ServicePopup which, std::int64_t level);

class BUILDING19 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING19, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 19;
  static constexpr int kLoopEnd = 40;  // the raid loop plays cells 1 to 40; cell 0 is the rest
  BUILDING19();

  int _frameNumber = 0;  // frames counted by TickFast

  void Description() override;
  void TickFast() override;
  void Upgraded() override;
  void RecycleC() override;
  void Constructed() override;
  void Setup(const Json& record) override;
};

class BUILDING10 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING10, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 10;
  BUILDING10();

  void RecycleC() override;
  void Constructed() override;
  void Setup(const Json& record) override;
  // The planner's handle outlives yard loads, so the building drops it when it goes.
  void clear() override;
};

class BUILDING12 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING12, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 12;
  BUILDING12();

  void Tick(int seconds) override;
  void Cancel() override;
  void RecycleC() override;
  void Constructed() override;
  void Setup(const Json& record) override;
};

class BUILDING113 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING113, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 113;
  BUILDING113();

  void Description() override;
  void RecycleC() override;
};

}  // namespace qf
