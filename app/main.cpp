// The Quillfen client executable: reads the settings, stores the loader parameters in the
// local store and runs the main loop.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/local_store.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"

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

// Copies the loader parameters into the local store; an empty one leaves the stored value.
void storeLoaderParameters(const Settings& s) {
  try {
    LocalStore store = LocalStore::open(s.dataDir, "qfnz_data");
    if (!store.loadError().empty()) logLine(store.loadError());
    if (!s.language.empty()) {
      store.set("language", s.language);
      store.flush();
    }
    if (!s.token.empty()) {
      store.set("token", s.token);
      store.flush();
    }
  } catch (const std::exception& e) {
    logLine(std::string("Error setting token from loader: ") + e.what());
  }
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
  const Settings& settings = parsed.settings;

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  storeLoaderParameters(settings);

  auto stage = std::make_shared<Stage>(Stage::kDefaultWidth,
                                       settings.large ? Stage::kLargeHeight : Stage::kDefaultHeight);
  stage->setFrameRate(MainLoop::kDefaultFrameRate);

  // A window when one can be opened, else headless on a clock moved one frame at a time.
  FakeClock fakeClock;
  SystemClock systemClock;
  std::unique_ptr<Presenter> presenter;
  const Clock* clock = &fakeClock;
  if (!settings.headless) {
    try {
      presenter = std::make_unique<SdlPresenter>(*stage, systemClock);
      clock = &systemClock;
    } catch (const std::exception& e) {
      logLine(std::string("no window (") + e.what() + "); running headless");
    }
  }
  if (!presenter) presenter = std::make_unique<HeadlessPresenter>(*stage, fakeClock);

  MainLoop loop(*presenter, *clock);
  loop.setUncaughtSink([](const std::string& message) { logLine("UncaughtError: " + message); });

  Timers timers(*clock, &loop.guard());
  HookHandle timerPoll = loop.addPollHook([&] { timers.poll(); });
  HookHandle stopPoll = loop.addPollHook([&] {
    if (g_stop) loop.quit();
  });
  HookHandle enterFrame = loop.addFrameHook([&] { stage->enterFrame(); });
  loop.setRenderHook([&] { return &stage->render(); });

  loop.run(settings.frames);

  if (!settings.screenshotPath.empty() && !writePng(stage->frame(), settings.screenshotPath)) {
    logLine("cannot write the screenshot " + settings.screenshotPath);
    return 1;
  }
  return 0;
}
