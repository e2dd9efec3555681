/*
 * Moves one shared stage number and keeps the bubble, the arrow and two polled conditions in step
 * with it. A yard load settles the number through LoadStage and Process; Tick then compares it
 * with the stage last shown, calls Show on a difference and runs the conditions. Advance and
 * stepBack take the old pieces down, change the number and call Tick, which only flags the move
 * when it is already running. Add fills the pieces made by Setup and calls Setup itself when there
 * is no bubble.
 */
#include "progression/TUTORIAL.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "buildings/BFOUNDATION.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/display_object.hpp"
#include "platform/fx/tween.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr Point kBobSmall{10, 480};
// Matches kBobSmall, whose 480 is the default 560 less 80; change the two together.
constexpr int kSmallSizeOffset = -80;
// The first lessons (2 to 30) all continue at the sniper tower's first stage.
constexpr int kFirstLessonsEnd = 30, kSniperStart = 31;
// Each stage's arrow drops in from above its rest.
constexpr double kDropFromY = -82, kDropToY = -72, kDropSeconds = 0.6;

bool runsLessons(const std::string& mode) {
  const auto& modes = GLOBAL::e_BASE_MODE();
  return mode == modes.BUILD || mode == modes.WMATTACK || mode == modes.WMVIEW;
}

void takeAway(const std::shared_ptr<DisplayObject>& mc) {
  if (mc) mc->removeFromParent();
}

// Stage 1 goes straight to 31, while 31 goes to 32 as usual.
int afterAdvance(int stage) {
  const int next = stage + 1;
  return next >= 2 && next <= kFirstLessonsEnd ? kSniperStart : next;
}

// The stage a yard loaded in build mode starts at, rule after rule.
int processedBuildStage(int stage) {
  // Later rules work on the result of earlier ones, so their order counts: stage 20 becomes 31,
  // then 57 once there is housing. With WM1 at 2 and b4lvl above 0 the result is 180, not 140.
  if (stage >= 2 && stage <= kFirstLessonsEnd) stage = kSniperStart;
  if (GLOBAL::_bHousing() && stage < 57) stage = 57;
  if (stage == 102) stage = 101;
  const value::Json& done = QUESTS::_completed();
  const int wm1 = done.is_object() && done.contains("WM1") ? value::toInt32(done["WM1"]) : 0;
  if (wm1 == 1) stage = 130;
  if (wm1 == 2) stage = 140;
  if (QUESTS::counter("b4lvl") > 0) stage = 180;
  if (stage >= 59 && stage <= 64) stage = 65;
  // These stages lie inside the wider range below and must be tested first: 120 goes to 130, but
  // 112 goes to 99.
  if ((stage >= 113 && stage <= 116) || stage == 120)
    stage = TUTORIAL::k_STAGE_MAP3_FINISH;
  else if (stage >= 110 && stage <= 129)
    stage = TUTORIAL::k_STAGE_MAP3_RETRY;
  // A hatchery still counting down gives 145, a finished one 150. This also overrides the 99 and
  // 130 set just above.
  if (stage < 150 && GLOBAL::_bHatchery()) stage = GLOBAL::_bHatchery()->_countdownBuild.Get() > 0 ? 145 : 150;
  return stage;
}

}  // namespace

int TUTORIAL::SavedStage() { return BASE::isAshdeepMainYardOrOutpost() ? _endstage : _stage(); }

void TUTORIAL::LoadStage(const value::Json& tutorialstage, bool buildMode) {
  if (buildMode) _stage() = BASE::isAshdeepMainYardOrOutpost() ? _endstage : value::toInt32(tutorialstage);
}

void TUTORIAL::Setup() {
  State& s = state();
  s.container.reset();
  s.doBob = s.doArrow = false;
  s.mcBob = TUTORIALPOPUPMC::create();
  s.mcArrow = TUTORIALARROWMC::create();
  // Tick clamps the stage to at least 1, so 0 always differs from it and forces a new showing.
  s.currentStage = 0;
  const bool small = GAME::_isSmallSize();
  s.isSmallSizeOffset = small ? kSmallSizeOffset : 0;
  if (small) s.bobLow = s.bobHigh = kBobSmall;
}

void TUTORIAL::Process() {
  // A reference into the shared state: the assignments below change the stage itself.
  int& stage = _stage();
  if (stage >= kOverStage) return;
  if (BASE::isAshdeepMainYardOrOutpost()) {
    stage = _endstage;
    return;
  }
  const auto& modes = GLOBAL::e_BASE_MODE();
  if (GLOBAL::mode() == modes.BUILD)
    stage = processedBuildStage(stage);
  else if (GLOBAL::mode() == modes.WMATTACK)
    stage = k_STAGE_MAP3_ATTACKING;
}

std::shared_ptr<DisplayObjectContainer> TUTORIAL::_container() {
  if (auto container = state().container.lock()) return container;
  return GLOBAL::_layerMessages();
}

void TUTORIAL::_container(const std::shared_ptr<DisplayObjectContainer>& container) {
  state().container = container;
}

std::shared_ptr<TUTORIALPOPUPMC> TUTORIAL::shownBubble() {
  const State& s = state();
  // The parent is checked as well, because Add sets doBob even when it found no container.
  return s.doBob && s.mcBob && s.mcBob->parent() ? s.mcBob : nullptr;
}

void TUTORIAL::Tick() {
  CallTrace::note("TUTORIAL.Tick");
  if (BASE::isAshdeepMainYardOrOutpost() || !runsLessons(GLOBAL::mode())) return;
  State& s = state();
  s.stage = std::clamp(s.stage, 1, _endstage);
  if (GLOBAL::_catchup()) return;
  // A move made inside this frame's chain (a condition, a stage that passes on) is taken up
  // by the running loop rather than by a nested tick.
  if (s.ticking) {
    s.moved = true;
    return;
  }
  s.ticking = true;
  std::set<int> shown;
  // Each pass shows a changed stage and polls its conditions; a move starts the next pass.
  // A chain that comes back to a stage shown in this frame waits for the next frame.
  for (;;) {
    s.moved = false;
    s.stage = std::clamp(s.stage, 1, _endstage);
    if (s.currentStage != s.stage) {
      // If 40 moves to 41 and back to 40 in one frame, the loop ends here with currentStage still
      // 41, so the next frame shows 40.
      if (!shown.insert(s.stage).second) break;
      s.currentStage = s.stage;
      Show();
      if (s.moved) continue;
    }
    // Called through a copy: the condition may call Advance, which clears the stored function
    // while it is still running.
    if (Condition first = s.advanceCondition) {
      first();
      if (s.moved) continue;
    }
    if (Condition second = s.rewindCondition) {
      second();
      if (s.moved) continue;
    }
    break;
  }
  // Left set, this flag would make every later Tick return early.
  s.ticking = false;
  s.moved = false;
}

void TUTORIAL::Advance(Event* click) {
  MapRoom3Tutorial& map3 = MapRoom3Tutorial::instance();
  // Only a click can be passed to the map lesson, and the stage number then stays as it is; a
  // polled advance hands in no event and always moves the stage.
  if (click && MapRoomManager::instance().isInMapRoom3() && map3.isStarted && !map3.isHolding() &&
      _stage() < k_STAGE_MAP3_PRESS_LIMIT) {
    map3.advance();
    return;
  }
  // Must come before Tick, which may show the next stage and install its pieces and conditions.
  clearStage();
  _stage() = afterAdvance(_stage());
  QUESTS::Check();
  Tick();
}

// Goes back exactly one number, with no jump like afterAdvance's, and leaves the arrow's own
// rotation alone, unlike clearStage.
void TUTORIAL::stepBack() {
  State& s = state();
  if (s.doBob) takeAway(s.mcBob);
  if (s.doArrow) takeAway(s.mcArrow);
  s.doBob = s.doArrow = false;
  s.advanceCondition = s.rewindCondition = nullptr;
  --s.stage;
  Tick();
}

void TUTORIAL::clearStage() {
  State& s = state();
  if (s.doBob) takeAway(s.mcBob);
  if (s.doArrow) takeAway(s.mcArrow);
  s.doBob = s.doArrow = false;
  // This is the rotation of the whole clip; Rotate turns only the holder inside it.
  if (s.mcArrow && s.mcArrow->rotation() != 0) s.mcArrow->setRotation(0);
  s.advanceCondition = s.rewindCondition = nullptr;
}

Point TUTORIAL::edge(Point p) {
  // Half the width by which the stage exceeds the screen. With 1000 against 760 it is 120: {583,
  // 481} moves to x 703, {10, 560} to x -110, and {300, 100} stays.
  const double d = (GLOBAL::StageWidth() - GLOBAL::_SCREEN().width) / 2;
  if (p.x > 470 && p.y > 385) return {p.x + d, p.y};
  if ((p.x < 465 && p.y > 358) || (p.x < 150 && p.y < 230)) return {p.x - d, p.y};
  return p;
}

void TUTORIAL::Add(int, Point bubblePos, const std::string& text, std::optional<Point> arrowPos,
                   std::optional<ArrowList> arrowList, bool withButton, bool withBlocker, Condition advanceCondition,
                   Condition rewindCondition) {
  State& s = state();
  if (!s.mcBob) Setup();
  const std::shared_ptr<DisplayObjectContainer> container = _container();
  const Point at = edge(bubblePos);
  s.mcBob->SetPos(static_cast<int>(at.x), static_cast<int>(at.y));
  s.mcBob->Say(text, withBlocker, withButton);
  s.advanceCondition = withButton ? nullptr : std::move(advanceCondition);
  s.rewindCondition = std::move(rewindCondition);

  const std::shared_ptr<TUTORIALARROWMC>& arrow = s.mcArrow;
  std::shared_ptr<DisplayObject> target;
  if (arrowPos) {
    using Kind = ArrowList::Kind;
    if (!arrowList) {
      arrow->SetPos(static_cast<int>(arrowPos->x), static_cast<int>(arrowPos->y));
      const Point free = edge(*arrowPos);
      arrow->setPosition(free.x, free.y);
      // An empty rule, not an absent one: without a rule the arrow's Resize would scale it from
      // its design point and undo the edge shift.
      arrow->ResizeParams = ArrowList{};
    } else {
      arrow->ResizeParams = *arrowList;
      target = arrowList->kind == Kind::Target ? arrowList->target.lock() : nullptr;
      if (arrowList->kind == Kind::Percent) {
        arrow->SetPos(static_cast<int>(arrowPos->x), static_cast<int>(arrowPos->y));
        // Only x is scaled here: 380 on a screen of 1000 with a design width of 760 lands at 500.
        arrow->setPosition(std::floor(arrowPos->x * GLOBAL::_SCREEN().width / GLOBAL::_SCREENINIT().width),
                           arrowPos->y);
      } else if (!target) {
        // A target that does not exist leaves the arrow at the point, where resizes keep it.
        arrow->setPosition(arrowPos->x, arrowPos->y);
      }
    }
    const auto tip = arrow->pointer();
    // The drop moves the inner pointer, so the arrow's own position is free to be set meanwhile.
    tip->setY(kDropFromY);
    fx::TweenOptions drop;
    drop.ease = fx::ease::elasticOut();
    GLOBAL::tweener().to(tip, kDropSeconds, {fx::prop(tip, "y", &DisplayObject::y, &DisplayObject::setY, kDropToY)},
                         drop);
    if (container) container->addChild(arrow);
    s.doArrow = true;
  }
  // Added after the arrow, so the bubble comes later in the container's order.
  if (container) container->addChild(s.mcBob);
  s.doBob = true;
  s.mcBob->Resize();
  // Measured now: the target may be the bubble's own button, placed only just above.
  if (target) arrow->placeOnTarget();
  // Last, because without a fixed turn the angle is worked out from the arrow's final position.
  if (arrowPos) arrow->Rotate();
}

void TUTORIAL::Resize() {
  if (_stage() >= _endstage) return;
  State& s = state();
  // Both pieces are laid out even when they are not on show.
  if (s.mcBob) s.mcBob->Resize();
  if (s.mcArrow) s.mcArrow->Resize();
}

}  // namespace qf
