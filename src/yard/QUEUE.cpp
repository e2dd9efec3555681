/*
 * Hands the yard's workers to jobs and keeps one slot for each worker figure. Spawn creates the
 * slots, Add fills the one whose figure WORKERS picked, and Remove frees it again under the same
 * job id. Sorting after both keeps busy slots ahead of idle ones, which the lookup of the running
 * job away from the main yard relies on. Since sorting moves slots within the shared vector, a
 * pointer to a slot must not be used after it.
 */
#include "yard/QUEUE.hpp"

#include <algorithm>
#include <exception>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/value.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/debug/Console.hpp"
#include "store/STORE.hpp"
#include "ui/UI_WORKERS.hpp"
#include "yard/BASE.hpp"
#include "yard/WORKER.hpp"
#include "yard/WORKERS.hpp"

namespace qf {
namespace {

// The starting bound of the search in GetBuilding; a job with this much time left or more is not
// picked.
constexpr std::int64_t kNoBestTime = 2000000000;
constexpr int kMostWorkers = 5;

std::int64_t remainingTime(const BFOUNDATION& b) {
  return b._countdownBuild.Get() + b._countdownUpgrade.Get() + b._countdownFortify.Get();
}

bool isMushroom(const WorkerSlot& slot) {
  const BFOUNDATION* b = slot.building.get();
  return b && b->_type == QUEUE::kMushroomType;
}

WorkerSlot* findSlot(const std::string& id) {
  for (WorkerSlot& slot : QUEUE::_stack())
    if (slot.id && *slot.id == id) return &slot;
  return nullptr;
}

}  // namespace

// No record and a record without a quantity differ: the first gives none, the second 0, and CanDo
// words its refusal by that difference.
std::optional<int> QUEUE::boughtWorkers() {
  std::optional<value::Json> record = STORE::CheckUpgrade("BEW");
  if (!record) return std::nullopt;
  const value::Json q = record->is_object() ? record->value("q", value::Json(0)) : value::Json(0);
  return value::toInt32(value::toNumber(q));
}

QUEUE::IdleWorkers& QUEUE::IdleWorkers::operator=(int n) {
  WORKERS::Setup();
  Setup();
  // Zero must not reach Spawn, where it stands for the default number of workers and not for none.
  if (n > 0) Spawn(n);
  return *this;
}

void QUEUE::Setup() {
  State& s = state();
  s.stack.clear();
  s.workerCount = 0;
  s.workingCount = 0;
}

// On the main yard Spawn(0) with two bought workers adds 1 + 2 = 3, while Spawn(1) adds exactly
// one.
void QUEUE::Spawn(int n) {
  State& s = state();
  if (!BASE::isMainYard()) {
    // Away from the main yard the first spawn makes the one worker; a purchase adds none.
    if (s.workerCount > 0) {
      s.workerCount = static_cast<int>(WORKERS::_workers().size());
      return;
    }
    n = std::min(n, 1);
  }
  if (n == 0) {
    n = 1;
    const int q = boughtWorkers().value_or(0);
    if (BASE::isMainYard()) {
      n += q;
    } else if (q > 0) {
      LOGGER::Log("log", "QUEUE.Spawn Outpost " + value::numberToText(static_cast<double>(BASE::_baseID())) +
                             "  has store data for " + std::to_string(q) + " extra worker(s)");
    }
  }
  s.workerCount += n;
  const EnumBaseMode& modes = GLOBAL::e_BASE_MODE();
  // In these two modes the workers are counted but get no figure and no slot.
  if (GLOBAL::mode() == modes.WMATTACK || GLOBAL::mode() == modes.WMVIEW) return;
  for (int i = 0; i < n; ++i) {
    WorkerSlot slot;
    slot.workermc = WORKERS::Spawn().mc;
    s.stack.push_back(std::move(slot));
  }
  UI_WORKERS::Update();
}

bool QUEUE::idleSlotExists() {
  return std::any_of(_stack().begin(), _stack().end(), [](const WorkerSlot& s) { return !s.active; });
}

// An error of true means that no worker is free; the message then depends on whether extra workers
// were ever bought and, if not, on the store being open or the tutorial running.
QUEUE::CanDoResult QUEUE::CanDo() {
  if (idleSlotExists()) return {false, ""};
  const std::optional<int> q = boughtWorkers();
  std::string reason;
  if (!q) {
    if (GLOBAL::_bStore())
      reason = KEYS::Get("ui_worker_busy");
    else
      reason = KEYS::Get("ui_worker_waitforfinish") + " " +
               KEYS::Get(!TUTORIAL::isRunning() ? "ui_worker_impatient" : "ui_worker_tute");
  } else if (*q + 1 == kMostWorkers) {
    // The bought workers come on top of the first one, so four bought make five in all.
    reason = KEYS::Get("ui_worker_5busy");
  } else {
    reason = KEYS::Get("ui_worker_xbusy", {{"v1", *q + 1}, {"v2", *q + 1}});
  }
  return {true, reason};
}

bool QUEUE::Add(const std::string& id, BFOUNDATION* building) {
  if (CanDo().error) return false;
  if (std::optional<WORKERS::Assignment> given = WORKERS::Assign(building)) {
    for (WorkerSlot& slot : _stack()) {
      // WORKERS chooses the figure, so the slot is found by that figure and not by being the first
      // idle one.
      if (slot.workermc != given->mc) continue;
      slot.id = id;
      slot.active = true;
      slot.building = building;
      slot.say = given->say;
      ++_placed();
      break;
    }
  }
  Sort();
  Tick();
  return true;
}

std::shared_ptr<WORKER> QUEUE::Remove(const std::string& id, bool done, BFOUNDATION*) {
  WorkerSlot* slot = findSlot(id);
  if (!slot) return nullptr;
  // Clearing the id makes a second Remove for the same job find nothing and return null. The
  // building stays in the slot.
  slot->active = false;
  slot->id = "";
  slot->message = "";
  slot->say = "";
  // Sorting moves slots: keep what the release needs first.
  BFOUNDATION* building = slot->building.get();
  Sort();
  return WORKERS::Remove(building, done);
}

void QUEUE::Update(const std::string& id, const std::string& title, const std::string& message) {
  if (WorkerSlot* slot = findSlot(id)) {
    slot->title = title;
    slot->message = message;
  }
  Tick();
}

void QUEUE::Tick() {
  CallTrace::note("QUEUE.Tick");
  try {
    State& s = state();
    // Counted afresh from the flags at each tick, so it cannot drift from the slots.
    s.workingCount = static_cast<int>(
        std::count_if(s.stack.begin(), s.stack.end(), [](const WorkerSlot& slot) { return slot.active; }));
    for (WorkerSlot& slot : s.stack) {
      BFOUNDATION* b = slot.building.get();
      // Until the building has its worker, the panel shows the walking title and the line given at
      // assignment, over whatever Update wrote.
      if (!slot.active || !b || b->_hasWorker) continue;
      slot.title = KEYS::Get("ui_worker_walking");
      slot.message = slot.say;
    }
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("Queue.Tick: ") + e.what() + " | " + Console::getStackTrace());
  }
  UI_WORKERS::Update();
}

void QUEUE::Sort() {
  // Sorted from high to low: active jobs at 1, mushrooms at 0.5, idle slots at 0. The stable sort
  // keeps equal slots in their former order, so panel rows don't jump about.
  auto key = [](const WorkerSlot& slot) { return isMushroom(slot) ? 0.5 : slot.active ? 1.0 : 0.0; };
  std::stable_sort(_stack().begin(), _stack().end(),
                   [&](const WorkerSlot& a, const WorkerSlot& b) { return key(a) > key(b); });
}

BFOUNDATION* QUEUE::GetBuilding() {
  const std::vector<WorkerSlot>& stack = _stack();
  if (!BASE::isMainYard()) {
    // Spawn gives such a yard at most one slot, so the front one decides.
    if (stack.empty() || !stack.front().active) return nullptr;
    return stack.front().building.get();
  }
  BFOUNDATION* best = nullptr;
  std::int64_t bestTime = kNoBestTime;
  for (const WorkerSlot& slot : stack) {
    BFOUNDATION* b = slot.building.get();
    if (!slot.active || !b || b->_type == kMushroomType) continue;
    const std::int64_t t = remainingTime(*b);
    // With equal times the earlier slot wins, as only a strictly smaller time replaces it.
    if (t < bestTime) {
      best = b;
      bestTime = t;
    }
  }
  return best;
}

// Costs the remaining seconds of the building that GetBuilding picks; 0 when no job qualifies.
std::int64_t QUEUE::GetFinishCost() {
  const BFOUNDATION* b = GetBuilding();
  return b ? STORE::GetTimeCost(static_cast<double>(remainingTime(*b))) : 0;
}

void QUEUE::JumpToWorker(int index) {
  const std::vector<WorkerSlot>& stack = _stack();
  // A click on an icon the stack no longer has does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= stack.size() || !stack[index].workermc) return;
  const WORKER& figure = *stack[static_cast<std::size_t>(index)].workermc;
  MAP::FocusTo(figure.x(), figure.y(), 0.5);
}

}  // namespace qf
