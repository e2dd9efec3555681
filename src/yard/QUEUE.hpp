#pragma once
// The worker queue, as far as the clocks need it so far: its per-second step.
#include <map>
#include <string>
#include <utility>

#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class QUEUE {
 public:
  QUEUE() = delete;
  static void Tick() { CallTrace::note("QUEUE.Tick"); }

  // Worker jobs until the queue is built: a job takes an idle worker while there is one.
  struct Jobs {
    int idleWorkers = 1;
    std::map<std::string, std::pair<std::string, std::string>> lines;  // id -> title, time
    std::map<std::string, bool> running;                               // id -> has a worker
  };
  static Jobs& jobs() { return GameContext::current().service<Jobs>(); }
  template <class Building>
  static bool Add(const std::string& id, Building* b) {
    (void)b;
    Jobs& j = jobs();
    const bool worker = j.idleWorkers > 0;
    if (worker) --j.idleWorkers;
    j.running[id] = worker;
    return worker;
  }
  template <class Building>
  static void Remove(const std::string& id, bool finished, Building* b) {
    (void)finished;
    (void)b;
    Jobs& j = jobs();
    auto it = j.running.find(id);
    if (it == j.running.end()) return;
    if (it->second) ++j.idleWorkers;
    j.running.erase(it);
    j.lines.erase(id);
  }
  static void Update(const std::string& id, const std::string& title, const std::string& time) {
    jobs().lines[id] = {title, time};
  }
};

}  // namespace qf
