#pragma once
// The one record of game services and callbacks the neighbour map's view is handed: the view
// reaches the game only through it, so the realm's and the descent's fronts can hand their
// own view the same shape with their own callbacks. Built by the front's set-up in build mode.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "yard/BaseTypes.hpp"

namespace qf {

class URLLoaderApi;

struct MapRoomBridge {
  // A game hub as the view sees it. The hubs the view does not call yet carry only their name;
  // the view's own calls are added to a hub's record as the view comes to need them.
  struct Hub {
    std::string name;
  };
  struct GlobalHub : Hub {
    std::function<std::string()> _apiURL;  // the API root the view's requests go under
  };
  // The front a bridge belongs to.
  struct Front : Hub {
    std::function<bool()> _open;
  };

  std::function<std::int64_t()> Timestamp;
  GlobalHub GLOBAL;
  Hub BASE, HOUSING, SOUNDS, TUTORIAL, WMBASE, TRIBES, KEYS;
  std::function<void()> readyFunction;
  std::function<void(const std::string& text)> ErrorMessage;
  std::function<void(const std::string& type, const std::string& message)> Log;
  // Makes the request routine the view sends its requests with.
  std::function<std::shared_ptr<qf::URLLoaderApi>()> URLLoaderApi;
  std::function<void()> Hide;
  std::function<void(const std::string& name, const std::string& message)> truceShareHandler, TruceSent;
  std::function<void(const std::string& name, std::int64_t baseid)> RequestTruce;
  std::int64_t playerBaseID = 0;
  std::int64_t playerBaseSeed = 0;
  std::string _playerName, _playerPic;
  std::function<bool(const std::string& url, double userid, double baseid, const std::string& mode)> LoadBase;
  std::function<BaseLevelInfo()> BaseLevel;
  // Opens the compose-message window to a player: (user id, name, request type).
  std::function<void(std::int64_t userid, const std::string& name, const std::string& requestType)> MessageUI;
  std::function<void(int)> setLastView, setLastSort, setLastSortReversed;
  std::function<void(bool)> setVisitingFriend;
  std::int64_t scrollToBaseID = 0;  // a yard to scroll to after the first load; 0: none
  Front MAPROOM;
  int _lastView = 0, _lastSort = 3, _lastSortReversed = 0;
};

}  // namespace qf
