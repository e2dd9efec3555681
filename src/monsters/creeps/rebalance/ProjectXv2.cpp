/*
 * Gives each instance a blast and acid on death, powered up or not, and ties its damage to a
 * growth modifier that attacked raises by one per call.
 */
#include "monsters/creeps/rebalance/ProjectXv2.hpp"

#include "monsters/components/abilities/AOEDamageOnDeath.hpp"
#include "monsters/components/abilities/AcidOnDeath.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

namespace {

constexpr std::uint32_t kBlastRadius = 60;
constexpr std::int32_t kAcidRadius = 60, kAcidSeconds = 10;
constexpr double kAcidDamage = 100;

}  // namespace

// The blast is registered first, so on death it comes before the acid.
ProjectXv2::ProjectXv2(const CreepArgs& args) : CreepBase(args) {
  addComponent(std::make_shared<AOEDamageOnDeath>(kBlastRadius, blastFlags(*this)));
  addComponent(std::make_shared<AcidOnDeath>(kAcidRadius, kAcidDamage, kAcidSeconds));
  damageProperty->addModifier(growth_);
}

void ProjectXv2::attacked(ITargetable* target, double amount, ITargetable* projectile) {
  // Raised before the base call, so damage read in there already includes this step.
  growth_->value += 1;
  CreepBase::attacked(target, amount, projectile);
}

}  // namespace qf
