#pragma once
// The wave engine of the wave defence events: scripted waves of wild monsters sent at the home
// yard one at a time, each when the player asks for it. A wave the yard survives with less than
// 90 percent damage scores a point; a lost or abandoned wave is offered again.
#include <cstdint>
#include <variant>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class UI_BAITERSCAREAWAY;

class MonsterInvasion : public ReplayableEvent {
 public:
  // A group to spawn, or a pause of that many units before the entries after it.
  using Entry = std::variant<WaveObj, int>;
  using Wave = std::vector<Entry>;
  struct DIR {
    static constexpr int N = 270, S = 90, E = 0, W = 180;
  };
  static constexpr int k_UPDATES_PER_UNIT = 20;
  static constexpr int k_SAVE_EVERY = 120;
  static constexpr int k_LOST_AT_DAMAGE = 90;

  MonsterInvasion(std::uint32_t id, std::string name, std::int32_t priority, std::uint32_t wavesTotal,
                  std::uint32_t duration = _DEFAULT_EVENT_DURATION, double originalStartDate = 0);

  // The panel's "scareAway" in its surrender form when no wave event runs: the raid ends.
  static void Surrender() {
    CallTrace::note("MonsterInvasion.Surrender");
    WMATTACK::_inProgress() = false;
  }
  // The surrender button during a wave: its monsters retreat and the wave is dropped.
  void Surrender(Event& event);

  using ReplayableEvent::score;
  void score(double v) override;
  void update() override;
  void pressedActionButton() override;
  void onInitialize() override;
  void onEventComplete() override {}
  Json exportData() override;
  void importData(const Json& record) override;
  void reset() override;

  std::uint32_t wavesDestroyed() const { return _wavesDestroyed; }
  virtual void wavesDestroyed(std::uint32_t n);
  std::int32_t numAttempts() const { return _numAttempts; }
  bool isActive() const { return _isActive; }
  int randDir() const { return _randDir; }
  // The running wave's spawned groups.
  const std::vector<SpawnGroup>& currentAttackers() const { return _currentAttackers; }

 protected:
  virtual const std::vector<Wave>& getWaveArray() const;
  virtual void setupNextWave();
  void sendWave();
  void endWave();
  void cleanUp();
  // What every initialisation does besides restoring the score: no raids, no wave running.
  void initializeWaves();
  // {ERS, name, "Wave_Num_" + waves won, attempts} under the name.
  void report(const char* name) const;

  std::uint32_t _wavesTotal;
  std::uint32_t _wavesDestroyed = 0;
  std::int32_t _numAttempts = 0;
  bool _isActive = false;
  const Wave* _curSend = nullptr;
  std::size_t _internalWaveIndex = 0;
  int _waitTimer = 0;
  int _randDir = 0;
  std::vector<SpawnGroup> _currentAttackers;
  std::int64_t _saveTimer = 0;

 private:
  void listenToSurrender();
  std::weak_ptr<UI_BAITERSCAREAWAY> surrenderPanel_;
  ListenerId surrenderListener_;
};

}  // namespace qf
