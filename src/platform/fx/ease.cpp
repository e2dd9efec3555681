/*
 * Computes easing curves from polynomials, sines, powers of two, circle arcs and joined parabolas.
 * Several families define only their in curve and get the out and in-out forms from two mirroring
 * templates, so a change to such an in curve changes its siblings too. The plain curves are
 * stateless functions, while the back and elastic factories return lambdas holding copies of their
 * parameters. Progress is expected within 0 to 1; only some curves pin values beyond the ends.
 */
#include "platform/fx/ease.hpp"

#include <cmath>
#include <numbers>

namespace qf::fx::ease {
namespace {


// The out and in-out forms of an in curve.
template <class F>
double outOf(F in, double t) {
  return 1 - in(1 - t);
}
template <class F>
double inOutOf(F in, double t) {
  // Each half is the in curve at double speed and half height, the second one mirrored: with
  // quadIn, 0.25 gives 0.125 and 0.75 gives 0.875.
  return t < 0.5 ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

double powIn(double t, int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

double elasticInCurve(double t, double a, double p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (a < 1) a = 1;
  if (p <= 0) p = 0.3;
  // This phase makes the sine term reach 1 at t = 1, where u is 0. asin needs 1 / a to be at most
  // 1, hence the raised amplitude above; with a = 1, s is p / 4.
  double s = p / (2 * std::numbers::pi) * std::asin(1 / a);
  double u = t - 1;
  return -(a * std::pow(2, 10 * u) * std::sin((u - s) * (2 * std::numbers::pi) / p));
}

}  // namespace

double linear(double t) { return t; }
double quadIn(double t) { return t * t; }
double quadOut(double t) { return outOf(quadIn, t); }
double quadInOut(double t) { return inOutOf(quadIn, t); }
double cubicIn(double t) { return powIn(t, 3); }
double cubicOut(double t) { return outOf(cubicIn, t); }
double cubicInOut(double t) { return inOutOf(cubicIn, t); }
double quartIn(double t) { return powIn(t, 4); }
double quartOut(double t) { return outOf(quartIn, t); }
double quartInOut(double t) { return inOutOf(quartIn, t); }
double quintIn(double t) { return powIn(t, 5); }
double quintOut(double t) { return outOf(quintIn, t); }
double quintInOut(double t) { return inOutOf(quintIn, t); }
double sineIn(double t) { return t >= 1 ? 1 : 1 - std::cos(t * std::numbers::pi / 2); }
double sineOut(double t) { return std::sin(t * std::numbers::pi / 2); }
double sineInOut(double t) { return t >= 1 ? 1 : -(std::cos(std::numbers::pi * t) - 1) / 2; }
// The power is still 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
double expoIn(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double expoInOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return inOutOf(expoIn, t);
}
// The max keeps a t slightly above 1 from giving sqrt a negative value, which would return NaN.
double circIn(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
double circOut(double t) { return outOf(circIn, t); }
double circInOut(double t) { return inOutOf(circIn, t); }

double bounceOut(double t) {
  // n equals d squared, so neighbouring arcs meet at height 1: at t = 1 / d the first arc gives n
  // / (d * d) = 1.
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) { return t < 0.5 ? bounceIn(t * 2) / 2 : bounceOut(t * 2 - 1) / 2 + 0.5; }

Ease backIn(double s) {
  // Negative while t is below s / (s + 1): with s = 1.70158, t = 0.5 gives about -0.088.
  return [s](double t) { return t * t * ((s + 1) * t - s); };
}
Ease backOut(double s) {
  return [s](double t) {
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
  };
}
Ease backInOut(double s) {
  return [s](double t) {
    double k = s * 1.525;
    if (t < 0.5) return (t * 2) * (t * 2) * ((k + 1) * t * 2 - k) / 2;
    double u = t * 2 - 2;
    return (u * u * ((k + 1) * u + k) + 2) / 2;
  };
}

Ease elasticIn(double a, double p) {
  return [a, p](double t) { return elasticInCurve(t, a, p); };
}
Ease elasticOut(double a, double p) {
  return [a, p](double t) { return 1 - elasticInCurve(1 - t, a, p); };
}
Ease elasticInOut(double a, double p) {
  // Each half is an in (or out) curve on its own doubled time, with the period taken in that time.
  return [a, p](double t) {
    return t < 0.5 ? elasticInCurve(t * 2, a, p) / 2 : 1 - elasticInCurve((1 - t) * 2, a, p) / 2;
  };
}

}  // namespace qf::fx::ease
