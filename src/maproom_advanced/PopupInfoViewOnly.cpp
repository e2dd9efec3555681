#include "maproom_advanced/PopupInfoViewOnly.hpp"

#include "mailbox/SIGNS.hpp"
#include "maproom_advanced/CellBonus.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kViewOnlyRings = 10;

const char* tribePicture(const std::string& tribe) {
  static const std::pair<const char*, const char*> kPictures[] = {
      {"Dreadnought", "monsters/tribe_dideriver_50.v2.jpg"}, {"Dideriver", "monsters/tribe_dideriver_50.v2.jpg"},
      {"Zoda", "monsters/tribe_zoda_50.v2.jpg"},             {"Dizaradazuv", "monsters/tribe_dizaradazuv_50.v2.jpg"},
      {"Zeroviro", "monsters/tribe_zeroviro_50.v2.jpg"}};
  for (const auto& [name, file] : kPictures)
    if (tribe == name) return file;
  return nullptr;
}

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

void PopupInfoViewOnly::Setup(const std::shared_ptr<MapRoomCell>& cell, bool) {
  _cell = cell;
  ++filled_;
  if (!_cell) return;
  const MapRoomCell& c = *_cell;
  child<TextField>("tLabel1")->setHtmlText(boldMarkup(KEYS::Get("popup_label_namelocheight")));
  child<TextField>("tLabel2")->setHtmlText(boldMarkup(KEYS::Get("popup_label_thisyardhas")));
  const Json name{{"v1", escapeHtml(c.name())}};
  std::string line = KEYS::Get(c.baseType == 3 ? "map_outpostowner" : c.baseType == 2 ? "map_yardowner" : "ai_tribe", name);
  if (c.isDestroyed() && c.baseType != 2) line += " (" + KEYS::Get("newmap_inf_destroyed") + ")";
  child<TextField>("tName")->setHtmlText(boldMarkup(line));
  Portrait();
  child<TextField>("tLocation")->setHtmlText(cellLocation(c.X, c.Y));
  child<TextField>("tHeight")->setHtmlText(cellHeightText(c.cellHeight));
  child<TextField>("tBonus")->setHtmlText(
      CellBonus::of(c.baseType, c.cellHeight, static_cast<double>(GLOBAL::_averageAltitude().Get())).lines());
  ButtonInfo();
}

DisplayObjectPtr PopupInfoViewOnly::portrait() const {
  if (_profilePic) return _profilePic;
  return _profileBmp;
}

void PopupInfoViewOnly::removePortrait() {
  for (auto* p : {&_profilePic, &_profileBmp}) {
    if (*p) (*p)->removeFromParent();
    p->reset();
  }
  portraitKey_.clear();
}

void PopupInfoViewOnly::Portrait() {
  removePortrait();
  const MapRoomCell& c = *_cell;
  std::string key;
  const bool tribe = c.baseType == 1;
  if (tribe) {
    if (const char* file = tribePicture(c.name())) key = file;
  } else if (!GLOBAL::flagTruthy("appportal")) {
    // The address comes from the server, and so from another player: only pictures on the
    // content server are fetched.
    if (auto k = SIGNS::contentPictureKey(c.portrait())) key = *k;
  }
  if (key.empty()) return;
  portraitKey_ = key;
  std::weak_ptr<PopupInfoViewOnly> weak = std::static_pointer_cast<PopupInfoViewOnly>(shared_from_this());
  const int filled = filled_;
  ImageCache::GetImageWithCallBack(
      key, ImageCache::Plain([weak, filled, tribe](const std::string&, const Picture& picture) {
        auto self = weak.lock();
        if (!self || !picture || self->filled_ != filled) return;
        auto image = std::make_shared<Bitmap>(picture);
        if (!tribe) {
          image->setWidth(50);
          image->setHeight(50);
        }
        (tribe ? self->_profileBmp : self->_profilePic) = image;
        self->path<Sprite>("mcProfilePic.mcBG")->addChild(image);
      }));
}

void PopupInfoViewOnly::ButtonInfo() {
  if (!_cell) return;
  child<TextField>("txtButtonInfo")->setHtmlText(KEYS::Get("newmap_view", Json{{"v1", escapeHtml(_cell->name())}}));
  auto view = child<Button>("bView");
  child<DisplayObject>("mcArrow")->setX(view->x() + view->width() / 2 - 5);
}

void PopupInfoViewOnly::Hide() {
  removePortrait();
  ++filled_;
  if (const auto& window = MapRoom::_mc()) window->HideInfoViewOnly();
}

void PopupInfoViewOnly::Cleanup() { child<frame>("mcFrame")->Clear(); }

void PopupInfoViewOnly::View() {
  if (!_cell) return;
  const std::shared_ptr<MapRoomCell> cell = _cell;
  const std::shared_ptr<PopupInfoViewOnly> keep = std::static_pointer_cast<PopupInfoViewOnly>(shared_from_this());
  MapRoom::HideFromViewOnly();
  if (const auto& window = MapRoom::_mc())
    GLOBAL::_attackerCellsInRange() = window->GetCellsInRange(cell->X, cell->Y, kViewOnlyRings);
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  const bool tribe = cell->baseType == 1, outpost = cell->baseType == 3;
  BASE::LoadBase("", 0, cell->baseID, tribe ? "wmview" : "view", false,
                 static_cast<int>(outpost ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD));
}

}  // namespace qf
