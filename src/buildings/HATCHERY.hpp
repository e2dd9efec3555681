#pragma once
// The hatchery (type 13) and the hatchery control centre (type 16), their shared base with
// the production queue and the finish-now price, and the statics that open, close and
// refresh their windows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingHandle.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class Event;
class HATCHERYPOPUP;
class HATCHERYCCPOPUP;

// What finish-now would deliver: creature id to count, in the order the kinds were counted.
class FinishQueue {
 public:
  void clear() { entries_.clear(); }
  void add(const std::string& id, std::int64_t count);
  std::int64_t count(const std::string& id) const;
  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, std::int64_t>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::int64_t>> entries_;
};

class HatcheryBase : public BFOUNDATION {
  QF_REGISTRY_CLASS(HatcheryBase, BFOUNDATION)

 public:
  HatcheryBase();

  // _monsterQueue (BFOUNDATION) holds [creature id, count] stacks, oldest first.
  SecNum _finishCost;
  FinishQueue _finishQueue;
  bool _finishAll = true;

  // A kind's figure at the player's own academy level ("cTime", "cResource", "cStorage").
  static std::int64_t figure(const std::string& id, const char* stat);
  // The queue read from a stored record: stacks after one without an id are dropped, "C100"
  // reads as "C12", and a count must be a whole number of at least 1 within the roster's
  // bound (a stack above it is logged and skipped, the rest kept).
  static Json readQueue(const Json& stored, const char* who);
  bool queueEmpty() const { return !_monsterQueue.is_array() || _monsterQueue.empty(); }
  // Takes one monster off the first stack (the stack goes when it is used up); its id.
  std::string takeFromQueue();
  // Adds to the price what the stacks hold: whole stacks while they fit, then the whole
  // monsters of the first that does not (clearing _finishAll).
  void priceStacks(std::int64_t& free, std::int64_t& time);
  // Stores the stacks' monsters one by one while room lasts, each at the point `where`
  // gives, stopping at the first that does not fit.
  void deliverStacks(std::int64_t& free, const std::function<Point()>& where);
  // The Radud price of the counted time: four times the store's price without free minutes.
  static std::int64_t priceOf(std::int64_t seconds);
  // Whether a finish-now may go ahead: the building works and Radud covers the price; if
  // not, the player is told why.
  bool mayFinishNow() const;
  // A point up to 10 units off a building's screen position on each axis.
  static Point nearBuilding(const BFOUNDATION& b);
  // Three quarters of what a destroyed queue cost, surface and Ashdeep kinds apart, with its
  // parcels to the town hall.
  void refundLost(std::int64_t surface, std::int64_t ashdeep);
  // The queue's price split into surface and Ashdeep kinds.
  void addQueueCost(std::int64_t& surface, std::int64_t& ashdeep) const;
  // The screen position where finished monsters show.
  Point screenPoint() const { return Point{x(), y()}; }

  std::optional<Json> Export() override;

 protected:
  void exportQueue(Json& record) const;
};

class BUILDING13 : public HatcheryBase {
  QF_REGISTRY_CLASS(BUILDING13, HatcheryBase)

 public:
  static constexpr int k_TYPE = 13;
  BUILDING13();

  int _frameNumber = 0;
  // Save time of the housing record it was loaded from: ticks before it are ignored.
  std::int64_t _timeStamp = 0;
  int& animTick() { return _anims[0].tick; }

  void TickFast() override;
  void AnimFrame(bool advance = true) override;
  void Destroyed(bool byAttack = true) override;
  void ResetProduction();
  void StartProduction() override;
  int tickLimit() const override;
  void Tick(int seconds) override;
  void FinishNow();
  void Constructed() override;
  void Cancel() override;
  void RecycleC() override;
  void Upgraded() override;
  void Setup(const Json& record) override;

  // The finish-now price of the hatchery's own queue.
  void price();
  bool stageIs(int stage) const { return _productionStage.Get() == stage; }
};

class BUILDING16 : public HatcheryBase {
  QF_REGISTRY_CLASS(BUILDING16, HatcheryBase)

 public:
  static constexpr int k_TYPE = 16;
  BUILDING16();

  void Destroyed(bool byAttack = true) override;
  void Tick(int seconds) override;
  void FinishNow();
  void Constructed() override;
  void RecycleC() override;
  void Setup(const Json& record) override;
};

class HATCHERY {
 public:
  HATCHERY() = delete;
  static constexpr int TYPE = 13;
  struct State {
    bool open = false;
    std::shared_ptr<HATCHERYPOPUP> mc;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _open() { return state().open; }
  // Open, and its window still on the current screen layers: a yard load that took the window
  // away clears the flag.
  static bool shown();
  static std::shared_ptr<HATCHERYPOPUP>& _mc() { return state().mc; }
  static void Show(BFOUNDATION& hatchery);
  static void Hide(Event* event = nullptr);
  // Refreshes the open window: every game second and after each change of a queue.
  static void Tick();
};

class HATCHERYCC {
 public:
  HATCHERYCC() = delete;
  static constexpr int TYPE = 16;
  static constexpr unsigned DEFAULT_QUEUE_LIMIT = 20;
  struct State {
    bool showAshdeepCreeps = false;
    unsigned queueLimit = DEFAULT_QUEUE_LIMIT;
    bool open = false;
    std::shared_ptr<HATCHERYCCPOPUP> mc;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The control centre also offers the Ashdeep kinds on a main yard (a reward sets it; it
  // outlasts yard loads).
  static bool& doesShowAshdeepCreeps() { return state().showAshdeepCreeps; }
  // Most monsters in one stack of the control centre's queue.
  static unsigned& queueLimit() { return state().queueLimit; }
  static bool& _open() { return state().open; }
  // Open, and its window still on the current screen layers: a yard load that took the window
  // away clears the flag.
  static bool shown();
  static std::shared_ptr<HATCHERYCCPOPUP>& _mc() { return state().mc; }
  static void Show();
  static void Hide(Event* event = nullptr);
  static void Tick();
};

}  // namespace qf
