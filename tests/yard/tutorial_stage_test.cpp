// The tutorial's stage: its end test, what a save carries and what a load brings back, in
// the main yard and in the realm's yard, against the devserver.
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/game_roots.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The two tests are not opposites: at 200 and 204 both are false, so "not running" must not be
// read as "finished". The cases sit on the edges, with 199 the last running stage and 205 the
// first finished one.
TEST(TutorialStage, FinishedFromTheEndStageRunningBelowTwoHundred) {
  // A plain TEST has no fixture to prepare the game context, so it is reset by hand here and again
  // after the loop.
  GameContext::reset();
  struct Case {
    int stage;
    bool finished, running;
  };
  for (const Case& c : {Case{0, false, true}, Case{199, false, true}, Case{200, false, false},
                        Case{204, false, false}, Case{205, true, false}, Case{230, true, false}}) {
    SCOPED_TRACE(c.stage);
    TUTORIAL::_stage() = c.stage;
    EXPECT_EQ(TUTORIAL::hasFinished(), c.finished);
    EXPECT_EQ(TUTORIAL::isRunning(), c.running);
  }
  GameContext::reset();
}

class TutorialStageYardTest : public test::YardTest {};

TEST_F(TutorialStageYardTest, ALoadTakesTheRepliesStageOnlyInBuildModeAndNeverInTheRealm) {
  struct Case {
    const char* what;
    Json reply;
    bool build;
    std::uint32_t yard;
    int expected;
  };
  // A null reply stage gives 0 in the main yard, so a missing stage overwrites the one held. In
  // both realm yards the end stage wins, whether the reply has 30 or nothing.
  const Case cases[] = {
      {"main yard", 40, true, EnumYardType::MAIN_YARD, 40},
      // (120 itself would become 130: the attack lesson's end-of-load rule)
      {"outpost", 105, true, EnumYardType::OUTPOST, 105},
      {"no stage in the reply", Json(), true, EnumYardType::MAIN_YARD, 0},
      {"stage as text", "37", true, EnumYardType::PLAYER, TUTORIAL::k_STAGE_SNIPER_SPEEDUP},
      {"realm yard", 30, true, EnumYardType::ASHDEEP_YARD, TUTORIAL::_endstage},
      {"realm outpost", Json(), true, EnumYardType::ASHDEEP_OUTPOST, TUTORIAL::_endstage},
      {"viewing another yard", 3, false, EnumYardType::MAIN_YARD, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 77 is no case's reply stage, so finding it afterwards proves LoadStage left the stage alone,
    // as the last case expects.
    TUTORIAL::_stage() = 77;
    BASE::yardType() = c.yard;
    TUTORIAL::LoadStage(c.reply, c.build);
    EXPECT_EQ(TUTORIAL::_stage(), c.expected);
  }
}

// SavedStage picks its answer from the yard type at the time of the call, so the same held stage
// of 40 is saved as 40 or as the end stage.
TEST_F(TutorialStageYardTest, ASaveCarriesTheEndStageFromTheRealm) {
  TUTORIAL::_stage() = 40;
  BASE::yardType() = EnumYardType::MAIN_YARD;
  EXPECT_EQ(TUTORIAL::SavedStage(), 40);
  BASE::yardType() = EnumYardType::ASHDEEP_OUTPOST;
  EXPECT_EQ(TUTORIAL::SavedStage(), TUTORIAL::_endstage);
  EXPECT_EQ(TUTORIAL::_stage(), 40) << "the stage held is not changed by saving";
}

class TutorialStageServerTest : public test::YardServerTest {
 protected:
  void seed(const Json& record, const char* root) {
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"root", root}, {"record", record.dump()}});
  }
  // The path of a request under a root the client holds, as the server logs it.
  std::string pathUnder(const std::string& root, const std::string& name) {
    return "/" + root.substr(server.baseUrl().size()) + name;
  }
};

TEST_F(TutorialStageServerTest, TheRealmSavesTheEndAndTheMainYardKeepsItsOwnStage) {
  auto stage = test::stageWithRoot();
  seed(Json{{"tutorialstage", 40}}, "base");
  seed(Json{{"tutorialstage", 30}}, "ashdeep");

  loadThroughClient();
  finishCatchUp();
  EXPECT_EQ(TUTORIAL::_stage(), 40);

  // Emptied first because the wait below ends as soon as loadObject has content, and the previous
  // yard's reply would end it at once.
  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  finishCatchUp();
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::_endstage);
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json saves = posted(pathUnder(GLOBAL::_ashBaseURL(), "save"));
  ASSERT_FALSE(saves.empty());
  // Form fields are logged as text, while the load reply below gives the stage as a number. The 30
  // seeded for the realm has been replaced by the save.
  EXPECT_EQ(saves.back()["tutorialstage"], "205");
  EXPECT_EQ(loadReply(pathUnder(GLOBAL::_ashBaseURL(), "load"))["tutorialstage"], 205);

  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase("", 0, 0, "build", false, EnumYardType::MAIN_YARD));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  finishCatchUp();
  ASSERT_FALSE(BASE::isAshdeepMainYardOrOutpost());
  // The realm's load left the end stage in memory, so 40 can only come from reading the main
  // yard's reply again.
  EXPECT_EQ(TUTORIAL::_stage(), 40) << "the main yard's own reply, not the realm's end";
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("/base/save").back()["tutorialstage"], "40");
}

}  // namespace
}  // namespace qf
