#pragma once
// A fixed point that serves wherever a target is expected (the centre of an area blow).
#include "shell/interfaces/ITargetable.hpp"

namespace qf {

class DummyTarget : public ITargetable {
 public:
  DummyTarget(double x, double y) : x_(x), y_(y) {}
  double x() const override { return x_; }
  double y() const override { return y_; }
  std::int32_t defenseFlags() const override { return 0; }

 private:
  double x_, y_;
};

}  // namespace qf
