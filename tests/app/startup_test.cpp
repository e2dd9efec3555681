// Start-up: the server roots, the loader parameters in the local store, the screen layers
// and local mode; and the two screens of the login form, drawn for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/local_store.hpp"
#include "platform/display/image_codec.hpp"

namespace qf::test {
namespace {

using StartUp = GameFixture;

TEST_F(StartUp, RootsFromTheSettings) {
  Settings s;
  s.serverUrl = "http://game.test/";
  s.contentUrl = "http://cdn.test/";
  Json r = GAME::startupRecord(s);
  EXPECT_EQ(r["_apiURL"], "http://game.test/api/v1.0.7-beta/");
  EXPECT_EQ(r["ashbaseurl"], "http://game.test/api/v1.0.7-beta/qf/base/");
  EXPECT_EQ(r["_baseURL"], "http://game.test/base/");
  EXPECT_EQ(r["map3url"], "http://game.test/worldmapv3/");
  EXPECT_EQ(r["languageurl"], "http://cdn.test/gamestage/assets/");
  EXPECT_EQ(r["_soundPathURL"], "http://cdn.test/assets/sounds/");
  EXPECT_FALSE(r.contains("recordstats"));
  EXPECT_TRUE(GAME::startupRecord(Settings{}).empty());
}

TEST_F(StartUp, DataSetsTheHubLayersAndLocalMode) {
  DevServer& server = serve();
  start(settingsFor(server));
  EXPECT_TRUE(GLOBAL::_local());
  EXPECT_EQ(GLOBAL::_apiURL(), server.apiUrl());
  EXPECT_EQ(MapRoomManager::instance().mapRoom3URL, server.baseUrl() + "worldmapv3/");
  ASSERT_TRUE(GLOBAL::_ROOT());
  ASSERT_EQ(GLOBAL::_ROOT()->numChildren(), 5);
  const DisplayObjectContainerPtr layers[] = {GLOBAL::_layerMap(), GLOBAL::_layerUI(),
                                              GLOBAL::_layerWindows(), GLOBAL::_layerMessages(),
                                              GLOBAL::_layerTop()};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GLOBAL::_ROOT()->getChildAt(i), layers[i]);
    EXPECT_FALSE(layers[i]->mouseEnabled());
  }
  // Without a token the form waits on the top layer.
  ASSERT_TRUE(LOGIN::authForm());
  EXPECT_EQ(LOGIN::authForm()->parent(), GLOBAL::_layerTop().get());
}

TEST_F(StartUp, EmptyLoaderParametersNeverOverwriteTheStore) {
  DevServer& server = serve();
  {
    LocalStore store = LocalStore::open((data.path() / "client").string(), "qfnz_data");
    store.set("language", "deutsch");
    store.set("token", "older");
    store.flush();
  }
  Settings s = settingsFor(server, "fresh-token");  // a token, no language
  start(s);
  EXPECT_EQ(GLOBAL::localStore()->get("token"), "fresh-token");
  EXPECT_EQ(GLOBAL::localStore()->get("language"), "deutsch");
  EXPECT_EQ(GAME::token(), "fresh-token");
}

TEST_F(StartUp, ZoomGestureStaysWithinOneAndThreeAndAHalf) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto game = GAME::_instance();
  for (int i = 0; i < 10; ++i) game->onZoom(1.5);
  EXPECT_DOUBLE_EQ(game->zoomScale(), 3.5);
  for (int i = 0; i < 10; ++i) game->onZoom(0.5);
  EXPECT_DOUBLE_EQ(game->zoomScale(), 1);
  EXPECT_DOUBLE_EQ(game->scaleX(), 1);
}

TEST_F(StartUp, TheConnectingPanelStaysUntilBothLanguageLoadsArrive) {
  DevServer& server = serve();
  server.inject("gamestage/assets/english.json", {.status = 404});
  start(settingsFor(server));
  auto form = LOGIN::authForm();
  ASSERT_TRUE(form);
  for (int i = 0; i < 120; ++i) frame();  // three seconds of polls
  EXPECT_TRUE(GLOBAL::supportedLangsLoaded());
  EXPECT_TRUE(form->connectingPanel());
  EXPECT_FALSE(form->form());
  EXPECT_TRUE(form->pollRunning());
}

// Writes the login and the registration screen as PNG files when QF_SCREENSHOT_DIR is set.
TEST_F(StartUp, LoginAndRegistrationScreens) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form && form->form());
  settle();
  auto shot = [&](const std::string& name) {
    const BitmapData& frame = stage->render();
    EXPECT_EQ(frame.getPixel32(5, 660) & 0xFFFFFF, AuthForm::kBackground);
    if (const char* dir = std::getenv("QF_SCREENSHOT_DIR")) {
      Bytes png = encodePng(frame);
      std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  };
  shot("auth-login.png");
  click(form->stateLink());
  type(form->usernameInput(), "new_player");
  shot("auth-register.png");
}

}  // namespace
}  // namespace qf::test
