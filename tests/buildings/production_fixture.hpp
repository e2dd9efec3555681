#pragma once
// The locker, the academy and the lab on a home yard in build mode, with the real creature
// table, a player and putty (resource 3) with a cap; the clock is the game time.
#include <gtest/gtest.h>

#include <string>

#include "buildings/ACADEMY.hpp"
#include "buildings/BUILDING8.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "hatchery_fixture.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {

class ProductionTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    useEnglish();
    CREATURELOCKER::Data(Json::object());
    // A silo gives the resources a cap of 10000 + 120000; goo for the hatcheries.
    restore({{"t", 6}, {"id", 3}, {"X", -400}, {"Y", 400}, {"l", 5}});
    putty(1000000);
    BASE::_resources().amount(4).Set(100000000);
    // The store sells the speed-ups, free here, bought again and again.
    for (const char* code : {"SP1", "SP2", "SP3", "SP4"})
      STORE::_storeItems()[code] = Json{{"c", Json::array({0})}, {"i", 1}};
  }

  // The balance may pass the cap; the cap is the yard's own (every charge counts it again).
  static void putty(double amount) { BASE::_resources().amount(3).Set(amount); }
  static std::int64_t puttyCap() {
    BASE::CalcResources();
    return static_cast<std::int64_t>(BASE::_resources().cap(3));
  }
  static std::int64_t puttyLeft() { return BASE::_resources().get(3); }

  BUILDING8& locker(int level = 5) {
    return dynamic_cast<BUILDING8&>(restore({{"t", 8}, {"id", ++nextId}, {"X", 200}, {"Y", 0}, {"l", level}}));
  }
  BUILDING26& academy(int level = 5, Json extra = Json::object()) {
    Json r{{"t", 26}, {"id", ++nextId}, {"X", 0}, {"Y", 200}, {"l", level}};
    r.update(extra);
    return dynamic_cast<BUILDING26&>(restore(r));
  }
  MONSTERLAB& lab(int level = 3, Json extra = Json::object()) {
    Json r{{"t", 116}, {"id", ++nextId}, {"X", -200}, {"Y", 0}, {"l", level}};
    r.update(extra);
    return dynamic_cast<MONSTERLAB&>(restore(r));
  }
  static void unlock(const std::string& id) { CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}}; }

 public:
  // The player's academy record of the kind, made when missing.
  static AcademyRecord& record(const std::string& id) { return GLOBAL::player()->m_upgrades[id]; }

 protected:

  // The monster popups queued so far, oldest first.
  static std::vector<std::shared_ptr<YardWindow>> monsterPopups() {
    std::vector<std::shared_ptr<YardWindow>> out;
    for (const DisplayObjectPtr& w : popupWindows())
      if (auto y = std::dynamic_pointer_cast<YardWindow>(w); y && y->kind == "popup_monster") out.push_back(y);
    return out;
  }
  // The newest message box on the top layer.
  static std::shared_ptr<MESSAGE> lastBox() {
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) return box;
    return nullptr;
  }
  // One game second of the locker and the academy controllers, the clock moved first.
  static void controllersSecond() {
    GLOBAL::t() += 1;
    CREATURELOCKER::Tick();
    ACADEMY::Tick();
  }
};

}  // namespace qf::test
