// Expiring buildings: the sign keeps its first placing time in "cT" and goes on the first tick
// after its lifespan, catch-up ticks included.
#include <gtest/gtest.h>

#include <cmath>

#include "building_fixture.hpp"
#include "buildings/BEXPIRABLE.hpp"
#include "catalogue/building_props.hpp"

namespace qf {
namespace {

using Json = value::Json;
constexpr std::int64_t kPlaced = 1000000;
constexpr std::int64_t kLife = 172800;

class SignTest : public test::BuildingTest {
 protected:
  static bool standing(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
  static BFOUNDATION& sign(const Json& cT) {
    Json record = {{"t", 52}, {"id", 9}, {"X", 0}, {"Y", 0}};
    if (!cT.is_null()) record["cT"] = cT;
    return restore(record);
  }
};

TEST_F(SignTest, ASignGoesOnTheFirstTickAfterTwoDays) {
  BFOUNDATION& b = sign(kPlaced);
  ASSERT_TRUE(dynamic_cast<BUILDING52*>(&b));
  ASSERT_TRUE(b._buildingProps && b._buildingProps->lifespan);
  EXPECT_EQ(*b._buildingProps->lifespan, kLife);
  GLOBAL::t() = kPlaced + kLife;
  b.Tick(1);
  EXPECT_TRUE(standing(&b));
  EXPECT_FALSE(b._recycled);
  GLOBAL::t() = kPlaced + kLife + 1;
  b.Tick(1);
  EXPECT_FALSE(standing(&b));
}

TEST_F(SignTest, ASignThatRanOutWhileAwayGoesDuringTheCatchUp) {
  BFOUNDATION& b = sign(kPlaced);
  GLOBAL::t() = kPlaced + 3 * kLife;
  b.Tick(600);  // one catch-up step
  EXPECT_FALSE(standing(&b));
}

TEST_F(SignTest, WithoutAReadableTimeASignNeverExpires) {
  for (const Json& cT : {Json(nullptr), Json("soon"), Json::array({1})}) {
    SCOPED_TRACE(cT.dump());
    BFOUNDATION& b = sign(cT);
    GLOBAL::t() = kPlaced + 10 * kLife;
    b.Tick(1);
    EXPECT_TRUE(standing(&b));
    EXPECT_FALSE(b.Export()->contains("cT"));
  }
}

TEST_F(SignTest, TheTimeTravelsInTheRecord) {
  BFOUNDATION& b = sign(kPlaced);
  const Json record = *b.Export();
  EXPECT_EQ(record["cT"], kPlaced);
  BFOUNDATION& again = restore(record);
  EXPECT_EQ(dynamic_cast<BEXPIRABLE&>(again)._createTime, kPlaced);
  EXPECT_EQ(again._footprint.front().width, 40);
}

}  // namespace
}  // namespace qf
