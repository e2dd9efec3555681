#pragma once
// The planner's view of one building: where it stands on the canvas, its category and the
// names the explorer and the tooltip show.
#include <cstdint>
#include <memory>
#include <string>

#include "buildings/BuildingHandle.hpp"

namespace qf {

class BFOUNDATION;
namespace catalogue {
struct BuildingProps;
}

class PlannerNode {
 public:
  static constexpr const char* TYPE_DEFENSIVE = "defensive";
  static constexpr const char* TYPE_BUILDING = "building";
  static constexpr const char* TYPE_RESOURCE = "resource";
  static constexpr const char* TYPE_DECORATION = "decoration";
  static constexpr const char* TYPE_TRAP = "trap";
  static constexpr const char* TYPE_WALL = "wall";
  static constexpr const char* TYPE_MISC = "misc";
  static constexpr std::size_t MAX_TEXT_BEFORE_LEVEL = 16;

  // A node of a building of the yard.
  PlannerNode(BFOUNDATION& building, double x = 0, double y = 0);
  // A node of a stored building: the node owns the stand-alone object, which no registry,
  // drawing or save ever sees.
  PlannerNode(std::shared_ptr<BFOUNDATION> standAlone, double x = 0, double y = 0);

  double x = 0, y = 0;
  std::int32_t id = 0, type = 0, level = 0, fortification = 0, shootrange = 0;
  const catalogue::BuildingProps* props = nullptr;
  std::string category, categoryName, name, displayName, displayNameFull;

  BFOUNDATION* building() const;
  void place(double px, double py) {
    x = px;
    y = py;
  }
  std::int32_t range() const { return shootrange; }
  void defineCategory(int buildingType);
  // The category of a property record by its group and kind ("misc" without a record).
  static const char* categoryFor(const catalogue::BuildingProps* record);
  // Whether the node stands for a building held in storage.
  bool stored() const;

 private:
  void make(BFOUNDATION& b);
  BuildingHandle building_;
  std::shared_ptr<BFOUNDATION> standAlone_;
};

// The display name rule on its own: a long name of three or more words loses its last one
// before the level goes on; decorations and enemy buildings show no level.
std::string plannerDisplayName(const std::string& name, const std::string& category, bool enemy, int level);

}  // namespace qf
