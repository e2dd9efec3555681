#pragma once
// Bunkers in an attacked yard: their record (capacity, range by level), creature rows for
// the kinds they hold, attackers on foot and on wings placed at flat yard points, and the
// bunkers' battle steps.
#include <memory>
#include <string>
#include <vector>

#include "buildings/BUILDING22.hpp"
#include "buildings/HOUSINGBUNKER.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/creep_fixture.hpp"
#include "rendering/GRID.hpp"

namespace qf::test {

class BunkerTest : public CreepTest {
 protected:
  static constexpr double kFull = 1000;

  void SetUp() override {
    CreepTest::SetUp();
    // Defenders that stand where they come out, so a test sees where they went.
    for (const char* id : {"C2", "C3"}) row(id, stats(10));
    for (const char* id : {"C12", "C5", "IC5", "IC7"}) row(id, stats(20), "fly");
    props.name = "#b_monsterbunker#";
    props.capacity = {{380, 450, 540, 660, 800}};
    props.stats = std::vector<catalogue::StatLevel>{};
    for (double r : {300, 350, 400, 450, 500}) {
      catalogue::StatLevel level;
      level.range = r;
      props.stats->push_back(level);
    }
  }
  void TearDown() override {
    attackers.clear();
    CreepTest::TearDown();
  }

  static std::map<std::string, double> stats(double storage) {
    return {{"health", kFull}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}, {"cStorage", storage}};
  }
  // The screen point of a flat yard point.
  static Point iso(double fx, double fy) { return GRID::ToISO(fx, fy, 0); }

  // A monster bunker at a flat point, level 1, in the count form.
  BUILDING22& bunker(int level = 1, Point flat = {0, 0}) {
    auto& b = building<BUILDING22>(BASE::_buildingsAll(), "tower", iso(flat.x, flat.y), 22, 10000);
    b._footprint = {Rect{0, 0, 90, 90}};
    b._buildingProps = &props;
    b._lvl.Set(level);
    return b;
  }
  // An attacker at a flat point; a flyer when asked.
  MonsterBase& attacker(Point flat, bool flying = false, Point origin = {0, 0}) {
    flat = {flat.x + origin.x, flat.y + origin.y};
    auto m = monster(100, 100, false, iso(flat.x, flat.y));
    if (flying) m->setDefenseFlags((m->defenseFlags() & ~Targeting::k_TARGETS_GROUND) | Targeting::k_TARGETS_FLYING);
    attackers.push_back(std::move(m));
    return *attackers.back();
  }
  static void steps(Bunker& b, int n) {
    for (int i = 0; i < n; ++i) b.TickAttack();
  }
  // The defenders out in the yard, all or those of one bunker.
  static std::vector<MonsterBase*> defenders(const BFOUNDATION* home = nullptr) {
    std::vector<MonsterBase*> out;
    for (const auto& [key, m] : CREATURES::_creatures())
      if (m && (!home || m->_homeBunker.get() == home)) out.push_back(m);
    return out;
  }
  // Cases of a table stand far apart: the n-th case's flat origin.
  static Point spot(int n) { return {5000.0 * n, 0}; }
  static void powerUp(const std::string& id, bool on = true) { GLOBAL::player()->m_upgrades[id].powerup = on ? 1 : 0; }

  catalogue::BuildingProps props;
  std::vector<std::unique_ptr<MonsterBase>> attackers;
};

}  // namespace qf::test
