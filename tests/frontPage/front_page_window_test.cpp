// The front-page window over a yard the devserver loaded: the tab strip's places, a window of
// one message, the panes' pictures and videos, the tabs' looks and the navigation's fades, and
// a screenshot of the window as the player first sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontPage/CarouselCategory.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/messages/FrontPageEvent.hpp"
#include "front_page_fixture.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/display/image_codec.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using Json = value::Json;
using frontPage::Category;
using frontPage::CategoryPtr;
using frontPage::FrontPageEvent;

// Each test builds its window with FrontPageGraphic::create and drives it directly, without the
// front page's handler, so the tabs, panes and messages are just what the test passes in. HudTest
// supplies the server, the stage and the clock.
class FrontPageWindowTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
  }
  // A pane's picture or video becomes a child of mcImage, so the number of children tells whether
  // any media has arrived.
  static std::shared_ptr<Sprite> pictureHolder(const clips::LibraryClipPtr& pane) {
    return pane->child<Sprite>("mcImage");
  }
  // Makes a new object on each call, and the tests compare categories by pointer: two calls with
  // the same name give unequal categories.
  static CategoryPtr category(const std::string& name) { return std::make_shared<Category>(name, 1, false); }
};

TEST_F(FrontPageWindowTest, ThreeTabsOfFortyPixelsSitFiveApartInAStripCentredOnTheHolder) {
  auto w = FrontPageGraphic::create();
  const std::vector<CategoryPtr> qualified = {category("Replayable Events"), category("News"), category("Pro-Tips")};
  w->updateCategories(qualified[1], qualified);
  ASSERT_EQ(w->tabs().size(), 3u);
  std::vector<double> xs, widths;
  for (const auto& tab : w->tabs()) {
    xs.push_back(tab->x());
    widths.push_back(tab->width());
  }
  EXPECT_EQ(widths, (std::vector<double>{40, 40, 40}));
  EXPECT_EQ(xs, (std::vector<double>{0, 45, 90}));
  // The strip moves left by half the last tab's x, 90 / 2 = 45, which puts the middle tab at the
  // holder's zero; a lone tab has x 0 and needs no shift, as the end of this test checks.
  EXPECT_EQ(w->carousel()->x(), -45);
  EXPECT_EQ(w->carousel()->parent(), w->child<DisplayObjectContainer>("mcCarousel").get());
  EXPECT_TRUE(w->tabs()[1]->active());
  EXPECT_FALSE(w->tabs()[0]->active());
  EXPECT_FALSE(w->tabs()[0]->button->child<TextField>("tLabel")->visible());
  EXPECT_EQ(w->tabs()[0]->button->child<TextField>("tLabel")->text(), "Replayable Events");

  // A tab's click asks for its category; a new strip replaces the old.
  CategoryPtr asked;
  w->addEventListener(FrontPageEvent::CHANGE_CATEGORY, [&](Event& e) { asked = e.as<FrontPageEvent>()->category; });
  w->tabs()[2]->button->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(asked, qualified[2]);
  // The shared pointer keeps the old strip alive after the window drops it, so its missing parent
  // can be checked.
  auto old = w->carousel();
  w->updateCategories(qualified[0], {qualified[0]});
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(w->carousel()->x(), 0);
}

TEST_F(FrontPageWindowTest, TheTabsGrowWhenActiveAndShrinkWhenNot) {
  // With no automatic advance the clock moves only through advance, so each scale is read at an
  // exact point of the tween.
  clock->setAutoAdvance(0);
  auto tab = CarouselCategory::create(category("News"), true);
  EXPECT_DOUBLE_EQ(tab->bar()->scaleX(), 0.5);
  advance(250);
  // Growth has two stages: from 0.5 the bar overshoots to 0.8 at 250, then settles back to 0.75,
  // reached by 650 at the latest.
  EXPECT_NEAR(tab->bar()->scaleX(), 0.8, 1e-9);
  advance(400);
  EXPECT_NEAR(tab->bar()->scaleX(), 0.75, 1e-9);
  EXPECT_EQ(tab->bar()->currentFrame(), 1);
  tab->isActive(false);
  advance(200);
  EXPECT_NEAR(tab->bar()->scaleX(), 0.5, 1e-9);
  EXPECT_EQ(tab->bar()->currentFrame(), 2);
  // The pointer over an inactive tab grows it; leaving shrinks it again.
  tab->button->dispatchEvent(MouseEvent(events::kRollOver, false));
  // 750 outlasts both stages of the growth, which the steps above show finished by 650; a shorter
  // step could read the overshoot.
  advance(750);
  EXPECT_NEAR(tab->bar()->scaleX(), 0.75, 1e-9);
  tab->button->dispatchEvent(MouseEvent(events::kRollOut, false));
  advance(200);
  EXPECT_NEAR(tab->bar()->scaleX(), 0.5, 1e-9);
}

TEST_F(FrontPageWindowTest, AWindowOfOneMessageHasNoTabsAndHiddenNavigation) {
  auto message = test::testMessage("townhall10");
  // Created with a message, the window fills its pane at once, but tabs come from
  // updateCategories, which is not called here.
  auto w = FrontPageGraphic::create(message);
  EXPECT_TRUE(w->tabs().empty());
  EXPECT_EQ(w->child<DisplayObjectContainer>("mcCarousel")->numChildren(), 0);
  EXPECT_FALSE(w->bNext()->visible());
  EXPECT_FALSE(w->bPrev()->visible());
  EXPECT_EQ(w->bNext()->label(), test::english("btn_next"));
  EXPECT_EQ(w->bPrev()->label(), test::english("btn_prev"));
  ASSERT_TRUE(w->container());
  EXPECT_EQ(w->container()->child<TextField>("tTitle")->text(), test::english("fp_townhall10_title"));
  EXPECT_EQ(w->container()->child<TextField>("tBody")->text(), test::english("fp_townhall10"));
  EXPECT_FALSE(w->container()->child<Button>("bAction")->visible()) << "no button key";
  EXPECT_FALSE(message->hasBeenSeen()) << "the window never marks a message seen";

  // Shown, the navigation fades with the pointer.
  w->showNavigation();
  // Rolling out fades the buttons to 0 and rolling over brings them back to 1, each within 250;
  // one button is checked in each direction.
  w->dispatchEvent(MouseEvent(events::kRollOut, false));
  advance(250);
  EXPECT_DOUBLE_EQ(w->bNext()->alpha(), 0);
  w->dispatchEvent(MouseEvent(events::kRollOver, false));
  advance(250);
  EXPECT_DOUBLE_EQ(w->bPrev()->alpha(), 1);
  int nexts = 0;
  w->addEventListener(FrontPageEvent::NEXT, [&](Event&) { ++nexts; });
  w->bNext()->dispatchEvent(MouseEvent(events::kClick));
  EXPECT_EQ(nexts, 1);
}

TEST_F(FrontPageWindowTest, TheFirstMessagesLatePictureNeverReachesTheSecondPane) {
  auto first = test::testMessage("townhall10");
  auto second = test::testMessage("yp2");
  // Without an address of its own, the second pane can get a picture only if the first message's
  // picture goes astray.
  second->imageURL.clear();
  auto w = FrontPageGraphic::create(first);
  const clips::LibraryClipPtr firstPane = w->container();
  w->showMessage(second);
  const clips::LibraryClipPtr secondPane = w->container();
  ASSERT_NE(firstPane, secondPane);
  auto holder = w->child<DisplayObjectContainer>("mcContainer");
  // Both for the fade, the new one underneath.
  ASSERT_EQ(holder->numChildren(), 2);
  EXPECT_EQ(holder->getChildAt(0), secondPane);
  // The first picture is let in only now, after the swap, and must still land in the first pane,
  // which is fading out.
  drainImages();
  EXPECT_EQ(pictureHolder(secondPane)->numChildren(), 0);
  EXPECT_EQ(pictureHolder(firstPane)->numChildren(), 1);
  advance(500);
  EXPECT_EQ(firstPane->parent(), nullptr) << "faded out and removed";
  EXPECT_EQ(holder->numChildren(), 1);
}

TEST_F(FrontPageWindowTest, APictureAfterAVideoClosesTheVideosStream) {
  auto video = test::testMessage("townhall10");
  video->videoURL = server.baseUrl() + "assets/video/frontpage.flv";
  auto w = FrontPageGraphic::create(video);
  // Held here so that the stream's state can still be read after the window lets go of it.
  const VideoStreamPtr stream = w->videoStream();
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->downloading());
  auto shown = std::dynamic_pointer_cast<Video>(pictureHolder(w->container())->getChildAt(0));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width(), FrontPageGraphic::MEDIA_WIDTH);
  EXPECT_EQ(shown->height(), FrontPageGraphic::MEDIA_HEIGHT);
  w->showMessage(test::testMessage("yp2"));
  EXPECT_FALSE(stream->downloading());
  EXPECT_EQ(w->videoStream(), nullptr);

  // A window that leaves the screen closes the video it plays.
  auto again = FrontPageGraphic::create(video);
  // The window needs a parent first, as the close under test comes from leaving the display list.
  GLOBAL::_layerTop()->addChild(again);
  const VideoStreamPtr playing = again->videoStream();
  ASSERT_TRUE(playing && playing->downloading());
  again->removeFromParent();
  EXPECT_FALSE(playing->downloading());
}

TEST_F(FrontPageWindowTest, TheFrontPageOverTheHomeYard) {
  openOwnYard();
  POPUPS::Setup();
  auto message = test::testMessage("townhall10", "btn_upgradenow");
  auto w = FrontPageGraphic::create();
  const std::vector<CategoryPtr> qualified = {category("Replayable Events"), category("News"), category("Pro-Tips")};
  w->updateCategories(qualified[1], qualified);
  w->showMessage(message);
  w->showNavigation();
  POPUPS::Push(w);
  ASSERT_EQ(POPUPS::currentWindow(), w);
  drainImages();
  EXPECT_EQ(pictureHolder(w->container())->numChildren(), 1);
  EXPECT_TRUE(w->container()->child<Button>("bAction")->visible());
  EXPECT_EQ(w->container()->child<Button>("bAction")->label(), test::english("btn_upgradenow"));
  EXPECT_EQ(w->container()->child<TextField>("tTitle")->text(), test::english("fp_townhall10_title"));
  EXPECT_EQ(w->container()->child<TextField>("tBody")->text(), test::english("fp_townhall10"));
  for (const char* field : {"tTitle", "tBody"})
    EXPECT_EQ(test::cutOf(*w->container()->child<TextField>(field)), "") << field;
  // Lets the tabs' growth and the navigation's fade run out, so the screenshot shows the settled
  // window.
  advance(1000);
  stage->invalidate();
  const Bytes png = encodePng(stage->render());
  // An output stream does not create missing folders; create_directories does, and it accepts one
  // that already exists.
  fs::create_directories(QF_SHOTS_DIR);
  std::ofstream(fs::path(QF_SHOTS_DIR) / "front-page-over-yard.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A placeholder would also give the holder a child, so the count above can't tell it from the
  // real picture; the server's log can. An entry without the flag counts as not a placeholder.
  for (const auto& e : server.log()) {
    if (e["path"] == "/assets/popups/front_page/fp_townhall10.jpg") EXPECT_FALSE(e.value("placeholder", false));
  }
}

}  // namespace
}  // namespace qf
