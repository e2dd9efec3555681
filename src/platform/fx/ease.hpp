#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 gives 0 and 1 gives 1; back and
// elastic overshoot in between).
#include <functional>

namespace qf::fx {

using Ease = std::function<double(double)>;

namespace ease {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);  // also called "strong"
double quintOut(double t);
double quintInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double circIn(double t);
double circOut(double t);
double circInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

constexpr double kBackOvershoot = 1.70158;
Ease backIn(double overshoot = kBackOvershoot);
Ease backOut(double overshoot = kBackOvershoot);
Ease backInOut(double overshoot = kBackOvershoot);

// amplitude below 1 is taken as 1; period is a fraction of the duration.
Ease elasticIn(double amplitude = 1, double period = 0.3);
Ease elasticOut(double amplitude = 1, double period = 0.3);
Ease elasticInOut(double amplitude = 1, double period = 0.45);
}  // namespace ease

}  // namespace qf::fx
