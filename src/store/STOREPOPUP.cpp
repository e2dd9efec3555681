/*
 * Builds the store window and its item rows from library art and forwards the window's actions to
 * STORE and POPUPSETTINGS. Both create functions go through one helper that binds the art to its
 * class before making an instance. A row is filled once from a StoreRowLook, and a click on it
 * runs the handler that STORE::Buy returns for its code.
 */
#include "store/STOREPOPUP.hpp"

#include "platform/display/event.hpp"
#include "store/STORE.hpp"
#include "store/StoreRows.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/hud_pictures.hpp"

namespace qf {

namespace {
template <class T>
std::shared_ptr<T> made(const char* art) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(art)) lib.bind<T>(art);
  return lib.create<T>(art);
}
}  // namespace

std::shared_ptr<STOREPOPUP> STOREPOPUP::create() { return made<STOREPOPUP>(kArt); }

void STOREPOPUP::setup() {
  bClose()->addEventListener(events::kClick, [this](Event& e) { Hide(&e); });
}

void STOREPOPUP::Hide(Event* event) { STORE::Hide(event); }

void STOREPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void STOREPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

std::string STOREITEM::iconPicture(const std::string& label) { return "store/icons/" + label + ".png"; }

std::shared_ptr<STOREITEM> STOREITEM::create(const StoreRowLook& row) {
  auto item = made<STOREITEM>(kArt);
  item->setName(row.code);
  item->gotoAndStop(row.frame);
  item->tA()->setHtmlText(row.textA);
  item->tB()->setHtmlText(row.priceColumn);
  item->tC()->setHtmlText(row.status);
  item->mcScreen()->setVisible(row.veil);
  // Why the item cannot be bought reads over the veil that greys the rest of it.
  if (row.veil) item->addChild(item->tC());
  const auto button = item->bBuy();
  button->SetupKey(row.buttonKey);
  button->Enabled(row.enabled);
  button->Highlight(row.highlight);
  // A row that is not enabled gets no listener, so pressing its button cannot start a purchase.
  if (row.enabled)
    button->addEventListener(events::kMouseDown, [handler = STORE::Buy(row.code)](Event& e) { handler(&e); });
  const auto icon = item->mcIcon();
  // A label that yields frame 1 or less shows the first frame and requests no picture.
  if (icon->frameOfLabel(row.iconLabel) > 1) {
    icon->gotoAndStop(row.iconLabel);
    if (const auto pic = std::dynamic_pointer_cast<clips::ImageSlot>(icon->getChildByName("pic")))
      hud::fillSlot(pic, iconPicture(row.iconLabel));
  } else {
    icon->gotoAndStop(1);
  }
  return item;
}

}  // namespace qf
