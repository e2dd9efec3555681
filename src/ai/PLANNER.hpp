#pragma once
// The raid planner contract: a planner tries sixteen entry directions around the yard, asks
// the path finder for the way from each to its nearest target (one request at a time), weighs
// every path by the tower fire along it, picks one direction by the planner's intelligence and
// composes the raid (kinds, counts, spawn distances) from the yard's size and level, which it
// hands to WMATTACK::Queue. The tribe planners (PROCESS*.hpp) give the targets, weights, roles
// and kinds. (The yard planner window is baseplanner/PLANNER.)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class BFOUNDATION;

// One candidate raid direction.
struct Solution {
  double degrees = 0;
  Point entryPoint;              // grid coordinates
  std::vector<Point> wayPoints;  // screen coordinates, the answered path
  BuildingHandle targetBuilding;
  double resourcesGained = 0;
  double damageTaken = 0;
  value::Json attack = value::Json::object();  // kind id -> whole count, kinds in id order
  double targetHP = 0;
  int distanceToTarget = 0;                       // points of the answered path
  value::Json distances = value::Json::object();  // kind id -> spawn distance
};

// The monster role lists the planners fill their raids from (index 0 first; a kind standing
// several times is picked over a wider range of yard levels).
struct RaidRoleLists {
  static const std::vector<std::string> _tanks, _dps, _looters, _fodder, _kamikaze;
  static const std::vector<std::string> _ashdeepTanks, _ashdeepDps, _ashdeepLooters, _ashdeepHunters;
};

class IPROCESS : public std::enable_shared_from_this<IPROCESS> {
 public:
  // Test seam: where a finished planning goes instead of the scheduler's Queue, and where a
  // planning that finds no target says so instead of the scheduler's NoTarget.
  struct Handoff {
    std::function<void(const Solution&)> queue;
    std::function<void()> noTarget;
  };

  virtual ~IPROCESS() = default;

  // --- the contract, in the order a planning runs it ---
  // Starts one planning: sixteen directions from the map size now, then direction 0.
  virtual void Trigger(double intelligence = 1);
  // Picks the direction's nearest target and asks for the path to it (walls respected).
  void Process(Solution& solution);
  // The answer for the awaited direction; the building and the aborted flag are ignored.
  void onProcess(const std::vector<Point>& path, BFOUNDATION* stoppedAt = nullptr, bool aborted = false);
  // After the sixteenth answer: fire on every path, the choice, the raid, the hand-off.
  void beginProcessB();
  // Adds the tower fire sampled along the direction's path.
  void ProcessB(Solution& solution);
  // Fills `attack` and `distances` of the chosen direction.
  void ProcessC(Solution& solution);

  std::vector<Solution> _solutions;
  unsigned solsProcessed = 0;
  bool _inProgress = false;
  double _intelligence = 1;
  int processStepResolution = 3;

  Handoff handoff;

  // --- the composition's inputs, measured on the yard when the choice is made ---
  struct Frame {
    double volume = 0;       // V: whole raid volume
    double levelFactor = 0;  // L: yard level / 40, in 0..1
    double distance = 0;     // D: base spawn distance
    bool withFire = false;   // the chosen direction takes tower fire
  };
  Frame measure(const Solution& solution) const;
  // Steps after the measurement: the planner's roles, kinds, distances, halving and counts.
  void compose(Solution& solution, const Frame& frame) const;
  // The sorted copy the choice reads (fire descending, path length descending, third key
  // ascending).
  std::vector<Solution> sortedSolutions() const;
  // The index the choice takes for an intelligence: int(15 x intelligence).
  static int choiceIndex(double intelligence);

  // The kind's level-1 speed from the creature stat table (0 when the kind is unknown).
  static double levelOneSpeed(std::string_view kind);

 protected:
  // --- what each planner gives ---
  virtual bool isTarget(const BFOUNDATION& building) const = 0;
  // The value a planner keeps of its direction's target (loot, hit points).
  virtual void noteTarget(Solution&, const BFOUNDATION&) const {}
  virtual bool hasThirdKey() const { return false; }
  virtual double thirdKey(const Solution&) const { return 0; }
  // The building's share of the yard weight (before the amplifier).
  virtual double weight(const BFOUNDATION& building) const = 0;
  virtual void composeRoles(Solution& solution, const Frame& frame) const = 0;

  // --- shared pieces of the roles step ---
  struct Role {
    std::string kind;
    double count = 0;
    double offset = 0;
  };
  // The kind at int((length - 1) x L), or at an explicit index, clamped to the list.
  static const std::string& pick(const std::vector<std::string>& list, double index);
  static const std::string& byLevel(const std::vector<std::string>& list, double levelFactor);
  // Spawn distances in role order: the first role of at least one monster fixes the travel
  // time D / its speed; each such role gets offset + time x its kind's speed. Returns the
  // travel time, or none when no role had a monster.
  static std::optional<double> setDistances(Solution& solution, const std::vector<Role>& roles, double distance);
  // After halving: a role that now has a monster but no distance gets the one its role would
  // have had (the travel time fixed by its own kind when no role fixed one).
  static void fillMissingDistances(Solution& solution, const std::vector<Role>& roles, double distance,
                                   std::optional<double> travel);
  static double halvedUp(double count, double divisor);
  static void setCount(Solution& solution, const std::string& kind, double count);
  static void addCount(Solution& solution, const std::string& kind, double count);

  // The kinds of building the planners weigh: class "special", or a tower, trap, wall or
  // harvester by its class in the code (the nerd and Ashdeep planners go by the record class).
  static bool isSpecialOrDefenceOrHarvester(const BFOUNDATION& building);
  static bool isTrapOrWall(const BFOUNDATION& building);
  static bool isTrapOrWallClass(const BFOUNDATION& building);
  // Living harvesters, silos and the town hall that have not been looted.
  static bool isUnlootedStore(const BFOUNDATION& building);

 private:
  void requestNext();
  void finishWithoutTarget();
};

// A new planner of the named class ("PROCESS3", "PROCESS4", "PROCESS5", "PROCESS7",
// "PROCESS_ASHDEEP1", "ASHDEEP_EMERGENCE_PROCESS"); none for a name no planner has.
std::shared_ptr<IPROCESS> CreatePlanner(const std::string& processClass);

}  // namespace qf
