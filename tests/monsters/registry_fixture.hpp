/*
 * Puts two fresh players and a seven-row creature table in place before each registry test, so
 * expected stats and classes follow from the literals here. The base SetUp has to run before these
 * replacements.
 */
#pragma once
// The monster test context with a small creature table and the two player records.
#include <memory>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "monster_fixture.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {

class RegistryTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    owner = std::make_shared<Player>();
    attacker = std::make_shared<Player>();
    GLOBAL::player() = owner;
    GLOBAL::setAttackingPlayer(attacker);
    CreatureTable& table = CREATURELOCKER::_mainCreatures();
    // Emptied first, so an id not listed below has no row.
    table = CreatureTable{};
    row("C1", {{"health", {100, 200, 300, 400, 500, 600}}, {"damage", {10}}, {"cStorage", {40}}});
    row("C2", {{"health", {1000}}}, "Bolt");
    row("C3", {{"health", {50}}}, "NoSuchKind");
    row("C12", {{"health", {12, 24}}});
    row("C17", {{"splits", {2, 2, 3}}});
    row("C18", {{"health", {180, 190, 200}}}).dependent = "C17";
    row("C9", {{"health", {}}});
  }
  // Returns the stored row rather than the local one, so a caller can go on changing it, as C18
  // does with its dependent.
  static CreatureRow& row(const std::string& id, CreatureProps props, const std::string& classType = "") {
    CreatureRow r;
    r.props = std::move(props);
    r.classType = classType;
    CREATURELOCKER::_mainCreatures().put(id, r);
    return *CREATURELOCKER::_mainCreatures().find(id);
  }
  std::shared_ptr<Player> owner, attacker;
};

}  // namespace qf::test
