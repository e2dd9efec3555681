#pragma once
// A cell of the second-generation map as the client holds it: a tile of the map window, or
// the current cell of the yard being visited. It takes all its data from one cell record of
// a "getarea" reply, draws itself from it, and for the player's own yards replays hatchery
// production from the record's save time to now, then once a game second.
//
// The housing record and the resources are kept twice: as received (plain numbers, the
// form requests carry; a valid received housing record is the zone cache's own object) and
// in a working form of whole-number holders. Whoever changes a count changes both.
#include <cstdint>
#include <memory>
#include <string>

#include "maproom_advanced/HousingRecord.hpp"
#include "platform/clips/library_clip.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "platform/core/value.hpp"
#include "shell/utils/HolderSet.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class AllyInfo;

class MapRoomCell : public PlainMapRoomCell, public std::enable_shared_from_this<MapRoomCell> {
 public:
  using Json = value::Json;
  using Record = std::shared_ptr<Json>;

  // What the cell shows, as the art's children take it.
  struct Look {
    std::string tile = "1";    // the tile's frame; "1" is the blank tile
    int tileOffset = 0;        // pixels the tile sits above (+) or below (-) the water line
    bool marker = false;       // the owner's marker
    std::string markerFrame;   // "tribe-<name>", "main", "outpost-damaged", ...
    bool level = false;        // the level badge
    int levelFrame = 0;        // 1 tribes, 2 players
    std::string flagText;
    std::string barFrame;      // the name bar's frame
    double barWidth = 100;
    bool truceMark = false, workerMark = false, inviteMark = false, prompt = false;
    int glow = 1;
    bool operator==(const Look&) const = default;
  };

  // Applies one cell record; null or a non-object is an empty record. The record is held
  // shared so that changes to its housing record show in the zone cache.
  void Setup(Record record);
  void Setup(const Json& record) { Setup(std::make_shared<Json>(record)); }
  // Draws the cell from its fields.
  void Update();
  // One game second; true when nothing is left to do. `time` 0 is the current game time.
  bool Tick(std::int64_t time = 0);
  void Cleanup();
  // The window moved the tile to another position: no data until its record comes.
  void Reset();
  void Over();
  void Out();
  void Click();

  // Map column and row the cell shows (the window sets them).
  int X = 0, Y = 0;
  bool _updated = false;
  int _dataAge = 0;
  bool _inRange = false, _over = false;
  double _glowAlpha = 0;  // the opacity of the range glow
  double posX = 0, posY = 0;  // where the window's field shows the cell
  bool _processed = false;
  int depth = 0;

  // As the rest of the game reads the cell.
  int cellX() const { return X; }
  int cellY() const { return Y; }
  void setCellXY(int x, int y) { X = x, Y = y; }
  bool isMainBase() const { return _baseType == 2; }
  std::string terrain() const override { return _terrain; }
  // Read by the visitor panel and the popups; set from the record.
  bool isLocked() const override { return _isLocked; }
  bool isDestroyed() const override { return _isDestroyed; }
  void setLocked(bool on) { _isLocked = on; }
  bool online = false, isProtected = false;
  std::int64_t truce = 0;
  bool isDirty = false;

  int allianceID() const { return _allianceID; }
  int mine() const { return _mine; }
  std::int64_t userID() const { return _userID; }
  const std::string& name() const { return _name; }
  int level() const { return _level; }
  int damage() const { return _damage; }
  bool water() const { return _water; }
  bool friendYard() const { return _friend != 0; }
  std::int64_t invitePendingID() const { return _invitePendingID; }
  // The user id of the player who holds the cell now, 0 when free.
  std::int64_t locked() const { return _locked; }
  // The owner's alliance when the map's alliance records know it.
  const std::shared_ptr<AllyInfo>& alliance() const { return _alliance; }
  void setAlliance(std::shared_ptr<AllyInfo> alliance) { _alliance = std::move(alliance); }
  // The name bar's frame for a relation code.
  static const char* relationBar(int relationship);
  bool workerBusy() const { return _workerBusy; }
  const std::string& portrait() const { return _pic_square; }
  double socialID() const { return _socialID; }
  double value() const { return _value; }
  std::int64_t flingerRange() const { return _flingerRange.Get(); }
  std::int64_t flingerLevel() const { return _flingerLevel.Get(); }
  std::int64_t catapult() const { return _catapult.Get(); }
  void destroyed(int d);
  // A migration invitation's thread id (1 while one was just sent), its marker with it.
  void invitePendingID(std::int64_t id) {
    _invitePendingID = id;
    Update();
  }

  // The two forms of the resources and of the housing record.
  HolderSet& resources() { return _resources; }
  Json& hpResources() { return _hpResources; }
  HousingRecord& monsterData() { return _monsterData; }
  Json& hpMonsterData() { return *_hpMonsterData; }
  HolderSet& monsters() { return _monsterData.housed; }
  Json& hpMonsters() { return (*_hpMonsterData)["housed"]; }
  // Sets a housed count in both forms (0 or below removes it).
  void setMonsterCount(const std::string& id, std::int64_t count);

  const Look& look() const { return look_; }
  // The cell as a display object: built by the map window for its tiles (a current cell
  // made without the window draws nothing). Its hit area routes the mouse to Over, Out and
  // Click; every change of the look is drawn into it.
  static constexpr const char* kArt = "MapRoomCell_CLIP";
  const clips::LibraryClipPtr& buildArt();
  const clips::LibraryClipPtr& art() const { return art_; }
  // Draws the look and the glow's opacity into the art (nothing without art).
  void drawArt();
  // Removes the art's mouse handlers (the hit area's and the invitation prompt's).
  void cleanupArt();
  // The record the cell applied (null before its first Setup).
  const Record& record() const { return record_; }

 private:
  void setupHousing(std::int64_t now);
  void drawTerrain();
  void drawOwner();
  void setupAlliance();
  int glowFrame() const;
  bool invitingYard() const;

  int _allianceID = 0;
  std::shared_ptr<AllyInfo> _alliance;
  int _mine = 0;
  double _socialID = 0;
  std::string _pic_square;
  std::int64_t _userID = 0;
  int _friend = 0;
  std::string _name;
  HolderSet _resources;
  Json _hpResources = Json::object();
  HousingRecord _monsterData;
  std::shared_ptr<Json> _hpMonsterData = std::make_shared<Json>(Json::object());
  SecNum _flingerRange, _flingerLevel, _catapult;
  int _level = 0;
  bool _water = false;
  std::int64_t _locked = 0;
  bool _isLocked = false, _isDestroyed = false;
  std::int64_t _invitePendingID = 0;
  int _damage = 0;
  bool _workerBusy = false;
  std::string _terrain;
  double _value = 0;
  Record record_;
  Look look_;
  clips::LibraryClipPtr art_;
  struct ArtParts;
  std::shared_ptr<ArtParts> parts_;
  // What the art shows now, so that drawing an unchanged look touches nothing.
  Look drawn_;
  double drawnGlowAlpha_ = -1;
  int drawnLevel_ = -1;
};

}  // namespace qf
