#pragma once
// The tutorial's stage: the number the whole game tests to lock, hide or simplify features
// while a new player learns. Below 200 the tutorial runs; 205 is its end for good. The engine
// that moves the number and shows each lesson is still to come; what is here is its least
// form: the guide's bubble and arrow (`Add`, `clearStage`), the two conditions polled each
// frame, `Advance`, and the stages that drive the hex map's own tutorial.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class DisplayObject;
class DisplayObjectContainer;
class TutorialArrow;
class TutorialBubble;

class TUTORIAL {
 public:
  TUTORIAL() = delete;
  static constexpr int _endstage = 205;
  // From here the game treats the tutorial as over (stages 194 to 204 never last).
  static constexpr int kOverStage = 200;
  // Kept signed like the stage, so a stray negative stage from a reply compares as it reads.
  static constexpr int k_STAGE_SNIPER_SPEEDUP = 37;   // the store keeps its speed-up tab
  static constexpr int k_STAGE_DAMAGE_PROTECT = 190;  // protection and the top bar's icons from here
  static constexpr int k_STAGE_DEFENCE_RAID = 40;     // the tower is built: the lesson's raid comes
  // The stages that drive the hex map's tutorial.
  static constexpr int k_STAGE_MAP3_START = 101;      // off the hex map: on to k_STAGE_MAP3_SKIPPED
  static constexpr int k_STAGE_MAP3_SKIPPED = 140;
  static constexpr int k_STAGE_MAP3_ATTACKING = 110;  // a wild yard loaded for the attack
  static constexpr int k_STAGE_MAP3_ATTACK_BEGUN = 111;
  static constexpr int k_STAGE_MAP3_CLEAR = 113;
  static constexpr int k_STAGE_MAP3_FINISHING = 129;
  static constexpr int k_STAGE_MAP3_FINISH = 130;
  static constexpr int k_STAGE_MAP3_RETRY = 99;  // an interrupted attack lesson starts again
  // Next-button presses at stages below this go to the hex map's tutorial while it runs.
  static constexpr int k_STAGE_MAP3_PRESS_LIMIT = 150;

  // A condition polled every frame; it acts itself (advances, rewinds) when it holds.
  using Condition = std::function<void()>;
  // The arrow next to a display object plus an offset, turned by an angle in degrees.
  struct ArrowTarget {
    std::weak_ptr<DisplayObject> mc;
    Point offset{15, 15};
    double angle = 0;
  };

  struct State {
    int stage = 0;  // 0 until the first tick
    int resizeCalls = 0;
    int shownStage = -1;  // the stage last shown; -1: the next tick shows the stage
    std::weak_ptr<DisplayObjectContainer> container;  // none: the messages layer
    std::shared_ptr<TutorialBubble> bubble;
    std::shared_ptr<TutorialArrow> arrow;
    std::optional<ArrowTarget> arrowTarget;
    Condition advanceCondition, rewindCondition;
    unsigned guideEpoch = 0;  // moves on with every guide shown or cleared
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _stage() { return state().stage; }
  static bool hasFinished() { return _stage() >= _endstage; }
  // Lessons still run: many features stay locked or simplified.
  static bool isRunning() { return _stage() < kOverStage; }

  // The stage a yard save carries: a realm yard never runs the tutorial, so it sends the end.
  static int SavedStage();
  // A yard load's stage: in build mode the end in a realm yard, else the reply's own
  // "tutorialstage" (absent reads 0); other modes keep the stage held. Then the end-of-load
  // rules of the attack lesson, and the stage is shown again on the next tick.
  static void LoadStage(const value::Json& tutorialstage, bool buildMode);

  static void Resize() { ++state().resizeCalls; }
  // The tutorial moves on to a stage; the defence lesson's stage starts its raid.
  static void GoToStage(int stage);
  // The tutorial's per-frame step: in the modes that run lessons, a changed stage is shown,
  // the arrow follows its target, and the advance and then the rewind condition are polled.
  static void Tick();

  // The bubble's place at the bottom left (80 higher on the small screen), and the arrow's
  // point at the bottom bar's right end.
  static Point BOBBOTTOMLEFTLOW();
  static constexpr Point POINT_MAP{706, 474};

  // Shows the guide: the bubble at `bubble` with the text, the arrow at `arrowPoint` (or beside
  // its target), both in `_container`. With the Next button there is no advance condition:
  // the button calls Advance with the press. The first argument is kept for the callers that
  // pass one; the blocker is not drawn yet.
  static void Add(int unused, Point bubble, const std::string& text, std::optional<Point> arrowPoint = std::nullopt,
                  std::optional<ArrowTarget> arrowTarget = std::nullopt, bool nextButton = false, bool blocker = false,
                  Condition advanceCondition = nullptr, Condition rewindCondition = nullptr);
  // The guide's Next button (press) or a lesson's own step on (no press). A press while the
  // hex map's tutorial runs and does not hold goes to that tutorial alone.
  static void Advance(bool press = false);
  // The bubble and the arrow taken away, both conditions dropped.
  static void clearStage();
  // Where the bubble and arrow go: the messages layer unless a lesson set another container
  // (one that has gone since counts as none).
  static std::shared_ptr<DisplayObjectContainer> _container();
  static void _container(const std::shared_ptr<DisplayObjectContainer>& container);
  // The guide's arrow on show, or none.
  static const std::shared_ptr<TutorialArrow>& _mcArrow() { return state().arrow; }
  static const std::shared_ptr<TutorialBubble>& _mcBubble() { return state().bubble; }

 private:
  // What a stage does when it is shown.
  static void Show();
  static void followTarget();
};

}  // namespace qf
