// Two days away with three hatcheries on their own queues: the catch-up simulation, in its
// long steps cut by the hatcheries' limits, ends where ticking the span second by second
// does, also once housing fills and the hatcheries wait.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hatchery_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

constexpr std::int64_t kTwoDays = 172800;

class HatcheryCatchupTest : public HatcheryTest {
 protected:
  // Three hatcheries: long kinds, a mix, and one loaded mid-monster with its save ahead of
  // the clock; housing fills before the queues end.
  void yard() {
    room(2600);
    hatchery(Json::array({Json::array({"C12", 3}), Json::array({"C5", 20})}),
             Json{{"l", 3}, {"rIP", "C12"}, {"rCP", 1000}, {"rPS", 1}});
    hatchery(Json::array({Json::array({"C3", 20}), Json::array({"C1", 20}), Json::array({"C5", 10})}),
             Json{{"l", 3}, {"rIP", "C2"}, {"rCP", 7}, {"rPS", 1}});
    hatchery(Json::array({Json::array({"C5", 20})}),
             Json{{"l", 2}, {"rIP", "C3"}, {"rCP", 20}, {"rPS", 1}, {"saved", kStart + 500}});
  }
  // A monster waiting for room has its countdown over: a long step leaves it further below
  // 0 than single seconds do, which changes nothing it does.
  std::string endState() const {
    std::ostringstream out;
    for (BUILDING13* h : InstanceManager::getInstancesByClass<BUILDING13>()) {
      const bool waiting = h->stageIs(2);
      out << h->_id << ' ' << h->_inProduction << ' '
          << (waiting ? (h->_countdownProduce.Get() <= 0 ? "over" : "left") : std::to_string(h->_countdownProduce.Get()))
          << ' ' << h->_productionStage.Get() << ' ' << h->_monsterQueue.dump() << '\n';
    }
    for (const char* id : {"C1", "C2", "C3", "C5", "C12"}) out << id << ' ' << housed(id) << '\n';
    out << "room " << HOUSING::_housingSpace().Get() << '\n';
    return out.str();
  }
};

TEST_F(HatcheryCatchupTest, TwoDaysOfCatchUpEndAsTheSpanTickedSecondBySecond) {
  yard();
  for (std::int64_t t = kStart; t < kStart + kTwoDays; ++t) {
    GLOBAL::t() = t;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->Tick(1);
  }
  const std::string bySecond = endState();

  TearDown();
  SetUp();
  yard();
  BASE::_lastProcessed() = kStart;
  int steps = 0;
  while (BASE::_lastProcessed() < kStart + kTwoDays) {
    BASE::ProcessC(kStart + kTwoDays);
    ++steps;
  }
  EXPECT_EQ(endState(), bySecond);
  EXPECT_LT(steps, 1000) << "the long steps jump from monster to monster";
  EXPECT_NE(bySecond.find("C5 "), std::string::npos);
  // Housing filled: something still waits hatched.
  EXPECT_NE(bySecond.find(" over 2 ["), std::string::npos) << bySecond;
}

}  // namespace
}  // namespace qf::test
