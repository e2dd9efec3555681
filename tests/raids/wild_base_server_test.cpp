// The player's wild-monster bases against the devserver: the load's rows reach the base list
// by level; a tribe base loads as its tribe's yard; flung monsters and a fallen town hall end
// the attack with its result window; the next rows show the base destroyed.
#include <string>

#include "frontPage/FrontPageGraphic.hpp"
#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CoreBuildings.hpp"
#include "buildings/HATCHERY.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/MAP.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/emergence_over.hpp"
#include "support/game_roots.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

using Json = json::Json;

class WildBaseServer : public GameFixture {
 protected:
  // The rows of the player's next load.
  static Json rowsOf(DevServer& server, const DevServer::Player& who) {
    return ownYardReply(server, who).value("wmstatus", Json());
  }
  // Blows until it falls; one that takes none (not targetable) is put at 0.
  static void knockDown(BFOUNDATION& b) {
    for (int blow = 0; blow < 100 && b.health() > 0; ++blow) b.modifyHealth(b.maxHealth() * 10, nullptr);
    if (b.health() > 0) b.health = 0;
  }
};

TEST_F(WildBaseServer, ATribeYardFallsToAFlingAndItsRowShowsDestroyedInTheNextLoad) {
  DevServer& server = serve();
  const DevServer::Player ada = startDevelopedYard(server);
  ASSERT_TRUE(runUntil(yardOpen, 30000));

  // Forty first-generation tribe bases, by level, levels three below to six above town hall 6.
  const WMBASE::Bases& bases = WMBASE::_bases();
  ASSERT_EQ(bases.size(), 40u);
  for (std::size_t i = 1; i < bases.size(); ++i) EXPECT_LE(bases[i - 1].level, bases[i].level);
  EXPECT_EQ(bases.front().level, 3);
  EXPECT_EQ(bases.back().level, 12);
  int zeroviro = 0;
  for (const auto& b : bases) {
    ASSERT_TRUE(b.tribe) << b.baseid;
    EXPECT_EQ(b.destroyed, 0);
    zeroviro += b.tribe->behaviour == "juice";
  }
  EXPECT_EQ(zeroviro, 10);

  // Zeroviro's lowest base, attacked from the player's flinger.
  ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));
  ASSERT_TRUE(BASE::LoadBase("", 0, 21, "wmattack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "wmattack" && yardOpen() && UI2::_top(); }, 30000));
  EXPECT_EQ(BASE::_wmID(), 21);
  EXPECT_EQ(BASE::_ownerName(), "Zeroviro") << "named after its tribe";
  EXPECT_EQ(WMBASE::_bases().size(), 40u) << "the player's list stays through the visit";
  EXPECT_TRUE(GLOBAL::_bJuicer());
  EXPECT_FALSE(InstanceManager::getInstancesByClass<BUILDING13>().empty()) << "a juice tribe's yard hatches";
  EXPECT_GE(GLOBAL::_mapWidth(), 1460) << "the visited yard's map grew";
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 10);

  // A fling at the yard's edge.
  std::string kind;
  for (auto it = ATTACK::_curCreaturesAvailable().begin(); it != ATTACK::_curCreaturesAvailable().end(); ++it)
    if (value::toNumber(it.value()) >= 1) kind = it.key();
  ASSERT_FALSE(kind.empty());
  ATTACK::BucketAdd(kind);
  ATTACK::BucketUpdate();
  const std::shared_ptr<DROPZONE> ring = ATTACK::_dropZone();
  ASSERT_TRUE(ring);
  const Point edge{-1100, 500};
  const Point pointer = hoverYardPoint(edge);
  ASSERT_TRUE(ring->allowsDropAt({ring->x(), ring->y()}));
  stage->injectMouseDown(pointer.x, pointer.y);
  stage->injectMouseUp(pointer.x, pointer.y);
  ASSERT_EQ(CREEPS::m_attackingCreeps().size(), 1u);

  // Its town hall falls, then the rest: nothing is left to attack and the attack ends.
  BFOUNDATION* hall = GLOBAL::townHall();
  ASSERT_TRUE(hall);
  knockDown(*hall);
  EXPECT_TRUE(WMBASE::_destroyed());
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b) knockDown(*b);
  // The front page queued at the home load may come first; the player closes it. Game seconds
  // of 40 frames each, so a loaded machine takes longer rather than running short of frames.
  const auto aWindow = [] {
    if (std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow())) POPUPS::Next();
    return POPUPS::currentWindow() != nullptr;
  };
  bool shown = false;
  for (int s = 0; s < 30 && !(shown = framesUntil(aWindow, 40)); ++s) GLOBAL::Tick();
  ASSERT_TRUE(shown);
  auto window = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->artName(), "popup_attackend_CLIP");
  EXPECT_EQ(window->child<TextField>("tTitle")->text(), KEYS::Get("newmap_destroyed"));
  ASSERT_TRUE(settle());

  const Json saves = postedForms(server, "/base/save");
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back().value("destroyed", Json()), "1") << saves.back().dump();
  EXPECT_EQ(saves.back().value("type", Json()), "wm");
  const Json rows = rowsOf(server, ada);
  ASSERT_TRUE(rows.is_array());
  for (const Json& row : rows) EXPECT_EQ(row[2], row[0] == 21 ? 1 : 0) << row.dump();
}

TEST_F(WildBaseServer, OnlyTheAttackersOwnBasesRowsAreMarkedAndOtherYardsLoadAsStored) {
  DevServer& server = serve();
  const DevServer::Player ada = server.addPlayer("ada");
  const DevServer::Player bo = server.addPlayer("bo");
  const auto post = [&](const DevServer::Player& who, const std::string& form) {
    return json::decode(rawHttp(server.port(), "POST", "/base/load", form,
                                {{"Authorization", "Bearer " + who.token},
                                 {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  const Json wild = post(ada, "baseid=35&type=wmview");
  EXPECT_EQ(wild.value("wmid", Json()), 35);
  bool juicer = false;
  for (const auto& [id, b] : wild["buildingdata"].items()) juicer = juicer || b.value("t", 0) == 9;
  EXPECT_FALSE(juicer) << "only the juice tribe's yards keep a juicer";
  EXPECT_FALSE(post(ada, "baseid=77&type=wmview").contains("wmid")) << "no tribe base of the player's";

  // Bo's save names Ada's attack: it marks nothing.
  const Json attack = post(ada, "baseid=21&type=wmattack");
  ASSERT_TRUE(attack.contains("attackid"));
  const std::string form = "baseid=21&attackid=" + attack["attackid"].dump() + "&destroyed=1&over=1";
  rawHttp(server.port(), "POST", "/base/save", form,
          {{"Authorization", "Bearer " + bo.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  for (const Json& row : rowsOf(server, ada)) EXPECT_EQ(row[2], 0) << row.dump();
  // Nor can Ada attack another player's yard of the same base id: Bo has none.
  EXPECT_FALSE(post(ada, "userid=" + std::to_string(bo.id) + "&baseid=21&type=attack").contains("attackid"));
  for (const Json& row : rowsOf(server, ada)) EXPECT_EQ(row[2], 0) << row.dump();
  rawHttp(server.port(), "POST", "/base/save", form,
          {{"Authorization", "Bearer " + ada.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  for (const Json& row : rowsOf(server, ada)) EXPECT_EQ(row[2], row[0] == 21 ? 1 : 0) << row.dump();
}

}  // namespace
}  // namespace qf::test
