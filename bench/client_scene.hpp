#pragma once
// The real client's scene for benchmarks: the whole game started against a devserver as the
// executable starts it, the player's yard loaded through BASE (the devserver's starter yard of
// a new player, then for the full yard every building the top town hall allows added through
// BASE), run until it is open and its art has arrived. frame() is one frame: the frame event,
// the yard canvas and the stage drawn, 25 ms of game time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"
#include "yard/BASE.hpp"

namespace qf::bench {

// Adds every building the top town hall allows, each at its top level, in rows, through the
// yard model as a loaded yard adds them.
inline void seedFullSceneYard() {
  using Json = json::Json;
  const catalogue::PropsTable& table = *GLOBAL::_buildingProps();
  const int hallLevel = table[13].levelCount();
  int n = 0;
  for (const catalogue::BuildingProps& r : table) {
    if (!r.quantity || r.quantity->empty() || r.isBlocked() || r.id == 14) continue;
    const int count = (*r.quantity)[static_cast<std::size_t>(std::min<int>(hallLevel, r.quantity->size() - 1))];
    for (int i = 0; i < count; ++i, ++n) {
      Json rec = {{"t", r.id}, {"id", 1000 + n}, {"X", (n % 16) * 60 - 480}, {"Y", (n / 16) * 60 - 480},
                  {"l", std::max(1, r.levelCount())}};
      if (r.id <= 4) rec.update({{"st", 0}, {"pr", 1}, {"cP", 1}});
      if (BFOUNDATION* b = BASE::addBuildingC(r.id)) b->Setup(rec);
    }
  }
}

class ClientScene {
 public:
  // withArt: the pictures are fetched as the executable fetches them (the content root set,
  // the picture loads ticked) and set-up waits until they are in.
  explicit ClientScene(bool fullYard, bool withArt = false) : withArt_(withArt) {
    GameContext::reset();
    test::DevServer::Player p = server_.addPlayer("Bench");
    Settings s;
    s.serverUrl = server_.baseUrl();
    s.contentUrl = server_.baseUrl();
    s.dataDir = (data_.path() / "client").string();
    s.token = p.token;
    GameContext::current().setSettings(s);
    GLOBAL::setClock(clock_);
    stage_ = std::make_shared<Stage>();
    if (withArt_)
      GLOBAL::upward().prependImagePath = [](const std::string& root) { ImageCache::prependImagePath() = root; };
    GAME::Start({stage_, std::make_shared<NoPageBridge>(), nullptr});
    open_ = runUntil([] { return !BASE::_loading() && !GLOBAL::_catchup() && buildings() > 0; }, 30000);
    if (open_ && fullYard) seedFullSceneYard();
    // The art arrives over HTTP after the yard opens.
    for (int i = 0; i < 80; ++i) frame();
    runUntil([] { return GameContext::current().http().pending() == 0; }, 10000);
    if (withArt_)
      runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }, 30000);
  }
  ~ClientScene() {
    stage_->removeChildren();
    GameContext::reset();
  }

  bool open() const { return open_; }
  static int buildings() {
    int n = 0;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) n += b != nullptr;
    return n;
  }
  void frame() {
    GameContext::current().http().poll(std::chrono::milliseconds(0));
    stage_->enterFrame();
    benchmark::DoNotOptimize(stage_->render().data());
    clock_->advance(25);
  }

 private:
  bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < until) {
      if (withArt_) ImageCache::checkQueue();
      GameContext::current().http().poll(std::chrono::milliseconds(2));
      frame();
    }
    return done();
  }

  test::DevServer server_;
  test::TempDir data_;
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(1'700'000'000'000);
  StagePtr stage_;
  bool open_ = false;
  bool withArt_ = false;
};

}  // namespace qf::bench
