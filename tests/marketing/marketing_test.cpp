// Upsell suggestions on the fake clock: the daily gate of Process and its "CM" stat, the
// conditions and cool-downs of the kinds, and the page's champion promotion wish.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marketing/MARKETING.hpp"
#include "marketing/MarketingRecapture.hpp"
#include "platform/core/page_bridge.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/popups.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Checks when an upsell suggestion may show, by setting a fake clock to the exact edge of each
// waiting time. Process is the daily path, gated by tutorial stage, login count, mode and the time
// in the stat "CM"; Show asks for one kind directly and sets "CM" as well when it succeeds. Kinds
// keep their own time, "CM2" for upgradeapult and "CM6" for overdrive, and a wait is over only
// when more than its full length has passed. The fixture starts with the session gates open, so a
// case can close one at a time. The last test stands apart and reads a champion wish from JSON
// text.
constexpr std::int64_t kDay = 86400;
// Fifty days in, a stat that was never set and reads 0 lies further back than the cool-downs
// tested here, and kNow minus five days is still positive.
constexpr std::int64_t kNow = 50 * kDay;

class MarketingTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    GLOBAL::_catchup() = false;
    BASE::_loading() = false;
    GLOBAL::t() = kNow;
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    // Eleven is the lowest login count that passes; the gate test shows ten failing.
    GLOBAL::_sessionCount() = 11;
  }
  // A town hall at the level and a catapult at level 1: the yard "upgradeapult" asks for.
  void catapultYard(int hallLevel = 5) {
    place({{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", hallLevel}});
    place({{"t", 51}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 1}});
  }
  // Returns a reference so that a test can switch production later. The id also sets the place,
  // -500 for id 3 and -600 for id 4, which keeps the buildings apart.
  BFOUNDATION& hatchery(int id, bool producing) {
    BFOUNDATION& h = place({{"t", 13}, {"id", id}, {"X", -200 - 100 * id}, {"Y", 200}});
    h._producing = producing;
    return h;
  }
  // Collects the event names of marketing stats in the order they were sent; other stats and page
  // calls are passed over.
  std::vector<std::string> marketingStats() const {
    std::vector<std::string> out;
    for (const Json& call : page->callsTo("callFunc"))
      if (call[0] == "kq.recordEvent" && call[1][1].value("st1", "") == "marketing") out.push_back(call[1][0]);
    return out;
  }
  static int generics() { return test::popupsOfArt("popup_generic"); }

  RecordingPageBridge* page = nullptr;
};

TEST_F(MarketingTest, ProcessRunsOnceADayAndSetsCMWhateverFollows) {
  // Exactly a day old: no attempt, nothing changes.
  GLOBAL::StatSet("CM", static_cast<double>(kNow - kDay));
  MARKETING::Process();
  EXPECT_EQ(GLOBAL::StatGet("CM"), kNow - kDay);

  // One second later the attempt runs; with no catapult nothing shows, but "CM" is set.
  GLOBAL::t() = kNow + 1;
  MARKETING::Process();
  EXPECT_EQ(GLOBAL::StatGet("CM"), kNow + 1);
  EXPECT_EQ(generics(), 0);
  // The yard now qualifies, so only the "CM" set a moment ago can be what holds the third call
  // back.
  catapultYard();
  MARKETING::Process();
  EXPECT_EQ(generics(), 0) << "at most one attempt a day";
}

TEST_F(MarketingTest, TheGatesOfProcess) {
  struct Case {
    const char* name;
    const char* mode;
    int stage, sessions;
    bool shows;
  };
  const Case cases[] = {
      {"ten logins", "build", TUTORIAL::_endstage, 10, false},
      {"eleven logins", "build", TUTORIAL::_endstage, 11, true},
      {"tutorial at 200", "build", 200, 11, false},
      {"tutorial at 201", "build", 201, 11, true},
      {"viewing", "view", TUTORIAL::_endstage, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset drops the state left by the previous case. SetUp has to follow it, because it
    // installs a new bridge and points page at it.
    GameContext::reset();
    SetUp();
    catapultYard();
    GLOBAL::setMode(c.mode);
    TUTORIAL::_stage() = c.stage;
    GLOBAL::_sessionCount() = c.sessions;
    MARKETING::Process();
    EXPECT_EQ(generics(), c.shows ? 1 : 0);
    // An attempt stopped at a gate leaves "CM" at 0, so it does not use up the day.
    EXPECT_EQ(GLOBAL::StatGet("CM"), c.shows ? kNow : 0);
    if (c.shows) {
      EXPECT_EQ(GLOBAL::StatGet("CM2"), kNow) << "the first attempt passes every cool-down";
      EXPECT_EQ(marketingStats(), std::vector<std::string>{"upgradeapult"});
    }
  }
}

TEST_F(MarketingTest, UpgradeapultNeedsALevelOneCatapultATownHallAtFiveAndItsCoolDown) {
  struct Case {
    const char* name;
    int hallLevel;
    std::int64_t cm2;
    bool shows;
  };
  // Five days are 432000 seconds: an age of exactly that still blocks, and 432001 lets it show. A
  // time of 0 stands for never shown, and the stat is then left unset.
  const Case cases[] = {
      {"hall at 5", 5, 0, true},
      {"hall at 4", 4, 0, false},
      {"shown 5 days ago exactly", 5, kNow - 5 * kDay, false},
      {"shown 5 days and a second ago", 5, kNow - 5 * kDay - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext::reset();
    SetUp();
    catapultYard(c.hallLevel);
    if (c.cm2) GLOBAL::StatSet("CM2", static_cast<double>(c.cm2));
    EXPECT_EQ(MARKETING::Show("upgradeapult"), c.shows);
    EXPECT_EQ(generics(), c.shows ? 1 : 0);
  }
}

TEST_F(MarketingTest, OverdriveNeedsEveryHatcheryProducing) {
  hatchery(3, true);
  BFOUNDATION& idle = hatchery(4, false);
  EXPECT_FALSE(MARKETING::Show("overdrive")) << "one of two is idle";
  idle._producing = true;
  EXPECT_TRUE(MARKETING::Show("overdrive"));
  EXPECT_EQ(GLOBAL::StatGet("CM6"), kNow);
  // Two days on exactly: still cooling down; a second later it may show again.
  GLOBAL::t() = kNow + 2 * kDay;
  EXPECT_FALSE(MARKETING::Show("overdrive"));
  GLOBAL::t() = kNow + 2 * kDay + 1;
  EXPECT_TRUE(MARKETING::Show("overdrive"));
}

TEST_F(MarketingTest, ADirectShowResetsCMAndDelaysTheDailyAttempt) {
  hatchery(3, true);
  hatchery(4, true);
  ASSERT_TRUE(MARKETING::Show("overdrive"));
  EXPECT_EQ(GLOBAL::StatGet("CM"), kNow);
  catapultYard();
  // The age of "CM" is now exactly 86400 seconds, so Process does nothing although the catapult
  // yard qualifies.
  GLOBAL::t() = kNow + kDay;
  MARKETING::Process();
  EXPECT_EQ(GLOBAL::StatGet("CM2"), 0) << "a day after the direct show is not more than a day";
  GLOBAL::t() = kNow + kDay + 1;
  MARKETING::Process();
  EXPECT_EQ(GLOBAL::StatGet("CM2"), kNow + kDay + 1);
}

TEST_F(MarketingTest, KindsWithoutAPopupAndTheRealmShowNothing) {
  catapultYard();
  for (const char* kind : {"catapult", "train", "planner", "mushroompick", "nosuchkind"})
    EXPECT_FALSE(MARKETING::Show(kind)) << kind;
  // The same yard would show upgradeapult as a player's own yard, so here the refusal comes from
  // the yard type alone.
  useYardType(EnumYardType::ASHDEEP_YARD);
  EXPECT_FALSE(MARKETING::Show("upgradeapult"));
  EXPECT_EQ(generics(), 0);
  EXPECT_TRUE(marketingStats().empty());
}

TEST_F(MarketingTest, WithoutATownHallTheLevelKindsLogAndShowNothing) {
  place({{"t", 51}, {"id", 2}, {"X", 200}, {"Y", 0}, {"l", 1}});
  // Makes sure the catapult is registered, so that the missing town hall is what stops
  // upgradeapult below.
  ASSERT_TRUE(GLOBAL::_bCatapult().get());
  EXPECT_FALSE(MARKETING::Show("upgradeapult"));
  EXPECT_FALSE(MARKETING::Show("laser"));
  EXPECT_EQ(generics(), 0);
  // A direct Show that fails leaves "CM" alone, unlike Process, which sets it even when nothing
  // shows.
  EXPECT_EQ(GLOBAL::StatGet("CM"), 0);
}

TEST(MarketingRecaptureTest, ThePagesChampionWish) {
  struct Case {
    const char* text;
    std::uint32_t champion;
  };
  // The number is accepted both as text and as a plain JSON number. The rows expecting 4 keep the
  // wish set before the import.
  const Case cases[] = {
      {R"({"champpopup": "3"})", MarketingRecapture::k_POPUP_DUDAD},
      {R"({"champpopup": 2})", MarketingRecapture::k_POPUP_RURID},
      {R"({"champpopup": 0})", 4},   // 0 leaves the earlier wish
      {R"({"other": 1})", 4},        // absent likewise
      {"", 4},
      {"not json", 4},               // logged and ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameContext::reset();
    MarketingRecapture& m = MarketingRecapture::instance();
    // Starting from a wish other than 0 makes an ignored import distinguishable from one that
    // clears the field.
    m.champPopup = MarketingRecapture::k_POPUP_VAVEVI;
    EXPECT_NO_THROW(m.importData(c.text));
    EXPECT_EQ(m.champPopup, c.champion);
  }
  GameContext::reset();
  MarketingRecapture::instance().importData(R"({"champpopup": 0})");
  EXPECT_EQ(MarketingRecapture::instance().champPopup, 0u) << "none selected";
  // This test has no fixture, so it resets the context itself and leaves no wish behind for later
  // tests.
  GameContext::reset();
}

}  // namespace
}  // namespace qf
