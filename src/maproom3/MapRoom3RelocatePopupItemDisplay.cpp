/*
 * Shows one friend and turns a press of the row's button into a relocation request. Create makes
 * the clip and fill sets its texts, starts the portrait load and connects the button; pressed
 * hands the friend's user id to the relocation window, which asks for confirmation. The picture
 * may arrive at any time, so the row and its portrait are reached through weak pointers. Clear
 * undoes the connections and drops the record.
 */
#include "maproom3/MapRoom3RelocatePopupItemDisplay.hpp"

#include "maproom3/MapRoom3RelocatePopup.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

std::shared_ptr<MapRoom3RelocatePopupItemDisplay> MapRoom3RelocatePopupItemDisplay::Create(
    std::shared_ptr<MapRoom3FriendData> record) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MapRoom3RelocatePopupItemDisplay>(kArt);
  auto row = lib.create<MapRoom3RelocatePopupItemDisplay>(kArt);
  row->fill(std::move(record));
  return row;
}

MapRoom3RelocatePopupItemDisplay::~MapRoom3RelocatePopupItemDisplay() = default;

std::shared_ptr<Button> MapRoom3RelocatePopupItemDisplay::relocateButton() const {
  return child<Button>("relocateButton");
}
std::shared_ptr<TextField> MapRoom3RelocatePopupItemDisplay::nameText() const { return child<TextField>("nameText"); }
std::shared_ptr<TextField> MapRoom3RelocatePopupItemDisplay::worldText() const { return child<TextField>("worldText"); }
std::shared_ptr<TextField> MapRoom3RelocatePopupItemDisplay::coordinatesText() const {
  return child<TextField>("coordinatesText");
}
std::shared_ptr<TextField> MapRoom3RelocatePopupItemDisplay::levelText() const {
  return path<TextField>("levelIcon.lv_txt");
}

void MapRoom3RelocatePopupItemDisplay::fill(std::shared_ptr<MapRoom3FriendData> record) {
  m_Record = std::move(record);
  const MapRoom3FriendData& friendData = *m_Record;
  loadPortrait();
  levelText()->setHtmlText(boldMarkup(std::to_string(friendData.level)));
  // The name comes from the server and goes into HTML text, so it is escaped before the bold
  // markup is put around it.
  nameText()->setHtmlText(boldMarkup(escapeHtml(friendData.name)));
  worldText()->setHtmlText(boldMarkup(
      friendData.isInPlayersWorld ? KEYS::Get("mr3_relocate_main_yard_same")
                                  : KEYS::Get("mr3_relocate_main_yard_world", value::Json{{"v1", friendData.world}})));
  coordinatesText()->setText("(" + std::to_string(friendData.baseX) + "," + std::to_string(friendData.baseY) + ")");
  // Without both x and y in the entry, the coordinates may be mere defaults such as (0,0), so they
  // are hidden and the world text moves up level with the name.
  if (!friendData.isInPlayersWorld) {
    worldText()->setY(nameText()->y());
    coordinatesText()->setVisible(false);
  }
  for (const auto& text : {levelText(), nameText(), worldText(), coordinatesText()}) text->setMouseEnabled(false);

  const std::shared_ptr<Button> button = relocateButton();
  button->SetupKey("btn_moveHere");
  button->Enabled(friendData.hasUserId);
  // The button belongs to the row, so a strong capture would keep the row alive through its own
  // listener.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  m_OnPress = button->addEventListener(events::kClick, [weak](Event&) {
    if (auto row = std::dynamic_pointer_cast<MapRoom3RelocatePopupItemDisplay>(weak.lock())) row->pressed();
  });
}

void MapRoom3RelocatePopupItemDisplay::loadPortrait() {
  auto holder = child<Sprite>("imageHolder");
  auto image = std::make_shared<Bitmap>();
  // Hidden until a picture has been set and sized.
  image->setVisible(false);
  holder->addChild(image);
  m_Portrait = image;
  // If the portrait is dropped before the picture arrives, the callback finds nothing and returns.
  std::weak_ptr<Bitmap> weak = image;
  // A failed load leaves the holder empty.
  m_PictureLoader.load(profilePictureAddress(m_Record->socialId), [weak](const BitmapDataPtr& picture) {
    auto shown = weak.lock();
    if (!shown || !picture) return;
    shown->setBitmapData(picture);
    shown->setSmoothing(true);
    // The size is set after the picture, so it applies to the new bitmap: any picture is drawn 40
    // by 40, whatever its proportions.
    shown->setWidth(kPortraitSize);
    shown->setHeight(kPortraitSize);
    shown->setVisible(true);
  });
}

void MapRoom3RelocatePopupItemDisplay::pressed() {
  // A friend the server named without a usable id gets no move at all, not a random one.
  if (!m_Record || !m_Record->hasUserId) return;
  MapRoom3RelocatePopup::instance().Relocate(m_Record->userId);
}

void MapRoom3RelocatePopupItemDisplay::Clear() {
  // The listener id is reset after removal, so a second Clear does not remove it again. Once the
  // record is gone, pressed returns early too.
  if (m_OnPress) relocateButton()->removeEventListener(m_OnPress);
  m_OnPress = {};
  m_PictureLoader.unload();
  if (m_Portrait) m_Portrait->removeFromParent();
  m_Portrait.reset();
  m_Record.reset();
}

}  // namespace qf
