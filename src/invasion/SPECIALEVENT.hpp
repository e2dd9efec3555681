#pragma once
// The wild-monster invasion of the main yard: a week-long event announced by three teasers in
// the week before it; in its week the player starts rounds one at a time, each sending the
// next of 32 fixed waves in timed groups, and won waves raise the event totem. Progress lives
// in three player stats, so it survives reloads.
//
// The event's start is a constant, 0 (unset): the phase then stays -1, no teaser comes by
// itself, the running week never comes and the next-wave bar stays hidden. Nothing drives the
// one-second step or ends a round; the rules hold for any start a driver or a test gives it.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class Event;

class SPECIALEVENT {
 public:
  SPECIALEVENT() = delete;

  static constexpr const char* BANNERIMAGE = "specialevent/wmi2_banner.jpg";
  static constexpr int BONUSWAVE = 31;
  static constexpr int BONUSWAVE2 = 32;
  static constexpr int EVENTEND = 33;
  struct Directions {
    int N, S, E, W;
  };
  static constexpr Directions DIR{270, 90, 0, 180};
  static constexpr std::int64_t TIME_OFFSETS[] = {-604800, -345600, -86400, 0, 604800};
  static constexpr std::int64_t kWeek = 604800;
  static constexpr int _eventCount = 1;
  // The event's start in game seconds; 0 means unset.
  static constexpr std::int64_t kStartTime = 0;

  static constexpr const char* kWaveStat = "wmi_wave";
  static constexpr const char* kLastPopupStat = "lasttdpopup";
  static constexpr const char* kEndStat = "wmi_end";

  struct State {
    bool _setupCalled = false;
    SecNum _wave{-1};
    int _group = 0;
    int _randomDirection = 0;
    double _timeOfNextWave = -1;
    bool _spawningWaves = false;
    bool _active = false;
    bool _retreatAllMonsters = false;
    SecNum _eventStartTime{-1};
    SecNum _eventEndTime{-1};
    int _knownFlag = -1;
    double _lastTimestamp = 0;
    std::vector<SpawnGroup> _currentAttackers;
    bool _whatsNewComplete = false;
    // The start Setup and every Tick put in place: the constant, or a test's start.
    std::int64_t startConstant = kStartTime;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Once per program run: the wave from its stat, the clock from the start constant.
  static void Setup();
  static void StartRound();
  static void EndRound(bool won, bool surrendered = false);
  static void Surrender();
  // The event's one-second step.
  static void Tick();
  static void TimerClicked(Event* event = nullptr);
  static void ShowDefenseEventPopup(const std::string& group);
  static void ShowEventEndPopup();
  // The phase watcher.
  static void FlagChanged();
  static bool EventActive();
  // -1 while the start is unset; else 0 to 4 (see TIME_OFFSETS).
  static int invasionpop();
  static std::int64_t GetTimeUntilStart();
  static std::int64_t GetTimeUntilEnd();
  static bool AllWavesSpawned() { return !state()._spawningWaves; }
  static bool MonstersRetreating();
  static bool isMajorWave(int n);
  static void ClearWildMonsterPowerups();
  // The stats in this edition's encoding: v is kept as v + 100, and reads back as 0 when it
  // was stored by no or an earlier edition.
  static int GetStat(const std::string& key);
  static void SetStat(const std::string& key, int value);

  // The number of the next wave (1 to 32, 33 once every wave is won); 0 before Setup.
  static int wave() { return static_cast<int>(state()._wave.Get()) + 1; }
  static SecNum& _wave() { return state()._wave; }
  static int numWaves();
  // A running round does not change the yard's save cycle.
  static bool active() { return false; }
  static const std::vector<std::string>& WAVES_DESC();
  static std::vector<SpawnGroup>& _currentAttackers() { return state()._currentAttackers; }
  static bool& _whatsNewComplete() { return state()._whatsNewComplete; }

  // The phase of game time t against start s.
  static int phaseAt(std::int64_t t, std::int64_t s);
  // The warning banner's text for wave n.
  static std::string warningText(int n);
  // Every damaged building not repairing yet starts its repair.
  static void StartRepairs();

 private:
  static void SendWave();
  static void PushWindow(int page, bool surrendered);
  static bool windowsOpen();
};

}  // namespace qf
