// The popup queue's window pictures from the devserver: asked for once, placed in the picture
// holder of the window on screen and centred in its area; a window closed first keeps its art.
#include <gtest/gtest.h>

#include <memory>

#include "image_server_fixture.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GLOBAL.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

using PopupPicture = test::ImageServerFixture;

TEST_F(PopupPicture, ThePictureFillsTheHolderOfTheWindowOnScreen) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  POPUPS::Setup();
  auto w = test::pictureWindow();
  POPUPS::Push(w, {}, nullptr, "", "header.png");
  ASSERT_TRUE(drain());
  auto holder = std::static_pointer_cast<Sprite>(w->getChildByName("mcImage"));
  ASSERT_EQ(holder->numChildren(), 1);
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0));
  ASSERT_TRUE(bitmap);
  const Picture picture = ImageCache::cached("popups/header.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(bitmap->bitmapData(), picture);
  EXPECT_FALSE(holder->mouseEnabled());
  EXPECT_DOUBLE_EQ(holder->x(), -100 + (200 - picture->width()) / 2.0);
  EXPECT_DOUBLE_EQ(holder->y(), -80 + (120 - picture->height()) / 2.0);
  EXPECT_EQ(requestsFor("popups/header.png"), 1) << "the prefetch and the show share one load";

  // A cached picture is placed inside the show, after the window's show function ran.
  POPUPS::Next();
  auto cachedOne = test::pictureWindow();
  bool drawnWhenShown = false;
  POPUPS::Push(cachedOne, [&] { drawnWhenShown = cachedOne->getChildByPath("mcImage.drawn") != nullptr; }, nullptr,
               "", "header.png");
  EXPECT_TRUE(drawnWhenShown);
  EXPECT_FALSE(cachedOne->getChildByPath("mcImage.drawn")) << "replaced in the same call";

  // The next window closes before its picture arrives: its holder keeps the drawn art.
  auto second = test::pictureWindow();
  POPUPS::Push(second, {}, nullptr, "", "later.png");
  POPUPS::Next();
  ASSERT_EQ(POPUPS::currentWindow(), second);
  POPUPS::Next();
  ASSERT_TRUE(drain());
  EXPECT_TRUE(second->getChildByPath("mcImage.drawn"));
}

}  // namespace
}  // namespace qf
