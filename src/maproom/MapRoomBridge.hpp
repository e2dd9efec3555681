#pragma once
// The one record of game services and callbacks the neighbour map's shell is handed: the
// shell, its layer and the base actions reach the front's callbacks only through it. Built by
// the front's set-up in build mode.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "yard/BaseTypes.hpp"

namespace qf {

class URLLoaderApi;
// A mail the compose window opens with: the recipient, the kind and the first text.
struct MailDraft {
  std::string userid, firstName, lastName, pic;
  std::string requestType = "message";
  std::string subject, body;
  // After a sent truce request: the recipient's first name and the message.
  std::function<void(const std::string& name, const std::string& message)> truceShareHandler;
};

// A map's open window as its bridge hands it out: the base actions close it before another
// yard loads.
class MapWindow {
 public:
  virtual ~MapWindow() = default;
  virtual void Hide() = 0;
};

struct MapRoomBridge {
  // A game hub as the shell sees it. The hubs the package reads directly carry only their name.
  struct Hub {
    std::string name;
  };
  struct GlobalHub : Hub {
    std::function<std::string()> _apiURL;  // the API root the shell's requests go under
  };
  // The front a bridge belongs to.
  struct Front : Hub {
    std::function<bool()> _open;
    // The map's window while the map is open.
    std::function<std::shared_ptr<MapWindow>()> _mc;
    // The descent's level, for the descent's front only; unset on the other maps (reads 0).
    std::function<int()> DescentLevel;
  };

  std::function<std::int64_t()> Timestamp;
  GlobalHub GLOBAL;
  Hub BASE, HOUSING, SOUNDS, TUTORIAL, WMBASE, TRIBES, KEYS;
  std::function<void()> readyFunction;
  std::function<void(const std::string& text)> ErrorMessage;
  std::function<void(const std::string& type, const std::string& message)> Log;
  // Makes the request routine the shell's requests go through.
  std::function<std::shared_ptr<qf::URLLoaderApi>()> URLLoaderApi;
  std::function<void()> Hide;
  std::function<void(const std::string& name, const std::string& message)> truceShareHandler, TruceSent;
  std::function<void(const std::string& name, std::int64_t baseid)> RequestTruce;
  std::int64_t playerBaseID = 0;
  std::int64_t playerBaseSeed = 0;
  std::string _playerName, _playerPic;
  // (address, user id, base id, mode, yard type; -1 keeps the current type).
  std::function<bool(const std::string& url, double userid, double baseid, const std::string& mode, int type)>
      LoadBase;
  std::function<BaseLevelInfo()> BaseLevel;
  // The compose window for a draft, to be put up over a blocker; none while mail is missing.
  std::function<DisplayObjectPtr(const MailDraft& draft)> MessageUI;
  std::function<void(int)> setLastView, setLastSort, setLastSortReversed;
  std::function<void(bool)> setVisitingFriend;
  std::int64_t scrollToBaseID = 0;  // a yard to centre the map on after the first load; 0: none
  Front MAPROOM;
  int _lastView = 0, _lastSort = 3, _lastSortReversed = 0;
};

}  // namespace qf
