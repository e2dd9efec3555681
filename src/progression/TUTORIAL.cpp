#include "progression/TUTORIAL.hpp"

#include <algorithm>

#include "ai/CUSTOMATTACKS.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/display_object.hpp"
#include "platform/fx/tween.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TutorialGuide.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr Point kBottomLeftLow{10, 560};
constexpr double kSmallScreenRaise = 80;

bool runsLessons(const std::string& mode) {
  const auto& modes = GLOBAL::e_BASE_MODE();
  return mode == modes.BUILD || mode == modes.WMATTACK || mode == modes.WMVIEW;
}

void takeAway(const std::shared_ptr<DisplayObject>& mc) {
  if (!mc) return;
  GLOBAL::tweener().killTweensOf(mc.get());
  if (DisplayObjectContainer* parent = mc->parent()) parent->removeChild(mc.get());
}

// The end of a yard load in the attack lesson: a home load after the attack moves on to its
// end, a home load that interrupted it starts it again, a wild yard loaded for the attack
// begins it.
void loadEndRules(bool buildMode) {
  int& stage = TUTORIAL::_stage();
  if (stage >= TUTORIAL::kOverStage) return;
  if (buildMode) {
    if ((stage >= 113 && stage <= 116) || stage == 120)
      stage = TUTORIAL::k_STAGE_MAP3_FINISH;
    else if (stage >= 110 && stage <= 129)
      stage = TUTORIAL::k_STAGE_MAP3_RETRY;
  } else if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().WMATTACK) {
    stage = TUTORIAL::k_STAGE_MAP3_ATTACKING;
  }
}

}  // namespace

int TUTORIAL::SavedStage() { return BASE::isAshdeepMainYardOrOutpost() ? _endstage : _stage(); }

void TUTORIAL::LoadStage(const value::Json& tutorialstage, bool buildMode) {
  if (buildMode) _stage() = BASE::isAshdeepMainYardOrOutpost() ? _endstage : value::toInt32(tutorialstage);
  loadEndRules(buildMode);
  // Every load shows the stage again: its lesson's guide belongs to the new yard.
  state().shownStage = -1;
}

void TUTORIAL::GoToStage(int stage) {
  _stage() = stage;
  if (stage == k_STAGE_DEFENCE_RAID) CUSTOMATTACKS::TutorialAttack();
}

Point TUTORIAL::BOBBOTTOMLEFTLOW() {
  return {kBottomLeftLow.x, kBottomLeftLow.y - (GAME::_isSmallSize() ? kSmallScreenRaise : 0)};
}

std::shared_ptr<DisplayObjectContainer> TUTORIAL::_container() {
  if (auto container = state().container.lock()) return container;
  return GLOBAL::_layerMessages();
}

void TUTORIAL::_container(const std::shared_ptr<DisplayObjectContainer>& container) {
  state().container = container;
}

void TUTORIAL::Tick() {
  CallTrace::note("TUTORIAL.Tick");
  if (GLOBAL::_catchup() || BASE::isAshdeepMainYardOrOutpost() || !runsLessons(GLOBAL::mode())) return;
  State& s = state();
  if (s.shownStage != s.stage) Show();
  followTarget();
  // The conditions are copied first: the one that holds clears the stage, itself included.
  if (Condition advance = s.advanceCondition) {
    const unsigned shown = s.guideEpoch;
    advance();
    if (s.guideEpoch != shown) return;  // the next step's conditions wait for the next frame
  }
  if (Condition rewind = s.rewindCondition) rewind();
}

void TUTORIAL::Show() {
  State& s = state();
  s.shownStage = s.stage;
  MapRoom3Tutorial& map3 = MapRoom3Tutorial::instance();
  switch (s.stage) {
    case k_STAGE_MAP3_START:
      if (MapRoomManager::instance().isInMapRoom3()) {
        map3.start();
      } else {
        s.stage = s.shownStage = k_STAGE_MAP3_SKIPPED;
      }
      return;
    case k_STAGE_MAP3_ATTACKING:
      return map3.advance();
    case k_STAGE_MAP3_CLEAR:
      return map3.clear();
    case k_STAGE_MAP3_FINISH:
      return map3.finish();
    default:
      return;
  }
}

void TUTORIAL::Add(int, Point bubble, const std::string& text, std::optional<Point> arrowPoint,
                   std::optional<ArrowTarget> arrowTarget, bool nextButton, bool, Condition advanceCondition,
                   Condition rewindCondition) {
  clearStage();  // one guide at a time
  State& s = state();
  const std::shared_ptr<DisplayObjectContainer> container = _container();

  s.bubble = TutorialBubble::create();
  std::function<void()> onNext;
  if (nextButton) {
    // The press clears the stage and so takes the bubble away: it stays alive for the press.
    onNext = [weak = std::weak_ptr<TutorialBubble>(s.bubble)] {
      const auto keep = weak.lock();
      Advance(true);
    };
  }
  s.bubble->Setup(text, std::move(onNext));
  // On the screen's layers the bubble keeps inside the visible screen.
  if (container == GLOBAL::_layerMessages()) {
    const Rect& screen = GLOBAL::_SCREEN();
    if (screen.width > 0 && screen.height > 0) {
      bubble.x = std::clamp(bubble.x, screen.x, std::max(screen.x, screen.right() - s.bubble->width()));
      bubble.y = std::clamp(bubble.y, screen.y, std::max(screen.y, screen.y + screen.height - s.bubble->height()));
    }
  }
  s.bubble->setPosition(bubble.x, bubble.y);
  if (container) container->addChild(s.bubble);

  if (arrowPoint || arrowTarget) {
    s.arrow = TutorialArrow::create();
    if (arrowPoint) s.arrow->setPosition(arrowPoint->x, arrowPoint->y);
    s.arrowTarget = arrowTarget;
    followTarget();
    if (container) container->addChild(s.arrow);
  }
  s.advanceCondition = nextButton ? nullptr : std::move(advanceCondition);
  s.rewindCondition = std::move(rewindCondition);
}

void TUTORIAL::followTarget() {
  State& s = state();
  if (!s.arrow || !s.arrowTarget) return;
  const std::shared_ptr<DisplayObject> mc = s.arrowTarget->mc.lock();
  s.arrow->setRotation(s.arrowTarget->angle);
  if (!mc) return;
  const std::shared_ptr<DisplayObjectContainer> container = _container();
  Point at = mc->localToGlobal({0, 0});
  if (container) at = container->globalToLocal(at);
  s.arrow->setPosition(at.x + s.arrowTarget->offset.x, at.y + s.arrowTarget->offset.y);
}

void TUTORIAL::Advance(bool press) {
  MapRoom3Tutorial& map3 = MapRoom3Tutorial::instance();
  if (press && MapRoomManager::instance().isInMapRoom3() && map3.isStarted && !map3.isHolding() &&
      _stage() < k_STAGE_MAP3_PRESS_LIMIT) {
    map3.advance();
    return;
  }
  clearStage();
  int& stage = _stage();
  // The first lessons end at 31, whichever of the stages 2 to 30 the player is at.
  stage = stage >= 2 && stage <= 30 ? 31 : stage + 1;
  QUESTS::Check();
  Show();
}

void TUTORIAL::clearStage() {
  State& s = state();
  ++s.guideEpoch;
  takeAway(s.bubble);
  takeAway(s.arrow);
  s.bubble.reset();
  s.arrow.reset();
  s.arrowTarget.reset();
  s.advanceCondition = nullptr;
  s.rewindCondition = nullptr;
}

}  // namespace qf
