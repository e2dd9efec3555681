#pragma once
// Path finding for the yard's walkers. A request names a start point and a target
// rectangle and is answered later through its callback: a flood grows out from the target
// a little every frame within a time budget, one flood serving every request aimed at the
// same target node and wall mode, and once it covers a request's start the path is read
// back downhill. A path that runs into a living wall stops before it and names the wall.
// Also the screen <-> flat conversions the battle code uses and a grid line-of-sight test.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/PathFlood.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;

// One flood and the requests waiting on it, grouped by start node.
struct PATHINGfloodobject {
  using Callback = std::function<void(const std::vector<Point>&, BFOUNDATION*, bool)>;
  struct Entry {
    Callback callback;
    // A monster's own walk, answered through its setWaypoints (no callback object to make).
    MonsterHandle walker;
    bool ignoreWalls = false;
    BuildingHandle building;
    Point target;
    std::uint64_t serial = 0;  // order of asking; a delivery answers only older entries
  };
  struct StartRecord {
    int startID = 0;
    std::vector<Entry> callbackfunctions;
    Point startPoint;
  };

  int pending = 0;
  bool ignoreWalls = false;
  bool dropped = false;  // aborted by a reset or the yard's end; never grown again
  std::map<int, StartRecord> startpoints;
  std::unique_ptr<pathing::Flood> flood;
};

class PATHING {
 public:
  PATHING() = delete;
  static constexpr int _gridWidth = pathing::kGridWidth;
  static constexpr int _gridHeight = pathing::kGridHeight;
  static constexpr double PI = 3.141592653589793;
  static constexpr double c180PI = 180 / PI;
  static constexpr double cPI180 = PI / 180;

  using Waypoints = std::vector<Point>;
  // (waypoints, building or none, aborted): aborted calls carry an empty list and no building.
  using Callback = PATHINGfloodobject::Callback;

  struct State {
    State();
    bool gridBuilt = true;  // the cost map exists (Setup to Cleanup)
    std::vector<std::int32_t> costs;
    std::vector<BuildingHandle> buildings;  // the wall registered on each node
    std::vector<std::uint8_t> wallFlags;     // a registration, for the floods' wall mode
    int maxCost = 10;
    bool resetRequested = false;
    std::uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<pathing::Flood>> pool;  // flood arrays kept for reuse
    std::size_t floodsMade = 0;                         // in the pool or in use
    std::map<int, std::shared_ptr<PATHINGfloodobject>> _floods;
    // Answered start records with the room of their entry lists, kept for later requests.
    std::vector<std::map<int, PATHINGfloodobject::StartRecord>::node_type> spareStarts;
    // Dropped floods' entries (map node and object) nothing else held, kept for later floods.
    std::vector<std::map<int, std::shared_ptr<PATHINGfloodobject>>::node_type> spareFloods;
    // Wide entry lists made with the grid: a start record a crowd asks from moves up to one.
    std::vector<std::vector<PATHINGfloodobject::Entry>> wideEntryLists;
    std::vector<std::vector<PATHINGfloodobject::Entry>> narrowEntryLists;  // the rooms they replaced
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Test seams: each run of Tick gives every waiting flood this many waves instead of the
  // expansion budget; `afterWave` runs after every wave (a test moves its clock there).
  struct Seam {
    std::optional<int> wavesPerRun;
    std::function<void()> afterWave;
  };
  static Seam& seam() { return GameContext::current().service<Seam>(); }

  // A new yard: every cost 10, no building registered, no flood.
  static void Setup();
  // The yard's end: the cost map goes and every flood is dropped without calling anyone.
  static void Cleanup();
  // Asks the next Tick to rebuild the costs (waiting requests are then aborted).
  static void ResetCosts() { state().resetRequested = true; }
  // A requested rebuild first, then the waiting floods grow, each by its share of a fixed
  // count of node expansions (never by time: a battle's paths follow from the battle alone).
  static void Tick();
  // Node expansions a run of Tick shares among the waiting floods: kExpansionsPerMs for each
  // of the about 25 ms a frame's path work may take, at least 5 ms' worth for each flood.
  static const int kExpansionsPerMs;
  static int expansionBudget(int waitingFloods);
  // Drops every flood, calling each waiting request back as aborted.
  static void Clear();
  // Makes flood arrays ahead, up to `floods` in all (bounded): a yard's battle asks for a flood
  // to each building it heads for, and a new one mid-step is a large allocation.
  static void KeepFloods(std::size_t floods);
  // Adds a cost to the grid nodes of a rectangle (flat units) relative to a building's
  // screen point; fractional sizes round up, no node falls below 2.
  static void Cost(Point buildingScreen, const Rect& rect, int cost);
  // Always returns an empty list; the path arrives through the callback, later from Tick,
  // or at once when the target (or start and target) lie off the grid.
  static Waypoints GetPath(Point start, const Rect& target, Callback callback = {}, bool ignoreWalls = false,
                           BFOUNDATION* building = nullptr);
  // The same for a monster's walk: the answer goes to the walker's setWaypoints, unless the
  // monster has gone by then.
  static Waypoints GetPathFor(Point start, const Rect& target, MonsterHandle walker, bool ignoreWalls = false,
                              BFOUNDATION* building = nullptr);

  // Records (or removes) the building on every node of a rectangle at a screen point with
  // a size in flat units.
  static void RegisterBuilding(const Rect& screenRect, BFOUNDATION* building, bool add);
  // The building registered on the node under a screen point, or none (also off the grid).
  static BFOUNDATION* GetBuildingFromISO(Point screen);
  // True when the grid line between two screen points crosses no living wooden wall (or,
  // with anyBuilding, no living registered building) other than the ignored one.
  static bool LineOfSight(double x1, double y1, double x2, double y2, BFOUNDATION* ignored = nullptr,
                          bool anyBuilding = false);

  // Screen <-> flat yard points (whole parts toward zero).
  static Point ToISO(Point flat, double height = 0);
  static Point FromISO(Point screen);
  // Node to the flat point of its corner, in place.
  static Point& LocalGlobal(Point& node);
  // Node key of a flat point, or -1 off the grid.
  static int nodeKey(Point flat);

  // A walk to a random free point on the square of half side `radius` around a point.
  static void Wander(Point point, int radius = 50, Callback callback = {});
  static std::string getNumberAsHexString(std::uint32_t value, int minimumDigits = 1, bool prefix = true);
  // A debug request across the grid whose answer is dropped.
  static void PlotRandom();
  // Debug drawing hooks.
  static void RenderFlood() {}
  static void RenderCosts() {}
  static void RenderPath(const Waypoints&, bool = false) {}

  // For tests and tools: requests still waiting, and a flood's depth at a node (-1: none).
  static int waitingRequests();
  static std::vector<const PATHINGfloodobject::Entry*> waitingEntries();
  static int floodDepth(int floodKey, int nodeKey);
  // The nodes a flood has expanded since it began (-1: no such flood).
  static std::int64_t floodExpanded(int floodKey);
  static int nodeCost(int x, int y);
  // The grid as floods read it.
  static pathing::CostGrid costGrid();

 private:
  static void rebuildCosts();
  // Dearer nodes need wider depth rings in floods made before the costs rose.
  static void widenFloods();
  static void grow();
  static void request(Point start, const Rect& target, PATHINGfloodobject::Entry entry, BFOUNDATION* building);
  static void checkStarts(PATHINGfloodobject& f);
  static void readBack(PATHINGfloodobject& f, int startIndex, const PATHINGfloodobject::Entry& entry);
};

}  // namespace qf
