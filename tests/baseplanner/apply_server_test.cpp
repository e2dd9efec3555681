// Applying a template in the player's own yard loaded from the devserver: the yard that the
// server keeps afterwards, sent in one save.
#include <gtest/gtest.h>

#include <algorithm>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PLANNER.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "hud/hud_fixture.hpp"
#include "shell/JSON.hpp"
#include "shell/SOUNDS.hpp"

namespace qf::test {
namespace {

// Seeds a yard on the devserver, opens it in the client, applies an edited template and then reads
// the yard back over plain HTTP. The edit goes through the planner's working copy, requestApply()
// and the client's timed save, and the result is judged by what the server stores. seconds() has
// to run before the saves are counted and again after applying, so that the requests of each phase
// are finished.
class ApplyServerTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    SOUNDS::state().setup = true;  // no sound files to fetch
  }
  // Seconds pass and the requests they send come back.
  void seconds(int n) {
    // Each tick may send requests, and the wait lets them finish before the next tick, so no save
    // is still on its way when the loop ends.
    for (int i = 0; i < n; ++i) {
      GLOBAL::Tick();
      ASSERT_TRUE(waitFor([] { return GameContext::current().http().pending() == 0; }));
    }
  }
  Json storedYard() {
    // A raw request with the owner's token goes around the client, so the answer shows the
    // server's record and not the client's memory.
    const RawReply r = rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                               {{"Authorization", "Bearer " + owner.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    return JSON::decode(r.body);
  }
  // Gives a null value when no record has the id; the test uses that to prove that a building has
  // left the yard.
  static Json recordOf(const Json& yard, int id) {
    for (const auto& [key, b] : yard["buildingdata"].items())
      if (b.value("id", -1) == id) return b;
    return nullptr;
  }
};

TEST_F(ApplyServerTest, TwoRealDecorationsGoIntoStorageAndTheRestMovesInOneSave) {
  server.seedYard(owner.id, 0,
                  R"({"tutorialstage":205,"researchdata":{"b63":1},"buildingdata":{)"
                  R"("0":{"id":0,"t":14,"X":-70,"Y":0},"1":{"id":1,"t":20,"X":200,"Y":0},)"
                  R"("2":{"id":2,"t":63,"X":-300,"Y":200},"3":{"id":3,"t":63,"X":-300,"Y":300}}})");
  openOwnYard();
  GLOBAL::_apiURL() = server.apiUrl();
  seconds(3);  // the opening's own saves are out
  const int before = asked(server, "/base/save");

  // The value 2 selects the template planner, whose basePlanner() is used below.
  GLOBAL::_flags()["yp_version"] = 2;
  PLANNER::Show();
  BasePlanner& planner = PLANNER::basePlanner();
  ASSERT_TRUE(planner.popup());
  auto& placed = *planner.workingCopy()->displayData;
  // The two hammocks move from the placed list to the unplaced one. The node is copied before the
  // erase, which makes the iterator invalid.
  for (std::int32_t id : {2, 3}) {
    auto it = std::find_if(placed.begin(), placed.end(), [id](const auto& n) { return n->id == id; });
    ASSERT_NE(it, placed.end());
    planner.workingCopy()->inventoryData->push_back(*it);
    placed.erase(it);
  }
  for (const auto& n : placed)
    if (n->id == 1) n->place(300, -100);
  planner.popup()->requestApply();
  EXPECT_FALSE(PLANNER::isOpen());
  seconds(3);

  // The difference counts the saves since applying: storing two decorations and moving the cannon
  // must share one.
  EXPECT_EQ(asked(server, "/base/save") - before, 1);
  const Json yard = storedYard();
  // One was in storage from the seed and two were added, so 1 + 2 = 3.
  EXPECT_EQ(value::toInt64(yard["researchdata"]["b63"]), 3) << yard["researchdata"].dump();
  EXPECT_TRUE(recordOf(yard, 2).is_null());
  EXPECT_TRUE(recordOf(yard, 3).is_null());
  const Json cannon = recordOf(yard, 1);
  EXPECT_EQ(value::toInt64(cannon["X"]), 300) << cannon.dump();
  EXPECT_EQ(value::toInt64(cannon["Y"]), -100);
  // The town hall was not touched in the working copy and must keep its seeded place.
  EXPECT_EQ(value::toInt64(recordOf(yard, 0)["X"]), -70);
}

}  // namespace
}  // namespace qf::test
