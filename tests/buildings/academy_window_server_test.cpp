// The academy window against the devserver, on its developed yard whose academy trains its
// first kind: opened on the trainee with the arrows hidden and a status counting down on the
// game clock; a confirmed cancel refunds, a start charges and the next save carries the
// training; an instant training charges no putty and the save carries "ITR" at the server's
// own price, which a forged price does not change.
#include <gtest/gtest.h>

#include <string>

#include "buildings/ACADEMY.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "platform/display/event.hpp"
#include "player/Player.hpp"
#include "shell/MESSAGE.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "shell/TimeInText.hpp"

namespace qf {
namespace {

using Json = value::Json;

class AcademyWindowServerTest : public test::DevelopedOwnYardTest {
 protected:
  AcademyWindowServerTest() : DevelopedOwnYardTest(100000) {}
  void TearDown() override {
    ACADEMY::Hide();
    DevelopedOwnYardTest::TearDown();
  }
  // The yard opened, its academy's trainee and the window on it.
  ACADEMYPOPUP& openWindow() {
    open(kNow);
    test::useEnglish();
    school = dynamic_cast<BUILDING26*>(GLOBAL::_bAcademy().get());
    EXPECT_NE(school, nullptr);
    trainee = school ? school->_upgrading : "";
    EXPECT_FALSE(trainee.empty());
    ACADEMYPOPUP::_page() = 5;
    ACADEMY::Show(school);
    return *ACADEMY::_mc();
  }
  static void click(const std::shared_ptr<DisplayObject>& target) {
    Event e(events::kClick);
    target->dispatchEvent(e);
  }
  static std::shared_ptr<MESSAGE> lastBox() {
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) return box;
    return nullptr;
  }
  static Json ofType(const Json& yard, int type) {
    for (const auto& [key, b] : yard["buildingdata"].items())
      if (b["t"] == type) return b;
    return Json();
  }
  static std::int64_t putty() { return BASE::_resources().get(3); }
  AcademyRecord& record() { return GLOBAL::player()->m_upgrades[trainee]; }
  std::int64_t firstStepPrice() const { return CREATURELOCKER::_creatures().find(trainee)->trainingCosts[0].price; }

  BUILDING26* school = nullptr;
  std::string trainee;
};

TEST_F(AcademyWindowServerTest, OpenedWhileTrainingItShowsTheTraineeAndCountsDownEachSecond) {
  ACADEMYPOPUP& w = openWindow();
  EXPECT_EQ(ACADEMYPOPUP::_monsterID(), trainee);
  EXPECT_EQ(ACADEMYPOPUP::_page(), std::stoi(trainee.substr(1)));
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Training);
  EXPECT_FALSE(w.part<DisplayObject>("bPrevious")->visible());
  EXPECT_FALSE(w.part<DisplayObject>("bNext")->visible());
  const auto status = [&w] { return w.part<TextField>("tName")->text(); };
  // What the status says after the time left, in the English text.
  const auto tail = [] {
    const std::string text = test::english("acad_err_trainingstatus");
    return text.substr(text.find("#v2#") + 4);
  };
  const std::int64_t left = *record().time - GLOBAL::Timestamp();
  EXPECT_NE(status().find(ToTimeInText(static_cast<double>(left)) + tail()), std::string::npos) << status();
  GLOBAL::Tick();  // the game's one-second tick
  const std::int64_t later = *record().time - GLOBAL::Timestamp();
  ASSERT_LT(later, left) << "the game clock moved";
  EXPECT_NE(status().find(ToTimeInText(static_cast<double>(later)) + tail()), std::string::npos) << status();
}

TEST_F(AcademyWindowServerTest, CancelStartAndInstantTrainingReachTheServer) {
  ACADEMYPOPUP& w = openWindow();
  const std::int64_t price = firstStepPrice();

  // A confirmed cancel refunds the step up to the cap.
  BASE::CalcResources();
  const std::int64_t cap = static_cast<std::int64_t>(BASE::_resources().cap(3));
  const std::int64_t before = putty();
  click(w.trainingButton());
  ASSERT_TRUE(lastBox());
  lastBox()->Action();
  EXPECT_FALSE(record().time);
  EXPECT_EQ(putty(), std::min(before + price, cap));
  ASSERT_EQ(w.state(), ACADEMYPOPUP::State::Trainable);

  // A start charges the step; the next save carries the training.
  const std::int64_t held = putty();
  click(w.trainingButton());
  EXPECT_EQ(putty(), held - price);
  ASSERT_TRUE(record().time);
  saveNow();
  Json stored = storedYard();
  EXPECT_TRUE(stored["academy"][trainee].contains("time")) << stored["academy"].dump();
  EXPECT_EQ(ofType(stored, 26)["upg"], trainee);

  // Cancelled again, then trained at once from short of putty.
  click(w.trainingButton());
  lastBox()->Action();
  saveNow();
  BASE::_resources().amount(3).Set(static_cast<double>(price - 1));
  w.Update();
  ASSERT_EQ(w.state(), ACADEMYPOPUP::State::ShortOfPutty);
  const std::int64_t cost = ACADEMYPOPUP::_instantUpgradeCost();
  EXPECT_EQ(cost, ACADEMYPOPUP::CalculateInstantCost(trainee));
  const std::int64_t credits = storedYard()["credits"].get<std::int64_t>();
  click(w.instantButton());
  EXPECT_EQ(putty(), price - 1) << "no putty";
  EXPECT_EQ(record().level, 2);
  settle();
  stored = storedYard();
  EXPECT_EQ(stored["purchases"].back(), Json::array({"ITR", cost}));
  EXPECT_EQ(stored["credits"], credits - cost);
  EXPECT_EQ(stored["academy"][trainee]["level"], 2);

  // A save naming 1 Radud for the next level is charged the server's own price.
  const TrainingStep second = CREATURELOCKER::_creatures().find(trainee)->trainingCosts[1];
  const std::int64_t own = STORE::GetInstantBuyCost(Json{{"r3", second.price}, {"time", second.seconds}});
  ASSERT_NE(own, 1);
  Json academy = stored["academy"];
  academy[trainee] = Json{{"level", 3}};
  post("baseid=0&basesaveid=" + std::to_string(BASE::_lastSaveID()) + "&purchase=" +
       json::encode(Json::array({"ITR", 1})) + "&academy=" + json::encode(academy));
  EXPECT_EQ(storedYard()["credits"], credits - cost - own);
}

}  // namespace
}  // namespace qf
