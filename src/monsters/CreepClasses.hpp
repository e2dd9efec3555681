#pragma once
// The monster classes the registries build: a fixed table from the creature table's
// `classType` to a maker. A row without a class is a plain creep; a name the table does not
// know is built as a plain creep too, with a log line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monsters/MonsterBase.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class BFOUNDATION;
struct CreatureRow;

// A creep's construction arguments, in the constructor's order.
struct CreepArgs {
  std::string id;
  std::string behaviour;
  Point position;
  double rotation = 0;
  int level = 0;  // 0: the academy level
  std::int32_t healthCap = 2147483647;
  std::optional<Point> targetCenter;
  bool friendly = false;
  BFOUNDATION* house = nullptr;
  double strength = 1;
  bool goEasy = false;
};

using CreepMaker = std::unique_ptr<MonsterBase> (*)(const CreepArgs&);

// The maker for a class name; "" is the plain creep. Unknown names answer none.
CreepMaker creepClass(std::string_view classType);
// Builds the creep of the row's class (unknown classes as plain creeps, logged).
std::unique_ptr<MonsterBase> makeCreep(const CreatureRow& row, const CreepArgs& args);

}  // namespace qf
