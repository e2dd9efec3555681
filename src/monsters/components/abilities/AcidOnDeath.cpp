/*
 * Starts a pool at the owner's death and runs it from the game's tick list until it dries up.
 * ownerDied creates the pool, shows its disc, stores a shared reference to the component and adds
 * it as a tickable; dryUp undoes all of these. The stored reference is needed because the tick
 * list is given only a raw pointer, and the owner may let go of the component long before the pool
 * ends.
 */
#include "monsters/components/abilities/AcidOnDeath.hpp"

#include <algorithm>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The pools that outlived their owners: kept here from the death to the drying up, since the
// owner drops its components when it is gone.
struct LiveAcidPools {
  std::vector<std::shared_ptr<Component>> kept;

  static LiveAcidPools& instance() { return GameContext::current().service<LiveAcidPools>(); }
  void keep(std::shared_ptr<Component> pool) { kept.push_back(std::move(pool)); }
  void drop(const Component* pool) {
    auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p.get() == pool; });
    if (it == kept.end()) return;
    const std::shared_ptr<Component> last = std::move(*it);  // alive until this returns
    kept.erase(it);
  }
};

}  // namespace

AcidPool::AcidPool(Point at, std::int32_t r, double d, std::int64_t s) : radius(r), damage(d), started(s), at_(at) {
  Graphics& g = disc->graphics();
  g.beginFill(k_COLOR, k_ALPHA);
  // The position goes into the drawing itself, not into the disc's own x and y.
  g.drawCircle(at.x, at.y, r);
  g.endFill();
}

AcidOnDeath::AcidOnDeath(std::int32_t radius, double damage, std::int32_t durationSeconds)
    : m_radius(radius), m_durationSeconds(durationSeconds), m_damage(damage) {}

void AcidOnDeath::setDamage(double damage) {
  m_damage = damage;
  if (pool_) pool_->damage = damage;
}

void AcidOnDeath::onRegister() {
  std::weak_ptr<Component> self = weak_from_this();
  deathListener_ = owner->addEventListener(MonsterBase::k_DEATH_EVENT, [self](Event&) {
    if (auto live = self.lock()) static_cast<AcidOnDeath&>(*live).ownerDied();
  });
}

void AcidOnDeath::onUnregister() {
  owner->removeEventListener(deathListener_);
  deathListener_ = {};
}

void AcidOnDeath::ownerDied() {
  // A further death event while a pool is live is ignored, so the component is not kept or ticked
  // twice.
  if (!owner || pool_) return;
  pool_.emplace(Point{owner->x(), owner->y()}, m_radius, m_damage, GLOBAL::Timestamp());
  yardEpoch_ = BASE::state().yardEpoch;
  if (MAP::inited())
    if (const SpritePtr layer = MAP::_CREEPSMC()) layer->addChild(pool_->disc);
  LiveAcidPools::instance().keep(shared_from_this());
  GLOBAL::addTickable(this);
}

void AcidOnDeath::tick(std::int32_t n) {
  (void)n;
  if (!pool_) return;
  // A pool of a yard that has been left dries up unseen.
  if (yardEpoch_ != BASE::state().yardEpoch) {
    dryUp();
    return;
  }
  // Burning comes before the time check, so the last second still burns: a pool started at 100
  // with a duration of 5 burns at 105 and then dries up.
  pulse();
  if (GLOBAL::Timestamp() - pool_->started >= m_durationSeconds) dryUp();
}

// Reads its place and strength from pool_, since unregister() may have cleared owner by now.
void AcidOnDeath::pulse() {
  Targeting::getAllBUTTargetsInRange(found_, pool_->radius, {pool_->x(), pool_->y()}, Targeting::k_TARGETS_FLYING);
  const std::vector<TargetInRange> hit = found_;  // a burn may file or drop monsters
  found_.clear();
  for (const TargetInRange& r : hit) {
    if (MonsterBase* m = r.monster.get()) {
      m->modifyHealth(-pool_->damage, &*pool_);
      // A mark already present is left as it is, so repeated pulses do not pile up marks.
      if (!m->getComponentByType<AcidStatusEffect>())
        m->addStatusEffect(std::make_shared<AcidStatusEffect>(m, pool_->damage));
    } else if (BFOUNDATION* b = r.building.get()) {
      b->modifyHealth(-pool_->damage, &*pool_);
    }
  }
}

void AcidOnDeath::dryUp() {
  if (DisplayObjectContainer* parent = pool_->disc->parent()) parent->removeChild(pool_->disc.get());
  pool_.reset();
  GLOBAL::removeTickable(this);
  // Has to come last: this may release the final reference and destroy the component, so neither
  // dryUp() nor tick() may touch a member afterwards.
  LiveAcidPools::instance().drop(this);
}

}  // namespace qf
