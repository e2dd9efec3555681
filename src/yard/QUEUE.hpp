#pragma once
// The worker queue of the loaded yard: one slot per worker. Every timed job on a building
// (building, upgrading, fortifying, repairing it, or picking a mushroom) holds a slot while
// it runs; a job that finds no idle slot cannot start. Job ids are "building" + id or
// "mushroom" + id. The queue also keeps the lines of the HUD's worker panel and prices the
// job closest to its end for the all-workers-busy offer.
#include <cstdint>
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

struct WorkerSlot {
  std::optional<std::string> id;  // none in a new slot, "" after a job ended
  std::shared_ptr<WORKER> workermc;
  bool active = false;
  BuildingHandle building;  // stays after the job ends, until the next job
  std::string title;
  std::string message;
  std::string say;
};

class QUEUE {
 public:
  QUEUE() = delete;
  static constexpr int kMushroomType = 7;

  struct State {
    std::vector<WorkerSlot> stack;
    int workerCount = 0;
    int workingCount = 0;
    int placed = 0;  // jobs that got a worker since the tutorial last cleared it; loads keep it
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::vector<WorkerSlot>& _stack() { return state().stack; }
  static int& _workerCount() { return state().workerCount; }
  static int& _workingCount() { return state().workingCount; }
  static int& _placed() { return state().placed; }

  struct CanDoResult {
    bool error = false;
    std::string errormessage;
  };

  // A new yard: no slot, no worker.
  static void Setup();
  // Adds workers: 0 at a yard build (one plus the extra workers bought), 1 for a purchase.
  static void Spawn(int n = 0);
  static CanDoResult CanDo();
  // Starts a job on the nearest idle worker; false when every slot is busy.
  static bool Add(const std::string& id, BFOUNDATION* building = nullptr);
  // Ends the job; the released worker figure, or none when no slot held the id.
  static std::shared_ptr<WORKER> Remove(const std::string& id, bool done, BFOUNDATION* unused = nullptr);
  // The panel's title and message for a job.
  static void Update(const std::string& id, const std::string& title, const std::string& message);
  static void Tick();
  // The building whose job ends first (none when there is none), and its Radud price.
  static BFOUNDATION* GetBuilding();
  static std::int64_t GetFinishCost();
  // Glides the camera to the worker of a slot.
  static void JumpToWorker(int index);

  // For tests written against the earlier count of idle workers: `jobs().idleWorkers = n`
  // gives the yard n idle workers and no other.
  struct IdleWorkers {
    IdleWorkers& operator=(int n);
  };
  struct Jobs {
    IdleWorkers idleWorkers;
  };
  static Jobs& jobs() {
    static Jobs j;
    return j;
  }

  // Times the player bought an extra worker ("BEW"), or none when never.
  static std::optional<int> boughtWorkers();

 private:
  static void Sort();
  static bool idleSlotExists();
};

}  // namespace qf
