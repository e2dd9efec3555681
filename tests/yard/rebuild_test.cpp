// The town hall a loaded main yard is owed: raised to the level its buildings stand for once
// the yard's standing reaches 2000000, and made anew where the yard has none.
#include <optional>
#include <string>
#include <vector>

#include "open_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/MAP.hpp"
#include "shell/MESSAGE.hpp"
#include "support/english.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Records camera moves instead of making them and offers helpers to place a yard whose hall is due
// for level 5.
class RebuildTest : public test::OpenYardTest {
 protected:
  // Also called by hand after GameContext::reset, so whatever a case needs from the workers, the
  // queue and the camera hook has to be set here.
  void SetUp() override {
    OpenYardTest::SetUp();
    WORKERS::Setup();  // workers, so an upgrade found running keeps running
    QUEUE::Setup();
    QUEUE::Spawn(2);
    MAP::state().focusTo = [this](double x, double y, double time, double, double, bool, std::function<void()>) {
      focused = {x, y, time};
    };
  }
  // A monster locker at level 4 makes level 5 the expected town-hall level.
  void yardExpectingLevel5(std::optional<Json> hall) {
    if (hall) place(*hall);
    place(Json{{"t", 8}, {"id", 5}, {"X", 100}, {"Y", 100}, {"l", 4}});
    // The count equals the highest id placed, 5, so the next building made gets id 6.
    BASE::_buildingCount() = 5;
    ASSERT_EQ(BASE::CaluclateExpectedTownHallLevel(), 5);
  }
  // Points that put the yard's standing at `total` with the value its buildings have now.
  static void standing(double total) { BASE::_basePoints() = total - BASE::CalcBaseValue(); }
  // Finds the first building of type 14, or null when the yard has none.
  static BFOUNDATION* hall() {
    for (BFOUNDATION* b : yardBuildings())
      if (b->_type == 14) return b;
    return nullptr;
  }
  // Gives the text of the first message shown on the top layer. An empty result means that none is
  // shown, which some tests check for.
  static std::string shownMessage() {
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c); m && m->shown())
        return m->child<TextField>("tMessage")->text();
    return "";
  }
  struct Focus {
    double x = 0, y = 0, time = 0;
  };
  std::optional<Focus> focused;
};

// Two levels below the expected 5, so a raise can be told from a single finished upgrade. Tests
// change a copy.
const Json kHallAt3{{"t", 14}, {"id", 0}, {"X", -70}, {"Y", 0}, {"l", 3}};

TEST_F(RebuildTest, TheHallFollowsTheYardOnlyFromTwoMillionOn) {
  struct Case {
    const char* what;
    double total;
    bool upgrading;
    int level;  // the hall's level after
  };
  for (const Case& c : {Case{"just below", 1999999, false, 3}, Case{"at the mark", 2000000, false, 5},
                        Case{"an upgrade running", 2500000, true, 5}}) {
    SCOPED_TRACE(c.what);
    // RebuildTH changes the yard, so each case starts from a fresh one; SetUp has to follow the
    // reset.
    GameContext::reset();
    SetUp();
    Json record = kHallAt3;
    if (c.upgrading) record["cU"] = 600;
    yardExpectingLevel5(record);
    // Called after the buildings are placed, because it subtracts their present value from the
    // total. A building placed later would push the standing past the mark being tested.
    standing(c.total);
    BASE::RebuildTH();
    ASSERT_TRUE(hall());
    EXPECT_EQ(hall()->_lvl.Get(), c.level);
    EXPECT_FALSE(hall()->isUpgrading()) << "a running upgrade is finished, not left running";
    // The locker and the one hall: raising must not add a second hall.
    EXPECT_EQ(yardBuildings().size(), 2u);
    EXPECT_EQ(shownMessage(), "");
  }
}

TEST_F(RebuildTest, AnUpgradeThatRunsIsFinishedBeforeTheLevelIsSet) {
  // The upgrade in progress pays its points when it finishes: one level more than a plain raise.
  Json record = kHallAt3;
  yardExpectingLevel5(record);
  standing(2000000);
  const double before = BASE::_basePoints();
  BASE::RebuildTH();
  // What a raise from 3 to 5 pays with no upgrade running, as the measure for the second half.
  const double plain = BASE::_basePoints() - before;

  GameContext::reset();
  SetUp();
  record["cU"] = 600;
  yardExpectingLevel5(record);
  ASSERT_TRUE(hall()->isUpgrading());
  standing(2000000);
  const double start = BASE::_basePoints();
  BASE::RebuildTH();
  EXPECT_GT(BASE::_basePoints() - start, plain) << "the running upgrade's own level was paid too";
  // Finishing the upgrade gives level 4, and the level is then set to 5 rather than raised by a
  // further two.
  EXPECT_EQ(hall()->_lvl.Get(), 5);
}

TEST_F(RebuildTest, AYardWithoutAHallGetsOneAtTheExpectedLevel) {
  // One total lies below the two-million mark and one above it: a missing hall is replaced either
  // way, as the mark matters only for raising a hall that exists.
  for (double total : {1999999.0, 3000000.0}) {
    SCOPED_TRACE(total);
    GameContext::reset();
    SetUp();
    yardExpectingLevel5(std::nullopt);
    standing(total);
    BASE::RebuildTH();
    BFOUNDATION* made = hall();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->_lvl.Get(), 5);
    EXPECT_EQ(made->_id, 6u) << "the next building id";
    EXPECT_GE(BASE::_buildingCount(), 6) << "no later building takes its id";
    const Point at = yardPosition(*made);
    EXPECT_NEAR(at.x, -800, 0.01);
    EXPECT_NEAR(at.y, -40, 0.01);
    EXPECT_EQ(GLOBAL::townHall(), made);
    ASSERT_TRUE(focused);
    // The camera takes screen coordinates, so the hall's grid position is converted before the
    // comparison.
    const Point view = GRID::ToISO(-800, -40, 0);
    EXPECT_DOUBLE_EQ(focused->x, view.x);
    EXPECT_DOUBLE_EQ(focused->y, view.y);
    EXPECT_EQ(focused->time, 2);
    EXPECT_EQ(shownMessage(), test::english("msg_rebuildTH"));
  }
}

TEST_F(RebuildTest, OtherYardsAreLeftAsTheyAre) {
  for (std::uint32_t type : {EnumYardType::OUTPOST, EnumYardType::ASHDEEP_OUTPOST}) {
    SCOPED_TRACE(type);
    GameContext::reset();
    SetUp();
    useYardType(type);
    place(Json{{"t", 8}, {"id", 5}, {"X", 100}, {"Y", 100}, {"l", 4}});
    // Far above the mark and with no hall, this yard has every other ground for a rebuild, so only
    // its type can be what prevents it.
    BASE::_basePoints() = 5000000;
    BASE::RebuildTH();
    EXPECT_FALSE(hall());
    EXPECT_FALSE(focused);
  }
}

TEST_F(RebuildTest, TheYardBuildRunsItAtEveryLoad) {
  BASE::_buildingData() = Json::parse(R"({"5": {"id": 5, "t": 8, "X": 100, "Y": 100, "l": 4}})");
  // RebuildTH is not called by the test, so a hall can only come from Build itself.
  BASE::Build();
  ASSERT_TRUE(hall()) << "a yard loaded without its town hall has one again";
  EXPECT_EQ(hall()->_lvl.Get(), 5);
}

}  // namespace
}  // namespace qf
