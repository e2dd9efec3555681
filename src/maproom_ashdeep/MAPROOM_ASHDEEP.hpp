#pragma once
// The front of the realm yard's world map: opens and closes its window, hands the window the
// bridge record through which alone it reaches the game, remembers the last view and list sort
// in per-player stats, and offers the truce windows.
#include <cstdint>
#include <memory>
#include <string>

#include "maproom/MapRoomBridge.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Event;
namespace maproom_ashdeep {
class MapRoom;
}

class MAPROOM_ASHDEEP {
 public:
  MAPROOM_ASHDEEP() = delete;

  struct State {
    std::shared_ptr<maproom_ashdeep::MapRoom> mc;
    bool open = false;
    int loadState = 0;  // 0: no window ready; 2: the window's board has loaded
    std::shared_ptr<MapRoomBridge> bridge;
    int lastView = 0, lastSort = 3, lastSortReversed = 0;
    bool visitingFriend = false;
    bool andShow = true;
    bool blocked = false;  // the opening's blocker is up
  };
  static State& state() { return GameContext::current().service<State>(); }

  static std::shared_ptr<maproom_ashdeep::MapRoom>& _mc() { return state().mc; }
  static bool& _open() { return state().open; }
  static int& loadState() { return state().loadState; }
  static std::shared_ptr<MapRoomBridge>& bridge_obj() { return state().bridge; }
  static int& _lastView() { return state().lastView; }
  static int& _lastSort() { return state().lastSort; }
  static int& _lastSortReversed() { return state().lastSortReversed; }
  static bool& _visitingFriend() { return state().visitingFriend; }
  static bool& andShow() { return state().andShow; }

  // Forgets the window; in build mode also makes a new bridge record.
  static void Setup();
  // Opens the map: the window waits on the top layer until its board has loaded.
  static void Show(Event* event = nullptr);
  // Closes the map and takes its window down; never fails outward.
  static void Hide(Event* event = nullptr);
  static void Tick();

  // The truce request window and the share windows of a sent, accepted and rejected request.
  static void RequestTruce(const std::string& name, std::int64_t baseid);
  static void TruceSent(const std::string& name, const std::string& message = "");
  static void TruceAccepted(const std::string& name, const std::string& message = "");
  static void TruceRejected(const std::string& name, const std::string& message = "");

  static void setVisitingFriend(bool flag) { _visitingFriend() = flag; }
  static void setLastView(int view);
  static void setLastSort(int column);
  static void setLastSortReversed(int flag);

 private:
  static std::shared_ptr<MapRoomBridge> makeBridge();
  static void onReady();
  static void placeWindow();
};

}  // namespace qf
