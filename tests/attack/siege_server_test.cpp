// The whole client against the devserver: a player whose factory has finished a decoy loads
// home (the yard's "siege" stock arms the weapon), attacks a neighbour, arms the decoy from
// the top bar's siege panel, fires it with a click on clear ground and ends the attack; the
// final save takes the spent stock home, where the server keeps it.
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "attack/server_attack_fixture.hpp"
#include "rendering/MAP.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

using Json = json::Json;

class SiegeServer : public ServerAttackTest {
 protected:
  static std::int64_t storedDecoys(DevServer& server, const DevServer::Player& who) {
    const Json reply = ownYardReply(server, who);
    Json siege = reply.value("siege", Json());
    if (siege.is_string()) siege = json::decode(siege.get<std::string>());
    if (!siege.is_object() || !siege.contains("decoy")) return -1;
    return static_cast<std::int64_t>(value::toNumber(siege["decoy"].value("quantity", Json(0))));
  }
};

TEST_F(SiegeServer, AFinishedDecoyIsArmedAndFiredInTheAttackAndSpentAtHome) {
  DevServer& server = serve();
  server.setClock(3000000);
  const DevServer::Player attacker = server.addPlayer("ada");
  server.seedPlayer(attacker.id, 1, 205);
  server.control("yard", {{"userid", std::to_string(attacker.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
  server.control("siegeyard", {{"userid", std::to_string(attacker.id)}, {"weapon", "decoy"}});
  // A neighbour above the attacker's level: its board entry offers the attack.
  const Json made =
      server.control("neighbours", {{"userid", std::to_string(attacker.id)}, {"townhall", "8"}, {"seed", "5"}});
  ASSERT_FALSE(made["ids"].empty());
  const std::int64_t defender = made["ids"][0].get<std::int64_t>();
  ASSERT_EQ(storedDecoys(server, attacker), 1);

  runTimers();
  start(settingsFor(server, attacker.token));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  const SiegeWeapon* decoy = SiegeWeapons::getWeapon("decoy");
  ASSERT_TRUE(decoy);
  EXPECT_EQ(decoy->quantity(), 1) << "the home yard's stock";
  ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));

  auto* panel = dynamic_cast<SIEGEWEAPONPOPUP*>(UI2::_top()->_siegeweapon.get());
  ASSERT_TRUE(panel) << "a ready weapon puts the siege panel on the bar";
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::READY);
  panel->Target();
  ASSERT_EQ(panel->_state, SIEGEWEAPONPOPUP::ARMED);
  ASSERT_TRUE(ATTACK::_dropZone());
  EXPECT_EQ(ATTACK::_dropZone()->_size, decoy->range());

  // A click on clear ground at the yard's edge fires it there.
  const Point pointer = hoverYardPoint({-1100, 500});
  stage->injectMouseDown(pointer.x, pointer.y);
  stage->injectMouseUp(pointer.x, pointer.y);
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::FIRED);
  EXPECT_FALSE(ATTACK::_dropZone()) << "firing removes the ring";
  EXPECT_EQ(decoy->quantity(), 0);
  for (int i = 0; i < 40; ++i) frame();

  ATTACK::End();
  ASSERT_TRUE(settle());
  const Json saves = postedForms(server, "/base/save");
  ASSERT_FALSE(saves.empty());
  // The attack's final save (the one that ends it) carries the stock the attack took along.
  Json sent;
  for (const Json& save : saves)
    if (value::toNumber(save.value("over", Json(0))) == 1) sent = json::decode(save.value("attackersiege", std::string("null")));
  ASSERT_TRUE(sent.is_object()) << saves.back().dump();
  EXPECT_EQ(value::toNumber(sent["decoy"].value("quantity", Json(-1))), 0);
  EXPECT_EQ(storedDecoys(server, attacker), 0) << "the server keeps the spent stock";
}

}  // namespace
}  // namespace qf::test
