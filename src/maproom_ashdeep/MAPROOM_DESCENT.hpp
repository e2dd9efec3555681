#pragma once
// The front of the Ashdeep descent: the descent level and its three tests, the descent's loot
// so far, the descent tribe, opening and closing the descent window, the bridge record the
// window reaches the game through, and the truce windows shared with the neighbour map.
#include <cstdint>
#include <memory>
#include <string>

#include "ai/TRIBES.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/HolderSet.hpp"

namespace qf {

class DescentMapRoom;

class MAPROOM_DESCENT {
 public:
  MAPROOM_DESCENT() = delete;
  static constexpr int _descentLvlMax = 14;  // the level at which the descent counts as passed
  static constexpr const char* kLevelStat = "descentLvl";

  struct State {
    int descentLvl = 0;  // 0: no descent data has ever arrived
    bool inDescent = false;
    HolderSet loot{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}};  // r1..r4 taken in the descent so far
    bool tribeBuilt = false;
    TRIBES::Tribe descentTribe;
    bool open = false;
    std::shared_ptr<DescentMapRoom> mc;
    bool initialized = false, initing = false;
    int loadState = 0;  // 0: no window ready; 2: the window reported ready
    bool loadThenShow = false, andShow = true;
    int lastView = 0, lastSort = 3, lastSortReversed = 0;
    bool visitingFriend = false;
    bool blocked = false;  // the opening's blocker is up
    std::shared_ptr<MapRoomBridge> bridge;
    ListenerId dataListener;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Fields read elsewhere.
  static int& _descentLvl() { return state().descentLvl; }
  static bool& _inDescent() { return state().inDescent; }
  static HolderSet& _loot() { return state().loot; }
  static const TRIBES::Tribe* _descentTribe();
  static bool& _open() { return state().open; }
  static std::shared_ptr<DescentMapRoom>& _mc() { return state().mc; }
  static bool& _initialized() { return state().initialized; }
  static bool& _initing() { return state().initing; }
  static int& loadState() { return state().loadState; }
  static bool& loadThenShow() { return state().loadThenShow; }
  static bool& andShow() { return state().andShow; }
  static int& _lastView() { return state().lastView; }
  static int& _lastSort() { return state().lastSort; }
  static int& _lastSortReversed() { return state().lastSortReversed; }
  static bool& _visitingFriend() { return state().visitingFriend; }
  static std::shared_ptr<MapRoomBridge>& bridge_obj() { return state().bridge; }

  // Resets the front and, in build mode, loads the descent rows (opening the window after
  // them when asked).
  static void Setup(bool showAfterLoad = false);
  // Opens the descent window; nothing before the data has arrived.
  static void Show();
  // Closes the window; never fails outward.
  static void Hide();
  static void Tick();
  static void EnterDescent();
  static void ExitDescent();

  // The three tests; in build mode they also keep the level and its stat in step.
  static int DescentLevel();
  static bool InDescent();
  static bool DescentPassed();
  // Writes a level to the front and to the stat (the descent rows, the capture of the last base).
  static void SetDescentLevel(int level, bool save = true);
  // The yard load reply's "descentLvl" (build mode only).
  static void LoadedDescentLevel(int level);

  // The truce request window and the share window of a sent request.
  static void RequestTruce(const std::string& name, std::int64_t baseid);
  static void TruceSent(const std::string& name, const std::string& message = "");

  static void setVisitingFriend(bool flag) { _visitingFriend() = flag; }
  static void setLastView(int view);
  static void setLastSort(int column);
  static void setLastSortReversed(int flag);

  // The record a front hands its window: game services and the front's callbacks.
  static std::shared_ptr<MapRoomBridge> makeBridge();

 private:
  static void onDataProcessed();
  static void placeWindow();
};

}  // namespace qf
