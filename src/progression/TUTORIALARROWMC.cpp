#include "progression/TUTORIALARROWMC.hpp"

#include <cmath>

#include "platform/display/event.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// The design width over which the automatic turn spreads its angles.
constexpr double kTurnSpread = 6;

// A display object's place on the screen layers as the arrow measures it: its own position plus
// its ancestors' up to the layers' root (the design area's corner, which the window's size moves)
// or the one on the stage, scale and rotation ignored.
Point stagePosition(const DisplayObject& target) {
  Point at{target.x(), target.y()};
  const DisplayObject* root = GLOBAL::_ROOT().get();
  for (const DisplayObjectContainer* up = target.parent(); up && up->parent() && up != root; up = up->parent()) {
    at.x += up->x();
    at.y += up->y();
  }
  return at;
}

double normalised(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

std::shared_ptr<TUTORIALARROWMC> TUTORIALARROWMC::create(double posX, double posY) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<TUTORIALARROWMC>(kArt);
  auto arrow = lib.create<TUTORIALARROWMC>(kArt);
  arrow->posX = posX;
  arrow->posY = posY;
  return arrow;
}

void TUTORIALARROWMC::setup() {
  // The arrow only shows the way: a press on it goes to what it points at, which it often
  // covers in part. The desktop client has no hosting page, so a drag in local mode would
  // take every player's clicks on the arrow's target.
  for (const DisplayObjectPtr& part : {DisplayObjectPtr(holder()), DisplayObjectPtr(pointer())}) {
    part->setMouseEnabled(false);
    if (auto* c = part->asContainer()) c->setMouseChildren(false);
  }
  setMouseEnabled(false);
  setMouseChildren(false);
  const std::weak_ptr<TUTORIALARROWMC> weak = std::static_pointer_cast<TUTORIALARROWMC>(shared_from_this());
  addEventListener(events::kEnterFrame, [weak](Event&) {
    if (auto self = weak.lock()) self->frame();
  });
  // The frame's tweens move the yard after the frame event: the spot is taken again just
  // before the frame is drawn.
  addEventListener(events::kRender, [weak](Event&) {
    if (auto self = weak.lock()) self->follow();
  });
}

void TUTORIALARROWMC::follow() {
  // A spot of the yard is followed as the camera moves; a turn by position follows it too.
  if (ResizeParams && ResizeParams->onYard && parent() && placeOnTarget() && ResizeParams->rotation == 0) Rotate();
}

void TUTORIALARROWMC::frame() {
  stepWobble();
  follow();
  if (wobbleCountdown == 0) {
    wobbleCountdown = kWobbleFrames;
    wobble();
  }
  --wobbleCountdown;
}

void TUTORIALARROWMC::wobble() {
  const auto tip = pointer();
  tip->setY(kRestY);
  wobbling = tip;
  wobbleStartMs = GLOBAL::clock().nowMs();
}

void TUTORIALARROWMC::stepWobble() {
  const auto tip = wobbling.lock();
  if (!tip) return;
  const double t = static_cast<double>(GLOBAL::clock().nowMs() - wobbleStartMs) / 1000.0 / kWobbleSeconds;
  if (t < 1) {
    tip->setY(kRestY + (kWobbleY - kRestY) * fx::ease::expoInOut(t));
  } else if (t < 2) {
    tip->setY(kWobbleY + (kRestY - kWobbleY) * fx::ease::bounceOut(t - 1));
  } else {
    tip->setY(kRestY);
    wobbling.reset();
  }
}

void TUTORIALARROWMC::Rotate() {
  const auto turn = holder();
  const auto tip = pointer();
  if (ResizeParams && ResizeParams->rotation != 0) {
    turn->setRotation(ResizeParams->rotation);
    tip->gotoAndStop(normalised(turn->rotation()) >= 0 ? 1 : 2);
    return;
  }
  const double stageWidth = GLOBAL::StageWidth(), stageHeight = GLOBAL::StageHeight();
  const double k = kTurnSpread * stageWidth / GLOBAL::_SCREENINIT().width;
  turn->setRotation(y() < stageHeight / 2 ? x() / k + 130 : 45 - x() / k);
  tip->gotoAndStop(x() < stageWidth / 2 ? 1 : 2);
}

void TUTORIALARROWMC::Resize() {
  using Kind = Rule::Kind;
  if (!ResizeParams || ResizeParams->kind == Kind::Percent) {
    const Rect& screen = GLOBAL::_SCREEN();
    const Rect& design = GLOBAL::_SCREENINIT();
    setPosition(screen.x + posX * (screen.width / design.width), screen.y + posY * (screen.height / design.height));
  } else if (ResizeParams->kind == Kind::Target) {
    placeOnTarget();
  }
  Rotate();
}

bool TUTORIALARROWMC::placeOnTarget() {
  if (!ResizeParams || ResizeParams->kind != Rule::Kind::Target) return false;
  const auto target = ResizeParams->target.lock();
  if (!target) return false;
  const Point offset = ResizeParams->offset.value_or(Point{});
  if (ResizeParams->onYard) {
    // A building's hit shape that has left the yard keeps the arrow where it last pointed.
    if (!target->onStage()) return false;
    Point at = target->localToGlobal(offset);
    if (const DisplayObjectContainer* layer = parent()) at = layer->globalToLocal(at);
    setPosition(at.x, at.y);
    return true;
  }
  const Point at = stagePosition(*target);
  setPosition(at.x + offset.x, at.y + offset.y);
  return true;
}

Point TUTORIALARROWMC::stagePositionOf(const DisplayObject& target) { return stagePosition(target); }

}  // namespace qf
