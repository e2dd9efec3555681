#pragma once
// The second-generation map window: a framed map area in which a field of recycled hexagonal
// cells scrolls over a world that wraps at all four edges, the holders of the side panel and
// of the power-up icons, and the host of every popup a cell opens. The controller builds it
// around a point, puts it on a layer, updates it when zones arrive, ticks it once a game
// second and cleans it up.
//
// The hex range query: the cells within a number of hex steps of a cell, ring after ring in
// a fixed order (the attack takes flung monsters from the player's cells in that order), and
// the glow of the cells the flingers of the player's yards reach.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

#include "shell/GlobalMembers.hpp"  // CellData
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class IMapRoomCell;
class MapRoomCell;


class PopupAttackA;
class PopupMonstersA;
class PopupMonstersB;
class PopupInfoEnemy;
class PopupInfoMine;
class PopupInfoViewOnly;
class PopupRelocateMe;
class MapRoomBookmark;
class MapRoomPopupJump;
class PopupNewBookmark;
class bubblepopupBuff;

class MapRoomPopup : public std::enable_shared_from_this<MapRoomPopup> {
 public:
  static constexpr const char* kArt = "MapRoomPopup_CLIP";
  // The window art: the frames' close, help and full-screen buttons reach the window here.
  class Art;

  MapRoomPopup();
  ~MapRoomPopup();
  std::shared_ptr<Sprite> mc;  // what goes on the layer: the window's art

  // The window the relocation popup closes the map through; made on first use, never shown.
  static const std::shared_ptr<MapRoomPopup>& instance();

  // Lays the window out for the stage's display state and builds the field around the point.
  void Setup(Point home);
  // The update cycle: recycles the cells that scrolled out to the other side, gives cells
  // whose data is due their records, orders the field and lights the flingers' range.
  void Update(bool force = false);
  // Once a game second: every cell's second, then an update.
  void Tick();
  // Rebuilds the field around a world point.
  void JumpTo(Point p);
  // The field as the mouse moves it: a press, moves, the release anywhere.
  void ContainerClick(Point pointer);
  void ContainerMove(Point pointer);
  void ContainerRelease();

  // The cell popups; each Show adds one blocker over the window, its Hide removes one.
  // The hover panel: the owner, alliance, status and place of the cell under the pointer.
  void ShowInfo(IMapRoomCell* cell);
  void ShowInfoMine(IMapRoomCell* cell);
  void ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange);
  void ShowInfoViewOnly(IMapRoomCell* cell, bool flag);
  void ShowMonstersA(IMapRoomCell* cell, bool flag);
  void ShowMonstersB(IMapRoomCell* cell);
  // The attack popup; refused with a message for a protected yard or one in truce.
  void ShowAttack(IMapRoomCell* cell);
  void ShowRelocateMePopup(IMapRoomCell* cell);
  // The new-bookmark popup for a cell, its frame's close and its save.
  void ShowBookmarkAddPopup(IMapRoomCell* cell);
  void HideInfoMine();
  void HideInfoEnemy();
  void HideInfoViewOnly();
  void HideMonstersA();
  void HideMonstersB();
  void HideAttack();
  void HideRelocateMePopup();
  void HideBookmarkAddPopup();
  void HideBookmarkAddPopupWithAdd();
  // The jump popup and the jump it asks for: a message, empty when the map moved.
  void JumpPopupShow();
  void JumpPopupHide();
  std::string JumpToCoordinate(const std::string& column, const std::string& row);
  // The bookmark menu beside its button; an entry selects or deletes its bookmark.
  void ShowBookmarkMenu();
  void HideBookmarkMenu();
  void BookmarkSelect(std::size_t position);
  void BookmarkRemove(std::size_t position);
  // The player's resources and outpost count (hidden on a view-only visit).
  void UpdateResourceDisplay();
  // The player's alliance power icons, three a row leftwards, and the bubble of the hovered one.
  void DisplayBuffs();
  void BuffShow(DisplayObject& icon);
  void BuffHide();
  // An invitation was just sent from the own cell card.
  void PendingInvite();

  // The frame's close: leaves the map for the yard last opened in build mode, else home.
  void Hide();
  // Leaves the map for the home yard after the main yard moved.
  void CloseMapRoomAfterMigration();
  // Releases what the window holds; harmless when repeated.
  void Cleanup();
  // The frame's full-screen button (after the display state switched) and a stage resize:
  // the controller rebuilds the window for the new state.
  void FullScreen();
  void Resize();
  void Help();
  bool onScreen() const { return mc->parent() != nullptr; }

  // The cells within `range` rings of (x, y): ring 1, then ring 2, ..., 3 × range × (range + 1)
  // entries; the centre is not among them.
  std::vector<CellData> GetCellsInRange(int x, int y, int range) const;
  // Lights the cell and every cell within `range` rings of it.
  void ShowRange(MapRoomCell& centre, int range);
  // The range step of an update: the glow of what the player's flingers reach.
  void UpdateRange();
  // The world positions of ring k around (x, y), in the query's order (not wrapped).
  static std::vector<Point> RingPositions(int x, int y, int k);
  static void RingPositions(int x, int y, int k, std::vector<Point>& out);

  std::vector<std::shared_ptr<MapRoomCell>> _cells;  // the field
  std::vector<MapRoomCell*> _sortArray;              // the field in drawing order
  std::shared_ptr<MapRoomCell> _fallbackHomeCell;    // never shown: the home yard off the field
  bool _dragged = false;
  bool _fullScreen = false;
  int _cellCountX = 0, _cellCountY = 0;
  Point _field;  // the field's position inside the map area (the scroll offset)
  static constexpr double kColumnStep = 112.5, kRowStep = 75;
  static constexpr int _cellWidth = 150, _cellHeight = 75;

  // The window's parts (null before Setup and after Cleanup).
  std::shared_ptr<Sprite> _cellContainer;
  const clips::LibraryClipPtr& art() const { return art_; }
  // The popups, made with the window and reused.
  std::shared_ptr<PopupInfoEnemy> _popupInfoEnemy;
  std::shared_ptr<PopupMonstersA> _popupMonsters;
  std::shared_ptr<PopupMonstersB> _popupMonstersB;
  std::shared_ptr<PopupAttackA> _popupAttackA;
  std::shared_ptr<PopupInfoMine> _popupInfoMine;
  std::shared_ptr<PopupInfoViewOnly> _popupInfoViewOnly;
  std::shared_ptr<PopupRelocateMe> _popupRelocateMe;
  std::shared_ptr<PopupNewBookmark> _popupBookmarkAdd;
  std::shared_ptr<MapRoomPopupJump> _popupJump;
  std::vector<std::shared_ptr<MapRoomBookmark>> _popupBookmarkMenu;
  bool _menuShown = false;
  std::shared_ptr<bubblepopupBuff> _popupBuff;

  bool setUp = false, cleanedUp = false, enemyInRange = false;
  int resorts = 0;
  Point centre;
  int updates = 0, forcedUpdates = 0, ticks = 0;
  std::vector<Point> jumps;
  // Every popup asked for (also those a drag or a refusal kept closed are not here).
  std::vector<IMapRoomCell*> enemyPopups, attackPopups;
  IMapRoomCell* hovered = nullptr;

 private:
  std::shared_ptr<MapRoomCell> GetCell(int x, int y) const;
  // The look-up by position through the index (built by buildIndex for the query).
  void buildIndex() const;
  MapRoomCell* lookUp(int x, int y) const;
  template <class F>
  void forEachInRange(int x, int y, int range, F&& visit) const {
    for (int k = 1; k <= range; ++k) {
      RingPositions(x, y, k, ring_);
      for (const Point& p : ring_) visit(lookUp(static_cast<int>(p.x), static_cast<int>(p.y)), k);
    }
  }
  void showRange(MapRoomCell& centre, int range);
  void GenerateCells(int cx, int cy);
  void layOut();
  void makePopups();
  void attachField();
  void detachField();
  // Puts the field's children in drawing order, moving only those out of place.
  void orderField();
  // Lays a blocker over the window and adds the popup; one already on the window stays as it is.
  bool present(const DisplayObjectPtr& popup);
  void close(const DisplayObjectPtr& popup);
  void closeBookmarkMenu() { HideBookmarkMenu(); }
  void wireSide();
  void unwireSide();
  void HideResourceDisplay();
  void updateBookmarksButton();
  void placeMenuEntries();
  // The portrait of a wild-monster tribe in the hover panel.
  void TribePic(const std::string& tribe);
  // A player's portrait in the hover panel: by social-network id from the picture service, or
  // from the cell's picture address when that lies under the content server's image root.
  // Each new fill drops the portrait still on its way.
  void ProfilePic(double socialId);
  void ProfilePicPortal(const std::string& address);
  void showPortrait(const std::string& address);
  GamePictureLoader portrait_;
  int infoShown_ = 0;  // counts hover panel fills: a portrait for an earlier one is dropped
  void leaveFor(bool friendlyYard);
  // Gives a cell its record from the zone store when its data is due.
  static void refresh(MapRoomCell& cell, bool force);
  Point _containerClickPoint, _containerStartPoint, _mouseClickPoint;
  bool _pressed = false;
  clips::LibraryClipPtr art_;
  mutable std::vector<int> index_;  // world position -> the field's cell, -1 none
  mutable std::vector<Point> ring_;
  ListenerId fieldDown_{}, fieldMove_{}, stageUp_{};
  std::weak_ptr<Stage> stageListened_;
};

}  // namespace qf
