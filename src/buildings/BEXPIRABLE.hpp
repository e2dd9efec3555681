#pragma once
// Buildings that live a fixed time after they were first put down (the record's lifespan);
// the time travels in the record as "cT". The sign (type 52) is the one such building.
#include <limits>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BEXPIRABLE : public BFOUNDATION {
  QF_REGISTRY_CLASS(BEXPIRABLE, BFOUNDATION)
 public:
  double _createTime = std::numeric_limits<double>::quiet_NaN();  // unset until first placed

  void Tick(int seconds) override;
  void Place(Event* event = nullptr) override;
  std::optional<Json> Export() override;
  void Setup(const Json& record) override;
  bool expired() const;
};

class BUILDING52 : public BEXPIRABLE {
  QF_REGISTRY_CLASS(BUILDING52, BEXPIRABLE)
 public:
  BUILDING52();
  int _frameNumber = 0;

  void TickFast() override;
  void Place(Event* event = nullptr) override;
};

}  // namespace qf
