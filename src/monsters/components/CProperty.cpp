/*
 * Stores a clamped number and, when asked to, tells listeners how it changed; every later write
 * goes through setValue().
 */
#include "monsters/components/CProperty.hpp"

#include <algorithm>

namespace qf {

CProperty::CProperty(double maximum, double minimum, double initial)
    : _maximum(maximum),
      _minimum(minimum),
      _value(initial == kStartAtMaximum ? maximum : initial) {}

void CProperty::setValue(double v) {
  v = std::max(_minimum, std::min(v, _maximum));
  if (v == _value) return;
  _previousValue = _value;
  _value = v;
  if (!doesDispatchEvents || !_eventDispatcher) return;  // no dispatcher yet: nobody listens
  _eventDispatcher->dispatchEvent(Event(MODIFIED));
  // In a range of 0 to 100, setting 130 at 90 stores 100 and sends MODIFIED, INCREASED and
  // MAXIMIZED, in that order.
  if (v - _previousValue >= 0) {
    _eventDispatcher->dispatchEvent(Event(INCREASED));
    if (v == _maximum) _eventDispatcher->dispatchEvent(Event(MAXIMIZED));
  } else {
    _eventDispatcher->dispatchEvent(Event(DECREASED));
    if (v == _minimum) _eventDispatcher->dispatchEvent(Event(MINIMIZED));
  }
}

double CProperty::modify(double delta, ITargetable*) {
  setValue(value() + delta);
  return value();
}

double CProperty::set(double v, ITargetable*) {
  setValue(v);
  return value();
}

}  // namespace qf
