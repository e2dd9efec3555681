/*
 * Checks how a building's state is turned into the label, progress bar and health bar drawn over
 * it. The plain tests call the strip functions with bare numbers; the fixture tests set
 * countdowns, health and flags on a building, call Update and read the record kept for its id. A
 * record remembers the last label and strip numbers next to their bitmaps, and Update redraws only
 * what differs from them. Records are static and outlive a single building, so the fixture clears
 * them before and after each test.
 */
#include "buildings/BuildingOverlay.hpp"

#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {
namespace {

// Only alpha is looked at, so a pixel with colour but no opacity counts as blank.
bool blank(const BitmapData& b) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) return false;
  return true;
}

// The sheet stacks its strips from top to bottom: strip 12 starts at row 12 x kStripHeight.
// Comparing pixels proves that the right part was copied, which the stored number alone does not.
bool sameAsStrip(const BitmapData& b, const BitmapData& sheet, int strip) {
  for (int y = 0; y < BuildingOverlay::kStripHeight; ++y)
    for (int x = 0; x < BuildingOverlay::kBarWidth; ++x)
      if (b.getPixel32(x, y) != sheet.getPixel32(x, strip * BuildingOverlay::kStripHeight + y)) return false;
  return true;
}

struct StripCase {
  double total, remaining;
  int strip;
};

TEST(OverlayStrips, ProgressFollowsElapsedShare) {
  // The strip is the whole part of 49 x elapsed / total. With 1 second of 100 left that is 48.51,
  // so 48. A total of zero or less gives strip 0 and is never divided by.
  const StripCase cases[] = {
      {100, 75, 12},  // 49/100 x 25 = 12.25
      {100, 100, 0}, {100, 1, 48}, {0, 5, 0}, {-3, 5, 0}, {10, 50, 0},  // above total: clamped
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuildingOverlay::progressStrip(c.total, c.remaining), c.strip) << c.total << " " << c.remaining;
}

// The health bar counts down: a higher strip means less health. The values fit 19 minus the whole
// part of 19 x health / maximum, so 50 of 100 gives 19 - 9 = 10. Full and zero health both give
// -1, meaning no bar. The repair strip counts up on the scale of 49 instead: half repaired is 24.
TEST(OverlayStrips, HealthAndRepair) {
  EXPECT_EQ(BuildingOverlay::healthStrip(100, 100), -1);
  EXPECT_EQ(BuildingOverlay::healthStrip(50, 100), 10);
  EXPECT_EQ(BuildingOverlay::healthStrip(1, 100), 19);
  EXPECT_EQ(BuildingOverlay::healthStrip(99, 100), 1);
  EXPECT_EQ(BuildingOverlay::healthStrip(0, 100), -1);
  EXPECT_EQ(BuildingOverlay::healthStrip(5, 0), 0);
  EXPECT_EQ(BuildingOverlay::repairStrip(50, 100), 24);
  EXPECT_EQ(BuildingOverlay::repairStrip(50, 0), 0);
}

class OverlayTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    BuildingOverlay::Clear();
    GLOBAL::_render() = true;
    // Times are looked up by level: 100 seconds at level 0 and 200 at level 1. The third entry
    // sets no time. The single fortify time of 49 makes one second equal to one strip.
    props_.costs = std::vector<catalogue::CostLevel>(3);
    (*props_.costs)[0].time = 100;
    (*props_.costs)[1].time = 200;
    props_.fortify_costs = std::vector<catalogue::CostLevel>(1);
    (*props_.fortify_costs)[0].time = 49;
  }
  void TearDown() override {
    BuildingOverlay::Clear();
    BuildingTest::TearDown();
  }
  // Gives a building at full health with no work under way, so each test changes only the fields
  // it is about. The building points at the fixture's own props_, which must outlive its use.
  BFOUNDATION& building() {
    BFOUNDATION& b = make(1);
    b._buildingProps = &props_;
    b.maxHealth = 100;
    b.health = 100;
    b._lvl.Set(0);
    b._countdownBuild.Set(0);
    b._countdownUpgrade.Set(0);
    b._countdownFortify.Set(0);
    b._repairing = 0;
    b._prefab = 0;
    return b;
  }
  static const BuildingOverlay::Record& rec(const BFOUNDATION& b) {
    const auto* r = BuildingOverlay::record(b._id);
    EXPECT_NE(r, nullptr);
    return *r;
  }
  catalogue::BuildingProps props_;
};

TEST_F(OverlayTest, UnderConstructionShowsLabelAndProgress) {
  BFOUNDATION& b = building();
  b._countdownBuild.Set(75);
  BuildingOverlay::Update(b);
  // The reference stays in use over later Update calls, which change the record in place.
  const auto& r = rec(b);
  EXPECT_EQ(r.indextext, "building");
  EXPECT_EQ(r.indexprogress, 12);
  EXPECT_EQ(r.indexhp, -1);
  EXPECT_TRUE(sameAsStrip(*r.bmdprogress, BuildingOverlay::progressSheet(), 12));
  EXPECT_FALSE(blank(*r.bmdtext));
  EXPECT_TRUE(blank(*r.bmdhp));
  EXPECT_FALSE(r.container->mouseEnabled());
  EXPECT_FALSE(r.container->mouseChildren());

  b._countdownBuild.Set(0);  // finished: label and bar go together
  BuildingOverlay::Update(b);
  EXPECT_EQ(r.indextext, "");
  EXPECT_EQ(r.indexprogress, -1);
  EXPECT_TRUE(blank(*r.bmdtext));
  EXPECT_TRUE(blank(*r.bmdprogress));
}

// Asks progressState directly, so nothing is drawn. Level 3 lies beyond the cost table, which
// makes the total 0 and the strip 0.
TEST_F(OverlayTest, StateTable) {
  struct Case {
    const char* what;
    int build, upgrade, fortify, repairing, prefab, lvl;
    const char* label;
    int strip;
  };
  const Case cases[] = {
      {"upgrade", 0, 100, 0, 0, 0, 1, "upgrading", 24},         // 49/200 x 100
      {"fortify", 0, 0, 24, 0, 0, 0, "fortifying", 25},         // 49/49 x 25
      {"prefab", 150, 0, 0, 0, 2, 0, "building", -2},  // total from the live table
      {"no cost at level", 0, 5, 0, 0, 0, 3, "upgrading", 0},  // total 0 -> strip 0
      {"idle", 0, 0, 0, 0, 0, 1, "", -1},
  };
  for (const auto& c : cases) {
    BFOUNDATION& b = building();
    b._countdownBuild.Set(c.build);
    b._countdownUpgrade.Set(c.upgrade);
    b._countdownFortify.Set(c.fortify);
    b._repairing = c.repairing;
    b._prefab = c.prefab;
    b._lvl.Set(c.lvl);
    auto [label, strip] = BuildingOverlay::progressState(b);
    EXPECT_EQ(label, c.label) << c.what;
    // A strip of -2 in the table means that only the label is checked, since the prefab's total
    // does not come from the fixture's costs.
    if (c.strip != -2) {
      EXPECT_EQ(strip, c.strip) << c.what;
    }
  }
}

TEST_F(OverlayTest, RepairingShowsLabelAndHealthButNoProgress) {
  BFOUNDATION& b = building();
  b._lvl.Set(1);
  b._countdownUpgrade.Set(100);
  BuildingOverlay::Update(b);
  const auto& r = rec(b);
  EXPECT_EQ(r.indextext, "upgrading");
  // A separate BitmapData object is kept here because the record's own label bitmap is about to be
  // redrawn.
  const BitmapData upgradingLabel = *r.bmdtext;

  b.health = 50;  // repair strip 24, the same number as the upgrade strip: the bar must still go
  b._repairing = 1;
  BuildingOverlay::Update(b);
  EXPECT_EQ(r.indextext, "repairing");
  EXPECT_TRUE(blank(*r.bmdprogress));
  EXPECT_EQ(r.indexhp, 10);
  EXPECT_TRUE(sameAsStrip(*r.bmdhp, BuildingOverlay::healthSheet(), 10));
  EXPECT_FALSE(blank(*r.bmdtext));

  // The upgrade countdown was never touched, so ending the repair must bring back both the label
  // and strip 24, although the bar was blanked in between.
  b.health = 100;
  b._repairing = 0;
  BuildingOverlay::Update(b);
  EXPECT_EQ(r.indextext, "upgrading");
  EXPECT_EQ(r.indexhp, -1);
  EXPECT_TRUE(blank(*r.bmdhp));
  EXPECT_TRUE(sameAsStrip(*r.bmdprogress, BuildingOverlay::progressSheet(), 24));
  for (int y = 0; y < upgradingLabel.height(); ++y)
    for (int x = 0; x < upgradingLabel.width(); ++x)
      ASSERT_EQ(r.bmdtext->getPixel32(x, y), upgradingLabel.getPixel32(x, y));
}

TEST_F(OverlayTest, DestroyedShowsNoHealthBar) {
  BFOUNDATION& b = building();
  b.health = 1;
  BuildingOverlay::Update(b);
  EXPECT_EQ(rec(b).indexhp, 19);
  // At zero health the bar disappears; it does not stay as an empty strip.
  b.health = 0;
  BuildingOverlay::Update(b);
  EXPECT_EQ(rec(b).indexhp, -1);
  EXPECT_TRUE(blank(*rec(b).bmdhp));
}

TEST_F(OverlayTest, ForceRecopiesLabelOnly) {
  BFOUNDATION& b = building();
  b._countdownBuild.Set(75);
  BuildingOverlay::Update(b);
  const auto& r = rec(b);
  // The bitmaps are wiped behind the overlay's back while the record still holds the old label and
  // strip. Whatever shows up afterwards must have been drawn by the later Update.
  r.bmdtext->fillRect(r.bmdtext->rect(), 0);
  r.bmdprogress->fillRect(r.bmdprogress->rect(), 0);
  BuildingOverlay::Update(b);
  EXPECT_TRUE(blank(*r.bmdtext));  // unchanged state: nothing redrawn
  BuildingOverlay::Update(b, true);
  EXPECT_FALSE(blank(*r.bmdtext));
  EXPECT_TRUE(blank(*r.bmdprogress));  // bars only on a change
}

TEST_F(OverlayTest, RenderOffDoesNothing) {
  BFOUNDATION& b = building();
  b._countdownBuild.Set(75);
  BuildingOverlay::Update(b);
  const auto& r = rec(b);
  const double x0 = r.container->x();
  // The record is made while rendering is on. After that the countdown and the position both
  // change and force is set, so any work done by Update would show in the label or in the
  // container's place.
  GLOBAL::_render() = false;
  b._countdownBuild.Set(0);
  b.x = x0 + 40;
  BuildingOverlay::Update(b, true);
  EXPECT_EQ(r.indextext, "building");
  EXPECT_EQ(r.container->x(), x0);
}

TEST_F(OverlayTest, ClearBuildingForgetsRecord) {
  BFOUNDATION& b = building();
  BuildingOverlay::Update(b);
  ASSERT_NE(BuildingOverlay::record(b._id), nullptr);
  // Holding the container keeps it alive after its record is gone, so the test can see that it was
  // also taken off its parent.
  auto container = BuildingOverlay::record(b._id)->container;
  BuildingOverlay::clearBuilding(b);
  EXPECT_EQ(BuildingOverlay::record(b._id), nullptr);
  EXPECT_EQ(container->parent(), nullptr);
  BuildingOverlay::clearBuilding(b);  // no record: nothing happens
  BuildingOverlay::Update(b);
  BuildingOverlay::Clear();
  EXPECT_EQ(BuildingOverlay::record(b._id), nullptr);
}

}  // namespace
}  // namespace qf
