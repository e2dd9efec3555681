/*
 * Shows a map cell's owner and place in a popup whose kind decides its title, its buttons and how
 * it leaves the map. After create, Setup supplies the cell, sets up the buttons and draws the
 * text; Update redraws the text from the same cell. Button clicks lead to Action, which loads the
 * yard, or Bookmark, which hands over to the window's callback.
 */
#include "maproom_advanced/MapCellPopup.hpp"

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

std::shared_ptr<MapCellPopup> MapCellPopup::create(Kind kind) {
  clips::ClipLibrary& lib = uiLibrary();
  // The art is bound to this class once, on first use, and must be bound before the library can
  // create it as a MapCellPopup.
  if (!lib.bound(kArt)) lib.bind<MapCellPopup>(kArt);
  auto popup = lib.create<MapCellPopup>(kArt);
  popup->kind_ = kind;
  return popup;
}

void MapCellPopup::wire(const char* name, void (MapCellPopup::*action)()) {
  auto button = child<Button>(name);
  // Setup can run again on the same popup; without this, one click would act several times.
  button->removeEventListeners(events::kClick);
  // The popup holds its button and the button its listener, so a strong pointer here would keep
  // the popup alive in a cycle.
  std::weak_ptr<MapCellPopup> weak = std::static_pointer_cast<MapCellPopup>(shared_from_this());
  button->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto p = weak.lock()) ((*p).*action)();
  });
}

// Needs a cell, which Update checks first. The name is escaped because the result is set as HTML
// text.
std::string MapCellPopup::title() const {
  const MapRoomCell& c = *cell_;
  const Json name{{"v1", escapeHtml(c.name())}};
  switch (kind_) {
    case Kind::Mine: return KEYS::Get(c.baseType() == 3 ? "map_outpostowner" : "map_yardowner", name);
    case Kind::Enemy:
    case Kind::ViewOnly: return "<b>" + escapeHtml(c.name()) + "</b>";
    case Kind::MonstersA:
    case Kind::MonstersB: return KEYS::Get("map_transfer_title");
    case Kind::Attack: return KEYS::Get("map_attack_title", name);
    case Kind::RelocateMe: return KEYS::Get("map_relocate_title");
    case Kind::BookmarkAdd: return KEYS::Get("map_bookmark_title");
  }
  return "";
}

void MapCellPopup::Setup(std::shared_ptr<MapRoomCell> cell, bool flag) {
  cell_ = std::move(cell);
  flag_ = flag;
  const bool leaves = kind_ == Kind::Mine || kind_ == Kind::Enemy || kind_ == Kind::ViewOnly;
  auto action = child<Button>("bAction");
  auto bookmark = child<Button>("bBookmark");
  action->setVisible(leaves);
  bookmark->setVisible(kind_ == Kind::Mine || kind_ == Kind::Enemy);
  if (leaves) {
    const bool helps = kind_ == Kind::Enemy && cell_ && cell_->friendYard();
    action->SetupKey(kind_ == Kind::Mine ? "map_btn_openyard" : helps ? "map_btn_help" : "map_btn_view");
    wire("bAction", &MapCellPopup::Action);
  }
  if (bookmark->visible()) {
    bookmark->SetupKey("map_btn_bookmark");
    wire("bBookmark", &MapCellPopup::Bookmark);
  }
  Update();
}

bool MapCellPopup::Update() {
  if (!cell_) return false;
  child<TextField>("tTitle")->setHtmlText(title());
  // Heights are shown relative to 100, so a cell of height 125 reads 25.
  child<TextField>("tBody")->setHtmlText(KEYS::Get(
      "map_cellinfo", Json{{"v1", cell_->X}, {"v2", cell_->Y}, {"v3", static_cast<int>(cell_->cellHeight()) - 100}}));
  return true;
}

void MapCellPopup::Cleanup() {
  for (const char* name : {"bAction", "bBookmark"}) child<Button>(name)->removeEventListeners(events::kClick);
  onHide = nullptr;
  onBookmark = nullptr;
}

// Leaves the map for the cell's yard: the cell becomes the current cell the loader reads.
void MapCellPopup::Action() {
  if (!cell_) return;
  // A copy of its own keeps the cell alive to the end, whatever the calls below do to cell_.
  const std::shared_ptr<MapRoomCell> cell = cell_;
  const int yardType = cell->baseType() == 3 ? static_cast<int>(EnumYardType::OUTPOST) : -1;
  if (kind_ == Kind::Mine) {
    if (cell->isLocked()) {
      GLOBAL::Message(KEYS::Get("newmap_attacked"));
      return;
    }
    GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
    BASE::LoadBase("", 0, cell->baseID(), "build", false,
                   cell->baseType() == 3 ? yardType : static_cast<int>(EnumYardType::MAIN_YARD));
    return;
  }
  if (kind_ == Kind::ViewOnly) MapRoom::HideFromViewOnly();
  // Type 1 takes precedence over the friend check, so such a cell opens as "wmview" even from an
  // Enemy popup.
  const std::string mode = cell->baseType() == 1 ? "wmview" : kind_ == Kind::Enemy && cell->friendYard() ? "help" : "view";
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  BASE::LoadBase("", static_cast<double>(cell->userID()), cell->baseID(), mode, false, yardType);
}

void MapCellPopup::Bookmark() {
  if (!cell_) return;
  // Set before the callback, so that the position is already in place when the window reacts.
  MapRoom::_currentPosition() = Point{static_cast<double>(cell_->X), static_cast<double>(cell_->Y)};
  // Called through a copy, because the callback may lead to Cleanup, which clears onBookmark while
  // it would still be running.
  if (auto f = onBookmark) f();
}

}  // namespace qf
