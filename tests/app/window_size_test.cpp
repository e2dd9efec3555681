// The client in a window of another size than the design screen, as the desktop gives it (a
// window made bigger, full screen granted at the display's size, a smaller window), through the
// stage's hit test and the drawn frame: the design area stands centred, the bars keep to the
// window's edges, the mission list to its bottom right, the yard fills it, a queued window stands
// in its middle over a dimmer that covers all of it, and Build opens the build menu; the same
// again when the window shrinks back. The hex map fills a full-screen window, the tutorial leads
// through a bigger one into full screen, and the login form stands in a taller one. Each size is
// kept as test-shots/window-*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game_fixture.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/clips/library_clip.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "rendering/MAP.hpp"
#include "shell/AuthForm.hpp"
#include "shell/LOGIN.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/frame.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct Size {
  int width, height;
};

std::string named(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The desktop's window: a request for full screen is granted, and the window then takes the
// display's size, as a window manager answers it (the size arrives a frame after the state).
struct DesktopWindow {
  Stage& stage;
  Size display, normal;
  std::optional<Size> pending;
  void pump() {
    if (pending) {
      stage.resize(pending->width, pending->height);
      pending.reset();
    }
    if (stage.requestedDisplayState() == stage.displayState()) return;
    const bool full = stage.requestedDisplayState() != DisplayState::Normal;
    if (full) normal = {stage.stageWidth(), stage.stageHeight()};
    stage.applyDisplayState(stage.requestedDisplayState());
    pending = full ? display : normal;
  }
};

struct WindowSize : GameFixture {
  std::optional<ScreenPlayer> player;
  std::optional<DesktopWindow> desktop;

  ScreenPlayer& screen() { return *player; }
  void showOnDesktop(Size display) {
    desktop.emplace(DesktopWindow{*stage, display, {stage->stageWidth(), stage->stageHeight()}, std::nullopt});
    beside = [this] { desktop->pump(); };
    player.emplace(stage, [this] { frames(2); });
  }
  // A developed hex-map player's yard open at home on a desktop of that size, its tutorial
  // over and its portal risen, the opening's windows answered.
  void openHexYardOnDesktop(Size display) {
    useEnglish();
    DevServer& server = serve({.extraArgs = {"--flag", "maproom=1", "--flag", "nwm_relocate=1"}});
    const std::string token = makeWren(server, {"--yard", "developed", "--map", "3"});
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    server.control("portal", {{"token", token}, {"level", "5"}});
    runTimers();
    start(settingsFor(server, token));
    ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
    ASSERT_TRUE(settle());
    showOnDesktop(display);
    ASSERT_NO_FATAL_FAILURE(answerWindows());
  }
  // The developed yard open at home with the opening's windows answered.
  void openHome() {
    DevServer& server = serve();
    startDevelopedYard(server);
    ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
    ASSERT_TRUE(settle());
    showOnDesktop({1920, 1080});
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) {
      // Setup, not under test: a window without such a button is passed over.
      if (!screen().pressControlIn(*POPUPS::currentWindow(), {"bAction", "bClose"})) POPUPS::Next();
      frames(40);
    }
    frames(40);
    ASSERT_FALSE(POPUPS::currentWindow()) << "the opening's windows are answered";
  }
  // The queued windows answered, as a player answers them. It ends on a round with no window
  // up, so one that arrives in the last round (a yard's production ending on a loaded
  // machine) is answered too, not left over what the test presses next.
  void answerWindows() {
    for (int i = 0; i < 60; ++i) {
      frames(40);
      GLOBAL::Tick();
      if (!POPUPS::currentWindow()) {
        if (i >= 20) break;
        continue;
      }
      // Setup, not under test: a window without such a button is passed over.
      if (!screen().pressControlIn(*POPUPS::currentWindow(), {"bAction", "bClose"})) POPUPS::Next();
    }
    ASSERT_FALSE(POPUPS::currentWindow()) << "the windows are answered";
  }
  // The control that holds the drawn text pressed, when the pointer reaches it; false when the
  // text is not drawn or something covers its control.
  bool pressReachableText(const std::string& text) {
    const auto field = screen().findText(text);
    const DisplayObject* control = field.get();
    while (control && !ScreenPlayer::takesPresses(*control)) control = control->parent();
    return control && screen().reachable(*control) && screen().press(*control);
  }
  // What stands over the opened second map answered as the player answers it, topmost first,
  // until nothing is left: a queued window that came over the map (a reply or the yard's
  // production that ended while the map opened) and, under it, the map's tutorial, whose
  // Continue the window covers until it is answered.
  void answerOverTheSecondMap() {
    const std::string next = english("btn_continue");
    for (int i = 0, quiet = 0; i < 60 && quiet < 3; ++i) {
      frames(20);
      if (const DisplayObjectPtr window = POPUPS::currentWindow()) {
        // Setup, not under test: a window without such a button is passed over.
        if (!screen().pressControlIn(*window, {"bAction", "bClose"})) POPUPS::Next();
        quiet = 0;
      } else if (pressReachableText(next)) {
        quiet = 0;
      } else if (popupWindows().empty() && !screen().seesText(next)) {
        ++quiet;
      }
    }
    ASSERT_FALSE(POPUPS::currentWindow()) << "the windows over the map are answered";
    ASSERT_FALSE(screen().seesText(next)) << "the map's tutorial is left standing";
  }
  // The window takes a new size, as the platform's window reports it.
  void resizeTo(Size s) {
    stage->resize(s.width, s.height);
    frames(10);
  }

  static bool inside(const Rect& r, Size s) {
    return r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= s.width + 0.5 && r.y + r.height <= s.height + 0.5;
  }
  static std::string text(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
  }
  std::uint32_t drawnAt(int x, int y) {
    stage->invalidate();
    return stage->render().getPixel32(x, y) & 0xFFFFFF;
  }
  // A point of the Build button's own stone, above its label, on the stage.
  static Point buildStone() {
    const Rect b = UI_BOTTOM::_mc()->bBuild->getBounds(GLOBAL::stage().get());
    return {std::floor(b.x + b.width / 2), std::floor(b.y + 6)};
  }

  // The bars, the mission list and the yard as the player sees them at this size.
  void expectHudLaidOut(Size s) {
    const UI_TOP_Ptr& top = UI2::_top();
    ASSERT_TRUE(top);
    const Point bar = top->localToGlobal({0, 0});
    EXPECT_NEAR(bar.x, 10, 0.5) << "the top bar starts at the window's left";
    EXPECT_NEAR(bar.y, 4, 0.5) << "the top bar stands at the window's top";
    const auto music = top->findChild<DisplayObject>("mcMusic");
    ASSERT_TRUE(music);
    EXPECT_TRUE(screen().draws(*music));
    EXPECT_NEAR(music->localToGlobal({0, 0}).x, s.width - 30, 0.5) << "the bar's last icon keeps to the right edge";

    const auto& menu = UI_BOTTOM::_mc();
    ASSERT_TRUE(menu && menu->wood);
    const Rect drawnMenu = menu->getBounds(stage.get());
    EXPECT_NEAR(menu->localToGlobal({0, 0}).x + menu->wood->innerWidth() + 10, s.width, 1)
        << "the bottom menu keeps to the right edge";
    EXPECT_TRUE(inside(drawnMenu, s)) << text(drawnMenu);

    const auto& missions = UI_BOTTOM::_missions();
    ASSERT_TRUE(missions && missions->frame);
    const Point list = missions->localToGlobal({0, 0});
    EXPECT_NEAR(list.x, s.width - UI_MISSIONMENU::_Width, 0.5) << "the mission list keeps to the right edge";
    EXPECT_NEAR(list.y, s.height - 30, 0.5) << "the mission list keeps to the bottom";
    EXPECT_NEAR(menu->localToGlobal({0, 0}).y + menu->wood->innerHeight(),
                missions->localToGlobal({0, missions->frame->y()}).y, 1)
        << "the bottom menu sits on the mission list";

    // The yard's centre comes to the window's centre, and the yard is drawn out to its edges.
    MAP::Focus(0, 0);
    frame();
    const Point centre = MAP::_GROUND()->localToGlobal({0, 0});
    EXPECT_NEAR(centre.x, s.width / 2.0, 1);
    EXPECT_NEAR(centre.y, s.height / 2.0, 1);
    for (const Point edge : {Point{3, s.height / 2.0}, Point{s.width - 3.0, s.height / 2.0 + 40}}) {
      const std::uint32_t drawn = drawnAt(static_cast<int>(edge.x), static_cast<int>(edge.y));
      EXPECT_NE(drawn, 0x000000u) << "no yard drawn at " << edge.x << ", " << edge.y;
      EXPECT_NE(drawn, stage->color()) << "no yard drawn at " << edge.x << ", " << edge.y;
    }
  }

  // Build, pressed through the stage, opens the build menu in the window's middle; its close
  // box closes it.
  void expectBuildOpensTheMenu(Size s) {
    ASSERT_TRUE(screen().press(*UI_BOTTOM::_mc()->bBuild)) << screen().whyNotReached(*UI_BOTTOM::_mc()->bBuild);
    frames(40);  // the menu scales in
    ASSERT_TRUE(BUILDINGS::_open());
    ASSERT_TRUE(BUILDINGS::_mc());
    const auto menuFrame = BUILDINGS::_mc()->findChild<qf::frame>("mcFrame");
    ASSERT_TRUE(menuFrame && menuFrame->closeHolder());
    const Rect whole = menuFrame->getBounds(stage.get());
    EXPECT_NEAR(whole.x + whole.width / 2, s.width / 2.0, 30) << text(whole);
    // A window narrower than the menu shows its middle; any other shows all of it.
    if (whole.width <= s.width) EXPECT_TRUE(inside(whole, s)) << text(whole);
    ASSERT_TRUE(screen().press(*menuFrame->closeHolder())) << screen().whyNotReached(*menuFrame->closeHolder());
    frames(10);
    EXPECT_FALSE(BUILDINGS::_open());
  }

  // A queued window: in the window's middle over a dimmer that covers all of it and takes the
  // pointer at its corners; its button closes it and the dimmer with it.
  void expectQueuedWindowCentred(Size s, const std::string& shot) {
    POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
    frames(20);
    const DisplayObjectPtr window = POPUPS::currentWindow();
    const DisplayObjectPtr dimmer = POPUPS::background();
    ASSERT_TRUE(window && dimmer);
    const Rect drawnWindow = screen().onScreen(*window);
    EXPECT_TRUE(inside(window->getBounds(stage.get()), s)) << text(window->getBounds(stage.get()));
    EXPECT_NEAR(drawnWindow.x + drawnWindow.width / 2, s.width / 2.0, 2) << text(drawnWindow);
    expectCovers(*dimmer, s);
    writeShotOnceDrawn(shot);
    ASSERT_TRUE(screen().pressText("Thanks"));
    frames(10);
    EXPECT_FALSE(POPUPS::currentWindow());
    EXPECT_FALSE(POPUPS::background());
  }
  void expectCovers(const DisplayObject& dimmer, Size s) {
    const Rect drawn = dimmer.getBounds(stage.get());
    EXPECT_NEAR(drawn.x, 0, 0.5) << text(drawn);
    EXPECT_NEAR(drawn.y, 0, 0.5) << text(drawn);
    EXPECT_NEAR(drawn.width, s.width, 0.5) << text(drawn);
    EXPECT_NEAR(drawn.height, s.height, 0.5) << text(drawn);
    for (const Point corner : {Point{1, 1}, Point{s.width - 2.0, 1}, Point{1, s.height - 2.0},
                               Point{s.width - 2.0, s.height - 2.0}})
      EXPECT_TRUE(screen().reachesAt(dimmer, corner))
          << corner.x << ", " << corner.y << ": " << screen().describe(screen().topAt(corner));
  }
};

// From the design size to bigger windows, a smaller one, and back.
TEST_F(WindowSize, EveryLayerFollowsTheWindowAsItGrowsAndShrinksBack) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(openHome());
  for (const Size s : {Size{760, 670}, Size{1280, 800}, Size{1920, 1080}, Size{720, 620}, Size{760, 670}}) {
    SCOPED_TRACE(named(s));
    resizeTo(s);
    ASSERT_EQ(stage->stageWidth(), s.width);
    ASSERT_NO_FATAL_FAILURE(expectHudLaidOut(s));
    ASSERT_NO_FATAL_FAILURE(expectBuildOpensTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(expectQueuedWindowCentred(s, "window-" + named(s) + ".png"));
  }
}

// A window standing as the window grows keeps its place in the middle, and its dimmer grows with
// the window, drawn as one opened at that size.
TEST_F(WindowSize, AQueuedWindowsDimmerGrowsWithTheWindowAndLooksTheSame) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(openHome());
  const Size big{1280, 800};
  resizeTo(big);
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
  frames(20);
  const Point stone = buildStone();
  const std::uint32_t dimmedHere = drawnAt(static_cast<int>(stone.x), static_cast<int>(stone.y));
  ASSERT_TRUE(screen().pressText("Thanks"));
  frames(10);

  resizeTo({760, 670});
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
  frames(20);
  resizeTo(big);
  const DisplayObjectPtr dimmer = POPUPS::background();
  ASSERT_TRUE(dimmer);
  expectCovers(*dimmer, big);
  const Point moved = buildStone();
  ASSERT_EQ(moved.x, stone.x);
  ASSERT_EQ(moved.y, stone.y);
  EXPECT_EQ(drawnAt(static_cast<int>(stone.x), static_cast<int>(stone.y)), dimmedHere)
      << "the grown dimmer is drawn otherwise than one opened at this size";
  const Rect drawnWindow = screen().onScreen(*POPUPS::currentWindow());
  EXPECT_NEAR(drawnWindow.x + drawnWindow.width / 2, big.width / 2.0, 2) << text(drawnWindow);
  ASSERT_TRUE(screen().pressText("Thanks"));
  frames(10);
  EXPECT_FALSE(POPUPS::background());
}

// Full screen from the top bar grants the display's size; the hex map opens there over the whole
// window with its bars at the window's edges, and its Exit to Base brings the player back to the
// yard, where leaving full screen gives the window its size again.
TEST_F(WindowSize, TheHexMapFillsAFullScreenWindowAndLeadsBackToTheYard) {
  ASSERT_NO_FATAL_FAILURE(openHexYardOnDesktop({1920, 1080}));

  const auto full = UI2::_top()->findChild<DisplayObject>("mcFullscreen");
  ASSERT_TRUE(full);
  ASSERT_TRUE(screen().press(*full)) << screen().whyNotReached(*full);
  frames(10);
  ASSERT_TRUE(GLOBAL::isFullScreen());
  const Size display = desktop->display;
  ASSERT_EQ(stage->stageWidth(), display.width);
  ASSERT_NO_FATAL_FAILURE(expectHudLaidOut(display));

  ASSERT_TRUE(screen().press(*UI_BOTTOM::_mc()->bMap)) << screen().whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoom3::mapRoom3Window() && MapRoom3::mapRoom3WindowHUD(); }, 30000));
  ASSERT_TRUE(settle());
  frames(40);
  // A window whose reply came late (a loaded machine) stands over the map: answered first.
  ASSERT_NO_FATAL_FAILURE(answerWindows());
  MapRoom3WindowHUD& hud = *MapRoom3::mapRoom3WindowHUD();
  const Rect map = MapRoom3::mapRoom3Window()->getBounds(stage.get());
  EXPECT_LE(map.x, 0.5) << text(map);
  EXPECT_LE(map.y, 0.5) << text(map);
  EXPECT_GE(map.x + map.width, display.width - 0.5) << text(map);
  EXPECT_GE(map.y + map.height, display.height - 0.5) << text(map);
  const auto exit = hud.enterBaseButton();
  ASSERT_TRUE(exit);
  const Rect button = exit->getBounds(stage.get());
  EXPECT_TRUE(inside(button, display)) << text(button);
  EXPECT_GT(button.x, display.width / 2.0) << "Exit to Base keeps to the right: " << text(button);
  EXPECT_GT(button.y, display.height / 2.0) << "Exit to Base keeps to the bottom: " << text(button);
  writeShotOnceDrawn("window-hexmap-" + named(display) + ".png");

  ASSERT_TRUE(screen().press(*exit)) << screen().whyNotReached(*exit);
  ASSERT_TRUE(runUntil([] { return !GLOBAL::isMapOpen() && hudOpen() && yardOpen(); }, 30000));
  ASSERT_TRUE(settle());
  ASSERT_NO_FATAL_FAILURE(answerWindows());
  ASSERT_TRUE(GLOBAL::isFullScreen());
  ASSERT_NO_FATAL_FAILURE(expectHudLaidOut(display));
  const auto again = UI2::_top()->findChild<DisplayObject>("mcFullscreen");
  ASSERT_TRUE(screen().press(*again)) << screen().whyNotReached(*again);
  frames(10);
  ASSERT_FALSE(GLOBAL::isFullScreen());
  const Size window{760, 670};
  ASSERT_EQ(stage->stageWidth(), window.width);
  ASSERT_NO_FATAL_FAILURE(expectHudLaidOut(window));
  ASSERT_NO_FATAL_FAILURE(expectBuildOpensTheMenu(window));
}

// The hex map's own full-screen button: the display's size arrives a frame after the switch,
// and the map and its bars are laid out again for it, the map's ground drawn to every edge of
// the window (no strip of the stage's colour above it).
TEST_F(WindowSize, TheHexMapsFullScreenButtonDrawsTheMapOverTheWholeDisplay) {
  ASSERT_NO_FATAL_FAILURE(openHexYardOnDesktop({1280, 800}));
  ASSERT_TRUE(screen().press(*UI_BOTTOM::_mc()->bMap)) << screen().whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoom3::mapRoom3Window() && MapRoom3::mapRoom3WindowHUD(); }, 30000));
  ASSERT_TRUE(settle());
  frames(40);
  // A window whose reply came late (a loaded machine) stands over the map: answered first.
  ASSERT_NO_FATAL_FAILURE(answerWindows());

  const auto full = MapRoom3::mapRoom3WindowHUD()->fullscreenButton();
  ASSERT_TRUE(screen().press(*full)) << screen().whyNotReached(*full);
  frames(10);
  ASSERT_TRUE(GLOBAL::isFullScreen());
  const Size display = desktop->display;
  ASSERT_EQ(stage->stageWidth(), display.width);
  ASSERT_EQ(stage->stageHeight(), display.height);
  frames(40);
  const Rect map = MapRoom3::mapRoom3Window()->getBounds(stage.get());
  EXPECT_LE(map.y, 0.5) << text(map);
  EXPECT_LE(map.x, 0.5) << text(map);
  EXPECT_GE(map.x + map.width, display.width - 0.5) << text(map);
  EXPECT_GE(map.y + map.height, display.height - 0.5) << text(map);
  writeShotOnceDrawn("window-hexmap-fullscreen-button-" + named(display) + ".png");
  const std::uint32_t bare = stage->color();
  for (int x : {2, display.width / 4, display.width / 2, display.width - 3})
    for (int y : {0, 3, display.height - 2})
      EXPECT_NE(drawnAt(x, y), bare) << "the stage's colour shows at " << x << "," << y;
  // The option bar keeps to the display's top right corner.
  const Rect bar = MapRoom3::mapRoom3WindowHUD()->optionButtonsBar()->getBounds(stage.get());
  EXPECT_NEAR(bar.x + bar.width, display.width - 10, 2) << text(bar);
  EXPECT_NEAR(bar.y, 10, 2) << text(bar);
}

// The second map's own full-screen button: the map stands in the middle of the display, its frame
// whole and as far from the display's top as from its foot (no strip of the stage's colour above
// it, its foot not cut off), the side panel's buttons inside the side panel, where a press on Home
// lands; the button again gives the window its size back and the map its window layout.
TEST_F(WindowSize, TheSecondMapsFullScreenButtonCentresTheMapOnTheDisplay) {
  useEnglish();
  DevServer& server = servePlayed();
  const std::string token = makeWren(server, {"--yard", "developed", "--second-map"});
  ASSERT_FALSE(token.empty());
  server.control("player", {{"token", token}, {"tutorialstage", "205"}});
  server.control("portal", {{"token", token}, {"level", "5"}, {"upgradeshown", "1"}});
  runTimers();
  start(settingsFor(server, token));
  ASSERT_TRUE(runUntil(hudOpen, 30000)) << "the yard did not open";
  ASSERT_TRUE(settle());
  showOnDesktop({1280, 800});
  ASSERT_NO_FATAL_FAILURE(answerWindows());
  ASSERT_TRUE(screen().press(*UI_BOTTOM::_mc()->bMap)) << screen().whyNotReached(*UI_BOTTOM::_mc()->bMap);
  ASSERT_TRUE(runUntil([] { return MapRoomManager::instance().isOpen && MapRoom::_mc(); }, 30000));
  ASSERT_TRUE(settle());
  ASSERT_NO_FATAL_FAILURE(answerOverTheSecondMap());
  // A message box that came as late is read and closed as the player would; an error is a fault.
  ASSERT_TRUE(framesUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }, 2000));
  for (const std::string& m : messages()) std::fprintf(stderr, "message over the map: %s\n", m.c_str());
  EXPECT_TRUE(errors().empty()) << errors().front().message;
  closeMessages();
  frames(10);

  const auto mapFrame = [] { return MapRoom::_mc()->art()->child<frame1>("mcFrame"); };
  ASSERT_TRUE(screen().press(*mapFrame()->fullScreenHolder())) << screen().whyNotReached(*mapFrame()->fullScreenHolder());
  frames(10);
  ASSERT_TRUE(GLOBAL::isFullScreen());
  const Size display = desktop->display;
  ASSERT_EQ(stage->stageWidth(), display.width);
  ASSERT_EQ(stage->stageHeight(), display.height);
  ASSERT_TRUE(runUntil([] { return MapRoom::_mc() && MapRoom::_mc()->_fullScreen; }, 5000));
  ASSERT_TRUE(settle());
  frames(20);
  const Rect whole = mapFrame()->getBounds(stage.get());
  EXPECT_TRUE(inside(whole, display)) << "the map's frame is cut: " << text(whole);
  // The map area, with the side panel 175 pixels left of it and 20 pixels of the frame beyond
  // its other edges, stands in the display's middle.
  const Rect area = MapRoom::_mc()->art()->path<DisplayObject>("mcMask.mcMask")->getBounds(stage.get());
  EXPECT_NEAR(area.y - 20, display.height - (area.y + area.height + 20), 1) << "not in the middle: " << text(area);
  EXPECT_NEAR(area.x - 175, display.width - (area.x + area.width + 20), 1) << "not in the middle: " << text(area);
  writeShotOnceDrawn("map-full-screen-" + named(display) + ".png");

  const Rect side = MapRoom::_mc()->art()->child<DisplayObject>("mcFrame2")->getBounds(stage.get());
  for (const char* name : {"bHome", "bJump", "bBookmarks"}) {
    const Rect button = MapRoom::_mc()->art()->child<DisplayObject>(name)->getBounds(stage.get());
    EXPECT_TRUE(button.x >= side.x && button.x + button.width <= side.x + side.width && button.y >= side.y &&
                button.y + button.height <= side.y + side.height)
        << name << " " << text(button) << " outside the side panel " << text(side);
  }
  const auto home = MapRoom::_mc()->art()->child<DisplayObject>("bHome");
  const Rect homeDrawn = home->getBounds(stage.get());
  EXPECT_TRUE(screen().reachesAt(*home, {homeDrawn.x + homeDrawn.width / 2, homeDrawn.y + homeDrawn.height / 2}))
      << screen().whyNotReached(*home);

  ASSERT_TRUE(screen().press(*mapFrame()->fullScreenHolder())) << screen().whyNotReached(*mapFrame()->fullScreenHolder());
  frames(10);
  ASSERT_FALSE(GLOBAL::isFullScreen());
  ASSERT_EQ(stage->stageWidth(), 760);
  ASSERT_TRUE(runUntil([] { return MapRoom::_mc() && !MapRoom::_mc()->_fullScreen; }, 5000));
  frames(10);
  const Rect back = mapFrame()->getBounds(stage.get());
  EXPECT_TRUE(inside(back, {760, 670})) << text(back);
  EXPECT_NEAR(MapRoom::_mc()->art()->child<DisplayObject>("bHome")->localToGlobal({0, 0}).x, 40, 0.5);
}

// The login form in the taller window of the large layout: it is laid out in window pixels, so
// it stands in the window as in one of the design size, wherever the design area stands.
TEST_F(WindowSize, TheLoginFormStandsInTheMiddleOfATallerWindow) {
  useEnglish();
  DevServer& server = serve();
  // Started as start() starts it, in the large layout's window.
  GameContext::current().setSettings(settingsFor(server));
  GLOBAL::setClock(clock);
  stage = std::make_shared<Stage>(Stage::kDefaultWidth, Stage::kLargeHeight);
  GAME::Start({stage, std::make_shared<NoPageBridge>(), nullptr});
  const auto form = builtForm();
  ASSERT_TRUE(form && form->form());
  player.emplace(stage, [this] { frames(2); });
  const Size window{stage->stageWidth(), stage->stageHeight()};
  ASSERT_EQ(window.height, Stage::kLargeHeight);
  const Rect drawn = form->form()->getBounds(stage.get());
  EXPECT_TRUE(inside(drawn, window)) << text(drawn);
  EXPECT_NEAR(drawn.x + drawn.width / 2, window.width / 2.0, 1) << text(drawn);
  EXPECT_NEAR(form->form()->localToGlobal({0, 0}).y, form->form()->y(), 0.5)
      << "the form's top is counted from the window's top";
  EXPECT_TRUE(screen().draws(*form->form()));
  writeShotOnceDrawn("window-login-" + named(window) + ".png");
}

// A new player whose window is bigger than the design screen: the welcome's full-screen button
// stands beside the top bar's sound button, inside the window; a press on it takes the window to
// full screen at the display's size, and the next bubble's arrow leads to Build, which opens the
// build menu.
TEST_F(WindowSize, TheTutorialLeadsThroughABiggerWindowIntoFullScreen) {
  useEnglish();
  DevServer& server = serve();
  const DevServer::Player who = server.addPlayer("Newt");
  server.seedPlayer(who.id, 0, 0);
  runTimers();
  start(settingsFor(server, who.token));
  ASSERT_TRUE(runUntil(hudOpen, 20000));
  ASSERT_TRUE(settle());
  showOnDesktop({1920, 1080});
  const Size window{1280, 800};
  resizeTo(window);
  frames(30);
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  const auto bubble = TUTORIAL::shownBubble();
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(inside(bubble->mcBubble()->getBounds(stage.get()), window))
      << text(bubble->mcBubble()->getBounds(stage.get()));
  const DisplayObjectPtr button = bubble->fullScreenButton();
  ASSERT_TRUE(button);
  EXPECT_NEAR(button->localToGlobal({0, 0}).y, UI2::_top()->localToGlobal({0, 0}).y, 0.5)
      << "the full-screen button stands level with the top bar";
  EXPECT_TRUE(inside(button->getBounds(stage.get()), window)) << text(button->getBounds(stage.get()));
  writeShotOnceDrawn("window-tutorial-welcome-1280x800.png");

  ASSERT_TRUE(screen().press(*button)) << screen().whyNotReached(*button);
  frames(10);
  ASSERT_TRUE(GLOBAL::isFullScreen());
  const Size display = desktop->display;
  ASSERT_EQ(stage->stageWidth(), display.width);
  ASSERT_EQ(TUTORIAL::_stage(), 31);
  ASSERT_NO_FATAL_FAILURE(expectHudLaidOut(display));
  const auto next = TUTORIAL::shownBubble();
  ASSERT_TRUE(next);
  EXPECT_TRUE(inside(next->mcBubble()->getBounds(stage.get()), display))
      << text(next->mcBubble()->getBounds(stage.get()));
  const auto arrow = TUTORIAL::_mcArrow();
  ASSERT_TRUE(arrow && arrow->parent());
  const Point tip = arrow->localToGlobal({0, 0});
  const auto& build = UI_BOTTOM::_mc()->bBuild;
  EXPECT_TRUE(screen().reachesAt(*build, tip))
      << screen().describe(screen().topAt(tip)) << " at " << tip.x << ", " << tip.y << "; Build "
      << text(build->getBounds(stage.get()));
  writeShotOnceDrawn("window-tutorial-fullscreen-1920x1080.png");
  screen().pressAt(tip);
  frames(40);
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(TUTORIAL::_stage(), 32);
}

}  // namespace
}  // namespace qf::test
