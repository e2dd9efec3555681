/*
 * Checks event dispatch, the display tree and the frame lists of clips without comparing any drawn
 * pixels. Most tests attach lambdas that write to a log or counter, then dispatch an event or
 * change the tree and compare the result with the exact order expected. An event sent to a sprite
 * passes its ancestors' capture listeners, then the sprite's own, and then climbs back up if it
 * bubbles. Some tests remove listeners or drop the last owner of an object while a dispatch runs,
 * which pins down what must stay alive until it ends. Objects that take children are held by
 * shared_ptr, as addChild() refuses one on the stack.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/guard.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace qf {
namespace {

TEST(EventDispatch, PriorityStopAndRemovalDuringDispatch) {
  EventDispatcher d;
  std::vector<int> order;
  // Declared ahead of the lambdas because one captures it by reference. It gets its value only
  // when the third listener is registered, which is before the first dispatch.
  ListenerId second;
  d.addEventListener("x", [&](Event&) { order.push_back(1); });
  // Priority 5 puts this listener ahead of the one registered before it with the default priority,
  // so the log starts with 0.
  d.addEventListener("x", [&](Event&) {
    order.push_back(0);
    d.removeEventListener(second);  // removed before its turn: not called
    d.addEventListener("x", [&](Event&) { order.push_back(9); });  // first hears the next one
  }, false, 5);
  second = d.addEventListener("x", [&](Event&) { order.push_back(2); });
  d.dispatchEvent(Event("x"));
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  order.clear();
  // The 0 listener now removes an id that is already gone, which changes nothing. The direct call
  // at the end shows that such a removal returns false.
  d.dispatchEvent(Event("x"));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 9}));  // the second 9 was added during this one
  EXPECT_FALSE(d.removeEventListener(second));
}

// A listener that removes itself (alone or with all the others) finishes its call with what
// it holds; what it held goes once the dispatch is over.
TEST(EventDispatch, AListenerRemovingItselfKeepsItsStateUntilItReturns) {
  for (const bool all : {false, true}) {
    EventDispatcher d;
    auto held = std::make_shared<std::string>("kept");
    std::weak_ptr<std::string> watch = held;
    std::string seen;
    ListenerId self;
    // The pointer is moved into the lambda, so the listener is the only owner of the string and
    // the weak pointer tells when the listener is destroyed.
    self = d.addEventListener("x", [&d, &self, &seen, all, held = std::move(held)](Event&) {
      if (all)
        d.removeAllEventListeners();
      else
        d.removeEventListener(self);
      // Reads the capture after the removal. If removing destroyed the lambda at once, this would
      // touch freed memory.
      seen = *held;
    });
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(seen, "kept") << all;
    // The removed listener may outlive its call but not the dispatch, so the string is gone as
    // soon as dispatchEvent() has returned.
    EXPECT_TRUE(watch.expired()) << all;
    seen.clear();
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(seen, "") << all;
  }
}

TEST(EventDispatch, StopPropagationVersusImmediate) {
  auto stage = std::make_shared<Stage>();
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  stage->addChild(a);
  a->addChild(b);
  std::vector<std::string> log;
  // Stopping the propagation still lets the other listeners of the same object run, so b2 is
  // logged and only the parent is left out.
  b->addEventListener("e", [&](Event& e) { log.push_back("b1"); e.stopPropagation(); });
  b->addEventListener("e", [&](Event&) { log.push_back("b2"); });
  a->addEventListener("e", [&](Event&) { log.push_back("a"); });
  b->dispatchEvent(Event("e", true));
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "b2"}));
  log.clear();
  // Clears only the listeners of the target. The parent still listens for "e", so its absence from
  // the second log is a real result.
  b->removeAllEventListeners();
  b->addEventListener("e", [&](Event& e) { log.push_back("b1"); e.stopImmediatePropagation(); });
  b->addEventListener("e", [&](Event&) { log.push_back("b2"); });
  b->dispatchEvent(Event("e", true));
  EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
  // A non-bubbling event still has a capture phase but no bubbling.
  log.clear();
  a->addEventListener("n", [&](Event&) { log.push_back("a-bubble"); });
  a->addEventListener("n", [&](Event&) { log.push_back("a-capture"); }, true);
  b->dispatchEvent(Event("n", false));
  EXPECT_EQ(log, (std::vector<std::string>{"a-capture"}));
}

TEST(EventDispatch, RemovingTheTargetWhileItsEventRuns) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto parent = std::make_shared<Sprite>();
  std::weak_ptr<Sprite> watch;
  {
    // The inner block ends the local pointer, which leaves the parent as the child's only owner.
    auto child = std::make_shared<Sprite>();
    // The filled 10 by 10 square gives the click at 5,5 something to hit.
    child->graphics().beginFill(0);
    child->graphics().drawRect(0, 0, 10, 10);
    parent->addChild(child);
    watch = child;
  }
  stage->addChild(parent);
  bool parentHeard = false, stageHeard = false;
  watch.lock()->addEventListener(events::kMouseDown, [&](Event& e) {
    // Finds the child through the event. A captured shared_ptr would be a second owner and keep
    // the child alive past the removal.
    auto* t = dynamic_cast<DisplayObject*>(e.currentTarget());
    t->removeFromParent();  // the last owner lets go of it
    stage->removeChild(parent);
  });
  parent->addEventListener(events::kMouseDown, [&](Event&) { parentHeard = true; });
  stage->addEventListener(events::kMouseDown, [&](Event&) { stageHeard = true; });
  stage->injectClick(5, 5);
  EXPECT_TRUE(watch.expired());
  // The path was fixed when the dispatch began.
  EXPECT_TRUE(parentHeard);
  EXPECT_TRUE(stageHeard);
}

TEST(EventDispatch, CustomEventsCarryPayloads) {
  EventDispatcher d;
  std::string got;
  int n = 0;
  d.addEventListener("loaded", [&](Event& e) {
    got = e.data.value("name", "");
    // The cast needs the exact type that was stored and throws std::bad_any_cast for another one,
    // so the sender has to put in an int.
    n = std::any_cast<int>(e.payload);
  });
  Event e("loaded");
  e.data = value::Json{{"name", "bob"}};
  e.payload = 7;
  d.dispatchEvent(e);
  EXPECT_EQ(got, "bob");
  EXPECT_EQ(n, 7);
}

TEST(StageTree, AddedRemovedAndStageEvents) {
  auto stage = std::make_shared<Stage>();
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  // Joined before the listeners exist and not moved afterwards, so the child logs stage events but
  // no added or removed event of its own.
  a->addChild(b);
  std::vector<std::string> log;
  for (auto& [o, n] : {std::pair{a, "a"}, std::pair{b, "b"}})
    for (const char* t : {events::kAdded, events::kAddedToStage, events::kRemoved, events::kRemovedFromStage})
      o->addEventListener(t, [&log, n = std::string(n)](Event& e) {
        // Skipping the bubbling phase leaves out what an ancestor hears of a child's event, so
        // each entry names the object the event was sent to.
        if (e.eventPhase() != EventPhase::Bubbling) log.push_back(n + ":" + e.type());
      });
  EXPECT_FALSE(b->onStage());
  stage->addChild(a);
  EXPECT_EQ(b->stage(), stage.get());
  stage->removeChild(a);
  EXPECT_EQ(b->stage(), nullptr);
  // The order is part of the contract: the change of parent is told before the change of stage,
  // and the parent hears of the stage before its child.
  EXPECT_EQ(log, (std::vector<std::string>{"a:added", "a:addedToStage", "b:addedToStage", "a:removed",
                                           "a:removedFromStage", "b:removedFromStage"}));
}

// The stage events reach a listener deep in the subtree alone, and an ancestor listening in
// the capture phase, also when nothing else on the way listens.
TEST(StageTree, StageEventsReachADeepListenerAndAnAncestorsCapture) {
  auto stage = std::make_shared<Stage>();
  auto holder = std::make_shared<Sprite>();
  stage->addChild(holder);
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  auto c = std::make_shared<Sprite>();
  a->addChild(b);
  b->addChild(c);
  std::vector<std::string> log;
  // Only the deepest sprite listens, two levels below the one being added, so a shortcut that
  // looked at the added object alone would miss it.
  for (const char* t : {events::kAddedToStage, events::kRemovedFromStage})
    c->addEventListener(t, [&log](Event& e) { log.push_back("c:" + e.type()); });
  holder->addChild(a);
  holder->removeChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"c:addedToStage", "c:removedFromStage"}));

  log.clear();
  auto d = std::make_shared<Sprite>();
  // The last argument registers for the capture phase. The sprite itself has no listener, yet its
  // removal must still be announced along the path that starts at the stage.
  stage->addEventListener(
      events::kRemovedFromStage, [&log](Event& e) { log.push_back("stage captures " + e.type()); }, true);
  holder->addChild(d);
  holder->removeChild(d);
  EXPECT_EQ(log, (std::vector<std::string>{"stage captures removedFromStage"}));
}

TEST(StageTree, ChildListOperations) {
  auto root = std::make_shared<Sprite>();
  auto mk = [](const char* n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
  };
  auto a = mk("a"), b = mk("b"), c = mk("c");
  root->addChild(a);
  root->addChild(b);
  root->addChildAt(c, 0);
  EXPECT_EQ(root->getChildAt(0), c);
  // The order was c, a, b and becomes a, b, c. Adding a again then gives b, c, a with the count
  // still at 3.
  root->setChildIndex(c.get(), 2);
  EXPECT_EQ(root->getChildIndex(c.get()), 2);
  root->addChild(a);  // re-adding moves to the top
  EXPECT_EQ(root->getChildAt(2), a);
  EXPECT_EQ(root->numChildren(), 3);
  auto inner = mk("inner");
  b->addChild(inner);
  auto deep = mk("deep");
  inner->addChild(deep);
  EXPECT_EQ(root->getChildByPath("b.inner.deep"), deep);
  EXPECT_EQ(root->getChildByPath("b.nope.deep"), nullptr);
  EXPECT_TRUE(root->contains(deep.get()));
  EXPECT_FALSE(deep->asContainer()->contains(root.get()));
  // Both calls would make a loop in the tree, one through a descendant and one with the object
  // itself, so they throw.
  EXPECT_THROW(deep->addChild(root), std::invalid_argument);
  EXPECT_THROW(root->addChild(root), std::invalid_argument);
  // Moving to another parent takes it out of the first.
  c->addChild(inner);
  EXPECT_EQ(b->numChildren(), 0);
  EXPECT_EQ(inner->parent(), c.get());
  // Returns null for an object deeper in the tree instead of searching for it.
  EXPECT_EQ(root->removeChild(deep), nullptr);  // not a direct child
  root->removeChildren();
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_EQ(a->parent(), nullptr);
  // Not owned by a shared_ptr, so it can't act as a parent and adding a child throws.
  Sprite onStack;
  EXPECT_THROW(onStack.addChild(mk("x")), std::logic_error);
}

TEST(StageTree, EnterFrameReachesListenersOnAndOffStage) {
  auto stage = std::make_shared<Stage>();
  auto on = std::make_shared<Sprite>();
  stage->addChild(on);
  auto off = std::make_shared<Sprite>();
  int onN = 0, offN = 0;
  // Drops the only owner of the other sprite during the first broadcast, before that sprite's
  // listener has had a turn. Its count therefore stays 0, while this listener goes on to hear both
  // frames.
  on->addEventListener(events::kEnterFrame, [&](Event&) {
    ++onN;
    off.reset();  // destroying a listener-holder during the broadcast is safe
  });
  off->addEventListener(events::kEnterFrame, [&](Event&) { ++offN; });
  stage->enterFrame();
  stage->enterFrame();
  EXPECT_EQ(onN, 2);
  EXPECT_EQ(offN, 0);
}

TEST(StageTree, AThrowingEnterFrameListenerDoesNotStopTheNext) {
  Guard guard;
  std::vector<std::string> reported;
  guard.setSink([&](const std::string& m) { reported.push_back(m); });
  // The guard is shared by all dispatchers and the call returns the previous one. It has to be put
  // back before the local guard goes out of scope, or later tests would use a dangling pointer.
  Guard* before = EventDispatcher::setListenerGuard(&guard);
  auto stage = std::make_shared<Stage>();
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  stage->addChild(a);
  stage->addChild(b);
  int second = 0, sameObject = 0;
  a->addEventListener(events::kEnterFrame, [](Event&) { throw std::runtime_error("broken listener"); });
  // Sits on the same object behind the throwing listener, so the exception must end that one call
  // only and not the rest of the object's list.
  a->addEventListener(events::kEnterFrame, [&](Event&) { ++sameObject; });
  b->addEventListener(events::kEnterFrame, [&](Event&) { ++second; });
  stage->enterFrame();
  stage->enterFrame();
  EventDispatcher::setListenerGuard(before);
  EXPECT_EQ(sameObject, 2);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(reported, (std::vector<std::string>{"broken listener", "broken listener"}));
}

TEST(ClipFrames, LabelsAndFrameChildren) {
  auto clip = std::make_shared<Clip>(4);
  clip->addFrameLabel(1, "idle");
  clip->addFrameLabel(3, "open");
  auto lid = std::make_shared<Sprite>();
  lid->setName("lid");
  auto glow = std::make_shared<Sprite>();
  glow->setName("glow");
  // Both ends of the range are included and frames count from 1, so frame 2 shows the lid and the
  // glow together.
  clip->placeOnFrames(lid, 1, 2);
  clip->placeOnFrames(glow, 2, 4);
  auto byCode = std::make_shared<Sprite>();
  clip->addChild(byCode);
  EXPECT_EQ(clip->getChildByName("lid"), lid);
  EXPECT_EQ(clip->getChildByName("glow"), nullptr);
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  // The current label is the nearest one at or before the frame, here "idle" from frame 1. The
  // frame label is empty because frame 2 has none of its own.
  EXPECT_EQ(clip->currentLabel(), "idle");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  // The glow appears later than the child added by code but is put below it, right above the lid.
  EXPECT_EQ(clip->getChildIndex(glow.get()), 1);
  EXPECT_EQ(clip->getChildIndex(byCode.get()), 2);
  EXPECT_TRUE(clip->gotoAndStop("open"));
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_EQ(clip->getChildByName("lid"), nullptr);
  EXPECT_EQ(clip->getChildByName("glow"), glow);
  // An unknown label returns false and leaves the clip on its frame. Frame numbers out of range
  // are clamped instead, 99 to 4 and -5 to 1.
  EXPECT_FALSE(clip->gotoAndStop("missing"));
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 4);
  clip->gotoAndStop(-5);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(clip->totalFrames(), 4);
}

// Parts placed one after another stand at the bottom in their order, under what code added;
// a placed part that code took away comes back with the next placement.
TEST(ClipFrames, PartsPlacedInTurnKeepTheirOrderUnderCodesChildren) {
  auto clip = std::make_shared<Clip>(2);
  auto part = [](const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
  };
  auto a = part("a"), b = part("b"), later = part("later"), byCode = part("byCode"), c = part("c");
  clip->placeOnFrames(a, 1, 2);
  // Not shown on frame 1, but its turn in the placing order is kept: on frame 2 it stands between
  // a and c.
  clip->placeOnFrames(later, 2, 2);
  clip->placeOnFrames(b, 1, 1);
  clip->addChild(byCode);
  clip->placeOnFrames(c, 1, 2);
  const auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < clip->numChildren(); ++i) out.push_back(clip->getChildAt(i)->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "byCode"}));
  // Taking the part away doesn't cancel its placement on frame 1, so placing d brings it back
  // between a and c.
  b->removeFromParent();
  clip->placeOnFrames(part("d"), 1, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d", "byCode"}));
  clip->gotoAndStop(2);
  // b and d were placed on frame 1 only and leave. The child added by code belongs to no frame and
  // stays on top.
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "later", "c", "byCode"}));
}

}  // namespace
}  // namespace qf
