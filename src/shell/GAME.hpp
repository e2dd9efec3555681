#pragma once
// The program's entry object and the root of everything on screen. Start() makes the one
// GAME, puts it on the stage and runs Data: the loader parameters go into the local store,
// the server roots into the hub, the five screen layers are made, the frame clock is
// hooked, the login starts and the page callbacks are registered.
#include <memory>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Guard;
class StatsOverlay;

class GAME : public Sprite {
 public:
  using Json = value::Json;

  // What the platform hands the game: the stage, the hosting page (none: local mode) and
  // the one guard whose uncaught errors the game logs.
  struct Platform {
    StagePtr stage;
    std::shared_ptr<PageBridge> page;
    Guard* guard = nullptr;
  };

  struct State {
    bool firstLoadComplete = false;
    std::string token;  // the loader's login token; a secret
    std::shared_ptr<GAME> instance;
    bool smallSize = true;  // the 760 by 670 layout
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Construction, once per run: the settings of the game context give the start-up record.
  static std::shared_ptr<GAME> Start(Platform platform);
  static std::shared_ptr<GAME> _instance() { return state().instance; }

  // The start-up record the settings give; empty without a game server address.
  static Json startupRecord(const Settings& settings);

  void Data(const Json& record, bool contained = false);
  // Copies the loader parameters (the settings' language and token) into "qfnz_data".
  void setLauncherVars();
  // The zoom gesture: scales the whole program by the change, kept within 1 and 3.5.
  void onZoom(double scaleChange);
  double zoomScale() const { return zoomScale_; }

  // The callbacks the hosting page may call, each a text argument to one handler.
  static void registerPageCallbacks(PageBridge& page);
  static void uncaughtErrorThrown(const std::string& text);
  static void disableWindowScroll();
  static void enableWindowScroll();

  static bool& _firstLoadComplete() { return state().firstLoadComplete; }
  static std::string& token() { return state().token; }
  static bool& _isSmallSize() { return state().smallSize; }

  GAME();
  ~GAME() override;

 private:
  double zoomScale_ = 1;
  SystemClock profilerClock_;
  std::shared_ptr<StatsOverlay> profiler_;
};

}  // namespace qf
