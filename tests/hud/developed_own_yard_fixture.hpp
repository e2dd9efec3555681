#pragma once
// The player's own developed yard on the devserver (seed 1, town hall 6, the Radud given),
// opened through the client at a server time, with the stored yard read back and raw saves
// posted as the client would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/display/presenters.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf::test {

class DevelopedOwnYardTest : public HudTest {
 protected:
  static constexpr std::int64_t kNow = 2000000;

  // The yard is made with this much Radud.
  explicit DevelopedOwnYardTest(std::int64_t credits) : credits_(credits) {}

  void SetUp() override {
    HudTest::SetUp();
    SOUNDS::state().setup = true;  // no sound files to fetch
    server.setClock(kNow);
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "1"},
                            {"townhall", "6"},
                            {"credits", std::to_string(credits_)}});
  }
  void open(std::int64_t at = kNow) {
    server.setClock(at);
    clock->setAutoAdvance(1);  // the catch-up's slices end
    BASE::loadObject() = Json::object();
    openOwnYard();
  }
  // A working store building placed in the yard.
  static BFOUNDATION& buildStore() {
    BFOUNDATION& b = BASE::adopt(createBuilding(12));
    InstanceManager::addInstance(b);
    b.Setup({{"t", 12}, {"id", 9000}, {"X", 600}, {"Y", 600}, {"l", 1}});
    b.Tick(1);
    return b;
  }
  // The stage as the player sees it once its pictures are in, kept under the build's
  // test-shots folder.
  void keepShot(HeadlessPresenter& presenter, const std::string& name) {
    drainImages();
    advance(2000);
    presenter.present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  }
  // Until the outstanding save and its purchase are through.
  static void settle() { ASSERT_TRUE(waitFor([] { return BASE::saveSettled() && !BASE::_pendingPurchase(); })); }
  void saveNow() {
    BASE::Save(0, false, true);
    settle();
  }
  Json storedYard(const std::string& token) {
    RawReply r = rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                         {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  Json storedYard() { return storedYard(owner.token); }
  // A save of the yard posted as given (the body already form-encoded).
  Json post(const std::string& body) {
    RawReply r = rawHttp(server.port(), "POST", "/base/save", body,
                         {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }

 private:
  std::int64_t credits_;
};

}  // namespace qf::test
