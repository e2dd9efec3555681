/*
 * Pins down the rules of the event dispatcher when listeners come and go, mostly while a dispatch
 * is still running. Adding a listener returns a handle that can remove it, and a listener can also
 * be tied to a scope that removes its whole group at once. A dispatch calls the listeners of the
 * event's type in the order they were added; one added during the run waits for the next, and one
 * removed before its turn is skipped. An exception from a listener reaches the caller unless the
 * dispatcher was given a guard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/guard.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {
namespace {

// Makes listeners that write their name into one shared list, so a test reads the order of calls
// from it. They keep a pointer to the recorder, which must be alive whenever a dispatch runs.
struct Recorder {
  std::vector<std::string> calls;
  GameEventDispatcher::Listener as(std::string name) {
    return [this, name](const GameEvent&) { calls.push_back(name); };
  }
};

// "x" listens to another type and must not appear in the list, and after "a" is removed the second
// dispatch adds just "b".
TEST(GameEventDispatcherTest, CallsListenersOfTheTypeInOrderAndRemovesByHandle) {
  GameEventDispatcher d;
  Recorder r;
  auto a = d.addEventListener("t", r.as("a"));
  d.addEventListener("t", r.as("b"));
  d.addEventListener("other", r.as("x"));
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "b"}));

  d.removeEventListener(a);
  EXPECT_FALSE(a.active());
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "b", "b"}));
  a.remove();  // a second removal does nothing
  EXPECT_TRUE(d.hasEventListener("t"));
  EXPECT_FALSE(d.hasEventListener("none"));
}

// Changes made by listeners while the dispatch runs.
TEST(GameEventDispatcherTest, ListenersAddedOrRemovedDuringDispatch) {
  GameEventDispatcher d;
  Recorder r;
  // Declared before the listener, which captures them by reference: they are still empty when the
  // lambda is built and are filled before the first dispatch.
  ListenerHandle self, later;
  self = d.addEventListener("t", [&](const GameEvent&) {
    r.calls.push_back("self");
    self.remove();                           // removes itself
    later.remove();                          // and one not reached yet
    d.addEventListener("t", r.as("added"));  // waits for the next dispatch
  });
  d.addEventListener("t", r.as("kept"));
  later = d.addEventListener("t", r.as("later"));

  // "self" runs, takes out itself and "later", and adds "added"; the run then goes on to "kept".
  // The second dispatch finds "kept" and "added".
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"self", "kept"}));
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"self", "kept", "kept", "added"}));
}

// The dispatcher is destroyed two dispatches deep, and the outer one still has to finish its list.
TEST(GameEventDispatcherTest, NestedDispatchAndAListenerDestroyingTheDispatcher) {
  auto d = std::make_unique<GameEventDispatcher>();
  Recorder r;
  d->addEventListener("outer", [&](const GameEvent&) {
    r.calls.push_back("outer");
    d->dispatchEvent(GameEvent("inner"));
  });
  d->addEventListener("inner", [&](const GameEvent&) {
    r.calls.push_back("inner");
    // Just the unique_ptr becomes null here. Both dispatches are still on the stack, and "outer2"
    // must run afterwards, so a running dispatch may not depend on its dispatcher being alive.
    d.reset();  // the owner goes away mid-dispatch
  });
  d->addEventListener("outer", r.as("outer2"));
  d->dispatchEvent(GameEvent("outer"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"outer", "inner", "outer2"}));
  EXPECT_EQ(d, nullptr);
}

// One scope can hold listeners of several dispatchers, and clearing it must leave alone those
// added without it.
TEST(GameEventDispatcherTest, ScopeClearRemovesItsListenersOnEveryDispatcher) {
  GameEventDispatcher game, projectile;
  Recorder r;
  {
    ListenerScope window;
    game.addEventListener("t", r.as("game"), &window);
    projectile.addEventListener("t", r.as("projectile"), &window);
    game.addEventListener("t", r.as("unscoped"));
    window.clear();
    game.dispatchEvent(GameEvent("t"));
    projectile.dispatchEvent(GameEvent("t"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"unscoped"}));

    // A cleared scope can be used again. This listener is removed by the scope's destructor, so
    // the next dispatch adds "unscoped" a second time and nothing else.
    game.addEventListener("t", r.as("again"), &window);
  }  // the scope's end removes too
  game.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"unscoped", "unscoped"}));
  EXPECT_FALSE(projectile.hasEventListener("t"));
}

// The reverse lifetime: the dispatcher goes first, and the scope must neither touch it nor keep
// stale entries.
TEST(GameEventDispatcherTest, ScopeOutlivingItsDispatcherIsHarmless) {
  ListenerScope scope;
  {
    GameEventDispatcher d;
    d.addEventListener(
        "t", [](const GameEvent&) {}, &scope);
  }
  scope.clear();
  EXPECT_TRUE(scope.empty());
}

TEST(GameEventDispatcherTest, ExceptionReachesTheCallerAndLeavesTheDispatcherUsable) {
  GameEventDispatcher d;
  Recorder r;
  ListenerHandle thrower;
  thrower = d.addEventListener("t", [&](const GameEvent&) {
    // Removes itself before throwing so that the second dispatch gets past it to "b".
    thrower.remove();
    throw std::runtime_error("boom");
  });
  d.addEventListener("t", r.as("b"));
  // Without a guard the exception ends the dispatch at once, so "b" is not called this time. The
  // next dispatch shows that no state of the broken run was left behind.
  EXPECT_THROW(d.dispatchEvent(GameEvent("t")), std::runtime_error);
  EXPECT_TRUE(r.calls.empty());
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"b"}));
}

TEST(GameEventDispatcherTest, WithAGuardAThrowingListenerIsReportedAndTheOthersStillRun) {
  // Declared before the dispatcher, which is given its address, so the guard is also destroyed
  // after it.
  Guard guard;
  std::vector<std::string> reported;
  guard.setSink([&](const std::string& m) { reported.push_back(m); });
  GameEventDispatcher d(&guard);
  Recorder r;
  d.addEventListener("t", [](const GameEvent&) { throw std::runtime_error("boom"); });
  d.addEventListener("t", r.as("b"));
  d.dispatchEvent(GameEvent("t"));
  // The sink receives the text of the exception, and the dispatch goes on to "b" instead of
  // throwing.
  EXPECT_EQ(reported, (std::vector<std::string>{"boom"}));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"b"}));
}

TEST(GameEventDispatcherTest, RemovingAListenerReleasesWhatItCaptured) {
  GameEventDispatcher d;
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  auto h = d.addEventListener("t", [token](const GameEvent&) {});
  // From here the listener's copy is the sole owner, so the weak pointer tells whether the
  // dispatcher still holds the listener.
  token.reset();
  EXPECT_FALSE(watch.expired());
  h.remove();
  EXPECT_TRUE(watch.expired());
}

// A listener runs in place: one removing itself still has what it captured until it returns,
// and lets it go then; a dispatch from inside it runs the others at their own depth.
TEST(GameEventDispatcherTest, AListenerRemovingItselfKeepsItsCapturesTillItReturns) {
  GameEventDispatcher d;
  Recorder r;
  auto token = std::make_shared<std::string>("captured");
  std::weak_ptr<std::string> watch = token;
  ListenerHandle self;
  // self is captured by reference because it gets its value after the lambda is built; token is
  // captured by value so that the listener owns a share of the string.
  self = d.addEventListener("t", [&r, &d, &self, token](const GameEvent&) {
    self.remove();
    d.dispatchEvent(GameEvent("inner"));
    r.calls.push_back(*token);  // still its own after the removal
  });
  d.addEventListener("inner", r.as("inner"));
  d.addEventListener("t", r.as("after"));
  // Leaves the listener as the sole owner. If its removal destroyed the lambda at once, *token
  // would be read after it had been freed.
  token.reset();
  d.dispatchEvent(GameEvent("t"));
  // The nested dispatch finishes first, then the removed listener reads its capture, and the outer
  // dispatch goes on to "after".
  EXPECT_EQ(r.calls, (std::vector<std::string>{"inner", "captured", "after"}));
  EXPECT_TRUE(watch.expired()) << "released once its call ended";
  EXPECT_FALSE(self.active());
  d.dispatchEvent(GameEvent("t"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"inner", "captured", "after", "after"}));
}

}  // namespace
}  // namespace qf
