#include "effects/ParticleText.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "effects/ResourceParcels.hpp"
#include "platform/core/random.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

fx::TweenOptions options(fx::Ease ease, double delay, fx::TweenScope* scope) {
  fx::TweenOptions o;
  o.ease = std::move(ease);
  o.delay = delay;
  o.overwrite = fx::Overwrite::None;  // the parcel's moves and fade run side by side
  o.scope = scope;
  return o;
}

// A parcel clip of the kind: the dot on frame kind over its shadow.
std::shared_ptr<ResourcePackage> parcelClip(Point at, int kind) {
  auto p = std::make_shared<ResourcePackage>(at, at, 0, 0, kind);
  p->addChild(p->mcShadow());
  p->addChild(p->mcDot());
  p->setVisible(true);
  return p;
}

// A hopped-out parcel fades once it has landed, with the landing sound.
void fadeOutLanded(const std::shared_ptr<ResourcePackage>& clip) {
  GLOBAL::tweener().to(clip, 0.5,
                       {fx::prop(clip, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0)},
                       options(fx::ease::linear, 1.5, nullptr));
  SOUNDS::Play("bankland");
}

void detach(const DisplayObjectPtr& d) {
  if (!d) return;
  if (auto* parent = d->parent()) parent->removeChild(d.get());
}

}  // namespace

// --- one number ---

ParticleDamageItem::ParticleDamageItem()
    : tLootA(std::make_shared<TextField>()), tLootB(std::make_shared<TextField>()) {
  setMouseEnabled(false);
  setMouseChildren(false);
}

std::string ParticleDamageItem::getLootColor(int kind) {
  switch (kind) {
    case ParticleText::TYPE_DAMAGE:
      return "FF0000";
    case ParticleText::TYPE_HEAL:
      return "00ff00";
    case 1:
      return "723228";
    case 2:
      return "999999";
    case 3:
      return "FF00FF";
    case 4:
      return "00FF00";
    case 5:
      return "F0E6C5";
    case 6:
      return "3F3B36";
    case 7:
      return "EEED71";
    case 8:
      return "D95300";
    default:
      return "FFFF00";
  }
}

void ParticleDamageItem::Init(Point point, double value, int kind) {
  // The fields join once the item is owned (a container must be held by a shared pointer).
  if (!tLootA->parent()) {
    addChild(tLootA);
    addChild(tLootB);
  }
  if (const SpritePtr& layer = MAP::_PROJECTILES())
    layer->addChild(std::static_pointer_cast<ParticleDamageItem>(shared_from_this()));
  Fill(value, kind);
  Move(point);
}

void ParticleDamageItem::Fill(double value, int kind) {
  // The texts are built in kept room, and a pooled item given the text it shows already keeps
  // its fields as they are: parsing and laying out the same text again gives the same field.
  static std::string nextA, nextB;  // one thread
  nextB.assign("<b>");
  if (kind == ParticleText::TYPE_DAMAGE) {
    nextB += value::numberToText(std::trunc(value));
  } else if (kind == ParticleText::TYPE_HEAL) {
    nextB += '+';
    nextB += value::numberToText(std::trunc(value) * -1);
  } else {
    const std::string& mode = GLOBAL::mode();
    nextB += mode == "attack" || mode == "wmattack" ? '+' : '-';
    nextB += value::numberToText(std::trunc(value));
  }
  nextB += "</b>";
  nextA.assign("<font color=\"#");
  nextA += getLootColor(kind);
  nextA += "\">";
  nextA += nextB;
  nextA += "</font>";
  if (nextA != htmlA) {
    htmlA.assign(nextA);
    tLootA->setHtmlText(htmlA);
  }
  if (nextB != htmlB) {
    htmlB.assign(nextB);
    tLootB->setHtmlText(htmlB);
  }
}

void ParticleDamageItem::appendExtra(const std::string& extra) {
  htmlA += extra;
  htmlB += extra;
  tLootA->setHtmlText(htmlA);
  tLootB->setHtmlText(htmlB);
}

void ParticleDamageItem::readyAhead() {
  if (!tLootA->parent()) {
    addChild(tLootA);
    addChild(tLootB);
  }
  // Longer than a battle's numbers, so the fields' rooms hold theirs; the kind's own text
  // comes with its first use.
  Fill(-999999999, 1);
  Fill(999999999, ParticleText::TYPE_DAMAGE);
  tweens_.keepRoom();
}

void ParticleDamageItem::Move(Point point) {
  setPosition(point.x, point.y);
  auto self = std::static_pointer_cast<ParticleDamageItem>(shared_from_this());
  // The item's own scope ends the tween before the item goes, so the accessors and the end
  // hold it plainly (small enough to be kept without an allocation).
  ParticleDamageItem* item = this;
  fx::TweenOptions o = options(fx::ease::cubicInOut, 0, &tweens_);
  o.onComplete = [item] { item->Remove(); };
  GLOBAL::tweener().to(self, 0.5,
                       {fx::TweenProp{"y", [item] { return item->y(); }, [item](double v) { item->setY(v); },
                                      point.y - 25}},
                       std::move(o));
}

void ParticleDamageItem::Remove() {
  setPosition(-10000, -10000);
  auto self = std::static_pointer_cast<ParticleDamageItem>(shared_from_this());
  detach(self);
  ParticleText::Remove(self);
}

// --- the pool ---

ParticleText::State& ParticleText::state() { return GameContext::current().service<State>(); }

ParticleDamageItemPtr ParticleText::Create(Point point, double value, int kind) {
  if (GLOBAL::_catchup() || _currentCount() >= _currentMax) return nullptr;
  ++_currentCount();
  ParticleDamageItemPtr item;
  if (!_pool().empty()) {
    item = _pool().back();
    _pool().pop_back();
  } else {
    item = std::make_shared<ParticleDamageItem>();
  }
  item->Init(point, value, kind);
  return item;
}

void ParticleText::Remove(const ParticleDamageItemPtr& item) {
  _currentCount() = std::max(0, _currentCount() - 1);
  if (item) _pool().push_back(item);
}

void ParticleText::Warm() {
  std::vector<ParticleDamageItemPtr>& pool = _pool();
  pool.reserve(_currentMax);
  while (static_cast<int>(pool.size()) + _currentCount() < _currentMax) {
    auto item = std::make_shared<ParticleDamageItem>();
    item->readyAhead();
    pool.push_back(std::move(item));
  }
}

void ParticleText::Clear() {
  _pool().clear();
  _currentCount() = 0;
}

// --- loot parcels ---

namespace {

// Every loot parcel made, kept with its clip from flight to flight (so a flying one needs no
// other holder), and those landed, for the next.
struct KeptLoot {
  std::vector<std::shared_ptr<ParticleLoot>> all;
  std::vector<ParticleLoot*> free;
};
KeptLoot& keptLoot() { return GameContext::current().service<KeptLoot>(); }

// A coordinate or the alpha of a parcel's clip or dot. The tweens are the parcel's own (its
// scope ends them before the clip or its children can go), so the accessors hold them plainly
// and fit in the function objects.
fx::TweenProp plainProp(DisplayObject& of, const char* name, double to) {
  DisplayObject* o = &of;
  switch (name[0]) {
    case 'x':
      return {name, [o] { return o->x(); }, [o](double v) { o->setX(v); }, to};
    case 'y':
      return {name, [o] { return o->y(); }, [o](double v) { o->setY(v); }, to};
    default:
      return {name, [o] { return o->alpha(); }, [o](double v) { o->setAlpha(v); }, to};
  }
}

}  // namespace

std::shared_ptr<ParticleLoot> ParticleLoot::ahead() {
  auto p = std::make_shared<ParticleLoot>();
  p->clip_ = std::make_shared<ResourcePackage>(ResourcePackage::Ahead{});
  p->clip_->addChild(p->clip_->mcShadow());
  p->clip_->addChild(p->clip_->mcDot());
  p->clip_->tweens().keepRoom();
  keptLoot().all.push_back(p);
  return p;
}

void ParticleLoot::Warm(int count) {
  KeptLoot& kept = keptLoot();
  const auto wanted = static_cast<std::size_t>(std::max(0, count));
  kept.all.reserve(wanted);
  kept.free.reserve(wanted);
  while (kept.all.size() < wanted) kept.free.push_back(ahead().get());
}

std::shared_ptr<ParticleLoot> ParticleLoot::make(BFOUNDATION& building, double /*amount*/, int kind) {
  if (GLOBAL::_catchup()) return nullptr;
  auto& free = keptLoot().free;
  std::shared_ptr<ParticleLoot> p;
  if (free.empty()) {
    p = ahead();
  } else {
    p = free.back()->shared_from_this();
    free.pop_back();
  }
  p->_building = &building;
  p->_r = 0;
  const SpritePtr& holder = building._mc;
  p->clip_->reuseAt({holder->x(), holder->y()}, kind);
  p->clip_->setVisible(true);
  p->_resourcePackage = p->clip_;
  if (const SpritePtr& layer = MAP::_RESOURCES()) layer->addChild(p->_resourcePackage);
  p->Launch();
  // It fades once it has landed, with the landing sound.
  ResourcePackage& clip = *p->clip_;
  GLOBAL::tweener().to(p->clip_, 0.5, {plainProp(clip, "alpha", 0)}, options(fx::ease::linear, 1.5, &clip.tweens()));
  SOUNDS::Play("bankland");
  return p;
}

void ParticleLoot::Launch() {
  const ClipPtr& footprint = _building ? _building->_mcFootprint : nullptr;
  const double w = 0.35 * (footprint ? footprint->width() : 0);
  const double h = 0.35 * (footprint ? footprint->height() : 0);
  _r = cosmeticRandom().rangeReal(-1, 1);
  ResourcePackage& clip = *_resourcePackage;
  fx::TweenScope* scope = &clip.tweens();
  clip.setX(clip.x() + _r * w);
  fx::TweenOptions glide = options(fx::ease::quadOut, 0, scope);
  // The kept parcels hold it; its glide is in its clip's scope, which goes with it.
  glide.onComplete = [self = this] { self->Remove(); };
  GLOBAL::tweener().to(_resourcePackage, 2, {plainProp(clip, "x", clip.x() + _r * w)}, glide);
  clip.setY(clip.y() + _r * h);
  const double ground = -_r * h + 1.5 * h;
  clip.mcShadow()->setY(ground);
  const ClipPtr& dot = clip.mcDot();
  GLOBAL::tweener().to(dot, 1, {plainProp(*dot, "y", ground)}, options(fx::ease::bounceOut, 0, scope));
}

void ParticleLoot::Remove() {
  detach(_resourcePackage);
  if (!_resourcePackage) return;
  _resourcePackage.reset();
  keptLoot().free.push_back(this);
}

std::shared_ptr<ParticleVacuumLoot> ParticleVacuumLoot::make(BFOUNDATION& building, double /*amount*/,
                                                             int kind) {
  if (GLOBAL::_catchup()) return nullptr;
  auto p = std::make_shared<ParticleVacuumLoot>();
  p->_building = &building;
  const SpritePtr& holder = building._mc;
  p->_resourcePackage =
      parcelClip({holder->x() + building._spoutPoint.x, holder->y() + building._spoutPoint.y}, kind);
  p->_resourcePackage->mcShadow()->setVisible(false);
  if (const SpritePtr& layer = MAP::_RESOURCES()) layer->addChild(p->_resourcePackage);
  p->Launch();
  fadeOutLanded(p->_resourcePackage);
  return p;
}

void ParticleVacuumLoot::Launch() {
  auto clip = _resourcePackage;
  const BFOUNDATION* hall = GLOBAL::townHall();
  _target = {clip->x(), clip->y() + (hall ? hall->_spoutPoint.y : 0) - 200};
  clip->setX(clip->x() + cosmeticRandom().rangeReal(-10, 10));
  auto self = shared_from_this();
  fx::TweenOptions o = options(fx::ease::sineIn, 0, nullptr);
  o.onComplete = [self] { self->Remove(); };
  GLOBAL::tweener().to(clip, 1,
                       {fx::prop(clip, "x", &DisplayObject::x, &DisplayObject::setX, _target.x),
                        fx::prop(clip, "y", &DisplayObject::y, &DisplayObject::setY, _target.y)},
                       o);
}

void ParticleVacuumLoot::Remove() {
  detach(_resourcePackage);
  _resourcePackage.reset();
}

}  // namespace qf
