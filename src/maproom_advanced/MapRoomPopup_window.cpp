// The map window itself: its layout in both display states, the field of cells as display
// objects, the drag, the update cycle, the cell popups and the ways out of the map.
#include <algorithm>
#include <cmath>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_advanced/PopupAttackA.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_advanced/PopupMonsters.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupInfoViewOnly.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "maproom_advanced/Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {

// The window's art: its frames find the window's close, help and full-screen here.
class MapRoomPopup::Art : public clips::LibraryClip, public FramedWindow, public IResizable {
 public:
  // Runs the map window by moving a fixed set of cells over the world instead of creating new ones
  // as it scrolls. Setup lays out the window, makes the popups, generates the cells and hangs them
  // into the masked area. A drag changes _field, and Update then moves cells that left one side to
  // the other, gives them new coordinates and fetches their records. _cells owns the cells, while
  // _sortArray holds plain pointers to them in drawing order, so both are filled and cleared
  // together. Cell popups go through present and close, which keep one blocker per open popup.
  std::weak_ptr<MapRoomPopup> owner;
  void Resize() override {
    if (auto w = owner.lock()) w->Resize();
  }
  bool offersHide() const override { return true; }
  void Hide() override {
    if (auto w = owner.lock()) w->Hide();
  }
  bool offersHelp() const override { return true; }
  void Help() override {
    if (auto w = owner.lock()) w->Help();
  }
  bool offersFullScreen() const override { return true; }
  void FullScreen() override {
    if (auto w = owner.lock()) w->FullScreen();
  }
};

namespace {

constexpr const char* kMapFrameArt = "map_frame1";
constexpr const char* kSideFrameArt = "map_frame2";
constexpr double kPopupX = 380, kPopupY = 260;

// Any state other than Normal counts as full screen, and a missing stage counts as windowed.
bool fullScreenStage() {
  const auto& stage = GLOBAL::stage();
  return stage && stage->displayState() != DisplayState::Normal;
}

// Corrects by one map size at most, so v must lie between -n and 2n - 1. With n = 800, -3 becomes
// 797 and 805 becomes 5. That is enough here because a cell moves by at most one field size at a
// time.
int wrapInto(int v, int n) {
  if (v < 0) v += n;
  if (v >= n) v -= n;
  return v;
}

clips::ClipLibrary& library() {
  clips::ClipLibrary& lib = uiLibrary();
  // The three classes are bound together, so finding the first one bound is enough to know about
  // the others.
  if (!lib.bound(MapRoomPopup::kArt)) {
    lib.bind<MapRoomPopup::Art>(MapRoomPopup::kArt);
    lib.bind<frame1>(kMapFrameArt);
    lib.bind<frame2>(kSideFrameArt);
  }
  return lib;
}

// Turns the plain pointer a cell passes into shared ownership for the popups. Gives null when the
// object is not a MapRoomCell or no shared pointer owns it.
std::shared_ptr<MapRoomCell> shared(IMapRoomCell* cell) {
  auto* c = dynamic_cast<MapRoomCell*>(cell);
  return c ? c->weak_from_this().lock() : nullptr;
}

// A popup's end with the window: its handlers go, then the popup.
template <class T>
void drop(std::shared_ptr<T>& popup) {
  if (!popup) return;
  popup->Cleanup();
  popup->removeFromParent();
  popup.reset();
}

// The window `instance` hands out, one per game context.
struct InstanceHolder {
  std::shared_ptr<MapRoomPopup> window;
};

}  // namespace

// mc and art_ are the same object. The art can't be given its owner yet, because weak_from_this is
// still empty in a constructor; Setup does that.
MapRoomPopup::MapRoomPopup() {
  art_ = library().build(kArt);
  mc = art_;
}

MapRoomPopup::~MapRoomPopup() = default;

const std::shared_ptr<MapRoomPopup>& MapRoomPopup::instance() {
  // Kept apart from the window the controller shows. Setup is called after make_shared, since it
  // takes weak pointers to the window.
  auto& held = GameContext::current().service<InstanceHolder>().window;
  if (!held) {
    held = std::make_shared<MapRoomPopup>();
    held->Setup(MapRoom::_homePoint());
  }
  return held;
}

// --- layout ---

void MapRoomPopup::Setup(Point home) {
  // The order matters: layOut decides _fullScreen, which sets the number of cells and their
  // offsets. GenerateCells fills _field and _sortArray, which attachField reads. wireSide places
  // the resource rows by the frame that layOut positioned.
  setUp = true;
  cleanedUp = false;
  centre = home;
  if (auto a = std::dynamic_pointer_cast<Art>(art_)) a->owner = weak_from_this();
  layOut();
  makePopups();
  wireSide();
  GenerateCells(static_cast<int>(home.x), static_cast<int>(home.y));
  attachField();
  MapRoom::LoadBookmarks();
  updateBookmarksButton();
}

void MapRoomPopup::layOut() {
  const auto& stage = GLOBAL::stage();
  const double width = std::min(stage ? stage->stageWidth() : 760, 1024);
  const double height = std::min(GLOBAL::GetGameHeight(), 768);
  // The root stands centred on the stage around the design area, so the area, centred on the
  // design area too, stands in the middle of the screen: a 720 high design put it 25 pixels
  // low, leaving a strip of the stage's colour above it and cutting its frame's foot off.
  const Rect& design = GLOBAL::_SCREENINIT();
  // Negative when the window is larger than the design area. For a design 760 wide and a stage of
  // 1024 or more, x is (760 - 1024) / 2 = -132.
  const Point origin{(design.width - width) / 2, (design.height - height) / 2};
  _fullScreen = fullScreenStage();
  Rect area{190, 20, 550, 480};
  Point side{20, 20};
  double buffDown = 30;
  if (_fullScreen) {
    // The width leaves room for the side panel on the left and a margin of 20 on the right: from
    // origin.x + 175, a width of width - 195 ends at origin.x + width - 20.
    area = Rect{origin.x + 175, origin.y + 20, width - 195, height - 40};
    side = Point{origin.x, origin.y + 20};
    buffDown = 28;
  }
  auto mapFrame = art_->child<frame1>("mcFrame");
  mapFrame->setPosition(area.x, area.y);
  mapFrame->setLayoutSize(area.width, area.height);
  auto mask = art_->child<Sprite>("mcMask");
  mask->setPosition(area.x, area.y);
  auto visibleMask = mask->getChild<DisplayObject>("mcMask");
  visibleMask->setWidth(area.width);
  visibleMask->setHeight(area.height);
  // The mask limits what is seen of the field; with its mouse off it does not take presses meant
  // for the cells below.
  visibleMask->setMouseEnabled(false);
  auto bg = mask->getChild<Sprite>("mcBG");
  bg->setMask(visibleMask);
  if (auto sea = bg->getChild<DisplayObject>("gSea")) {
    sea->setWidth(area.width);
    sea->setHeight(area.height);
  }
  auto sideFrame = art_->child<frame2>("mcFrame2");
  sideFrame->setPosition(side.x, side.y);
  sideFrame->setLayoutSize(160, area.height);
  art_->child<Sprite>("mcSide")->setPosition(side.x, side.y);
  art_->child<Sprite>("mcBuffHolder")->setPosition(area.x + area.width - 70, area.y + buffDown);
  // The side panel's buttons go with it into the full-screen layout.
  art_->child<DisplayObject>("bHome")->setPosition(side.x + 20, side.y + 200);
  art_->child<DisplayObject>("bJump")->setPosition(side.x + 80, side.y + 200);
  art_->child<DisplayObject>("bBookmarks")->setPosition(side.x + 20, side.y + 235);
  auto info = art_->child<Sprite>("mcInfo");
  info->setPosition(side.x + 20, side.y + 270);
  // Stays hidden until ShowInfo fills it for the first time.
  info->setVisible(false);
  mapFrame->Setup1(true, true, true, 0, 0);
  sideFrame->Setup(false);
}

// Makes the popups once per Setup, and each Show method refills the same object. They are not on
// the window yet, which present and close recognise by the parent.
void MapRoomPopup::makePopups() {
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  _popupInfoEnemy = PopupInfoEnemy::create();
  _popupAttackA = PopupAttackA::create();
  _popupMonsters = PopupMonstersA::create();
  _popupMonstersB = PopupMonstersB::create();
  _popupInfoMine = PopupInfoMine::Create();
  _popupInfoMine->setPosition(kPopupX, kPopupY);
  _popupInfoViewOnly = PopupInfoViewOnly::Create();
  _popupInfoViewOnly->setPosition(kPopupX, kPopupY);
  _popupRelocateMe = PopupRelocateMe::Create();
  _popupRelocateMe->setPosition(kPopupX, kPopupY);
  _popupBookmarkAdd = makeSideArt<PopupNewBookmark>();
  _popupBookmarkAdd->setPosition(kPopupX, kPopupY);
  _popupBookmarkAdd->onHide = [weak] {
    if (auto w = weak.lock()) w->HideBookmarkAddPopup();
  };
}

// --- the field ---

void MapRoomPopup::GenerateCells(int cx, int cy) {
  LOGGER::Log("log", "MapRoomPopup.GenerateCells " + std::to_string(cx) + "," + std::to_string(cy));
  // The field must come off the window before the cells go, because their art is still among its
  // children.
  detachField();
  for (auto it = _cells.rbegin(); it != _cells.rend(); ++it) (*it)->Cleanup();
  _cells.clear();
  _sortArray.clear();
  _cellCountX = _fullScreen ? 18 : 16;
  _cellCountY = _fullScreen ? 15 : 14;
  // The offsets keep index column 0 on an odd world x. Windowed, cx = 100 gives 0 + 100 - 5 = 95
  // and cx = 101 gives 0 + 101 - 4 = 97. Even index columns thus match odd world columns, and the
  // half-row shift below fits the same world columns wherever the map is centred.
  const bool odd = cx % 2 != 0;
  const int dx = _fullScreen ? (odd ? -8 : -7) : (odd ? -4 : -5);
  const int dy = _fullScreen ? -8 : -7;
  // Makes up for the different offsets, so the centre cell lands in nearly the same spot.
  // Windowed, an odd cx has its cell at index 4, position 0 + 209 = 209; an even cx has it at
  // index 5, position 112 + 101 = 213.
  _field = _fullScreen ? (odd ? Point{-125, 18} : Point{-9, 54}) : (odd ? Point{209, 7} : Point{101, 40});
  for (int i = 0; i < _cellCountX; ++i)
    for (int j = 0; j < _cellCountY; ++j) {
      auto c = std::make_shared<MapRoomCell>();
      c->posX = std::trunc(i * kColumnStep - 450);
      c->posY = std::trunc(j * kRowStep - 375) + (i % 2 == 0 ? kRowStep / 2 : 0);
      // Near an edge these coordinates can lie outside the map, such as 2 - 5 = -3. The next
      // Update wraps them.
      c->setCellXY(i + cx + dx, j + cy + dy);
      // Orders by row first and by column within a row, so lower cells are drawn over higher ones.
      // Cell (0, 0) at (-450, -337.5) gets -337950 and cell (1, 0) at (-337, -375) gets -375337,
      // so the second is drawn first.
      c->depth = static_cast<int>(c->posY * 1000 + c->posX);
      c->buildArt()->setPosition(c->posX, c->posY);
      _sortArray.push_back(c.get());
      _cells.push_back(std::move(c));
    }
  std::stable_sort(_sortArray.begin(), _sortArray.end(),
                   [](const MapRoomCell* a, const MapRoomCell* b) { return a->depth < b->depth; });
  // Held outside _cells, so it is neither drawn nor recycled. Update refreshes it so that the home
  // yard's data is at hand when the field is elsewhere.
  _fallbackHomeCell = std::make_shared<MapRoomCell>();
  const Point home = GLOBAL::_mapHome();
  _fallbackHomeCell->setCellXY(static_cast<int>(home.x), static_cast<int>(home.y));
}

void MapRoomPopup::attachField() {
  _cellContainer = std::make_shared<Sprite>();
  _cellContainer->setName("cellContainer");
  _cellContainer->setPosition(_field.x, _field.y);
  // Added in drawing order, so a child's index equals its place in _sortArray. orderField relies
  // on the container holding nothing else.
  for (MapRoomCell* c : _sortArray) _cellContainer->addChild(c->art());
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  fieldDown_ = _cellContainer->addEventListener(events::kMouseDown, [weak](Event& e) {
    auto* m = dynamic_cast<MouseEvent*>(&e);
    if (auto w = weak.lock(); w && m) w->ContainerClick(Point{m->stageX, m->stageY});
  });
  if (const auto& stage = GLOBAL::stage()) {
    stageListened_ = stage;
    // Listens on the stage because the button may be released outside the field. The stage is
    // remembered, so detachField takes the listener off the same one.
    stageUp_ = stage->addEventListener(events::kMouseUp, [weak](Event&) {
      if (auto w = weak.lock()) w->ContainerRelease();
    });
  }
  art_->path<Sprite>("mcMask.mcBG")->addChild(_cellContainer);
}

void MapRoomPopup::detachField() {
  // Done before the check for a container, so the stage listener goes even when no field is
  // attached. The emptied ids make a repeated call harmless.
  if (const auto stage = stageListened_.lock()) stage->removeEventListener(stageUp_);
  stageListened_.reset();
  stageUp_ = {};
  if (!_cellContainer) return;
  _cellContainer->removeEventListener(fieldDown_);
  _cellContainer->removeEventListener(fieldMove_);
  fieldDown_ = fieldMove_ = {};
  _cellContainer->removeChildren();
  _cellContainer->removeFromParent();
  _cellContainer.reset();
}

void MapRoomPopup::orderField() {
  if (!_cellContainer) return;
  for (std::size_t i = 0; i < _sortArray.size(); ++i) {
    const DisplayObject* art = _sortArray[i]->art().get();
    // Going upwards, the places below i are already final and a move to i does not disturb them.
    // Children already in place are skipped, as few cells usually move in one update.
    if (_cellContainer->getChildIndex(art) != static_cast<int>(i)) _cellContainer->setChildIndex(art, static_cast<int>(i));
  }
}

void MapRoomPopup::refresh(MapRoomCell& cell, bool force) {
  // A data age above 0 means the record is not due, and force does not override that. Force only
  // lets a cell that already has its record take a new one.
  if (cell._dataAge > 0 || (cell._updated && !force)) return;
  if (MapRoom::Record record = MapRoom::GetCell(cell.X, cell.Y)) cell.Setup(std::move(record));
}

void MapRoomPopup::Update(bool force) {
  ++updates;
  if (force) ++forcedUpdates;
  if (_fullScreen && !fullScreenStage()) {
    // Cleared before the controller is called, so an update during the rebuild does not come back
    // here. The return leaves the rest of the cycle to the rebuilt window.
    _fullScreen = false;
    MapRoomManager::instance().ResizeHandler();
    return;
  }
  if (_fallbackHomeCell) refresh(*_fallbackHomeCell, force);
  const int width = MapRoom::_mapWidth(), height = MapRoom::_mapHeight();
  // The size of the whole field, 16 × 112.5 = 1800 by 14 × 75 = 1050 when windowed. Moving a cell
  // by this much puts it exactly next to the opposite edge of the grid.
  const double w = _cellCountX * kColumnStep, h = _cellCountY * kRowStep;
  bool anyMoved = false;
  for (const auto& cell : _cells) {
    MapRoomCell& c = *cell;
    bool moved = false;
    int x = c.X, y = c.Y;
    // With w = 1800 the limit is 1237.5. A cell at posX 1237 with _field.x 209 stands at 1446, so
    // it moves to posX -563 and its world x drops by 16. It then stands at -354, inside the left
    // limit, so the check below does not move it back. Column counts are even, which keeps the
    // half-row shift matched to the world column.
    if (_field.x + c.posX > w - 562.5) {
      c.posX -= w;
      x -= _cellCountX;
      if (x < 0) x += width;
      moved = true;
    }
    if (_field.y + c.posY > h - 375) {
      c.posY -= h;
      y -= _cellCountY;
      if (y < 0) y += height;
      moved = true;
    }
    if (_field.x + c.posX < -562.5) {
      c.posX += w;
      x += _cellCountX;
      if (x > width - 1) x -= width;
      moved = true;
    }
    if (_field.y + c.posY < -375) {
      c.posY += h;
      y += _cellCountY;
      if (y > height - 1) y -= height;
      moved = true;
    }
    x = wrapInto(x, width);
    y = wrapInto(y, height);
    // Also catches a cell that stayed in its place but whose coordinates were wrapped, as happens
    // in the first update after GenerateCells near an edge.
    if (x != c.X || y != c.Y) moved = true;
    c.setCellXY(x, y);
    if (moved) {
      // Comes after the new coordinates are set and before refresh, which looks up the record by
      // them and decides by the cell's age and _updated.
      c.Reset();
      if (c.art()) c.art()->setPosition(c.posX, c.posY);
      anyMoved = true;
    }
    refresh(c, force);
    c.depth = static_cast<int>(c.posY * 1000 + c.posX);
  }
  // Depth depends on the cell's own position, which a drag leaves alone because the container
  // moves instead. The order can therefore change only when a cell was recycled.
  if (anyMoved) {
    std::stable_sort(_sortArray.begin(), _sortArray.end(),
                     [](const MapRoomCell* a, const MapRoomCell* b) { return a->depth < b->depth; });
    orderField();
    ++resorts;
  }
  if (_popupInfoMine && _popupInfoMine->parent() == mc.get()) _popupInfoMine->Update();
  if (_popupAttackA && _popupAttackA->parent() == mc.get()) _popupAttackA->Update();
  UpdateRange();
  updateBookmarksButton();
  DisplayBuffs();
  // Drawing comes last, when the records and the flingers' range are settled for this cycle.
  for (const auto& c : _cells) c->drawArt();
}

void MapRoomPopup::Tick() {
  ++ticks;
  UpdateResourceDisplay();
  // The cells count their second before the update, so that Update works with the ages they have
  // now.
  for (const auto& c : _cells) c->Tick();
  Update();
}

void MapRoomPopup::JumpTo(Point p) {
  jumps.push_back(p);
  GenerateCells(static_cast<int>(p.x), static_cast<int>(p.y));
  // GenerateCells has removed the old container, so the new cells need one. The update that
  // follows wraps their coordinates and fetches their records.
  if (art_) attachField();
  Update();
}

// --- the drag ---

void MapRoomPopup::ContainerClick(Point pointer) {
  _dragged = false;
  _pressed = true;
  _containerClickPoint = _containerStartPoint = _field;
  _mouseClickPoint = pointer;
  // Movement is listened to only between press and release; the check prevents a second listener
  // when a release was missed.
  if (_cellContainer && !fieldMove_) {
    const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
    fieldMove_ = _cellContainer->addEventListener(events::kMouseMove, [weak](Event& e) {
      auto* m = dynamic_cast<MouseEvent*>(&e);
      if (auto w = weak.lock(); w && m) w->ContainerMove(Point{m->stageX, m->stageY});
    });
  }
}

void MapRoomPopup::ContainerMove(Point pointer) {
  if (!_pressed) return;
  // Computed from the press point each time, not from the last move, so rounding does not add up.
  // With the field at (209, 7), a press at (300, 200) and the pointer now at (312, 195), the field
  // goes to (221, 2).
  const Point to{std::trunc(_containerClickPoint.x + pointer.x - _mouseClickPoint.x),
                 std::trunc(_containerClickPoint.y + pointer.y - _mouseClickPoint.y)};
  if (!(to == _field)) {
    _field = to;
    if (_cellContainer) _cellContainer->setPosition(to.x, to.y);
  }
  // Up to 10 pixels still count as a click. A move by (12, -5) is 13 long and counts as a drag,
  // and moving back does not undo it.
  if (std::hypot(to.x - _containerStartPoint.x, to.y - _containerStartPoint.y) > 10) _dragged = true;
  Update();
}

void MapRoomPopup::ContainerRelease() {
  if (_cellContainer && fieldMove_) _cellContainer->removeEventListener(fieldMove_);
  fieldMove_ = {};
  _pressed = false;
  _dragged = false;
}

// --- the popups ---

bool MapRoomPopup::present(const DisplayObjectPtr& popup) {
  // Once on the window, a popup is not covered by a second blocker of its own.
  if (!popup || popup->parent() == mc.get()) return false;
  GLOBAL::BlockerAdd(mc);
  mc->addChild(popup);
  return true;
}

// Closes a popup that is open; a popup that is not on the window leaves the blockers alone.
void MapRoomPopup::close(const DisplayObjectPtr& popup) {
  if (!popup || popup->parent() != mc.get()) return;
  GLOBAL::BlockerRemove();
  mc->removeChild(popup);
  SOUNDS::Play("close");
}

// A press that became a drag opens nothing. The mark is cleared either way, so it affects one
// request only.
void MapRoomPopup::ShowInfoMine(IMapRoomCell* cell) {
  closeBookmarkMenu();
  if (!_dragged && _popupInfoMine) {
    SOUNDS::Play("click1");
    _popupInfoMine->Setup(shared(cell));
    present(_popupInfoMine);
  }
  _dragged = false;
}

void MapRoomPopup::PendingInvite() {
  if (_popupInfoMine) _popupInfoMine->PendingInvite();
}

void MapRoomPopup::ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange) {
  closeBookmarkMenu();
  if (!_dragged) {
    enemyPopups.push_back(cell);
    enemyInRange = flingerInRange;
    if (_popupInfoEnemy) {
      SOUNDS::Play("click1");
      _popupInfoEnemy->Setup(shared(cell), flingerInRange);
      present(_popupInfoEnemy);
    }
  }
  _dragged = false;
}

// Leaves the bookmark menu alone, as the bookmarks button does not open it on a view-only visit.
void MapRoomPopup::ShowInfoViewOnly(IMapRoomCell* cell, bool flag) {
  if (!_dragged && _popupInfoViewOnly) {
    SOUNDS::Play("click1");
    _popupInfoViewOnly->Setup(shared(cell), flag);
    present(_popupInfoViewOnly);
  }
  _dragged = false;
}

void MapRoomPopup::ShowMonstersA(IMapRoomCell* cell, bool flag) {
  closeBookmarkMenu();
  // Closed first, so its blocker is removed before the monster popup lays its own.
  HideInfoMine();
  if (!_popupMonsters) return;
  SOUNDS::Play("click1");
  _popupMonsters->Setup(shared(cell), flag);
  present(_popupMonsters);
}

void MapRoomPopup::ShowMonstersB(IMapRoomCell* cell) {
  closeBookmarkMenu();
  if (!_popupMonstersB) return;
  SOUNDS::Play("click1");
  _popupMonstersB->Setup(MapRoom::transferPopups().confirmChoice, shared(cell));
  present(_popupMonstersB);
}

void MapRoomPopup::ShowAttack(IMapRoomCell* cell) {
  SOUNDS::Play("click1");
  closeBookmarkMenu();
  if (auto* c = dynamic_cast<MapRoomCell*>(cell)) {
    if (c->isProtected) {
      GLOBAL::Message(KEYS::Get("newmap_dp"));
      return;
    }
    // The truce is an end time compared with the current second, so a truce equal to now no longer
    // refuses the attack. Refused attacks return before they are added to attackPopups.
    if (c->truce > GLOBAL::Timestamp()) {
      GLOBAL::Message(KEYS::Get("newmap_truce"));
      return;
    }
  }
  attackPopups.push_back(cell);
  if (!_popupAttackA) return;
  _popupAttackA->Setup(shared(cell));
  present(_popupAttackA);
}

void MapRoomPopup::ShowRelocateMePopup(IMapRoomCell* cell) {
  if (!_popupRelocateMe) return;
  SOUNDS::Play("click1");
  _popupRelocateMe->Setup(shared(cell), "outpost");
  // Marked only when present has just laid a blocker. Closing goes through the popup's own Hide,
  // not through close.
  if (present(_popupRelocateMe)) _popupRelocateMe->blocked = true;
}

void MapRoomPopup::HideInfoMine() { close(_popupInfoMine); }
void MapRoomPopup::HideInfoEnemy() { close(_popupInfoEnemy); }
void MapRoomPopup::HideInfoViewOnly() { close(_popupInfoViewOnly); }
void MapRoomPopup::HideMonstersA() { close(_popupMonsters); }
void MapRoomPopup::HideMonstersB() { close(_popupMonstersB); }
void MapRoomPopup::HideAttack() { close(_popupAttackA); }
void MapRoomPopup::HideRelocateMePopup() {
  if (_popupRelocateMe && _popupRelocateMe->parent() == mc.get()) _popupRelocateMe->Hide();
}

// --- leaving ---

void MapRoomPopup::leaveFor(bool friendlyYard) {
  // Loading a yard closes the map room, which drops the controller's hold on this window.
  const std::shared_ptr<MapRoomPopup> keep = weak_from_this().lock();
  GLOBAL::_attackerCellsInRange().clear();
  // Goes back to the friendly yard when one was loaded, and to the main yard otherwise. The yard
  // type is set before LoadBase so that both agree during the load.
  if (friendlyYard && BASE::_loadedFriendlyBaseID() != 0) {
    BASE::yardType() = BASE::_loadedYardType();
    BASE::LoadBase("", 0, BASE::_loadedFriendlyBaseID(), "build", false, static_cast<int>(BASE::_loadedYardType()));
  } else {
    BASE::yardType() = EnumYardType::MAIN_YARD;
    BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, static_cast<int>(EnumYardType::MAIN_YARD));
  }
}

void MapRoomPopup::Hide() {
  // leaveFor has a hold of its own, but it ends when that method returns. This one keeps the
  // window alive for the cleanup that follows.
  const std::shared_ptr<MapRoomPopup> keep = weak_from_this().lock();
  leaveFor(true);
  SOUNDS::Play("close");
  Cleanup();
  MapRoomManager::instance().Hide();
}

void MapRoomPopup::CloseMapRoomAfterMigration() {
  const std::shared_ptr<MapRoomPopup> keep = weak_from_this().lock();
  leaveFor(false);
  Cleanup();
  MapRoomManager::instance().Hide();
}

void MapRoomPopup::Cleanup() {
  cleanedUp = true;
  // Popups go before the cells they were set up with. drop skips a null pointer, so a second
  // Cleanup finds nothing left to do here.
  drop(_popupInfoEnemy);
  drop(_popupAttackA);
  drop(_popupMonsters);
  drop(_popupMonstersB);
  drop(_popupInfoMine);
  drop(_popupInfoViewOnly);
  drop(_popupRelocateMe);
  if (_popupBookmarkAdd) {
    _popupBookmarkAdd->Cleanup();
    _popupBookmarkAdd->removeFromParent();
    _popupBookmarkAdd.reset();
  }
  HideBookmarkMenu();
  _popupBookmarkMenu.clear();
  JumpPopupHide();
  unwireSide();
  BuffHide();
  if (art_) {
    art_->child<frame1>("mcFrame")->Clear();
    art_->child<frame2>("mcFrame2")->Clear();
  }
  // Takes the cells' art out of the container before the cells are cleaned up, as GenerateCells
  // does.
  detachField();
  for (auto it = _cells.rbegin(); it != _cells.rend(); ++it) (*it)->Cleanup();
  _cells.clear();
  _sortArray.clear();
}

// --- display state ---

void MapRoomPopup::FullScreen() {
  // Stored before the controller is called, so a Resize arriving for the same switch sees no
  // difference and does not ask for another rebuild.
  _fullScreen = fullScreenStage();
  MapRoomManager::instance().ResizeHandler();
}

void MapRoomPopup::Resize() {
  // A resize that keeps the display state leaves the window as it is; only a change between
  // windowed and full screen asks for a rebuild.
  if (fullScreenStage() != _fullScreen) MapRoomManager::instance().ResizeHandler();
}

void MapRoomPopup::Help() {
  CallTrace::note("Tutorial.ForceShowAll");
  Tutorial::ForceShowAll();
}

}  // namespace qf
