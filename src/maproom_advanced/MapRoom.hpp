#pragma once
// The controller of the second-generation world map: the map's state (open or closed, the
// home point, the cell last clicked, the world size, a view-only visit), the cell store
// fetched zone by zone from the game server with "getarea", one request on the wire at a
// time, and the map window it builds, shows, ticks and removes. Its state is class-level and
// lives for the program run, so zone replies that come after a yard load still free their
// place in the queue.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/objZone.hpp"
#include "maproom_manager/IMapRoom.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

class IMapRoomCell;
class BubbleSelectTarget;
class PopupRelocateMe;
class Thread;

class MapRoom : public IMapRoom {
 public:
  using Json = value::Json;
  using Record = MapRoomCell::Record;

  using Zone = objZone;
  struct Request {
    std::string url;
    URLLoaderApi::Pairs loadvars;
  };
  // A bookmark as the window's menu shows it.
  struct Bookmark {
    std::string name;
    Point location;
  };
  // What the add-bookmark popup does next: close (hide) and the message to show
  // ("SUCCESS" shows none).
  struct AddResult {
    bool hide = false;
    std::string message;
  };
  // The monsters chosen for a transfer: creature id to count.
  using Choice = std::map<std::string, std::int64_t>;
  // What the controller asked of the window's transfer popups (the picker and the
  // confirmation), kept until the window opens them itself.
  struct TransferPopups {
    std::shared_ptr<MapRoomCell> pickerCell;
    bool pickerKeepsChoice = false;
    int pickerShown = 0;
    std::shared_ptr<MapRoomCell> confirmCell;
    Choice confirmChoice;
    bool confirmOpen = false;
  };
  struct State {
    bool open = false;
    std::shared_ptr<MapRoomPopup> mc;
    Point homePoint, currentPosition, inviteLocation;
    std::weak_ptr<MapRoomCell> homeCell;
    int mapWidth = 100, mapHeight = 100;
    int zoneWidth = 10, zoneHeight = 10;
    std::map<std::int64_t, Zone> zones;
    std::deque<Request> pending;
    std::int64_t resourceCounter = 0;
    int saveErrors = 0;
    int worldID = 0;
    bool viewOnly = false;
    std::int64_t inviteBaseID = 0;
    bool flingerInRange = false;
    bool showEnemyWait = false, showAttackWait = false, empiredestroyed = false, reposition = false;
    Json bookmarks = Json::object();
    std::vector<Bookmark> bookmarkList;
    // The monster transfer.
    Choice monsterTransfer;
    std::shared_ptr<MapRoomCell> monsterSource;
    bool monsterTransferInProgress = false;
    bool resourceTransferInProgress = false;
    std::int64_t monstersTransferred = 0;
    bool allMonstersTransferred = false;
    std::shared_ptr<BubbleSelectTarget> bubbleSelectTarget;
    TransferPopups transferPopups;
    // The relocation.
    std::shared_ptr<Thread> migrateThread;
    std::shared_ptr<PopupRelocateMe> popupRelocateMe;
  };
  static State& state();

  // --- class-level state ---
  static bool& _open() { return state().open; }
  static std::shared_ptr<MapRoomPopup>& _mc() { return state().mc; }
  static Point& _homePoint() { return state().homePoint; }
  static Point& _currentPosition() { return state().currentPosition; }
  static int& _mapWidth() { return state().mapWidth; }
  static int& _mapHeight() { return state().mapHeight; }
  static std::map<std::int64_t, Zone>& _zones() { return state().zones; }
  static std::deque<Request>& _pendingMapCellDataRequests() { return state().pending; }
  static std::int64_t& _resourceCounter() { return state().resourceCounter; }
  static int& _saveErrors() { return state().saveErrors; }
  static int& _worldID() { return state().worldID; }
  static bool& _viewOnly() { return state().viewOnly; }
  static std::int64_t& _inviteBaseID() { return state().inviteBaseID; }
  static Point& _inviteLocation() { return state().inviteLocation; }
  static bool& _flingerInRange() { return state().flingerInRange; }
  static bool& showEnemyWait() { return state().showEnemyWait; }
  static bool& showAttackWait() { return state().showAttackWait; }
  static bool& empireDestroyed() { return state().empiredestroyed; }
  static bool& _reposition() { return state().reposition; }

  // The cell that holds the player's main yard, or none.
  static MapRoomCell* homeCell();
  // Set by a cell that applies the home yard's record (only a cell held shared can be it);
  // cleared when that cell shows another yard or nothing.
  static void setHomeCell(MapRoomCell* cell);

  // --- the zones ---
  static std::int64_t zoneOrigin(int v) { return static_cast<std::int64_t>(v / 10) * 10; }
  static std::int64_t zoneID(int x, int y) { return zoneOrigin(x) * 10000 + zoneOrigin(y); }
  // The record at (x, y) in the store, or none; asks for its zone when due.
  static Record GetCell(int x, int y, bool force = false);
  static void ClearCells();

  // --- the window and the popups ---
  static void _Setup(Point home, int worldID = 0, std::int64_t inviteBaseID = 0, bool viewOnly = false,
                     std::shared_ptr<Thread> thread = nullptr);
  static void JumpTo(Point p);
  static void HideFromViewOnly();
  static void ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange = false);
  static void HideInfoMine();
  static void SetPendingInvitation();

  // --- bookmarks ---
  static const std::vector<Bookmark>& _bookmarks() { return state().bookmarkList; }
  static const Json& _bookmarkData() { return state().bookmarks; }
  static std::int64_t BookmarkDataGet(const std::string& key);
  static std::string BookmarkDataGetStr(const std::string& key);
  static void BookmarkDataSet(const std::string& key, std::int64_t value, bool save = true);
  static void BookmarkDataSetStr(const std::string& key, const std::string& value, bool save = true);
  static void BookmarksSave();
  // Empties the data and the list and saves the empty data (what BookmarksClear does).
  static void ClearBookmarks();
  // Adds a bookmark at `_currentPosition` under the typed name.
  static AddResult AddBookmark(const std::string& name, bool save = true);
  // Rebuilds the list from the data; a window calls it when it is set up. No bookmarks
  // clears the data and saves it.
  static void LoadBookmarks();
  // The menu's delete: the later bookmarks move up one place in the data.
  static void RemoveBookmark(std::size_t index);
  // A cell packed as the data keeps it, and back.
  static std::int64_t packLocation(Point p) {
    return static_cast<std::int64_t>(p.x) * 10000 + static_cast<std::int64_t>(p.y);
  }
  static Point unpackLocation(std::int64_t v) {
    const std::int64_t x = v / 10000;
    return Point{static_cast<double>(x), static_cast<double>(v - x * 10000)};
  }
  // The typed name as a bookmark keeps it: without markup, entities decoded.
  static std::string cleanBookmarkName(const std::string& typed);

  // --- the monster transfer ---
  static bool& _monsterTransferInProgress() { return state().monsterTransferInProgress; }
  static bool& _resourceTransferInProgress() { return state().resourceTransferInProgress; }
  static const Choice& _monsterTransfer() { return state().monsterTransfer; }
  static const std::shared_ptr<MapRoomCell>& _monsterSource() { return state().monsterSource; }
  static const std::shared_ptr<BubbleSelectTarget>& _bubbleSelectTarget() { return state().bubbleSelectTarget; }
  static TransferPopups& transferPopups() { return state().transferPopups; }
  static void TransferMonstersA(const std::shared_ptr<MapRoomCell>& source, const Choice& choice);
  static void TransferMonstersB(const std::shared_ptr<MapRoomCell>& cell);
  static std::string TransferMonstersC(const std::shared_ptr<MapRoomCell>& target);
  static void TransferCancel();
  // The window's transfer popups, as the transfer opens and closes them.
  static void ShowMonstersA(const std::shared_ptr<MapRoomCell>& cell, bool keepChoice);
  static void ShowMonstersB(const Choice& monsters, const std::shared_ptr<MapRoomCell>& cell);
  static void HideMonstersB();

  // --- the relocation ---
  static std::shared_ptr<Thread>& _migrateThread() { return state().migrateThread; }
  static std::shared_ptr<PopupRelocateMe>& _popupRelocateMe() { return state().popupRelocateMe; }
  static void PreAcceptInvitation(const DisplayObjectContainerPtr& container = nullptr);
  static void AcceptInvitation(bool useRadud = false);
  static void RejectInvitation();
  static void ReturnFromFailedInvite();
  // The new home cell of a move's reply: `coords` as a pair of whole numbers naming a cell of
  // the map; none otherwise.
  static std::optional<Point> coordsOf(const Json& reply);
  // "movebase_warning" with the time a move must still wait; with the way home when asked.
  static void warnCantMove(const Json& reply, bool withReturn);

  // --- IMapRoom ---
  void bookmarkData(const Json& data) override { state().bookmarks = data.is_object() ? data : Json::object(); }
  void mapWidth(int width) override { _mapWidth() = width; }
  void mapHeight(int height) override { _mapHeight() = height; }
  int worldID() const override { return state().worldID; }
  void worldID(int id) override { state().worldID = id; }
  bool isOpen() const override { return state().open; }
  bool flingerInRange() const override { return state().flingerInRange; }
  bool viewOnly() const override { return state().viewOnly; }
  void Setup() override;
  bool ReadyToShow() override { return true; }
  void ShowDelayed(bool force = false) override;
  void Hide() override;
  void Tick() override;
  void TickFast() override {}
  void BookmarksClear() override;
  void ResizeHandler() override;
  // Asks for the cell's zone; the cell itself comes with the zone's reply.
  IMapRoomCell* FindCell(int x, int y) override {
    GetCell(x, y);
    return nullptr;
  }
  void LoadCell(int x, int y, bool force = false) override { GetCell(x, y, force); }
  double CalculateCellId(int x, int y) const override {
    return static_cast<double>(y) * state().mapWidth + x + 1;
  }

  // A zone reply and a failed zone request (the request routine's two ends).
  static void ZoneReply(const Json& reply);
  static void ZoneFailed();

 private:
  static void requestZone(int originX, int originY, bool force);
  static void post(const Request& request);
  static void buildWindow();
  static void closeWindow();
  static void showChatAndMissions(bool shown);
  static void currentCellLookup(const Zone& zone);
  static void setOpen(bool open);
  // What an accepted invitation's move changes: the home, the bookmarks, the outposts,
  // and the map to open again around the new home.
  static void movedHome(const Json& reply);
};

}  // namespace qf
