#pragma once
// The tutorial that leads a new player through the first yard. A numbered stage says what to
// do next with a speech bubble and an arrow; each stage is shown once when the number changes
// and up to two conditions are polled every frame that move the stage on, back or elsewhere.
// Below 200 the game treats the player as new; 205 is the end for good. The stages' own
// entries are data (TutorialStages.cpp), the polled conditions a table (TutorialConditions.cpp).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class DisplayObject;
class DisplayObjectContainer;
class Event;
class TUTORIALPOPUPMC;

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
  static constexpr int k_STAGE_MAP3_START = 101;  // off the hex map: on to k_STAGE_MAP3_SKIPPED
  static constexpr int k_STAGE_MAP3_SKIPPED = 140;
  static constexpr int k_STAGE_MAP3_ATTACKING = 110;  // a wild yard loaded for the attack
  static constexpr int k_STAGE_MAP3_ATTACK_BEGUN = 111;
  static constexpr int k_STAGE_MAP3_CLEAR = 113;
  static constexpr int k_STAGE_MAP3_FINISHING = 129;
  static constexpr int k_STAGE_MAP3_FINISH = 130;
  static constexpr int k_STAGE_MAP3_RETRY = 99;  // an interrupted attack lesson starts again
  // Next-button presses at stages below this go to the hex map's tutorial while it runs.
  static constexpr int k_STAGE_MAP3_PRESS_LIMIT = 150;
  static constexpr int kProtectionSeconds = 604800;

  // A condition polled every frame; it acts itself (advances, steps back, jumps) when it holds.
  using Condition = std::function<void()>;
  // The arrow's placement rule handed to Add.
  using ArrowList = TUTORIALARROWMC::Rule;

  struct State {
    int stage = 0;
    int currentStage = 0;  // the stage last shown; 0: the next tick shows the stage again
    std::weak_ptr<DisplayObjectContainer> container;  // none: the message layer
    std::shared_ptr<TUTORIALPOPUPMC> mcBob;
    std::shared_ptr<TUTORIALARROWMC> mcArrow;
    bool doBob = false, doArrow = false;  // on show in the container
    Condition advanceCondition, rewindCondition;
    int timer = 0;
    int isSmallSizeOffset = 0;
    Point bobLow{10, 560}, bobHigh{10, 560};
    // The frame's chain of moves: a move made while the tick runs is taken up by its loop.
    bool ticking = false, moved = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static int& _stage() { return state().stage; }
  static bool hasFinished() { return _stage() >= _endstage; }
  // Lessons still run: many features stay locked or simplified.
  static bool isRunning() { return _stage() < kOverStage; }
  static int& _timer() { return state().timer; }

  // The stage a yard save carries: a realm yard never runs the tutorial, so it sends the end.
  static int SavedStage();
  // A yard load's stage: in build mode the end in a realm yard, else the reply's own
  // "tutorialstage" (absent reads 0); other modes keep the stage held.
  static void LoadStage(const value::Json& tutorialstage, bool buildMode);

  // Every yard load, before its stage is set: a new bubble and arrow, the stage shown again.
  static void Setup();
  // After a load's catch-up: a loaded stage below 200 moved to one that fits the yard.
  static void Process();
  // The per-frame step: clamp, show a changed stage, poll the two conditions.
  static void Tick();
  // On to the next stage; a click is the bubble's button (or stage 1's full-screen choice).
  static void Advance(Event* click = nullptr);
  static void clearStage();
  // Shows the bubble (and the arrow when a point is given) and installs the conditions; with
  // the button no advance condition is installed. `first` is passed by callers and unused.
  static void Add(int first, Point bubblePos, const std::string& text, std::optional<Point> arrowPos = std::nullopt,
                  std::optional<ArrowList> arrowList = std::nullopt, bool withButton = false,
                  bool withBlocker = false, Condition advanceCondition = nullptr,
                  Condition rewindCondition = nullptr);
  static void Resize();

  // The usual bubble place and that of the closing stages (both 80 higher on the small screen).
  static Point BOBBOTTOMLEFTLOW() { return state().bobLow; }
  static Point BOBBOTTOMLEFTHIGH() { return state().bobHigh; }
  static constexpr Point POINT_QUEST{583, 481};
  static constexpr Point POINT_BUILDINGS{496, 483};
  static constexpr Point POINT_MAP{706, 474};
  static constexpr Point POINT_FULLSCREEN{640, 14};

  // Where the bubble and arrow go: the message layer unless a lesson set another container
  // (one that has gone since counts as none).
  static std::shared_ptr<DisplayObjectContainer> _container();
  static void _container(const std::shared_ptr<DisplayObjectContainer>& container);
  static const std::shared_ptr<TUTORIALARROWMC>& _mcArrow() { return state().mcArrow; }
  static const std::shared_ptr<TUTORIALPOPUPMC>& _mcBob() { return state().mcBob; }
  // The bubble while it is on show, else none.
  static std::shared_ptr<TUTORIALPOPUPMC> shownBubble();

  // The edge rule for a bubble position or a free arrow point on a stage wider than the screen.
  static Point edge(Point p);
  // The polled condition of that name, or none for a name not in the library.
  static Condition condition(const std::string& name);
  static void stepBack();

 private:
  static void Show();
  static void showEntry();
};

}  // namespace qf
