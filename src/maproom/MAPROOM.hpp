#pragma once
// The front of the first-generation world map, the neighbour map of the map room: opens and
// closes its view and ticks it every frame, hands the view the bridge record through which
// alone it reaches the game, remembers the last view and list sort in per-player stats, and
// asks for truces and offers to share them on the hosting page's feed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maproom/MapRoomBridge.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Event;
namespace maproom {
class MapRoom;
}

// The callbacks a world map's front hands its window through the bridge record: each goes to
// the front's static of the same name.
template <class Front>
void fillFrontCallbacks(MapRoomBridge& b, const char* frontName) {
  b.Hide = [] { Front::Hide(); };
  b.truceShareHandler = b.TruceSent = [](const std::string& name, const std::string& message) {
    Front::TruceSent(name, message);
  };
  b.RequestTruce = [](const std::string& name, std::int64_t baseid) { Front::RequestTruce(name, baseid); };
  b.setLastView = [](int n) { Front::setLastView(n); };
  b.setLastSort = [](int n) { Front::setLastSort(n); };
  b.setLastSortReversed = [](int n) { Front::setLastSortReversed(n); };
  b.setVisitingFriend = [](bool flag) { Front::setVisitingFriend(flag); };
  b.MAPROOM.name = frontName;
  b.MAPROOM._open = [] { return Front::_open(); };
}

class MAPROOM {
 public:
  MAPROOM() = delete;
  // The building type of the map room.
  static constexpr int TYPE = 11;
  static constexpr std::int64_t kTruceSeconds = 1209600;  // 14 days
  static constexpr double kUnchosenPictureAlpha = 0.4;
  // The stats the remembered view and list sort live in, shared by every world map.
  static constexpr const char* kLastViewStat = "mrlv";
  static constexpr const char* kLastSortStat = "mrls";
  static constexpr const char* kLastSortReversedStat = "mrlsr";

  struct State {
    std::shared_ptr<maproom::MapRoom> mc;
    bool open = false;
    bool initMaproomSetup = false;
    int loadState = 0;  // 0: no view is ready; 2: the view reported its first load
    std::shared_ptr<MapRoomBridge> bridge;
    int lastView = 0, lastSort = 3, lastSortReversed = 0;
    bool visitingFriend = false;
    bool andShow = true;
    bool blocked = false;  // the opening's blocker is up
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::shared_ptr<maproom::MapRoom>& _mc() { return state().mc; }
  static bool& _open() { return state().open; }
  // Set by the map room's tick whenever it can function; the map opens only while it is set.
  static bool& initMaproomSetup() { return state().initMaproomSetup; }
  static int& loadState() { return state().loadState; }
  static std::shared_ptr<MapRoomBridge>& bridge_obj() { return state().bridge; }
  static int& _lastView() { return state().lastView; }
  static int& _lastSort() { return state().lastSort; }
  static int& _lastSortReversed() { return state().lastSortReversed; }
  // The yard the player last went to from the map belongs to a friend.
  static bool& _visitingFriend() { return state().visitingFriend; }
  static bool& andShow() { return state().andShow; }

  // Right before Show: forgets the view; in build mode also makes a new bridge record.
  static void Setup();
  static void Show(Event* event = nullptr);
  // Shows the ready view on the windows layer.
  static void ShowB();
  // The view's first neighbour list has arrived.
  static void onMapRoomReady();
  static void Hide(Event* event = nullptr);
  // Once per frame while no second- or third-generation map is open.
  static void Tick();

  // The truce request window for a player's yard.
  static void RequestTruce(const std::string& name, std::int64_t baseid);
  // The same window for another front: an accepted request rebuilds that front's board.
  static void RequestTruce(const std::string& name, std::int64_t baseid, std::function<void()> rebuildBoard);
  // The share windows of an accepted and of a sent truce (the message is not used).
  static void TruceAccepted(const std::string& name, const std::string& message = "");
  static void TruceSent(const std::string& name, const std::string& message = "");

  // One truce share window: its art, title, the feed post's title and body, the frame the first
  // of the three pictures shows and the prefix of the posted picture's file name.
  struct TruceShare {
    const char* art;
    const char* titleKey;
    const char* feedTitleKey;
    const char* feedBodyKey;
    int firstFrame = 4;
    const char* picture = "truceaccept";
  };
  static void ShareTruce(const TruceShare& kind, const std::string& name);

  static void setLastView(int n);
  static void setLastSort(int n);
  static void setLastSortReversed(int n);
  static void setVisitingFriend(bool flag) { _visitingFriend() = flag; }

  // The game services every front's bridge record carries; the front adds its own callbacks.
  static void fillGameServices(MapRoomBridge& bridge);

 private:
  static std::shared_ptr<MapRoomBridge> makeBridge();
  static void refused(const std::string& key);
};

}  // namespace qf
