#pragma once
// The whole client started against a devserver: settings pointing at it, a stage, a fake
// clock moved one frame at a time, and GAME::Start as the executable runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/event.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/AuthForm.hpp"
#include "shell/DialogBoxes.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/devserver_process.hpp"
#include "support/emergence_over.hpp"
#include "support/loads_asked.hpp"
#include "support/support.hpp"
#include "support/wait_limit.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

struct GameFixture : ::testing::Test {
  using Json = qf::json::Json;

  void SetUp() override {
    GameContext::reset();
    traceLoads();
  }
  // The client's connections close before the server stops, so it never waits on them.
  void TearDown() override {
    if (stage) stage->removeChildren();
    GameContext::reset();
    timers.reset();
    server_.reset();
  }

  // As scripts/play: the server keeps its players on the map they are on, so a first-map
  // player is not moved to the hex map on its first idle second.
  DevServer& serve(DevServer::Options options = {}) {
    options.extraArgs.insert(options.extraArgs.begin(), {"--flag", "maproom2=1"});
    server_ = std::make_unique<DevServer>(options);
    return *server_;
  }

  // "ada", past the tutorial, with the devserver's developed yard (town hall 6, seed 3) and the
  // portal's emergence over, on a served devserver's clock at 3,000,000; the client is started
  // logged in as her. The caller waits for the yard.
  DevServer::Player startDevelopedYard(DevServer& server) {
    server.setClock(3000000);
    const DevServer::Player ada = server.addPlayer("ada");
    server.seedPlayer(ada.id, 1, 205);
    server.control("yard", {{"userid", std::to_string(ada.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
    endEmergence(server, ada.id);
    runTimers();
    start(settingsFor(server, ada.token));
    return ada;
  }

  // The devserver with the flags scripts/play gives it.
  DevServer& servePlayed() {
    return serve({.extraArgs = {"--flag", "mushrooms=1", "--flag", "maproom=1", "--flag", "nwm_relocate=1", "--flag",
                                "ashdeep=1", "--flag", "ers=1", "--flag", "yp_version=2"}});
  }

  // "wren", made as scripts/play makes its local player: the devserver's --new-player with these
  // yard options. Her token; empty, with a failure, when the devserver made none.
  static std::string makeWren(const DevServer& server, const std::vector<std::string>& yardArgs) {
    std::vector<std::string> args = {"--data", server.dataDir().string(), "--new-player", "wren"};
    args.insert(args.end(), yardArgs.begin(), yardArgs.end());
    const CommandResult made = runDevServerCommand(args);
    EXPECT_EQ(made.exitCode, 0) << made.out;
    return made.exitCode == 0 ? made.out.substr(0, made.out.find('\n')) : std::string();
  }

  // The client started logged in with the token, as the executable starts, until the yard is
  // open: a restart the game asks for is left undone, and the loads are not traced.
  void openAs(const DevServer& server, const std::string& token) {
    ERRORMESSAGE::restartHook() = [] {};
    CallTrace::state().on = false;
    runTimers();
    start(settingsFor(server, token));
    ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
  }

  Settings settingsFor(const DevServer& server, const std::string& token = "") {
    Settings s;
    s.serverUrl = server.baseUrl();
    s.contentUrl = server.baseUrl();
    s.dataDir = (data.path() / "client").string();
    s.token = token;
    return s;
  }

  // `deadlines`, when given, changes the HTTP client's deadlines before the game starts.
  void start(Settings s, std::shared_ptr<PageBridge> page = std::make_shared<NoPageBridge>(),
             const std::function<void(net::HttpSettings&)>& deadlines = {}) {
    GameContext::current().setSettings(std::move(s));
    if (deadlines) {
      net::HttpSettings hs = GameContext::current().httpSettings();
      deadlines(hs);
      GameContext::current().setHttp(std::make_unique<net::HttpClient>(std::move(hs)));
    }
    GLOBAL::setClock(clock);
    stage = std::make_shared<Stage>();
    GAME::Start({stage, std::move(page), nullptr});
  }

  // The game's timers (the one-second clock, the picture loads) on the fake clock, polled
  // every frame, as the executable runs them; call before start().
  void runTimers() {
    timers = std::make_unique<Timers>(*clock);
    GLOBAL::useTimers(*timers);
    ImageCache::useTimers(*timers);
    GLOBAL::upward().prependImagePath = [](const std::string& root) { ImageCache::prependImagePath() = root; };
  }

  // One frame in the executable's order: the timers, then the transfers (so a request a timer
  // sends goes out in its own frame), what runs beside the game (a hosting page's answers), the
  // frame event, 25 ms of game time.
  void frame() {
    if (timers) timers->poll();
    transfers();
    if (beside) beside();
    stage->enterFrame();
    clock->advance(25);
  }
  // The frame's turn at HTTP; with `everyReply` it waits (bounded) for every reply asked for,
  // so a run meets much the same screens each time.
  void transfers() {
    net::HttpClient& http = GameContext::current().http();
    http.poll(std::chrono::milliseconds(2));
    if (!everyReply) return;
    const auto until = waitLimit(std::chrono::milliseconds(3000));
    while (http.pending() > 0 && std::chrono::steady_clock::now() < until) http.poll(std::chrono::milliseconds(2));
  }
  bool everyReply = false;
  // Frames with the tweens moved, as the executable moves them once a frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      frame();
      GLOBAL::tweener().update();
    }
  }
  // A press and release at the middle of what the player sees of the object.
  void press(const DisplayObject& target) {
    const Rect r = target.getBounds(stage.get());
    stage->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->injectClick(r.x + r.width / 2, r.y + r.height / 2);
    frame();
  }
  // The first yard is open with its HUD.
  static bool hudOpen() {
    return GAME::_firstLoadComplete() && !BASE::_loading() && !GLOBAL::_catchup() && UI2::_top() && UI_BOTTOM::_mc();
  }
  bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto until = qf::test::waitLimit(std::chrono::milliseconds(timeoutMs));
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Frames until done, bounded by their count rather than by real time: for what runs on the
  // game's own clock alone, so a slow machine takes longer instead of failing.
  bool framesUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // The stage as drawn now, kept in the build tree's shots folder for people to look at.
  void writeShot(const std::string& name) {
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // The same, once the pictures asked for have arrived.
  void writeShotOnceDrawn(const std::string& name) {
    runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); });
    writeShot(name);
  }
  bool settle() {
    return runUntil([] { return GameContext::current().http().pending() == 0; });
  }
  // A yard has loaded and its catch-up is over.
  static bool yardOpen() { return !BASE::loadObject().empty() && !GLOBAL::_catchup() && !BASE::_loading(); }
  // Frames, with a game second between every second of real time, until done.
  bool playUntil(const std::function<bool()>& done, int seconds = 30) {
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 1000)) return true;
      GLOBAL::Tick();
    }
    return done();
  }
  // The view moved to a yard point and the pointer on it, a frame after each; the pointer's
  // place on the stage.
  Point hoverYardPoint(Point at) {
    MAP::Focus(at.x, at.y);
    frame();
    const Point pointer = MAP::_GROUND()->localToGlobal(at);
    stage->injectMouseMove(pointer.x, pointer.y);
    frame();
    return pointer;
  }
  // The "load" reply of the player's own main yard, as the server answers it.
  static Json ownYardReply(DevServer& server, const DevServer::Player& who) {
    const RawReply r = rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    return qf::json::decode(r.body);
  }

  // The devserver's log entries of one route, forms as ordered [name, value] lists.
  static Json requestsTo(DevServer& server, const std::string& suffix) {
    Json out = Json::array();
    for (const auto& e : server.log()) {
      std::string path = e["path"];
      if (path.size() < suffix.size() ||
          path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      out.push_back(e);
    }
    return out;
  }
  static std::vector<std::string> formNames(const Json& entry) {
    std::vector<std::string> names;
    for (const auto& f : entry["form"]) names.push_back(f["name"]);
    return names;
  }

  // The errors shown, oldest first: their text and kind.
  static const std::vector<ERRORMESSAGE::Shown>& errors() { return ERRORMESSAGE::state().shown; }
  // Closes the message boxes, as the player does before going on.
  static void closeMessages() {
    const auto& top = GLOBAL::_layerTop();
    for (int i = top ? top->numChildren() - 1 : -1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(top->getChildAt(i))) box->Hide();
  }
  // The texts of the message boxes on the top layer, oldest first.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    const auto& top = GLOBAL::_layerTop();
    for (int i = 0; top && i < top->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(top->getChildAt(i)))
        out.push_back(box->child<TextField>("tMessage")->text());
    return out;
  }
  static bool loggedIn() { return !loadsAsked().empty(); }

  // The form, once built.
  std::shared_ptr<AuthForm> builtForm() {
    runUntil([] { return LOGIN::authForm() && LOGIN::authForm()->form(); });
    return LOGIN::authForm();
  }
  // Types into an input as the player does: focus, then text.
  void type(const TextFieldPtr& field, const std::string& text) {
    stage->setFocus(field);
    stage->injectText(text);
    stage->setFocus(nullptr);
  }
  void click(const DisplayObjectPtr& target) {
    Rect box = target->getBounds(stage.get());
    stage->injectClick(box.x + box.width / 2, box.y + box.height / 2);
  }

  std::unique_ptr<DevServer> server_;
  std::function<void()> beside;  // run every frame before the frame event
  TempDir data;
  std::unique_ptr<Timers> timers;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1'700'000'000'000);
  StagePtr stage;
};

}  // namespace qf::test
