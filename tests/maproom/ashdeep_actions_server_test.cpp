// The realm map's attack road against the devserver: a descent base attacked during the descent
// with nothing housed is loaded at once at the Ashdeep root and reported, a realm tribe after
// the descent with nothing housed is refused, and a player on the hex map keeps its generation.
#include "maproom_ashdeep/PlayerHandler.hpp"

#include <memory>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "map_front_fixture.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapBasePopup.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/english.hpp"
#include "support/loads_asked.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;

struct ServerSideWindow : MapWindow {
  int hidden = 0;
  void Hide() override { ++hidden; }
};

class AshdeepActionsServerTest : public maptest::MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    GLOBAL::_flags() = Json{{"maproom", 1}, {"attacking", 1}, {"gamestatsb", 1}, {"ashdeep", 1}};
    GLOBAL::_local() = false;  // the page hears the statistics
    house(0);
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    // The record as a realm front builds it: its loads are the yard model's own.
    bridge = std::make_shared<MapRoomBridge>();
    bridge->LoadBase = [](const std::string& url, double userid, double baseid, const std::string& mode, int type) {
      return BASE::LoadBase(url, userid, baseid, mode, false, type);
    };
    bridge->setVisitingFriend = [](bool) {};
    bridge->MAPROOM._mc = [this] { return window; };
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
    test::traceLoads();
  }
  void TearDown() override {
    MapRoom::BRIDGE().reset();
    DescentMapRoom::BRIDGE().reset();
    MAPROOM_DESCENT::_open() = false;
    MAPROOM_ASHDEEP::_open() = false;
    MapFrontTest::TearDown();
  }
  static void house(int n) {
    CREATURELOCKER::Setup();
    GLOBAL::player() = std::make_shared<Player>();
    for (int i = 0; i < n; ++i) GLOBAL::player()->addMonster("C1");
    HOUSING::HousingSpace();
  }
  std::shared_ptr<BaseView> served(const Json& item) {
    auto view = std::make_shared<BaseView>();
    panel = MapBasePopup::create();
    view->attackBtn = panel->attackBtn;
    view->helpBtn = panel->helpBtn;
    view->data = BaseObject::create(item);
    return view;
  }
  std::vector<Json> descentStats() const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc"))
      if (call.size() >= 2 && call[0] == "kq.recordEvent" && call[1][1].value("st2", "") == "descent")
        out.push_back(Json::array({call[1][1]["st3"], call[1][0]}));
    return out;
  }

  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<MapBasePopup> panel;
  std::shared_ptr<ServerSideWindow> window = std::make_shared<ServerSideWindow>();
};

TEST_F(AshdeepActionsServerTest, ADescentBaseGoesAtOnceWithNothingHousedAndIsReported) {
  MAPROOM_DESCENT::SetDescentLevel(1, false);
  // The descent map is open: its window holds the record, the realm map is closed.
  MapRoom::BRIDGE().reset();
  MAPROOM_ASHDEEP::_open() = false;
  DescentMapRoom::BRIDGE() = bridge;
  MAPROOM_DESCENT::_open() = true;
  // A descent row as the descent's board hands it on: [baseid, level, destroyed].
  auto view = served(Json{{"baseid", 205}, {"level", 5}, {"wm", 1}, {"basename", "Zoviza"}, {"type", 7}});
  auto handler = PlayerHandler::create();
  ASSERT_EQ(handler->bridge(), bridge);
  handler->configure(view);
  view->attackBtn->dispatchEvent(Event(events::kClick));
  EXPECT_TRUE(test::messageBoxTexts().empty()) << "no confirmation";
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].mode, "iwmattack");
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::ASHDEEP_YARD);
  EXPECT_EQ(descentStats(), (std::vector<Json>{Json::array({"5", "Attacked"})}));
  EXPECT_EQ(window->hidden, 1);
  // The yard is saved first, then the load goes to the Ashdeep root for that base.
  ASSERT_TRUE(waitFor([&] { return !posted("qf/base/load").empty(); }));
  const Json forms = posted("qf/base/load");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["baseid"], "205");
  EXPECT_EQ(forms[0]["type"], "iwmattack");
  EXPECT_TRUE(posted("base/load").empty());
}

TEST_F(AshdeepActionsServerTest, ARealmTribeAfterTheDescentWithNothingHousedIsRefused) {
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  auto view = served(Json{{"baseid", 1003}, {"level", 30}, {"wm", 1}, {"basename", "Zoviza"}, {"type", 7}});
  auto handler = PlayerHandler::create();
  handler->configure(view);
  view->attackBtn->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{test::english("ashmap_msg_nomonsters")});
  EXPECT_TRUE(test::loadsAsked().empty());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(posted("qf/base/load").empty());
  EXPECT_TRUE(descentStats().empty());
}

TEST_F(AshdeepActionsServerTest, APlayerOnTheHexMapKeepsTheThirdGenerationWhenAttackingFromTheRealm) {
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  house(4);
  MapRoomManager& maps = MapRoomManager::instance();
  maps.currentIsMapRoom3 = true;
  maps.setMapRoomVersion(3);
  auto view = served(Json{{"baseid", 1003}, {"level", 30}, {"wm", 1}, {"basename", "Zoviza"}, {"type", 7}});
  auto handler = PlayerHandler::create();
  handler->configure(view);
  view->attackBtn->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(maps.mapRoomVersion(), 3);
  // On the hex map the load goes at once, without the save first.
  ASSERT_TRUE(waitFor([&] { return !posted("qf/base/load").empty(); }));
  EXPECT_EQ(posted("qf/base/load")[0]["type"], "iwmattack");
}

}  // namespace
}  // namespace qf::maproom_ashdeep
