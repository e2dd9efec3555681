#pragma once
// A mark above a monster that takes a fixed amount of its health every 40 ticks while
// attached. A monster carries at most one effect of each class: a second renews the first.
#include <cstdint>
#include <memory>
#include <string>

#include "monsters/components/Component.hpp"
#include "rendering/SpriteSheetAnimation.hpp"

namespace qf {

class MonsterBase;

class CStatusEffect : public Component {
 public:
  static constexpr int _MAGIC_PADDING = 5;
  static constexpr int _MAX_TICKS = 40;

  explicit CStatusEffect(MonsterBase* target) : _target(target) {}

  const std::shared_ptr<SpriteSheetAnimation>& icon() const { return _icon; }
  virtual void updatePosition();
  virtual void renew() {}
  virtual void updateDPS(int n);
  virtual void setDPS(double d) { _dps = d; }
  void onRegister() override;
  void onUnregister() override;
  void tick(std::int32_t n = 1) override;
  void destoy() override;
  // Whether the component is of this effect's class (or derives from it).
  virtual bool isSameKind(const Component& other) const = 0;

  std::int32_t slot() const { return _priority; }
  double dps() const { return _dps; }
  MonsterBase* target() const { return _target; }

 protected:
  // The one-frame icon of a sprite key ("flame", "heart", "venom", "venomBal").
  void makeIcon(const std::string& spriteKey);
  // Takes the effect off its owner; the caller must not touch the effect afterwards.
  void removeSelf();

  std::shared_ptr<SpriteSheetAnimation> _icon;
  std::int32_t _priority = 0;
  double _dps = 0;
  MonsterBase* _target;
  std::int32_t _curTick = 0;
};

template <class Self>
class StatusEffectKind : public CStatusEffect {
 public:
  using CStatusEffect::CStatusEffect;
  bool isSameKind(const Component& other) const override { return dynamic_cast<const Self*>(&other) != nullptr; }
};

class FlameEffect : public StatusEffectKind<FlameEffect> {
 public:
  explicit FlameEffect(MonsterBase* target, double damage = 25);
};

class DecoyEffect : public StatusEffectKind<DecoyEffect> {
 public:
  explicit DecoyEffect(MonsterBase* target);
};

class AcidStatusEffect : public StatusEffectKind<AcidStatusEffect> {
 public:
  AcidStatusEffect(MonsterBase* target, double damage);
};

// Venom: every renewal adds the initial damage once more to each later period. Built with a
// count of periods it removes itself after that many; -1 never runs out.
class DOTEffect : public StatusEffectKind<DOTEffect> {
 public:
  static constexpr int kDOTType_Stacks = 0;
  static constexpr int kDOTType_Renews = 1;
  DOTEffect(MonsterBase* target, double damage = 0, const std::string& spriteKey = "venom", int kind = 0,
            int periods = -1);
  void updateDPS(int n) override;
  void renew() override;
  std::int32_t stacks() const { return _stacks; }

 private:
  double _initialDPS;
  std::int32_t _renewsPerAttack, _numRenews;
  std::int32_t _stacks = 1;
  std::int32_t _dotType = kDOTType_Stacks;  // the kind argument selects nothing: every venom stacks
};

}  // namespace qf
