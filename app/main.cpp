// The Quillfen client executable: reads the settings, stores the loader parameters in the
// local store and runs the main loop.
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/local_store.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/timers.hpp"

namespace {

using namespace qf;

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void logLine(const std::string& line) { std::fprintf(stderr, "quillfen: %s\n", line.c_str()); }

// Until the display layer's presenters are wired in: no picture, frames paced either by
// advancing a fake clock (headless) or by sleeping on the real one.
class PlaceholderPresenter final : public Presenter {
 public:
  PlaceholderPresenter(FakeClock* fake) : fake_(fake) {}
  bool pumpEvents() override { return g_stop == 0; }
  void present(const BitmapData&) override {}
  void waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) override {
    if (fake_) {
      fake_->set(frameStartMs + frameMs);
      return;
    }
    std::int64_t left = frameStartMs + frameMs - system_.nowMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
  }
  const Clock& clock() const { return fake_ ? static_cast<const Clock&>(*fake_) : system_; }

 private:
  FakeClock* fake_;
  SystemClock system_;
};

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

  // TODO: switch to the display layer's HeadlessPresenter / SdlPresenter and the stage.
  FakeClock fakeClock;
  PlaceholderPresenter presenter(settings.headless ? &fakeClock : nullptr);
  MainLoop loop(presenter, presenter.clock());
  loop.setUncaughtSink([](const std::string& message) { logLine("UncaughtError: " + message); });

  Timers timers(presenter.clock(), &loop.guard());
  HookHandle timerPoll = loop.addPollHook([&] { timers.poll(); });

  loop.run(settings.frames);

  if (!settings.screenshotPath.empty()) {
    logLine("--screenshot: no frame is drawn yet; nothing written");
  }
  return 0;
}
