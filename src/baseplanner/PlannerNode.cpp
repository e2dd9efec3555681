/*
 * Builds the planner's description of a building by copying its figures and deriving a category
 * and display names from its property record. Both constructors end in make(), which calls
 * defineCategory() before composing the names. The copied values do not follow later changes to
 * the building.
 */
#include "baseplanner/PlannerNode.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"

namespace qf {

namespace {

struct CategoryRow {
  const char* category;
  const char* labelKey;
};

CategoryRow categoryOf(const catalogue::BuildingProps* record) {
  // A missing record or group counts as 0 and falls through to the misc category.
  const int group = record && record->group ? *record->group : 0;
  const std::string kind = record && record->type ? *record->type : "";
  switch (group) {
    case 1: return {PlannerNode::TYPE_RESOURCE, "basePlanner_catResource"};
    case 2: return {PlannerNode::TYPE_BUILDING, "basePlanner_catBuilding"};
    // Group 3 covers walls, traps and towers alike, so the record's kind splits it; an unknown
    // kind counts as defensive.
    case 3:
      if (kind == "wall") return {PlannerNode::TYPE_WALL, "basePlanner_catWall"};
      if (kind == "trap") return {PlannerNode::TYPE_TRAP, "basePlanner_catTrap"};
      return {PlannerNode::TYPE_DEFENSIVE, "basePlanner_catDefensive"};
    case 4: return {PlannerNode::TYPE_DECORATION, "basePlanner_catDecoration"};
    default: return {PlannerNode::TYPE_MISC, "basePlanner_catMisc"};
  }
}

// Characters, not bytes: language texts are UTF-8.
std::size_t nameCharacters(const std::string& text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped, so "é", stored as C3 A9,
  // counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string plannerDisplayName(const std::string& name, const std::string& category, bool enemy, int level) {
  if (category == PlannerNode::TYPE_DECORATION) return name;
  std::string shown = name;
  const std::size_t first = name.find(' '), last = name.rfind(' ');
  // Differing first and last spaces mean at least three words. "Heavy Stone Watch Tower" has 23
  // characters and becomes "Heavy Stone Watch" before the level; a name of exactly 16 characters,
  // or of two words, stays whole.
  if (nameCharacters(name) > PlannerNode::MAX_TEXT_BEFORE_LEVEL && first != std::string::npos && first != last)
    shown = name.substr(0, last);
  if (!enemy) shown += " " + KEYS::Get("basePlanner_buildingLevel") + std::to_string(level);
  return shown;
}

PlannerNode::PlannerNode(BFOUNDATION& b, double px, double py) : x(px), y(py), building_(&b) { make(b); }

PlannerNode::PlannerNode(std::shared_ptr<BFOUNDATION> standAlone, double px, double py)
    : x(px), y(py), standAlone_(std::move(standAlone)) {
  // Reads the member because the parameter has been moved from by now. The pointer passed in must
  // not be null.
  make(*standAlone_);
}

BFOUNDATION* PlannerNode::building() const { return standAlone_ ? standAlone_.get() : building_.get(); }

bool PlannerNode::stored() const { return static_cast<bool>(standAlone_); }

void PlannerNode::make(BFOUNDATION& b) {
  id = static_cast<std::int32_t>(b._id);
  type = b._type;
  level = static_cast<std::int32_t>(b._lvl.Get());
  fortification = static_cast<std::int32_t>(b._fortification.Get());
  shootrange = b._range;
  // Sets props and category, which the lines below read.
  defineCategory(type);
  name = props ? KEYS::Get(props->name) : "";
  const bool enemy = props && props->type && *props->type == "enemy";
  displayName = plannerDisplayName(name, category, enemy, level);
  displayNameFull = displayName;
  // Only the full name carries the fortification, and only when there is one.
  if (fortification > 0)
    displayNameFull += " " + KEYS::Get("basePlanner_buildingFort") + " " + std::to_string(fortification);
}

const char* PlannerNode::categoryFor(const catalogue::BuildingProps* record) { return categoryOf(record).category; }

// Leaves the names alone: calling it by itself with another type changes the record and category,
// not name or displayName.
void PlannerNode::defineCategory(int buildingType) {
  props = GLOBAL::buildingRecord(buildingType);
  const CategoryRow row = categoryOf(props);
  category = row.category;
  categoryName = KEYS::Get(row.labelKey);
}

}  // namespace qf
