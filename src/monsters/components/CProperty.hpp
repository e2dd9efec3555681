#pragma once
// A number held as a raw value clamped to a range when written. Value events exist as a
// facility; nothing turns them on.
#include <limits>
#include <memory>

#include "monsters/components/Component.hpp"
#include "platform/display/event.hpp"

namespace qf {

class CProperty : public Component {
 public:
  static constexpr double kLargest = std::numeric_limits<double>::max();
  static constexpr const char* MODIFIED = "valueModified";
  static constexpr const char* DECREASED = "valueDecreased";
  static constexpr const char* INCREASED = "valueIncreased";
  static constexpr const char* MINIMIZED = "valueMinimized";
  static constexpr const char* MAXIMIZED = "valueMaximized";
  // An initial value of exactly -1 starts at the maximum; any other is kept as given.
  static constexpr double kStartAtMaximum = -1;

  explicit CProperty(double maximum = kLargest, double minimum = 0, double initial = kStartAtMaximum);

  bool doesDispatchEvents = false;

  virtual double value() const { return _value; }
  // Clamps and stores; an unchanged raw value changes nothing, not even the previous value.
  void setValue(double v);
  double modify(double delta, ITargetable* source = nullptr);
  double set(double v, ITargetable* source = nullptr);
  double minimize(ITargetable* source = nullptr) { return set(_minimum, source); }
  double maximize(ITargetable* source = nullptr) { return set(_maximum, source); }
  double getValuePercentage() const { return 1 - (_maximum - _value) / (_maximum - _minimum); }
  void setValuePercentage(double p) { setValue(p * (_maximum - _minimum) + _minimum); }

  double rawValue() const { return _value; }
  double previousValue() const { return _previousValue; }
  // Made at the first ask: a property nobody listens to (every monster's) costs no dispatcher.
  EventDispatcher& eventDispatcher() const {
    if (!_eventDispatcher) _eventDispatcher = std::make_unique<EventDispatcher>();
    return *_eventDispatcher;
  }
  double maxmimum() const { return _maximum; }
  double minimum() const { return _minimum; }

 protected:
  double _maximum;
  double _minimum;
  double _previousValue = std::numeric_limits<double>::quiet_NaN();
  mutable std::unique_ptr<EventDispatcher> _eventDispatcher;
  double _value;
};

}  // namespace qf
