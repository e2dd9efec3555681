#pragma once
// A creature type defined as data: once initialised it is registered with the
// CreepTypeManager, which puts it into the creature table at every set-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/CreatureTable.hpp"
#include "monsters/creep_types/CreepProps.hpp"
#include "utils/exposed/ExposedObject.hpp"

namespace qf {

class CreepType : public ExposedObject {
 public:
  static const ExposedType& Type();
  const ExposedType& exposedType() const override { return Type(); }

  // The exposed properties. `id` is the creature id the type enters the table under, apart
  // from the registry id of the object.
  const std::string& creatureId() const { return creatureId_; }
  void setCreatureId(std::string v) { creatureId_ = std::move(v); }
  const std::string& name() const { return name_; }
  void setName(std::string v) { name_ = std::move(v); }
  const std::string& description() const { return description_; }
  void setDescription(std::string v) { description_ = std::move(v); }
  std::uint32_t index() const { return index_; }
  void setIndex(std::uint32_t v) { index_ = v; }
  std::uint32_t page() const { return page_; }
  void setPage(std::uint32_t v) { page_ = v; }
  std::uint32_t order() const { return order_; }
  void setOrder(std::uint32_t v) { order_ = v; }
  std::uint32_t resource() const { return resource_; }
  void setResource(std::uint32_t v) { resource_ = v; }
  std::uint32_t time() const { return time_; }
  void setTime(std::uint32_t v) { time_ = v; }
  std::uint32_t level() const { return level_; }
  void setLevel(std::uint32_t v) { level_ = v; }
  ExposedVector<std::string> stream() const { return stream_; }
  void setStream(ExposedVector<std::string> v) { stream_ = std::move(v); }
  std::shared_ptr<CreepProps> baseProps() const { return baseProps_; }
  void setBaseProps(std::shared_ptr<CreepProps> v) { baseProps_ = std::move(v); }
  ExposedVector<std::shared_ptr<CreepUpgrade>> upgrades() const { return upgrades_; }
  void setUpgrades(ExposedVector<std::shared_ptr<CreepUpgrade>> v) { upgrades_ = std::move(v); }

  // Plain fields, never loaded: the six the merge takes from a built-in row, and the level
  // data built at initialisation.
  std::string dependent;
  int type = 0;
  std::string movement;
  std::string pathing;
  bool blocked = false;
  std::string classType;
  std::vector<TrainingStep> trainingCosts;
  CreatureProps props;

  // The type in the creature table's row shape.
  CreatureRow asRow() const;

 protected:
  void _Init() override;
  void _Destroy() override;

 private:
  std::string creatureId_, name_, description_;
  std::uint32_t index_ = 0, page_ = 0, order_ = 0, resource_ = 0, time_ = 0, level_ = 0;
  ExposedVector<std::string> stream_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<CreepProps> baseProps_ = std::make_shared<CreepProps>();
  ExposedVector<std::shared_ptr<CreepUpgrade>> upgrades_ =
      std::make_shared<std::vector<std::shared_ptr<CreepUpgrade>>>();
};

}  // namespace qf
