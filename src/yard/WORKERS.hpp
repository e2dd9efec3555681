#pragma once
// The pool of worker figures of the loaded yard: it makes them, hands the nearest idle one
// to a job, releases it when the job ends and ticks them every frame while the yard is drawn.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"
#include "buildings/BuildingHandle.hpp"
#include "yard/BASE.hpp"

namespace qf {

class BFOUNDATION;
class WORKER;

class WORKERS {
 public:
  WORKERS() = delete;
  // A worker farther than this from a job's building is never sent to it.
  static constexpr int kMaxAssignDistance = 3000;

  struct Entry {
    std::shared_ptr<WORKER> mc;
    BuildingHandle task;  // none while idle
  };
  struct Sayings {
    std::vector<std::string> assign, remove, doneConstruct;
  };
  struct State {
    std::vector<Entry> workers;
    Sayings sayings;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<Entry>& _workers() { return state().workers; }
  static Sayings& _sayings() { return state().sayings; }

  struct Spawned {
    std::shared_ptr<WORKER> mc;
  };
  struct Assignment {
    std::shared_ptr<WORKER> mc;
    std::string say;
  };

  // Empties the pool and fills the sayings for the yard's realm.
  static void Setup();
  static Spawned Spawn();
  static void Tick();
  // The idle worker nearest to the building (below 3000 away) starts walking to it.
  static std::optional<Assignment> Assign(BFOUNDATION* building);
  // Releases the worker of the building; the figure, or none when no worker had it.
  static std::shared_ptr<WORKER> Remove(BFOUNDATION* building, bool done = true);
  // A saying of a figure; without one, the first worker steps aside and says it.
  static void Say(const std::string& text, std::shared_ptr<WORKER> figure = nullptr, int ms = 2000);

  // Where a worker stands to work on a building: below its position by half the height of
  // its footprint picture.
  static Point workPoint(const BFOUNDATION& building);
};

}  // namespace qf
