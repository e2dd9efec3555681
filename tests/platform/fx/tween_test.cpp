/*
 * Checks the easing curves at hand-computed points, then drives a Tweener from a fake clock so
 * that elapsed time is exact and no test has to sleep. The usual path is to create a tween with
 * tw.to or tw.delayedCall, call advance to move the clock and run one update, then compare the
 * animated value, the callback counts and activeCount. Targets are either shared_ptr objects
 * reached through a getter and setter, or plain doubles identified by their address. Later tests
 * cover who wins when tweens compete, what ends a tween early, and what callbacks may do in the
 * middle of an update.
 */
#include "platform/fx/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qf::fx {
namespace {

// A target animated through member-function pointers. The fields stay public so that a test can
// move the ball without the tweener knowing.
struct Ball {
  double x = 0, y = 0;
  double getX() const { return x; }
  void setX(double v) { x = v; }
  double getY() const { return y; }
  void setY(double v) { y = v; }
};

struct EaseCase {
  const char* name;
  Ease ease;
  double t, expected;
};

TEST(EaseTest, CurvesAtChosenTimes) {
  // Expected values are worked out from the formulas. For example, bounceOut at 0.2 is 7.5625 *
  // 0.2 * 0.2 = 0.3025, and backIn at 0.5 is 0.3377 - 0.4254 = -0.0877, below the start. For
  // elasticOut(1, 0.3) the phase shift is a quarter period, 0.075, so the sine is zero there and
  // the curve crosses 1.
  const EaseCase cases[] = {
      {"linear", ease::linear, 0.25, 0.25},
      {"quadIn", ease::quadIn, 0.5, 0.25},
      {"quadOut", ease::quadOut, 0.5, 0.75},
      {"quadInOut", ease::quadInOut, 0.25, 0.125},
      {"quadInOut late", ease::quadInOut, 0.75, 0.875},
      {"cubicIn", ease::cubicIn, 0.5, 0.125},
      {"cubicOut", ease::cubicOut, 0.5, 0.875},
      {"cubicInOut", ease::cubicInOut, 0.25, 0.0625},
      {"cubicInOut middle", ease::cubicInOut, 0.5, 0.5},
      {"quintIn", ease::quintIn, 0.5, 0.03125},
      {"sineIn", ease::sineIn, 0.5, 1 - std::sqrt(0.5)},
      {"sineOut", ease::sineOut, 0.5, std::sqrt(0.5)},
      {"sineInOut", ease::sineInOut, 0.25, (1 - std::sqrt(0.5)) / 2},
      {"expoIn", ease::expoIn, 0.5, 1.0 / 32},
      {"expoIn start", ease::expoIn, 0, 0},
      {"expoOut", ease::expoOut, 0.5, 1 - 1.0 / 32},
      {"bounceOut first arc", ease::bounceOut, 0.2, 7.5625 * 0.04},
      {"bounceOut first landing", ease::bounceOut, 1 / 2.75, 1},
      {"bounceOut second arc top", ease::bounceOut, 1.5 / 2.75, 0.75},
      {"bounceIn", ease::bounceIn, 0.8, 1 - 7.5625 * 0.04},
      {"bounceInOut middle", ease::bounceInOut, 0.5, 0.5},
      {"backIn dips below zero", ease::backIn(), 0.5, 0.125 * (2.70158) - 0.25 * 1.70158},
      {"backOut overshoots", ease::backOut(), 0.5, 1 + (-0.125) * 2.70158 + 0.25 * 1.70158},
      {"backOut with no overshoot is cubic", ease::backOut(0), 0.5, 0.875},
      {"elasticOut crosses the goal", ease::elasticOut(1, 0.3), 0.075, 1},
      {"elasticOut peak", ease::elasticOut(1, 0.3), 0.15, 1 + std::pow(2, -1.5)},
      {"elasticOut larger amplitude", ease::elasticOut(2, 0.3), 0.15,
       1 + 2 * std::pow(2, -1.5) * std::sin((0.15 - 0.3 / (2 * std::numbers::pi) * std::asin(0.5)) * 2 * std::numbers::pi / 0.3)},
      {"elasticIn", ease::elasticIn(1, 0.4), 0.9, -std::pow(2, -1) * std::sin((-0.1 - 0.1) * 2 * std::numbers::pi / 0.4)},
      {"elasticInOut middle", ease::elasticInOut(), 0.5, 0.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.ease(c.t), c.expected, 1e-9) << c.name;
  // Every curve starts at 0 and ends at 1.
  for (const auto& c : cases) {
    // The tight tolerance demands exact ends. A bare 2^(10(t-1)) would give about 0.00098 at t = 0
    // and fail here.
    EXPECT_NEAR(c.ease(0), 0, 1e-9) << c.name;
    EXPECT_NEAR(c.ease(1), 1, 1e-9) << c.name;
  }
}

// Both members start fresh for each test, so no tween or elapsed time leaks from one test to the
// next.
class TweenerTest : public ::testing::Test {
 protected:
  // However large the step, this runs a single update, so tests that count onUpdate calls can
  // equate one advance with one call.
  void advance(std::int64_t ms) {
    clock.advance(ms);
    tw.update(clock.nowMs());
  }
  // Must stay declared before tw: members are built in declaration order, and tw's initializer
  // uses the clock.
  FakeClock clock{1000};
  Tweener tw{clock};
};

TEST_F(TweenerTest, MovesAlongTheEaseAndCompletesAtTheGoal) {
  auto ball = std::make_shared<Ball>();
  ball->x = 10;
  int updates = 0, completes = 0;
  TweenOptions o;
  o.ease = ease::linear;
  o.onUpdate = [&] { ++updates; };
  o.onComplete = [&] {
    ++completes;
    // The goal has to be written before onComplete runs, so a completion handler can rely on the
    // final value.
    EXPECT_EQ(ball->x, 110);
  };
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 110)}, o);
  advance(250);
  // From 10 to 110 at a quarter of the time: 10 + 100 * 0.25 = 35.
  EXPECT_DOUBLE_EQ(ball->x, 35);
  advance(500);
  EXPECT_DOUBLE_EQ(ball->x, 85);
  advance(400);  // past the end lands exactly on the goal
  EXPECT_EQ(ball->x, 110);
  EXPECT_EQ(completes, 1);
  // The step that finishes the tween also reports an update, hence three calls for three advances.
  EXPECT_EQ(updates, 3);
  advance(100);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenerTest, DefaultEaseIsQuadraticOut) {
  double v = 0;
  tw.to(TweenTarget::key(&v), 2.0, {prop(v, "v", 100)});
  advance(1000);
  // Halfway through, quadratic out gives 1 - 0.5 * 0.5 = 0.75 of the way to 100.
  EXPECT_DOUBLE_EQ(v, 75);
}

TEST_F(TweenerTest, DelayReadsTheStartValueWhenItBegins) {
  auto ball = std::make_shared<Ball>();
  TweenOptions o;
  o.delay = 0.5;
  o.ease = ease::linear;
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 100)}, o);
  advance(400);
  EXPECT_EQ(ball->x, 0);
  // If the start value were read when the tween was created, the last check would see 50 instead
  // of 50 + (100 - 50) * 0.5 = 75.
  ball->x = 50;  // moved before the tween starts
  advance(100);
  // Exactly 500 ms have passed, so the tween begins here with zero progress and leaves the ball
  // where it was moved.
  EXPECT_EQ(ball->x, 50);
  advance(500);
  EXPECT_DOUBLE_EQ(ball->x, 75);
}

TEST_F(TweenerTest, NewTweenOfSamePropertyOverwritesOldOne) {
  auto ball = std::make_shared<Ball>();
  bool oldCompleted = false;
  TweenOptions a;
  a.ease = ease::linear;
  a.onComplete = [&] { oldCompleted = true; };
  TweenId first = tw.to(
      ball, 1.0,
      {prop(ball, "x", &Ball::getX, &Ball::setX, 100), prop(ball, "y", &Ball::getY, &Ball::setY, 100)}, a);
  advance(500);
  TweenOptions b;
  b.ease = ease::linear;
  // Default overwriting works per property: this takes x away from the first tween, which keeps
  // running for y and still completes.
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 0)}, b);
  advance(500);
  EXPECT_DOUBLE_EQ(ball->x, 25);   // the new tween alone moves x, from 50 toward 0
  EXPECT_DOUBLE_EQ(ball->y, 100);  // the old one still owns y
  EXPECT_TRUE(oldCompleted);
  EXPECT_FALSE(tw.isActive(first));
}

TEST_F(TweenerTest, NonCancellingTweensRunSideBySide) {
  // A hop: rise over the first half, fall from the half; both on y, the second delayed.
  auto ball = std::make_shared<Ball>();
  TweenOptions up, down;
  up.ease = down.ease = ease::linear;
  up.overwrite = down.overwrite = Overwrite::None;
  // This tween begins just as the first one ends, and must pick up -50 as its start. Only then is
  // y at -25 after 750 ms, halfway back to 0.
  down.delay = 0.5;
  tw.to(ball, 0.5, {prop(ball, "y", &Ball::getY, &Ball::setY, -50)}, up);
  tw.to(ball, 0.5, {prop(ball, "y", &Ball::getY, &Ball::setY, 0)}, down);
  advance(250);
  EXPECT_DOUBLE_EQ(ball->y, -25);
  advance(250);
  EXPECT_DOUBLE_EQ(ball->y, -50);
  advance(250);
  EXPECT_DOUBLE_EQ(ball->y, -25);
  advance(250);
  EXPECT_EQ(ball->y, 0);

  // Two at once on the same property: both keep running (the later one writes last).
  int completes = 0;
  TweenOptions n;
  n.overwrite = Overwrite::None;
  n.onComplete = [&] { ++completes; };
  tw.to(ball, 0.2, {prop(ball, "x", &Ball::getX, &Ball::setX, 10)}, n);
  tw.to(ball, 0.4, {prop(ball, "x", &Ball::getX, &Ball::setX, 20)}, n);
  // One step passes the end of both tweens, 200 ms and 400 ms, and each must still report its
  // completion.
  advance(500);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenerTest, OverwriteAllKillsEveryTweenOfTheTargetAtOnce) {
  auto ball = std::make_shared<Ball>();
  TweenOptions later;
  later.delay = 5;
  tw.to(ball, 1.0, {prop(ball, "y", &Ball::getY, &Ball::setY, 10)}, later);
  TweenOptions all;
  all.overwrite = Overwrite::All;
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 10)}, all);
  // No update has run yet, so the delayed tween was removed inside the call to tw.to, even though
  // it had not begun and animates a different property.
  EXPECT_EQ(tw.activeCount(), 1u);
}

TEST_F(TweenerTest, KillTweensOfTargetOrOneProperty) {
  auto a = std::make_shared<Ball>(), b = std::make_shared<Ball>();
  bool completed = false;
  TweenOptions o;
  o.onComplete = [&] { completed = true; };
  tw.to(a, 1.0, {prop(a, "x", &Ball::getX, &Ball::setX, 10), prop(a, "y", &Ball::getY, &Ball::setY, 10)}, o);
  tw.to(b, 1.0, {prop(b, "x", &Ball::getX, &Ball::setX, 10)});
  // Removing one property leaves the rest of the tween alive: y still reaches its goal and
  // onComplete still fires.
  tw.killTweensOf(a, "x");
  advance(1000);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(a->y, 10);
  EXPECT_TRUE(completed);
  EXPECT_EQ(b->x, 10);

  tw.to(a, 1.0, {prop(a, "x", &Ball::getX, &Ball::setX, 99)});
  EXPECT_TRUE(tw.isTweening(a.get()));
  tw.killTweensOf(a);
  EXPECT_FALSE(tw.isTweening(a.get()));
  advance(1000);
  EXPECT_EQ(a->x, 0);
}

TEST_F(TweenerTest, DelayedCallFiresOnceAfterItsTime) {
  int calls = 0;
  tw.delayedCall(0.3, [&] { ++calls; });
  // Tests the boundary: nothing at 299 ms, then the call at exactly 300 ms.
  advance(299);
  EXPECT_EQ(calls, 0);
  advance(1);
  EXPECT_EQ(calls, 1);
  advance(1000);
  EXPECT_EQ(calls, 1);
  TweenId id = tw.delayedCall(0.1, [&] { ++calls; });
  EXPECT_TRUE(tw.kill(id));
  // The result of kill tells whether there was a live tween to remove, so repeating it with a
  // spent id returns false and does nothing else.
  EXPECT_FALSE(tw.kill(id));
  advance(200);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenerTest, DestroyedTargetMidwayIsDroppedSilently) {
  auto ball = std::make_shared<Ball>();
  bool called = false;
  TweenOptions o;
  o.onUpdate = [&] { called = true; };
  o.onComplete = [&] { called = true; };
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 10)}, o);
  advance(100);
  // The first step has already reported an update, so the flag is cleared to catch only calls made
  // after the ball is gone.
  called = false;
  // This drops the test's only owning pointer. The tween and its property must not keep the ball
  // alive, or the callbacks would go on running.
  ball.reset();
  advance(100);
  advance(1000);
  EXPECT_FALSE(called);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenerTest, ScopeClearKillsItsTweensOnly) {
  double a = 0, b = 0;
  int fired = 0;
  {
    TweenScope scope;
    TweenOptions o;
    o.scope = &scope;
    tw.to(TweenTarget::key(&a), 1.0, {prop(a, "v", 10)}, o);
    tw.delayedCall(
        0.5, [&] { ++fired; }, &scope);
    // Created without a scope, so it must run to its goal after the block ends.
    tw.to(TweenTarget::key(&b), 1.0, {prop(b, "v", 10)});
    advance(100);
  }  // the owner goes: its tween and call go with it
  advance(1000);
  // The first 100 ms moved it part of the way; it stays there rather than jumping to the goal.
  EXPECT_LT(a, 10);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(fired, 0);

  // A scope that outlives its tweener is harmless.
  TweenScope outliving;
  {
    FakeClock c;
    Tweener local(c);
    TweenOptions o;
    o.scope = &outliving;
    local.delayedCall(
        1, [] {}, &outliving);
  }
  outliving.clear();
}

TEST_F(TweenerTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  auto ball = std::make_shared<Ball>();
  double other = 0;
  TweenId otherId = tw.to(TweenTarget::key(&other), 1.0, {prop(other, "v", 10)});
  int chained = 0;
  TweenOptions o;
  o.onComplete = [&] {
    tw.kill(otherId);
    tw.killTweensOf(ball);  // itself, already finished
    // Even a zero delay does not run within the current update, which keeps a callback that
    // schedules itself from looping forever.
    tw.delayedCall(0, [&] { ++chained; });
  };
  tw.to(ball, 0.1, {prop(ball, "x", &Ball::getX, &Ball::setX, 5)}, o);
  advance(100);
  EXPECT_EQ(chained, 0);  // made during this update: runs on the next
  EXPECT_FALSE(tw.isActive(otherId));
  advance(16);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(tw.activeCount(), 0u);

  // An update callback that kills its own tween stops it there.
  int ups = 0;
  // The id is known only once tw.to returns. The callback captures the variable by reference and
  // first runs in a later update, when it has been assigned.
  TweenId self = 0;
  TweenOptions k;
  k.onUpdate = [&] {
    ++ups;
    tw.kill(self);
  };
  self = tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 50)}, k);
  advance(100);
  advance(100);
  EXPECT_EQ(ups, 1);
}

// Finishing a target's tweens lands each one at its end at once, in the order it happens when
// time runs out (values, update, completion), leaves other targets alone and lets a completion
// start a new tween of the same target.
TEST_F(TweenerTest, FinishingATargetsTweensRunsTheirEndAtOnce) {
  auto ball = std::make_shared<Ball>();
  auto other = std::make_shared<Ball>();
  std::vector<std::string> calls;
  TweenOptions glide;
  glide.ease = ease::linear;
  glide.onUpdate = [&] { calls.push_back("update x=" + std::to_string(static_cast<int>(ball->x))); };
  glide.onComplete = [&] {
    calls.push_back("complete");
    tw.to(ball, 1.0, {prop(ball, "y", &Ball::getY, &Ball::setY, 40)});  // a follow-up keeps running
  };
  tw.to(ball, 1.0, {prop(ball, "x", &Ball::getX, &Ball::setX, 100)}, glide);
  TweenOptions later;
  later.delay = 5;
  // Without this, the new tween would overwrite by default. It shares no property with the glide,
  // but the setting keeps the two plainly independent.
  later.overwrite = Overwrite::None;
  later.onComplete = [&] { calls.push_back("delayed complete"); };
  tw.to(ball, 1.0, {prop(ball, "y", &Ball::getY, &Ball::setY, 7)}, later);
  tw.to(other, 1.0, {prop(other, "x", &Ball::getX, &Ball::setX, 50)});
  advance(250);
  ASSERT_DOUBLE_EQ(ball->x, 25);

  // The glide's completion starts a new tween on y while the delayed y tween is still waiting to
  // be finished. That one must still land on 7 and complete, though its 5 second delay has barely
  // begun.
  tw.finishTweensOf(ball.get());
  EXPECT_EQ(ball->x, 100);
  EXPECT_EQ(ball->y, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"update x=25", "update x=100", "complete", "delayed complete"}));
  EXPECT_TRUE(tw.isTweening(ball.get()));  // the follow-up
  EXPECT_TRUE(tw.isTweening(other.get()));
  EXPECT_LT(other->x, 50);

  advance(100);  // the finished ones never step again
  EXPECT_EQ(ball->x, 100);
  // The follow-up has no callbacks, so any extra entry would come from a finished tween stepping
  // again.
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_GT(ball->y, 7);  // the follow-up started from the finished value

  // Nothing running: nothing happens.
  double idle = 3;
  tw.finishTweensOf(&idle);
  EXPECT_EQ(idle, 3);
}

TEST_F(TweenerTest, ZeroDurationJumpsToTheGoalOnFirstUpdate) {
  double v = 3;
  bool done = false;
  TweenOptions o;
  o.onComplete = [&] { done = true; };
  tw.to(TweenTarget::key(&v), 0, {prop(v, "v", 7)}, o);
  EXPECT_EQ(v, 3);
  // Runs an update with no time elapsed. Progress cannot be a plain elapsed / duration here, as
  // that would be 0 / 0.
  advance(0);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(done);
}

// Spent tweens are reused for new ones: a new tween carries nothing of a finished or killed
// one (its properties, callbacks, delay, start or target), whichever way its list is given.
TEST_F(TweenerTest, ANewTweenKeepsNothingOfTheSpentOnesBefore) {
  auto ball = std::make_shared<Ball>();
  double slow = 0;
  int oldUpdates = 0, oldCompletes = 0;
  TweenOptions old;
  old.ease = ease::linear;
  old.delay = 0.2;
  old.onUpdate = [&] { ++oldUpdates; };
  old.onComplete = [&] { ++oldCompletes; };
  tw.to(ball, 0.1, {prop(ball, "x", &Ball::getX, &Ball::setX, 5), prop(ball, "y", &Ball::getY, &Ball::setY, 6)}, old);
  const TweenId killed = tw.to(TweenTarget::key(&slow), 10, {prop(slow, "v", 100)}, old);
  // The ball's tween ends exactly now, 200 ms of delay plus 100 ms of motion, while the slow one
  // is only 100 ms into its 10 seconds and is killed midway.
  advance(300);
  tw.kill(killed);
  const double slowWhenKilled = slow;
  advance(16);
  ASSERT_EQ(tw.activeCount(), 0u);
  ASSERT_EQ(oldCompletes, 1);
  const int updatesBefore = oldUpdates;

  double a = 1, b = 2;
  TweenOptions plain;
  plain.ease = ease::linear;
  std::vector<TweenProp> listed;
  // One new tween gets its properties from a moved vector and the other from a braced list, so
  // both ways of passing them are covered.
  listed.push_back(prop(b, "v", 12));
  const TweenId first = tw.to(TweenTarget::key(&a), 1.0, {prop(a, "v", 11)}, plain);
  const TweenId second = tw.to(TweenTarget::key(&b), 1.0, std::move(listed), plain);
  // Ids must stay distinct even when storage is reused, or an old id could kill or query an
  // unrelated tween.
  EXPECT_NE(first, killed);
  EXPECT_TRUE(tw.isActive(first) && tw.isActive(second) && !tw.isActive(killed));
  EXPECT_FALSE(tw.isTweening(ball.get()));
  EXPECT_FALSE(tw.isTweening(&slow));
  // A marker value that no tween here writes, so a leftover property from the old ball tween would
  // show up as a change.
  ball->x = ball->y = -1;
  advance(500);  // no delay carried over: both are halfway
  EXPECT_DOUBLE_EQ(a, 6);
  EXPECT_DOUBLE_EQ(b, 7);
  tw.killTweensOf(ball.get());  // the old target's tweens are gone: the new ones run on
  advance(600);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(ball->x, -1);
  EXPECT_EQ(ball->y, -1);
  EXPECT_EQ(slow, slowWhenKilled);  // killed midway: never moved again, by itself or a reused tween
  EXPECT_EQ(oldUpdates, updatesBefore);
  EXPECT_EQ(oldCompletes, 1);
  EXPECT_EQ(tw.activeCount(), 0u);
}

}  // namespace
}  // namespace qf::fx
