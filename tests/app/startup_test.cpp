// Start-up: the server roots, the loader parameters in the local store, the screen layers
// and local mode; and the two screens of the login form, drawn for a look.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/local_store.hpp"
#include "platform/display/image_codec.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"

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
  // Settings left at their defaults give an empty record rather than bare paths such as "base/"
  // with no host in front.
  EXPECT_TRUE(GAME::startupRecord(Settings{}).empty());
}

TEST_F(StartUp, DataSetsTheHubLayersAndLocalMode) {
  DevServer& server = serve();
  start(settingsFor(server));
  EXPECT_TRUE(GLOBAL::_local());
  EXPECT_EQ(GLOBAL::_apiURL(), server.apiUrl());
  EXPECT_EQ(MapRoomManager::instance().mapRoom3URL, server.baseUrl() + "worldmapv3/");
  ASSERT_TRUE(GLOBAL::_ROOT());
  // This has to stop the test when it fails, because the loop below asks for children 0 to 4 by
  // index.
  ASSERT_EQ(GLOBAL::_ROOT()->numChildren(), 5);
  // The array holds the expected child order, so the map layer must be child 0 and the top layer
  // child 4.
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
    // This is the directory and store name the client opens, filled before it starts. The flush
    // and the end of the block finish with the store before start reads it.
    LocalStore store = LocalStore::open((data.path() / "client").string(), "qfnz_data");
    store.set("language", "deutsch");
    store.set("token", "older");
    store.flush();
  }
  // One parameter is given and one left empty: the token "older" must be replaced, while "deutsch"
  // must survive.
  Settings s = settingsFor(server, "fresh-token");  // a token, no language
  start(s);
  EXPECT_EQ(GLOBAL::localStore()->get("token"), "fresh-token");
  EXPECT_EQ(GLOBAL::localStore()->get("language"), "deutsch");
  EXPECT_EQ(GAME::token(), "fresh-token");
}

// A store the start-up cannot read (over the size limit, or not JSON) is kept aside and said in
// the log, without its content, before the new token is stored.
TEST_F(StartUp, AStoreNotReadIsKeptAsideAndLogged) {
  // Valid JSON of 16 MiB of padding plus 34 bytes around it, so its size is the only reason to
  // refuse it. The second case is tiny but breaks off inside a string. Both carry "stored-secret",
  // which the log check looks for.
  const std::string huge =
      "{\"token\":\"stored-secret\",\"pad\":\"" + std::string(16u * 1024u * 1024u, 'x') + "\"}";
  const std::string cases[] = {huge, "{\"token\":\"stored-secret"};
  std::vector<std::string> logLines;
  for (const std::string& text : cases) {
    // The trace names the case by its length, since the text itself would put 16 MiB into a
    // failure message.
    SCOPED_TRACE(text.size());
    GameContext::reset();
    DevServer& server = serve();
    const std::filesystem::path dir = data.path() / "client";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the client starts.
    std::ofstream(dir / "qfnz_data.json", std::ios::binary) << text;
    logLines.clear();
    // The sink is set before start because the line looked for is written during start-up.
    LOGGER::localSinks().file = [&logLines](const std::string& line) { logLines.push_back(line); };
    start(settingsFor(server, "fresh-token"));
    EXPECT_EQ(GLOBAL::localStore()->get("token"), "fresh-token");
    std::ifstream kept(dir / "qfnz_data.json.bad", std::ios::binary);
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing both texts, as
    // EXPECT_EQ would.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == text) << "the old file kept whole";
    const auto line = std::find_if(logLines.begin(), logLines.end(), [](const std::string& l) {
      return l.find("Local store not read") != l.npos;
    });
    ASSERT_NE(line, logLines.end());
    EXPECT_NE(line->find("qfnz_data.json.bad"), std::string::npos) << *line;
    EXPECT_EQ(line->find("stored-secret"), std::string::npos) << *line;
    // Both passes share one directory, so the kept file is removed lest the second pass find the
    // first one's.
    std::filesystem::remove(dir / "qfnz_data.json.bad");
  }
}

TEST_F(StartUp, ZoomGestureStaysWithinOneAndThreeAndAHalf) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto game = GAME::_instance();
  // As a factor, 1.5 applied ten times would come to about 57.7, far beyond the upper limit.
  for (int i = 0; i < 10; ++i) game->onZoom(1.5);
  EXPECT_DOUBLE_EQ(game->zoomScale(), 3.5);
  // From 3.5 the halving gives 1.75, then 0.875, so the lower limit already holds at the second
  // step.
  for (int i = 0; i < 10; ++i) game->onZoom(0.5);
  EXPECT_DOUBLE_EQ(game->zoomScale(), 1);
  EXPECT_DOUBLE_EQ(game->scaleX(), 1);
}

TEST_F(StartUp, TheConnectingPanelStaysUntilBothLanguageLoadsArrive) {
  DevServer& server = serve();
  // The failure is set up before start so that the first request for the English texts meets it.
  server.inject("gamestage/assets/english.json", {.status = 404});
  start(settingsFor(server));
  auto form = LOGIN::authForm();
  ASSERT_TRUE(form);
  for (int i = 0; i < 120; ++i) frame();  // three seconds of polls
  // One load has arrived and the other has failed. A failed load must not count as arrived, so the
  // form stays unbuilt and the poll goes on.
  EXPECT_TRUE(GLOBAL::supportedLangsLoaded());
  EXPECT_TRUE(form->connectingPanel());
  EXPECT_FALSE(form->form());
  EXPECT_TRUE(form->pollRunning());
}

// The login screen and, after the link, the registration screen: which parts each shows and
// where (from the display tree), and the submit button's colour (from the pixels). Each screen
// is written as a PNG file when QF_SCREENSHOT_DIR is set.
TEST_F(StartUp, LoginAndRegistrationScreens) {
  DevServer& server = serve();
  start(settingsFor(server));
  auto form = builtForm();
  ASSERT_TRUE(form && form->form());
  settle();
  const Rect screen{0, 0, static_cast<double>(stage->stageWidth()), static_cast<double>(stage->stageHeight())};
  // Bounds are taken in stage coordinates, so parts with different parents can be compared with
  // each other and with the screen.
  auto at = [&](const DisplayObjectPtr& part) { return part->getBounds(stage.get()); };
  auto upper = [](std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which bytes above 127 can give.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  struct Screen {
    const char* file;
    bool registering;
    const char* button;
    const char* link;
  };
  // The order matters: the registration screen is reached by clicking the link on the login
  // screen.
  for (const Screen& c : {Screen{"auth-login.png", false, "auth_login_btn", "auth_register_link"},
                          Screen{"auth-register.png", true, "auth_register_btn", "auth_login_link"}}) {
    SCOPED_TRACE(c.file);
    if (c.registering) {
      click(form->stateLink());
      type(form->usernameInput(), "new_player");
    }
    ASSERT_EQ(form->isRegisterForm, c.registering);
    // The bounds are measured anew on each pass, after the click, because the two screens place
    // their parts differently.
    const Rect user = at(form->usernameInput()), email = at(form->emailInput()),
               password = at(form->passwordInput()), submit = at(form->submitButton()),
               link = at(form->stateLink());
    if (c.registering) {
      EXPECT_EQ(user.width, 350);
      EXPECT_EQ(user.height, 35);
      EXPECT_TRUE(form->form()->child<DisplayObject>("mcUsernameLine")->visible());
      EXPECT_EQ(form->usernameInput()->text(), "new_player");
      EXPECT_LT(user.y, email.y) << "the user name comes first";
    } else {
      // The product is zero as soon as either side is, so a field collapsed in one direction only
      // also counts as absent.
      EXPECT_EQ(user.width * user.height, 0) << "no user name to log in";
      EXPECT_FALSE(form->form()->child<DisplayObject>("mcUsernameLine")->visible());
    }
    // Neighbours may touch or overlap by less than a pixel: an email field ending at 200.5 passes
    // above a password field starting at 200.
    EXPECT_LT(email.y + email.height, password.y + 1);
    EXPECT_LT(password.y + password.height, submit.y + 1);
    EXPECT_LT(submit.y + submit.height, link.y + 1);
    // The user name is left out here because it has no area on the login screen.
    for (const Rect& r : {email, password, submit, link}) {
      EXPECT_GE(r.x, screen.x);
      EXPECT_GE(r.y, screen.y);
      EXPECT_LE(r.x + r.width, screen.width);
      EXPECT_LE(r.y + r.height, screen.height);
    }
    EXPECT_EQ(form->submitButton()->label(), upper(KEYS::Get(c.button)));
    EXPECT_EQ(form->stateLink()->text(), KEYS::Get(c.link));

    const BitmapData& frame = stage->render();
    // The point lies near the lower left corner, clear of the form, and the mask drops the alpha
    // byte before the colours are compared.
    EXPECT_EQ(frame.getPixel32(5, static_cast<int>(screen.height) - 10) & 0xFFFFFF, AuthForm::kBackground);
    // The button's face beside its label: blue to log in, orange to register.
    const std::uint32_t face = frame.getPixel32(static_cast<int>(submit.x + submit.width * 0.1),
                                                static_cast<int>(submit.y + submit.height / 2));
    // Red is bits 16 to 23 and blue the lowest eight. The margin of 40 asks for a clear hue: red
    // 120 against blue 90 would fail as orange.
    const int red = static_cast<int>((face >> 16) & 0xFF), blue = static_cast<int>(face & 0xFF);
    if (c.registering)
      EXPECT_GT(red, blue + 40) << std::hex << face;
    else
      EXPECT_GT(blue, red + 40) << std::hex << face;
    // getenv returns null when the variable is unset, and nothing is written then. The directory
    // must already exist, since ofstream creates no folders.
    if (const char* dir = std::getenv("QF_SCREENSHOT_DIR")) {
      Bytes png = encodePng(frame);
      std::ofstream(std::string(dir) + "/" + c.file, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }
}

}  // namespace
}  // namespace qf::test
