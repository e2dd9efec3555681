// The whole client against the devserver: a player whose developed yard has a catapult
// attacks a neighbour, picks a twig bomb in the attack HUD's catapult window, drops it on a
// building a game second later and ends the attack. The attack saves credit the bomb's
// price to the attacker's home yard once, and the bomb damaged what it fell on.
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "ai/ResourceBomb.hpp"
#include "ai/ResourceBombs.hpp"
#include "attack/server_attack_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/event.hpp"
#include "rendering/MAP.hpp"
#include "support/game_roots.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

using Json = json::Json;

class CatapultServer : public ServerAttackTest {
 protected:
  static double homeTwigs(DevServer& server, const DevServer::Player& who) {
    return value::toNumber(homeResources(server, who).value("r1", Json(0)));
  }
  // A standing building the ring may drop on (no wall, trap or decoration).
  static BFOUNDATION* bombTarget() {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->health() > 0 && b->_class != "wall" && b->_class != "trap" && b->_class != "decoration" &&
          b->_class != "enemy" && b->_class != "immovable")
        return b;
    return nullptr;
  }
};

TEST_F(CatapultServer, ADroppedBombIsPaidFromTheAttackersHomeOnce) {
  DevServer& server = serve();
  server.setClock(3000000);
  const DevServer::Player attacker = server.addPlayer("cato");
  server.control("yard", {{"userid", std::to_string(attacker.id)}, {"developed", "1"}, {"seed", "4"}, {"townhall", "6"}});
  const Json made =
      server.control("neighbours", {{"userid", std::to_string(attacker.id)}, {"townhall", "3"}, {"seed", "6"}});
  ASSERT_FALSE(made["ids"].empty());
  const std::int64_t defender = made["ids"][0].get<std::int64_t>();
  const double twigsBefore = homeTwigs(server, attacker);
  ASSERT_GE(twigsBefore, 10000);
  runTimers();
  start(settingsFor(server, attacker.token));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  ASSERT_TRUE(playUntil([] { return GLOBAL::_bCatapult() && GLOBAL::_bCatapult()->_canFunction; }));
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));
  const std::shared_ptr<CATAPULTPOPUP> window = UI2::_top()->_catapult;
  ASSERT_TRUE(window) << "catapult level " << GLOBAL::_attackersCatapult();
  EXPECT_FALSE(window->viewOnly());

  // The menu from the button, the cheapest twig bomb from it.
  MouseEvent press(events::kMouseDown);
  window->imageContainer()->dispatchEvent(press);
  ASSERT_TRUE(window->_open);
  std::shared_ptr<CATAPULTITEM> tw0;
  for (const auto& item : window->_items)
    if (item->_bombid == "tw0") tw0 = item;
  ASSERT_TRUE(tw0 && tw0->Enabled());
  MouseEvent pick(events::kMouseDown);
  tw0->dispatchEvent(pick);
  ASSERT_EQ(ResourceBombs::_state(), 1);
  const std::shared_ptr<DROPZONE> ring = ATTACK::_dropZone();
  ASSERT_TRUE(ring);

  // A game second later the ring over a building lets the bomb go (the release lands on the
  // building's hit clip over the ring; the ground hears it).
  const std::int64_t armedAt = GLOBAL::Timestamp();
  ASSERT_TRUE(playUntil([&] { return GLOBAL::Timestamp() > armedAt; }, 5));
  BFOUNDATION* target = bombTarget();
  ASSERT_TRUE(target);
  const Point centre{target->x, target->y + target->_middle};
  MAP::Focus(centre.x, centre.y);
  frame();
  const Point pointer = MAP::_GROUND()->localToGlobal(centre);
  stage->injectMouseMove(pointer.x, pointer.y);
  frame();
  ASSERT_TRUE(ring->allowsDropAt({ring->x(), ring->y()}));
  const double healthBefore = target->health();
  stage->injectMouseDown(pointer.x, pointer.y);
  stage->injectMouseUp(pointer.x, pointer.y);
  ASSERT_EQ(ResourceBombs::_activeBombs().size(), 1u);
  EXPECT_TRUE(ResourceBombs::_bombs()["tw2"].used);

  // The particles fall over the next seconds; the bomb retires with a save.
  ASSERT_TRUE(playUntil([] { return ResourceBombs::_activeBombs().empty(); }, 20));
  EXPECT_LT(target->health(), healthBefore);
  ATTACK::End();
  ASSERT_TRUE(settle());

  const Json saves = postedForms(server, "/base/save");
  ASSERT_FALSE(saves.empty());
  bool over = false;
  for (const Json& save : saves) over = over || value::toNumber(save.value("over", Json(0))) == 1;
  EXPECT_TRUE(over) << "the final attack save went";
  double credited = 0;
  int carrying = 0;
  for (const Json& save : saves) {
    if (!save.contains("attackloot")) continue;
    const double r1 = value::toNumber(json::decode(save["attackloot"].get<std::string>()).value("r1", Json(0)));
    credited += r1;
    carrying += r1 != 0;
  }
  EXPECT_EQ(credited, -10000);
  EXPECT_EQ(carrying, 1) << "one save carries the price";
  EXPECT_EQ(homeTwigs(server, attacker), twigsBefore - 10000);
}

}  // namespace
}  // namespace qf::test
