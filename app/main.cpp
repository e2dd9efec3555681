// The Quillfen client executable: reads the settings, makes the stage and the presenter,
// hands start-up to GAME and runs the main loop.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/log_file.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "platform/media/audio_device.hpp"
#include "platform/net/http.hpp"
#include "chat/ChatNet.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/GameThread.hpp"
#include "shell/KeyboardInputHandler.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"

namespace {

using namespace qf;

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void logLine(const std::string& line) { std::fprintf(stderr, "quillfen: %s\n", line.c_str()); }

bool writePng(const BitmapData& frame, const std::string& path) {
  Bytes png = encodePng(frame);
  if (png.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

// A screenshot shows the yard with its pictures: frames go on until what was asked for has
// arrived or failed, for at most a few seconds, and one more frame draws it.
void settlePictures(MainLoop& loop, SystemClock& real) {
  constexpr std::int64_t kLimitMs = 5000, kPauseMs = 2;
  auto busy = [] {
    return GameContext::current().http().pending() > 0 || !ImageCache::waitingKeys().empty() ||
           !ImageCache::inFlightKeys().empty();
  };
  const std::int64_t until = real.nowMs() + kLimitMs;
  while (busy() && !loop.quitRequested() && real.nowMs() < until) {
    if (loop.run(1) == 0) return;
    real.waitUntil(real.nowMs() + kPauseMs);
  }
  loop.run(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SettingsResult parsed = loadSettings(args, processEnvironment());
  if (parsed.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "quillfen: %s\n%s", parsed.error.c_str(), usageText().c_str());
    return 2;
  }
  for (const std::string& warning : parsed.warnings) logLine(warning);
  GameContext::current().setSettings(parsed.settings);
  const Settings& settings = GameContext::current().settings();

  // The run's own log, next to the local store; the terminal gets what a player must see.
  LogFile logFile;
  if (std::string why; !logFile.open(settings.dataDir, &why)) logLine("no log file: " + why);
  std::string command = "quillfen";
  for (const std::string& a : args) command += " " + a;  // the token is never among them
  logFile.write("run: " + command);
  for (const std::string& warning : parsed.warnings) logFile.write(warning);
  LOGGER::localSinks() = {[&logFile](const std::string& line) { logFile.write(line); }, logLine};
  // The developer trace is for whoever reads the log; the terminal keeps what a player must see.
  Console::setTraceSink([&logFile](const std::string& entry) { logFile.write("trace " + LOGGER::redact(entry)); });

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  auto stage = std::make_shared<Stage>(Stage::kDefaultWidth,
                                       settings.large ? Stage::kLargeHeight : Stage::kDefaultHeight);
  stage->setFrameRate(MainLoop::kDefaultFrameRate);

  // A window when one can be opened, else headless: as fast as it can on a clock moved one
  // frame at a time when the run has a frame limit, in real time when it has none.
  FakeClock fakeClock;
  SystemClock systemClock;
  std::unique_ptr<Presenter> presenter;
  Clock* clock = &systemClock;
  std::string noWindow;
  if (!settings.headless) {
    try {
      // A window made smaller than the design screen shows all of it, scaled down.
      presenter = std::make_unique<SdlPresenter>(
          *stage, systemClock,
          SdlPresenterOptions{.minStageWidth = stage->stageWidth(), .minStageHeight = stage->stageHeight()});
    } catch (const std::exception& e) {
      noWindow = std::string("no window (") + e.what() + "); ";
    }
  }
  if (!presenter) {
    clock = &headlessClock(settings.frames, fakeClock, systemClock);
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
    if (settings.frames == 0) {
      logLine(noWindow + "running headless in real time at " + std::to_string(MainLoop::kDefaultFrameRate) +
              " frames a second; stop it with Ctrl+C");
    } else if (!noWindow.empty()) {
      logLine(noWindow + "running headless");
    }
  }

  MainLoop loop(*presenter, *clock);
  loop.setUncaughtSink([](const std::string& message) { LOGGER::Report("UncaughtError: " + message); });

  Timers timers(*clock, &loop.guard());
  HookHandle timerPoll = loop.addPollHook([&] { timers.poll(); });
  HookHandle httpPoll = loop.addPollHook([] { GameContext::current().http().poll(); });
  HookHandle chatPoll = loop.addPollHook([&loop] { ChatNet::poll(&loop.guard()); });
  GameThread::install([&loop](std::function<void()> fn) { loop.post(std::move(fn)); });
  HookHandle stopPoll = loop.addPollHook([&] {
    if (g_stop) loop.quit();
  });
  HookHandle enterFrame = loop.addFrameHook([&] { stage->enterFrame(); });
  loop.setRenderHook([&] { return &stage->render(); });

  // The desktop client has no hosting page: local mode.
  GLOBAL::setClock(std::shared_ptr<Clock>(clock, [](Clock*) {}));
  // The game's services run on the loop's timers, guard and thread.
  GLOBAL::useTimers(timers);
  ImageCache::useTimers(timers);
  GLOBAL::eventDispatcher().setGuard(&loop.guard());
  GameContext::current().http().setErrorSink([&loop](const std::string& m) { loop.guard().report(m); });
  GLOBAL::upward().prependImagePath = [](const std::string& root) { ImageCache::prependImagePath() = root; };
  SOUNDS::setAudio(media::makeAudioDevice(settings.headless, GameThread::poster()));
  MAP::hooks().keyDown = [](Event& e) {
    if (auto* key = dynamic_cast<KeyboardEvent*>(&e)) KeyboardInputHandler::instance().OnKeyDown(*key);
  };
  HookHandle tweens = loop.addFrameHook([] { GLOBAL::tweener().update(); });
  GAME::Start({stage, std::make_shared<NoPageBridge>(), &loop.guard()});

  loop.run(settings.frames);
  if (!settings.screenshotPath.empty()) settlePictures(loop, systemClock);

  const bool wrote = settings.screenshotPath.empty() || writePng(stage->frame(), settings.screenshotPath);
  GameContext::reset();
  if (!wrote) {
    logLine("cannot write the screenshot " + settings.screenshotPath);
    return 1;
  }
  return 0;
}
