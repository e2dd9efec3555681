/*
 * Shows an icon over a monster and takes health from it at intervals. An effect picks its slot
 * when registered; each tick then checks the target, counts towards the next hit and places the
 * icon by that slot. Leaving the owner drops both the icon and the target pointer, so a removed
 * effect has nothing left to act on. The subclasses choose an icon and a damage, and the venom one
 * also stacks and can run out.
 */
#include "monsters/components/statusEffects/CStatusEffect.hpp"

#include <cmath>

#include "monsters/MonsterBase.hpp"
#include "rendering/SPRITES.hpp"

namespace qf {

namespace {
// The table's entry, or one made from the sheet row when the table is not set up (no yard).
std::shared_ptr<SpriteData> spriteEntry(const std::string& key) {
  auto& table = SPRITES::_sprites();
  if (auto it = table.find(key); it != table.end()) return it->second;
  for (const SPRITES::Sheet& s : SPRITES::sheets(false))
    if (key == s.code) return std::make_shared<SpriteData>(s.key, s.width, s.height, s.anchorX, s.anchorY);
  return nullptr;
}
}  // namespace

void CStatusEffect::makeIcon(const std::string& spriteKey) {
  _icon = std::make_shared<SpriteSheetAnimation>(spriteEntry(spriteKey), 1);
  _icon->play();
}

void CStatusEffect::onRegister() {
  if (_target && _icon) _target->addChild(_icon);
  // The slot is counted once: later icons keep theirs when an earlier effect goes.
  std::int32_t effects = 0;
  if (_target)
    for (const ComponentPtr& c : _target->_components)
      if (dynamic_cast<const CStatusEffect*>(c.get())) ++effects;
  // Counts on this effect already being in the list, so a lone effect gets slot 0.
  _priority = effects - 1;
}

void CStatusEffect::onUnregister() {
  if (_target && _icon) _target->removeChild(_icon);
  // Comes after the icon is detached, since it clears both pointers that step needs.
  destoy();
}

void CStatusEffect::removeSelf() {
  if (!owner) return;
  // Keeps the object alive until the removal has returned, even if the owner held the last other
  // reference.
  const std::shared_ptr<Component> keep = weak_from_this().lock();
  owner->removeComponent(this);
}

void CStatusEffect::tick(std::int32_t n) {
  const std::shared_ptr<Component> keep = weak_from_this().lock();  // it may leave its owner here
  if (!_target || _target->health() <= 0) {
    removeSelf();
    return;
  }
  _curTick += n;
  if (_curTick >= _MAX_TICKS) {
    // Carries the surplus over: at 39, a tick of 3 hits and leaves 2. One call makes at most one
    // hit.
    _curTick -= _MAX_TICKS;
    updateDPS(n);
    if (!owner) return;  // ran out in its damage
  }
  updatePosition();
  if (_icon) _icon->update();
}

void CStatusEffect::updateDPS(int) {
  if (_target) _target->modifyHealth(-_dps);
}

void CStatusEffect::updatePosition() {
  if (!_icon || !_target) return;
  const double w = _icon->width(), h = _icon->height();
  // Slot 0 is centred; odd slots go right and even ones left, a step further out each pair. With
  // an icon 20 wide the left edges for slots 0 to 3 are -10, 15, -35 and 40.
  double x = -w / 2;
  if (_priority % 2 != 0)
    x += std::trunc(_priority / 2 + 1) * (w + _MAGIC_PADDING);
  else
    x -= (_priority / 2) * (w + _MAGIC_PADDING);
  const double pictureY = _target->_graphicMC ? _target->_graphicMC->y() : 0;
  _icon->setX(x);
  _icon->setY(pictureY - h);
}

void CStatusEffect::destoy() {
  _icon.reset();
  _target = nullptr;
}

FlameEffect::FlameEffect(MonsterBase* target, double damage) : StatusEffectKind(target) {
  _dps = damage;
  makeIcon("flame");
}

DecoyEffect::DecoyEffect(MonsterBase* target) : StatusEffectKind(target) { makeIcon("heart"); }

AcidStatusEffect::AcidStatusEffect(MonsterBase* target, double damage) : StatusEffectKind(target) {
  _dps = damage;
  makeIcon("venomBal");
}

DOTEffect::DOTEffect(MonsterBase* target, double damage, const std::string& spriteKey, int kind, int periods)
    : StatusEffectKind(target), _initialDPS(damage), _renewsPerAttack(periods), _numRenews(periods) {
  (void)kind;
  _dps = _initialDPS * _stacks;
  makeIcon(spriteKey);
}

void DOTEffect::updateDPS(int n) {
  CStatusEffect::updateDPS(n);
  // A count of 3 goes 2, 1, 0 and removes the effect after the third hit; a count that starts at 0
  // or below is never touched.
  if (_numRenews > 0 && --_numRenews == 0) removeSelf();
}

void DOTEffect::renew() {
  ++_stacks;
  // Computed from the initial damage, so growth is linear: 10 becomes 20, then 30. The periods
  // left do not change.
  _dps = _initialDPS * _stacks;
}

}  // namespace qf
