/*
 * Reads a typed column and row, looks the cell up on the current map and announces it to
 * listeners, or tells the player that the place is off the map. Create() only builds the art;
 * fill() sets the texts and listeners when the window reaches the stage, and Jump() relies on that
 * art. Hide() ends the window's life: after it, fill() and Jump() do nothing.
 */
#include "maproom3/Maproom3JumpPopup.hpp"

#include <cmath>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "platform/core/value.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {

// A typed coordinate: a text that is no number counts as 0, a fraction is cut toward zero.
int typedNumber(const std::string& text) { return value::toInt32(value::toNumber(value::Json(text))); }

}  // namespace

std::shared_ptr<Maproom3JumpPopup> Maproom3JumpPopup::Create() {
  std::shared_ptr<Maproom3JumpPopup> popup(new Maproom3JumpPopup());
  popup->m_art = makeSideArt<MapRoomPopupJump>();
  popup->addChild(popup->m_art);
  // The callbacks are stored in objects this window owns, so a strong pointer in them would form a
  // cycle and keep the window alive for good.
  std::weak_ptr<Maproom3JumpPopup> weak = popup;
  popup->m_art->onHide = [weak] {
    if (auto p = weak.lock()) p->Hide();
  };
  popup->m_onStage = popup->addEventListener(events::kAddedToStage, [weak](Event&) {
    if (auto p = weak.lock()) p->fill();
  });
  return popup;
}

Maproom3JumpPopup::~Maproom3JumpPopup() = default;

std::shared_ptr<TextField> Maproom3JumpPopup::tX() const { return m_art->child<TextField>("tX"); }
std::shared_ptr<TextField> Maproom3JumpPopup::tY() const { return m_art->child<TextField>("tY"); }
std::shared_ptr<Button> Maproom3JumpPopup::bJump() const { return m_art->child<Button>("bJump"); }

void Maproom3JumpPopup::fill() {
  // Being put on the stage again must not wipe what was typed or add the listeners twice.
  if (m_filled || m_hidden) return;
  m_filled = true;
  removeEventListener(m_onStage);
  m_onStage = {};
  m_art->child<TextField>("tMessage")->setText(KEYS::Get("label_jumptolocation"));
  tX()->setText("");
  tY()->setText("");
  bJump()->SetupKey("btn_jump");
  m_art->child<frame>("mcFrame")->Setup(true);
  std::weak_ptr<Maproom3JumpPopup> weak = std::static_pointer_cast<Maproom3JumpPopup>(shared_from_this());
  m_onJump = bJump()->addEventListener(events::kClick, [weak](Event&) {
    if (auto p = weak.lock()) p->Jump();
  });
  // Enter (either key) in the row field jumps; keys in the column field do nothing.
  m_onKey = tY()->addEventListener(events::kKeyUp, [weak](Event& e) {
    auto* key = dynamic_cast<KeyboardEvent*>(&e);
    if (!key || key->keyCode != keys::kEnter) return;
    if (auto p = weak.lock()) p->Jump();
  });
  // Focus needs a stage, one reason the filling waits until the window is on it.
  if (Stage* s = stage()) s->setFocus(tX());
}

void Maproom3JumpPopup::Jump() {
  if (m_hidden) return;
  // "12.9" is read as 12 and "abc" as 0, so two fields without numbers ask for cell 0,0.
  const int x = typedNumber(tX()->text()), y = typedNumber(tY()->text());
  MapRoom3* map = MapRoom3::current();
  MapRoom3Cell* cell = map ? map->GetMapRoom3Cell(x, y) : nullptr;
  // Set before the dispatch so that listeners find it there. A refused jump also overwrites it,
  // with null or the border cell.
  targetCell = cell;
  if (!cell || cell->cellType() == EnumYardType::BORDER) {
    GLOBAL::Message(KEYS::Get("map_coordinateoffmap"));
    return;
  }
  // The window does not close itself after a good jump; that is left to whoever listens.
  Event e(k_clickedJump);
  dispatchEvent(e);
}

void Maproom3JumpPopup::stopListening() {
  if (m_onStage) removeEventListener(m_onStage);
  // The button and key listeners exist only once fill() has run; a window hidden before that has
  // just the stage listener to drop.
  if (m_filled) {
    bJump()->removeEventListener(m_onJump);
    tY()->removeEventListener(m_onKey);
  }
  m_onStage = m_onJump = m_onKey = {};
}

void Maproom3JumpPopup::Hide() {
  if (m_hidden) return;
  // Set before the queue moves on, so a second or nested call cannot advance it twice and skip
  // another popup.
  m_hidden = true;
  stopListening();
  POPUPS::Next();
}

}  // namespace qf
