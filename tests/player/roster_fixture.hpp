#pragma once
// A yard in build mode with a small creature table of our own: "C1" of full health 700,
// healing 10 a step (hTime 70) for 1000 goo from nothing, 5 housing space; "C19" with no
// heal stats. Helpers give the yard heal slots and lay records out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/BUILDING15.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "player/Player.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

// The health of a record nobody has touched.
inline constexpr double kFull = CreepInfo::k_UNTOUCHED;

// One record as a test lays it out or reads it back.
struct Rec {
  std::uint32_t owner = 0;
  double health = CreepInfo::k_UNTOUCHED;
  std::uint32_t queued = 0;
  bool operator==(const Rec&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rec& r) {
  return o << "{" << r.owner << ", " << r.health << ", " << r.queued << "}";
}

class RosterTest : public YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    CreatureRow c1;
    c1.props = {{"health", {700, 800}}, {"hTime", {70}}, {"hResource", {1000}}, {"cStorage", {5}}};
    CREATURELOCKER::_mainCreatures().put("C1", c1);
    CreatureRow c2 = c1;
    c2.props["health"] = {300};
    c2.props["hTime"] = {30};
    CREATURELOCKER::_mainCreatures().put("C2", c2);
    CreatureRow c19;
    c19.props = {{"health", {500}}, {"cStorage", {10}}};
    CREATURELOCKER::_mainCreatures().put("C19", c19);
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::setAttackingPlayer(GLOBAL::player());
    BASE::_saving() = true;  // the heal queue's saves stay off the wire
  }
  void TearDown() override {
    InstanceManager::removeAll();
    YardTest::TearDown();
  }

  // The yard gets that many housing buildings: its heal slots.
  void housings(int n) {
    for (int i = 0; i < n; ++i) {
      houses.push_back(std::make_unique<BUILDING15>());
      InstanceManager::addInstance(*houses.back());
    }
  }

  static Player& player() { return *GLOBAL::player(); }

  // An entry of the type at its academy level holding the records.
  static MonsterData entry(const std::string& id, const std::vector<Rec>& records) {
    MonsterData d;
    d.m_creatureID = id;
    d.level(1);
    for (const Rec& r : records) {
      d.m_creeps.emplace_back(r.owner, r.health);
      d.m_creeps.back().queued = r.queued;
    }
    return d;
  }
  // The same entry appended to the player's current roster.
  static MonsterData& owned(const std::string& id, const std::vector<Rec>& records) {
    player().m_upgrades[id] = AcademyRecord{};
    std::vector<MonsterData>& list = player().monsterList();
    list.reserve(16);  // the references handed out stay good while a case adds its types
    list.push_back(entry(id, records));
    player().m_monsterIndexList[id] = static_cast<int>(list.size());
    return list.back();
  }
  static std::vector<Rec> records(const MonsterData& d) {
    std::vector<Rec> out;
    for (const CreepInfo& c : d.m_creeps) out.push_back({c.ownerID, c.health(), c.queued});
    return out;
  }

  std::vector<std::unique_ptr<BUILDING15>> houses;
};

}  // namespace qf::test
