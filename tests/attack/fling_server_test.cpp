// The whole client against the devserver: a player with a developed yard attacks another's,
// loads the bucket from the attack bar's buttons, drops the ring on clear ground, watches the
// flung monsters loot, and ends the attack. The final save carries "over" and a roster
// without the flung creatures; a seed fixes where they land. A frame of the attack under way
// is kept as a picture.
#include <algorithm>
#include <cmath>
#include <vector>
#include <filesystem>
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "attack/server_attack_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BUILDING22.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "platform/display/presenters.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "platform/text/text_field.hpp"
#include "support/game_roots.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/CREATUREBUTTON.hpp"

namespace qf::test {
namespace {

using Json = json::Json;

class FlingServer : public ServerAttackTest {
 protected:
  static std::string kindToFling() {
    const value::Json& available = ATTACK::_curCreaturesAvailable();
    for (auto it = available.begin(); it != available.end(); ++it)
      if (value::toNumber(it.value()) >= 2) return it.key();
    return "";
  }
  // The count of a kind in a save's "attackcreatures".
  static double rosterCount(const Json& save, const std::string& id) {
    const Json creatures = json::decode(save.value("attackcreatures", std::string("{}")));
    double n = 0;
    const auto count = [&](const Json& entry) {
      if (entry.is_number()) n += entry.get<double>();
      if (entry.is_object() && entry.contains("num")) n += value::toNumber(entry["num"]);
      if (entry.is_object() && entry.contains("creeps") && entry["creeps"].is_array()) n += entry["creeps"].size();
    };
    if (creatures.is_object() && creatures.contains(id)) count(creatures[id]);
    if (creatures.is_array())
      for (const Json& entry : creatures)
        if (entry.is_object() && entry.value("id", std::string()) == id) count(entry);
    return n;
  }
};

TEST_F(FlingServer, FlingLootAndEndSendTheFinalSaveWithoutTheFlungCreaturesAndTheLootGoesHome) {
  DevServer& server = serve();
  const Sides sides = developedAttackerAndNeighbour(server, "2");
  const DevServer::Player& attacker = sides.attacker;
  const std::int64_t defender = sides.defender;
  ASSERT_NE(defender, 0);
  const Json homeBefore = homeResources(server, attacker);
  ASSERT_NO_FATAL_FAILURE(openHomeWithAWorkingFlinger(server, attacker));
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));
  PATHING::seam().wavesPerRun = 60;
  // The neighbour's towers and bunker would end two monsters before they take anything: the
  // yard's defences stand down (this test is about the fling, the loot and the end).
  for (BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
    if (t) t->health = 0;
  for (BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>())
    if (b) b->health = 0;

  // Two of a kind from the bar's "+" (each press goes through the bucket's update).
  const std::string kind = kindToFling();
  ASSERT_FALSE(kind.empty()) << ATTACK::_curCreaturesAvailable().dump();
  std::shared_ptr<CREATUREBUTTON> button;
  for (const auto& b : UI2::_top()->_creatureButtons)
    if (b->creatureID() == kind) button = std::dynamic_pointer_cast<CREATUREBUTTON>(b);
  ASSERT_TRUE(button);
  const auto press = [&] {
    MouseEvent down(events::kMouseDown), up(events::kMouseUp);
    button->plus()->dispatchEvent(down);
    button->plus()->dispatchEvent(up);
  };
  const double housed = GLOBAL::attackingPlayer()->monsterListByID(kind)->numCreeps();
  press();
  press();
  ASSERT_EQ(ATTACK::_flingerBucket().get(kind), 2);
  const std::shared_ptr<DROPZONE> ring = ATTACK::_dropZone();
  ASSERT_TRUE(ring);

  // The ring follows the pointer to clear ground at the yard's edge and a click there drops
  // it; the fling draws from a seeded stream.
  const Point edge{-1100, 500};
  const Point pointer = hoverYardPoint(edge);
  const Point at{ring->x(), ring->y()};
  EXPECT_NEAR(at.x, edge.x, 2);
  EXPECT_NEAR(at.y, edge.y, 2);
  ASSERT_TRUE(ring->allowsDropAt(at));
  EXPECT_EQ(ring->ring1->currentFrame(), 1) << "clear ground: the ring shows the drop allowed";
  resetRandomStreams(44);
  stage->injectMouseDown(pointer.x, pointer.y);
  stage->injectMouseUp(pointer.x, pointer.y);
  ASSERT_EQ(CREEPS::m_attackingCreeps().size(), 2u);
  EXPECT_FALSE(ATTACK::_dropZone()) << "the fling removes the ring";
  resetRandomStreams(44);
  const double angle = simulationRandom().nextDouble() * 360 * 0.0174532925;
  const double spread = std::trunc(ring->_size / 2.0);
  const double r = std::trunc(simulationRandom().nextDouble() * spread / 2);
  EXPECT_NEAR(CREEPS::m_attackingCreeps()[0]->_tmpPoint->x, at.x + std::sin(angle) * r, 1e-9);
  EXPECT_NEAR(CREEPS::m_attackingCreeps()[0]->_tmpPoint->y, at.y + std::cos(angle) * r, 1e-9);
  EXPECT_EQ(GLOBAL::attackingPlayer()->monsterListByID(kind)->numCreeps(), housed - 2);
  EXPECT_NE(ATTACK::LogRead().find("<font color=\"#0000FF\">"), std::string::npos) << ATTACK::LogRead();

  // They walk in and take something.
  const auto looted = [] {
    std::int64_t n = 0;
    for (const char* k : {"r1", "r2", "r3", "r4"}) n += ATTACK::_loot().get(k);
    return n > 0;
  };
  EXPECT_TRUE(playUntil(looted, 60));

  // The attack under way: the camera on a flung monster, the ring armed again beside it,
  // drawn once its pictures have come.
  press();
  const MonsterBase* flung = CREEPS::m_attackingCreeps()[0];
  MAP::Focus(flung->_tmpPoint->x, flung->_tmpPoint->y);
  for (int i = 0; i < 4; ++i) frame();
  const Point beside = MAP::_GROUND()->localToGlobal({flung->_tmpPoint->x - 260, flung->_tmpPoint->y + 160});
  stage->injectMouseMove(beside.x, beside.y);
  frame();
  UI2::Update();
  runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }, 10000);
  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  EXPECT_TRUE(presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/attack-under-way.png"));
  // The shot's attack bar, read back through the display tree.
  const UI_TOP_Ptr& top = UI2::_top();
  top->Update();
  EXPECT_EQ(top->_creatureButtonsMC->path<TextField>("_mc._txtContainer.flinger_txt")->text(),
            KEYS::Get("txt_flinger_capacity"));
  EXPECT_EQ(top->mc()->child<TextField>("tMessage")->text(), KEYS::Get("attack_ui_flingerlock"));
  EXPECT_EQ(top->mc()->child<TextField>("tTime")->text(), GLOBAL::ToTime(static_cast<double>(ATTACK::_countdown()), true));
  EXPECT_NE(button->txtName()->text().find(" Level "), std::string::npos);

  ATTACK::End();
  ASSERT_TRUE(settle());
  const Json saves = postedForms(server, "/base/save");
  ASSERT_FALSE(saves.empty());
  const Json& last = saves.back();
  EXPECT_EQ(value::toNumber(last.value("over", Json(0))), 1) << last.dump();
  EXPECT_EQ(rosterCount(last, kind), housed - 2) << "the ring's load went back; the flung did not"
                                                 << last.value("attackcreatures", std::string());
  EXPECT_NE(last.value("attackreport", std::string()).find("<ul>"), std::string::npos);

  // What the saves credited reached the attacker's main yard, once.
  Json credited = Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}};
  for (const Json& save : saves) {
    if (!save.contains("attackloot")) continue;
    const Json loot = json::decode(save["attackloot"].get<std::string>());
    for (const char* k : {"r1", "r2", "r3", "r4"}) credited[k] = credited[k].get<double>() + value::toNumber(loot.value(k, Json(0)));
  }
  double total = 0;
  for (const char* k : {"r1", "r2", "r3", "r4"}) total += credited[k].get<double>();
  EXPECT_GT(total, 0) << "loot was credited";
  const Json homeAfter = homeResources(server, attacker);
  for (const char* k : {"r1", "r2", "r3", "r4"})
    EXPECT_EQ(value::toNumber(homeAfter.value(k, Json(0))) - value::toNumber(homeBefore.value(k, Json(0))),
              credited[k].get<double>())
        << k;
}

// Flung monsters against the neighbour's defences as they stand: its towers shoot, its bunker
// sends defenders; kinds the attacker's academy has no record of arrive at their first level,
// never with no health. The attack ends with its final save.
TEST_F(FlingServer, FlungMonstersMeetTheLiveDefencesAndTheAttackEndsWithItsFinalSave) {
  DevServer& server = serve();
  const Sides sides = developedAttackerAndNeighbour(server, "2");
  const DevServer::Player& attacker = sides.attacker;
  const std::int64_t defender = sides.defender;
  ASSERT_NE(defender, 0);
  ASSERT_NO_FATAL_FAILURE(openHomeWithAWorkingFlinger(server, attacker));
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));
  std::vector<const BTOWER*> towers;
  for (const BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
    if (t && t->health > 0) towers.push_back(t);
  ASSERT_FALSE(towers.empty()) << "the neighbour's yard has towers standing";

  // Two of a kind loaded from the bar and dropped by the ring at the yard's edge.
  const std::string kind = kindToFling();
  ASSERT_FALSE(kind.empty()) << ATTACK::_curCreaturesAvailable().dump();
  std::shared_ptr<CREATUREBUTTON> button;
  for (const auto& b : UI2::_top()->_creatureButtons)
    if (b->creatureID() == kind) button = std::dynamic_pointer_cast<CREATUREBUTTON>(b);
  ASSERT_TRUE(button);
  const double housed = GLOBAL::attackingPlayer()->monsterListByID(kind)->numCreeps();
  for (int i = 0; i < 2; ++i) {
    MouseEvent down(events::kMouseDown), up(events::kMouseUp);
    button->plus()->dispatchEvent(down);
    button->plus()->dispatchEvent(up);
  }
  ASSERT_TRUE(ATTACK::_dropZone());
  const Point pointer = hoverYardPoint({-700, 300});
  resetRandomStreams(44);
  stage->injectMouseDown(pointer.x, pointer.y);
  stage->injectMouseUp(pointer.x, pointer.y);
  ASSERT_EQ(CREEPS::m_attackingCreeps().size(), 2u);

  // Kinds the attacker's academy lacks arrive at their first level.
  std::vector<MonsterHandle> flung;
  for (MonsterBase* m : CREEPS::m_attackingCreeps()) flung.emplace_back(m);
  for (const char* id : {"C12", "C14", "C15", "C16"}) {
    GLOBAL::attackingPlayer()->m_upgrades.erase(id);
    MonsterBase* m = CREEPS::Spawn(id, MAP::_BUILDINGTOPS(), "bounce", {-700, 300}, 0);
    ASSERT_TRUE(m) << id;
    EXPECT_GT(m->health(), 0) << id;
    EXPECT_EQ(m->maxHealth(), CREATURELOCKER::statAtLevel(id, "health", 1)) << id;
    flung.emplace_back(m);
  }
  std::vector<double> full;
  for (const MonsterHandle& h : flung) full.push_back(h->health());

  // The defences fight back: shots reach the flung, who fall or take their fill.
  double taken = 0;
  const auto hurt = [&] {
    taken = 0;
    for (std::size_t i = 0; i < flung.size(); ++i) taken += flung[i].get() ? full[i] - flung[i]->health() : full[i];
    return taken > 0;
  };
  EXPECT_TRUE(playUntil(hurt, 60)) << "no defence hurt a flung monster";
  playUntil([&] { return std::none_of(flung.begin(), flung.end(), [](const MonsterHandle& h) { return h.get(); }); },
            20);

  ATTACK::End();
  ASSERT_TRUE(settle());
  const Json saves = postedForms(server, "/base/save");
  ASSERT_FALSE(saves.empty());
  const Json& last = saves.back();
  EXPECT_EQ(value::toNumber(last.value("over", Json(0))), 1) << last.dump();
  EXPECT_TRUE(last.contains("damage")) << last.dump();
  EXPECT_EQ(rosterCount(last, kind), housed - 2) << "the two flung are gone from the roster"
                                            << last.value("attackcreatures", std::string());
}

}  // namespace
}  // namespace qf::test
