/*
 * Binds the creature type classes to their property names and turns a loaded type into creature
 * table data. Initialising a type registers it and flattens its base stats and upgrades into one
 * list per stat, plus a list of training steps. asRow() then copies the fields and those lists
 * into a row, so it has level data only between initialisation and destruction. Destroying the
 * type deregisters it and empties the lists.
 */
#include "monsters/creep_types/CreepType.hpp"

#include "monsters/CreepTypeManager.hpp"
#include "platform/core/value.hpp"

namespace qf {

namespace {

// Shared by all three tables below, so every property listed there belongs to the same groups.
constexpr std::initializer_list<const char*> kCreepTypeGroups = {"Editor", "Load", "Save"};

// The eight table stats of one level, in the table's names.
void appendCreepLevel(CreatureProps& props, const CreepProps* level) {
  // Stands in for a missing level with all stats 0. It must outlive the reference below, which
  // binds to one or the other without a copy.
  const CreepProps none;
  const CreepProps& p = level ? *level : none;
  // Every call adds exactly one entry to each of the eight lists, so they stay equally long and
  // one index means the same level in all of them.
  props["speed"].push_back(p.speed());
  props["health"].push_back(p.health());
  props["damage"].push_back(p.damage());
  props["cTime"].push_back(p.buildTime());
  props["cResource"].push_back(p.gooCost());
  props["cStorage"].push_back(p.storageCost());
  props["bucket"].push_back(p.bucket());
  props["targetGroup"].push_back(p.targetGroup());
}

// The row and training steps take signed whole numbers; a double holds every 32-bit unsigned value
// exactly, so nothing is lost on the way in.
int creepTableWhole(std::uint32_t v) { return value::toInt32(static_cast<double>(v)); }

}  // namespace

// Built on the first call and the same object from then on. The parent's table is fetched inside
// the initialiser, so it exists before this one is built.
const ExposedType& CreepProps::Type() {
  static const ExposedType type =
      ExposedClassTable<CreepProps>("monsters.creep_types::CreepProps", ExposedStructure::Type())
          .property("speed", kCreepTypeGroups, &CreepProps::speed, &CreepProps::setSpeed)
          .property("health", kCreepTypeGroups, &CreepProps::health, &CreepProps::setHealth)
          .property("damage", kCreepTypeGroups, &CreepProps::damage, &CreepProps::setDamage)
          .property("buildTime", kCreepTypeGroups, &CreepProps::buildTime, &CreepProps::setBuildTime)
          .property("gooCost", kCreepTypeGroups, &CreepProps::gooCost, &CreepProps::setGooCost)
          .property("storageCost", kCreepTypeGroups, &CreepProps::storageCost, &CreepProps::setStorageCost)
          .property("bucket", kCreepTypeGroups, &CreepProps::bucket, &CreepProps::setBucket)
          .property("targetGroup", kCreepTypeGroups, &CreepProps::targetGroup, &CreepProps::setTargetGroup)
          .build();
  return type;
}

const ExposedType& CreepUpgrade::Type() {
  static const ExposedType type =
      ExposedClassTable<CreepUpgrade>("monsters.creep_types::CreepUpgrade", ExposedStructure::Type())
          .property("upgradePuttyCost", kCreepTypeGroups, &CreepUpgrade::upgradePuttyCost,
                    &CreepUpgrade::setUpgradePuttyCost)
          .property("upgradeTime", kCreepTypeGroups, &CreepUpgrade::upgradeTime,
                    &CreepUpgrade::setUpgradeTime)
          .property("upgradeProps", kCreepTypeGroups, &CreepUpgrade::upgradeProps,
                    &CreepUpgrade::setUpgradeProps)
          .build();
  return type;
}

// The property "id" is bound to the creature id, not to the object's registry id. The plain public
// fields are left out of the table.
const ExposedType& CreepType::Type() {
  static const ExposedType type =
      ExposedClassTable<CreepType>("monsters.creep_types::CreepType", ExposedObject::Type())
          .property("id", kCreepTypeGroups, &CreepType::creatureId, &CreepType::setCreatureId)
          .property("name", kCreepTypeGroups, &CreepType::name, &CreepType::setName)
          .property("description", kCreepTypeGroups, &CreepType::description, &CreepType::setDescription)
          .property("index", kCreepTypeGroups, &CreepType::index, &CreepType::setIndex)
          .property("page", kCreepTypeGroups, &CreepType::page, &CreepType::setPage)
          .property("order", kCreepTypeGroups, &CreepType::order, &CreepType::setOrder)
          .property("resource", kCreepTypeGroups, &CreepType::resource, &CreepType::setResource)
          .property("time", kCreepTypeGroups, &CreepType::time, &CreepType::setTime)
          .property("level", kCreepTypeGroups, &CreepType::level, &CreepType::setLevel)
          .property("stream", kCreepTypeGroups, &CreepType::stream, &CreepType::setStream)
          .property("baseProps", kCreepTypeGroups, &CreepType::baseProps, &CreepType::setBaseProps)
          .property("upgrades", kCreepTypeGroups, &CreepType::upgrades, &CreepType::setUpgrades)
          .build();
  return type;
}

// The level data is built afresh each time, so a type initialised again (a structure that
// references it initialises it too) keeps one entry per level.
void CreepType::_Init() {
  // The object must already be owned by a shared pointer, or shared_from_this() throws.
  CreepTypeManager::instance().RegisterCreepType(std::static_pointer_cast<CreepType>(shared_from_this()));
  props.clear();
  trainingCosts.clear();
  // The base stats take index 0, so upgrade i lands at index i + 1. Two upgrades give three
  // entries per stat and two training steps, step i leading from level index i to i + 1.
  appendCreepLevel(props, baseProps_.get());
  // Without an upgrade list the type keeps its base level and no training steps.
  if (!upgrades_) return;
  // A missing upgrade counts as a level of zeros, so later levels keep their numbers.
  for (const auto& upgrade : *upgrades_) {
    trainingCosts.push_back({creepTableWhole(upgrade ? upgrade->upgradePuttyCost() : 0),
                             creepTableWhole(upgrade ? upgrade->upgradeTime() : 0)});
    // Covers two gaps: a null upgrade, and an upgrade whose stats are null. The latter still keeps
    // its own cost and time above.
    appendCreepLevel(props, upgrade ? upgrade->upgradeProps().get() : nullptr);
  }
}

void CreepType::_Destroy() {
  // Undoes _Init(): first out of the manager, then the level data is dropped, while the loaded
  // properties stay for a later initialisation.
  CreepTypeManager::instance().DeregisterCreepType(*this);
  trainingCosts.clear();
  props.clear();
}

// Returns a separate row, so text or training steps changed here later do not reach a row already
// handed out.
CreatureRow CreepType::asRow() const {
  CreatureRow row;
  row.index = creepTableWhole(index_);
  row.page = creepTableWhole(page_);
  row.order = creepTableWhole(order_);
  row.resource = creepTableWhole(resource_);
  row.time = creepTableWhole(time_);
  row.level = creepTableWhole(level_);
  row.name = name_;
  row.description = description_;
  if (stream_) {
    // Bounded by both sizes: a short list leaves the remaining slots as the row made them, and
    // surplus entries are ignored.
    for (std::size_t i = 0; i < row.stream.size() && i < stream_->size(); ++i) row.stream[i] = (*stream_)[i];
  }
  row.trainingCosts = trainingCosts;
  row.classType = classType;
  row.movement = movement;
  row.pathing = pathing;
  row.blocked = blocked;
  row.dependent = dependent;
  row.props = props;
  row.id = creatureId_;
  row.type = type;
  return row;
}

}  // namespace qf
