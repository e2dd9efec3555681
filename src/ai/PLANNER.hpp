#pragma once
// The raid planner contract: a planner tries sixteen entry directions around the own yard,
// asks for one path at a time, weighs the paths by tower fire, chooses one and composes the
// raid, which it hands to WMATTACK::Queue. (The yard planner window is baseplanner/PLANNER.)
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

// One candidate raid direction.
struct Solution {
  double degrees = 0;
  Point entryPoint;               // grid coordinates
  std::vector<Point> wayPoints;   // screen coordinates, the answered path
  BuildingHandle targetBuilding;  // the building the path leads to
  double resourcesGained = 0;
  double damageTaken = 0;
  value::Json attack = value::Json::object();  // monster id -> whole count, in role order
  double targetHP = 0;
  int distanceToTarget = 0;                       // points of the answered path
  value::Json distances = value::Json::object();  // monster id -> spawn distance
};

class IPROCESS {
 public:
  virtual ~IPROCESS() = default;
  // Starts one planning; the chosen raid reaches WMATTACK::Queue later, or
  // WMATTACK::PlanningEnded when there is nothing to raid.
  virtual void Trigger(double intelligence = 1) = 0;
};

// A new planner of the named class ("PROCESS3", "PROCESS4", "PROCESS5", "PROCESS7",
// "PROCESS_ASHDEEP1"); none for a name no planner has.
std::shared_ptr<IPROCESS> CreatePlanner(const std::string& processClass);

}  // namespace qf
