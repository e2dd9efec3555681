/*
 * Fills a popup from a map cell and opens that cell's yard for viewing. Create wires the one
 * button, Setup stores the cell and fills the texts and portrait, and View leaves the map and
 * loads the base. ButtonInfo and View use the stored cell and do nothing without one.
 */
#include "maproom_advanced/PopupInfoViewOnly.hpp"

#include "maproom_advanced/CellBonus.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/TextFit.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kViewOnlyRings = 10;
// The owner's line keeps to its one line: a long name is set smaller, down to this.
constexpr double kSmallestNameSize = 9;

}  // namespace

std::shared_ptr<PopupInfoViewOnly> PopupInfoViewOnly::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupInfoViewOnly>(kArt);
  auto popup = lib.create<PopupInfoViewOnly>(kArt);
  auto view = popup->child<Button>("bView");
  view->SetupKey("map_view_btn");
  std::weak_ptr<PopupInfoViewOnly> weak = popup;
  view->addEventListener(events::kClick, [weak](Event&) {
    if (auto p = weak.lock()) p->View();
  });
  view->addEventListener(events::kMouseOver, [weak](Event&) {
    if (auto p = weak.lock()) p->ButtonInfo();
  });
  return popup;
}

// The old portrait is cleared before the null test, so it does not remain when there is no cell.
void PopupInfoViewOnly::Setup(const std::shared_ptr<MapRoomCell>& cell, bool) {
  _cell = cell;
  _profilePic.clear();
  if (!_cell) return;
  const MapRoomCell& c = *_cell;
  child<TextField>("tLabel1")->setHtmlText(boldMarkup(KEYS::Get("popup_label_namelocheight")));
  child<TextField>("tLabel2")->setHtmlText(boldMarkup(KEYS::Get("popup_label_thisyardhas")));
  const Json name{{"v1", escapeHtml(c.name())}};
  // Base type 3 is named as an outpost and 2 as a yard; any other type is named as a tribe.
  std::string line = KEYS::Get(c.baseType() == 3 ? "map_outpostowner" : c.baseType() == 2 ? "map_yardowner" : "ai_tribe", name);
  // Type 2 never gets the destroyed note, even when isDestroyed is true.
  if (c.isDestroyed() && c.baseType() != 2) line += " (" + KEYS::Get("newmap_inf_destroyed") + ")";
  auto owner = child<TextField>("tName");
  owner->setHtmlText(boldMarkup(line));
  // Has to follow setHtmlText, since the fit depends on the line just set.
  fitOnOneLine(*owner, kSmallestNameSize);
  _profilePic.show(c, path<Sprite>("mcProfilePic.mcBG"));
  child<TextField>("tLocation")->setHtmlText(cellLocation(c.X, c.Y));
  child<TextField>("tHeight")->setHtmlText(cellHeightText(c.cellHeight()));
  child<TextField>("tBonus")->setHtmlText(
      CellBonus::of(c.baseType(), c.cellHeight(), static_cast<double>(GLOBAL::_averageAltitude().Get())).lines());
  ButtonInfo();
}

void PopupInfoViewOnly::ButtonInfo() {
  if (!_cell) return;
  child<TextField>("txtButtonInfo")->setHtmlText(KEYS::Get("newmap_view", Json{{"v1", escapeHtml(_cell->name())}}));
  auto view = child<Button>("bView");
  // Sets the arrow directly, without a slide: a button at x = 100 and 80 wide puts it at 135.
  child<DisplayObject>("mcArrow")->setX(view->x() + view->width() / 2 - 5);
}

void PopupInfoViewOnly::Hide() {
  // The portrait is dropped here as well as in Setup, so a hidden popup does not keep it.
  _profilePic.clear();
  if (const auto& window = MapRoom::_mc()) window->HideInfoViewOnly();
}

void PopupInfoViewOnly::Cleanup() { child<frame>("mcFrame")->Clear(); }

void PopupInfoViewOnly::View() {
  if (!_cell) return;
  // Leaving the map may release this popup, so the cell and the popup itself are held until the
  // load has been started.
  const std::shared_ptr<MapRoomCell> cell = _cell;
  const std::shared_ptr<PopupInfoViewOnly> keep = std::static_pointer_cast<PopupInfoViewOnly>(shared_from_this());
  MapRoom::HideFromViewOnly();
  // The range is filled only if there is still a window after the call above.
  if (const auto& window = MapRoom::_mc())
    GLOBAL::_attackerCellsInRange() = window->GetCellsInRange(cell->X, cell->Y, kViewOnlyRings);
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  const bool tribe = cell->baseType() == 1, outpost = cell->baseType() == 3;
  // Type 1 is loaded in "wmview" mode, the others in "view". Only type 3 is passed as an outpost.
  BASE::LoadBase("", 0, cell->baseID(), tribe ? "wmview" : "view", false,
                 static_cast<int>(outpost ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD));
}

}  // namespace qf
