// The front page over a small home yard from the devserver, with the built-in content: it
// opens on the tips the yard qualifies for, and the picture is kept for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontPage/CarouselCategory.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "hud/map_shot_fixture.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/emergence_over.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/window_check.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

using Json = value::Json;

class FrontPageContentShotTest : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    // A town hall of level 3 with a flinger, a hatchery and two wooden blocks.
    server.seedYard(owner.id, 0,
                    Json{{"tutorialstage", TUTORIAL::_endstage},
                         {"stats", {{"other", test::emergenceOverStats()}}},
                         {"buildingdata",
                          {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 3}}},
                           {"1", {{"id", 1}, {"t", 5}, {"X", 60}, {"Y", 0}, {"l", 1}}},
                           {"2", {{"id", 2}, {"t", 13}, {"X", 60}, {"Y", 120}, {"l", 1}}},
                           {"3", {{"id", 3}, {"t", 17}, {"X", -200}, {"Y", 100}, {"l", 1}}},
                           {"4", {{"id", 4}, {"t", 17}, {"X", -190}, {"Y", 100}, {"l", 1}}}}}}
                        .dump());
  }
  std::shared_ptr<FrontPageGraphic> frontPageOnScreen() {
    for (int i = 0; i < 100; ++i) {
      if (auto fp = std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow())) return fp;
      if (POPUPS::currentWindow()) POPUPS::Next();
      clock->advance(100);
      GLOBAL::timers().poll();
    }
    return nullptr;
  }
  // Opens the yard's front page on its news tab, pressed as the player presses it.
  void newsTabShows(bool hasRealm);
};

TEST_F(FrontPageContentShotTest, TheFrontPageOpensOnTheTipsTheLocalYardQualifiesFor) {
  openOwnYard();
  auto fp = frontPageOnScreen();
  ASSERT_TRUE(fp);
  ASSERT_TRUE(FrontPageHandler::currentMessage());
  const auto qualified = FrontPageHandler::qualifiedCategories();
  ASSERT_TRUE(qualified);
  const auto has = [&](const FrontPageLibrary::CategoryPtr& c) {
    return std::find(qualified->begin(), qualified->end(), c) != qualified->end();
  };
  EXPECT_TRUE(has(FrontPageLibrary::NEWS())) << "the magma tower's news applies";
  EXPECT_TRUE(has(FrontPageLibrary::WHATS_AVAILABLE()));
  EXPECT_FALSE(has(FrontPageLibrary::PROMOTIONS())) << "no recapture handed over";
  EXPECT_EQ(fp->tabs().size(), qualified->size());
  EXPECT_EQ(fp->container()->child<TextField>("tTitle")->text(), FrontPageHandler::currentMessage()->title);
  drainImages();
  keepShot("front_page_local_yard");
}

// The realm yard's expansion news is read only by a player who has a realm yard: a player who
// never passed the descent meets the news tab without it, one who has finds it there with its
// button to go down.
void FrontPageContentShotTest::newsTabShows(bool hasRealm) {
  if (hasRealm) server.control("descent", {{"id", std::to_string(owner.id)}, {"destroyed", "all"}});
  // The magma tower's news was the last one read: the expansion comes next in the tab.
  const auto saved = test::rawHttp(server.port(), "POST", "/base/save",
                                   R"(baseid=0&basesaveid=0&frontpage={"News":{"name":"News","lastMessage":"3_14_0"}})",
                                   {{"Authorization", "Bearer " + owner.token},
                                    {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  openOwnYard();
  auto fp = frontPageOnScreen();
  ASSERT_TRUE(fp);
  test::ScreenPlayer screen(stage);
  std::shared_ptr<CarouselCategory> news;
  for (const auto& tab : fp->tabs())
    if (tab->category == FrontPageLibrary::NEWS()) news = tab;
  ASSERT_TRUE(news) << "the news tab is in the strip";
  if (FrontPageHandler::currentCategory() != FrontPageLibrary::NEWS()) ASSERT_TRUE(screen.press(*news->button));
  drainImages();
  advance(1000);
  ASSERT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::NEWS());
  const std::string shown = fp->container()->child<TextField>("tTitle")->text();
  EXPECT_EQ(screen.seesText(test::english("fp_3_16_0_title")), hasRealm) << "the news tab shows " << shown;
  if (!hasRealm) return;
  auto go = fp->container()->child<Button>("bAction");
  EXPECT_EQ(go->label(), test::english("btn_gotoashdeep"));
  EXPECT_TRUE(screen.reachable(*go)) << screen.whyNotReached(*go);
}

// Every built-in message as the front page shows it over the home yard, with its real texts
// and picture: the window on the stage, each text whole and at 3:1 or more on the rendered
// frame, its buttons and tabs in reach.
TEST_F(FrontPageContentShotTest, EachMessageLiesOnTheStageReadsWholeAndClearWithItsButtonsInReach) {
  openOwnYard();
  auto fp = frontPageOnScreen();
  ASSERT_TRUE(fp);
  int shown = 0;
  for (const auto& category : FrontPageLibrary::CATEGORIES()) {
    if (!category) continue;
    for (const auto& message : category->messages()) {
      SCOPED_TRACE(category->name + ": " + message->title);
      fp->showMessage(message);
      drainImages();
      advance(1000);
      stage->invalidate();
      test::expectWholeReadableAndInReach(stage, *fp);
      ++shown;
    }
  }
  EXPECT_GT(shown, 0) << "no message was shown";
}

TEST_F(FrontPageContentShotTest, TheRealmExpansionNewsIsNotToldToAPlayerWithoutARealmYard) { newsTabShows(false); }
TEST_F(FrontPageContentShotTest, TheRealmExpansionNewsIsToldToAPlayerWithARealmYard) { newsTabShows(true); }

}  // namespace
}  // namespace qf
