#pragma once
// An attack on a main yard without a server: the main building table, the real creature
// table, the attacker's flinger level and roster, and the attack's books reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/building_fixture.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class AttackTest : public ::testing::Test {
 protected:
  using Json = value::Json;

  void SetUp() override {
    GameContext::reset();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("attack");
    GLOBAL::_loadmode() = "attack";
    GLOBAL::SetBuildingProps();
    GLOBAL::t() = 1000;
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::setAttackingPlayer(GLOBAL::player());
    CREATURELOCKER::Setup();
    LOGIN::_playerLevel() = 30;  // no low-level loot bonus unless a test asks for one
    useEnglish();
    ATTACK::ResetBucket();
    ATTACK::ResetLoot();
    ATTACK::_attackStart() = GLOBAL::Timestamp();
    ATTACK::_countdown() = 300;
  }
  void TearDown() override { GameContext::reset(); }

  // The attacker's creatures of a kind: housed in the roster and available to load.
  static void creatures(const std::string& id, int count) {
    for (int i = 0; i < count; ++i) GLOBAL::player()->addMonster(id);
    ATTACK::_curCreaturesAvailable()[id] = count;
  }
  // The attacker's champion of the type, healthy and at the level.
  static void champion(int type, int level) {
    auto g = std::make_shared<GuardianRecord>(type, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
    g->l.Set(level);
    g->hp.Set(10000);
    GLOBAL::_playerGuardianData().push_back(g);
  }
  static int load(const std::string& id, int times) {
    int loaded = 0;
    for (int i = 0; i < times; ++i) {
      const std::int64_t before = ATTACK::_flingerBucket().get(id);
      ATTACK::BucketAdd(id);
      loaded += ATTACK::_flingerBucket().get(id) > before;
    }
    ATTACK::BucketUpdate();
    return loaded;
  }
  // The yard's scene on a stage: the map layers the ring and the monsters go on.
  static void showYard() { showYardScene(); }
  // A building of the type, as the yard makes it, from its record.
  static BFOUNDATION& building(const Json& record) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(record.at("t").get<int>());
    BFOUNDATION& b = BASE::adopt(std::move(made));
    InstanceManager::addInstance(b);
    b.Setup(record);
    return b;
  }
};

}  // namespace qf::test
