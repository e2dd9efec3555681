#pragma once
// One link of a modifiable property's modifier chain: takes the value so far, gives the
// changed value.

namespace qf {

class IPropertyModifier {
 public:
  virtual ~IPropertyModifier() = default;
  virtual double modify(double value) = 0;
};

}  // namespace qf
