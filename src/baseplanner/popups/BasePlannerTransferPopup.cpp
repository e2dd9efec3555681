/*
 * Builds the save and load windows around one shared row list and turns a row's click into a
 * transfer event. create() attaches the art first, because updateList() puts its rows into a
 * container inside that art and replaces the earlier ones on each call. A row's click ends in the
 * subclass's clickedTransfer(): loading sends the slot at once, while saving into an occupied slot
 * waits for a confirmation. That dialog is added through POPUPS rather than as a child, so clear()
 * has to take it down separately.
 */
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferRow.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

void BasePlannerTransferPopup::choose(std::uint32_t slot, const std::string& name) {
  dispatchEvent(BasePlannerTransferEvent(transferType(), slot, name));
}

void BasePlannerTransferPopup::close() { dispatchEvent(Event(CLOSE)); }

// Runs from create() and not from a constructor, since weak_from_this() is empty until a
// shared_ptr owns the popup. The close callback holds the popup weakly: the popup owns the clip,
// so a strong capture would keep both alive.
void BasePlannerTransferPopup::make(const char* titleKey) {
  mc_ = createBoundClip<BasePlannerTransferClip>(kArt);
  addChild(mc_);
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  mc_->onHide = [weak] {
    if (auto self = std::static_pointer_cast<BasePlannerTransferPopup>(weak.lock())) self->close();
  };
  mc_->child<TextField>("tTitle")->setText(KEYS::Get(titleKey));
}

// A null entry stands for an empty slot. Only empty slots at or past enabledSlots are disabled:
// with enabledSlots 2 and entries A, none, none, rows 0 and 1 stay usable and row 2 is disabled,
// while a template held past the limit keeps its row usable.
void BasePlannerTransferPopup::showRows(const std::vector<const BaseTemplate*>& templates, const char* buttonKey,
                                        bool canEdit, std::uint32_t enabledSlots) {
  auto holder = mc_->child<DisplayObjectContainer>("mcRowContainer");
  if (_rowsContainer) _rowsContainer->removeFromParent();
  _rowsContainer = std::make_shared<Sprite>();
  holder->addChild(_rowsContainer);
  _rows.clear();
  double y = 0;
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  for (std::uint32_t i = 0; i < templates.size(); ++i) {
    std::optional<BaseTemplate> t;
    if (templates[i]) t = *templates[i];
    auto row = BasePlannerTransferRow::create(std::move(t), i);
    row->transferButton()->SetupKey(buttonKey);
    row->canEdit(canEdit);
    if (!templates[i] && i >= enabledSlots) row->disable();
    // The listener is stored on the row itself, so a strong capture would keep the row alive after
    // the list drops it.
    const std::weak_ptr<BasePlannerTransferRow> weakRow = row;
    row->addEventListener(CLICKED_TRANSFER, [weak, weakRow](Event&) {
      auto self = std::static_pointer_cast<BasePlannerTransferPopup>(weak.lock());
      if (auto r = weakRow.lock(); self && r) self->clickedTransfer(*r);
    });
    row->setY(y);
    y += row->height() + kRowSpacing;
    _rowsContainer->addChild(row);
    _rows.push_back(row);
  }
  // The rim keeps its width and takes the height of the stacked rows plus kFrameExtra, so this
  // must come after the loop.
  if (auto rim = mc_->findChild<frame>("mcFrame")) {
    rim->setLayoutSize(rim->layoutRect().width, _rowsContainer->height() + kFrameExtra);
    rim->resize();
  }
}

// ---- save -----------------------------------------------------------------------------

std::shared_ptr<BasePlannerSavePopup> BasePlannerSavePopup::create() {
  auto popup = std::make_shared<BasePlannerSavePopup>();
  popup->make("basePlanner_savetitle");
  return popup;
}

const char* BasePlannerSavePopup::transferType() const { return BasePlannerTransferEvent::SAVE; }

void BasePlannerSavePopup::updateList(const std::vector<BaseTemplate>& list) {
  std::vector<const BaseTemplate*> templates;
  // Pads the list with empty slots up to maxNumberOfSlots, so locked slots show too. The pointers
  // into the list are needed only during showRows(), as each row gets its own copy.
  for (std::uint32_t i = 0; i < BasePlanner::maxNumberOfSlots; ++i) templates.push_back(i < list.size() ? &list[i] : nullptr);
  showRows(templates, "basePlanner_btnSaveLayout", true, BasePlanner::slots());
}

void BasePlannerSavePopup::clickedTransfer(BasePlannerTransferRow& row) {
  // The open dialog's answer belongs to the row it names.
  if (_confirmationPopup) return;
  _row = std::static_pointer_cast<BasePlannerTransferRow>(row.shared_from_this());
  // An empty slot has nothing to overwrite, so it is saved without asking.
  if (!row.slotTemplate) {
    confirmedSave();
    return;
  }
  _confirmationPopup = BasePlannerTransferConfirmation::create(row.slotTemplate->name);
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<BasePlannerSavePopup>(weak.lock()); };
  _confirmationPopup->addEventListener(BasePlannerTransferConfirmation::CONFIRM, [self](Event&) {
    if (auto s = self()) s->confirmedSave();
  });
  _confirmationPopup->addEventListener(BasePlannerTransferConfirmation::CLOSE, [self](Event&) {
    if (auto s = self()) s->closeConfirmation();
  });
  POPUPS::Add(_confirmationPopup);
  POPUPSETTINGS::AlignToCenter(*_confirmationPopup);
}

void BasePlannerSavePopup::confirmedSave() {
  // The lock keeps the row alive through the whole call, even if a listener of the choice rebuilds
  // the list.
  std::shared_ptr<BasePlannerTransferRow> row = _row.lock();
  if (!row) return;
  const std::uint32_t slot = row->slot;
  const std::string name = row->name();
  choose(slot, name);
  closeConfirmation();
}

void BasePlannerSavePopup::closeConfirmation() {
  if (!_confirmationPopup) return;
  // Moving the pointer out empties the member first, so a nested call returns at once and the next
  // row click can open a new dialog.
  std::shared_ptr<BasePlannerTransferConfirmation> dialog = std::move(_confirmationPopup);
  dialog->removeAllEventListeners();
  POPUPS::Remove(dialog);
}

void BasePlannerSavePopup::clear() { closeConfirmation(); }

// ---- load -----------------------------------------------------------------------------

std::shared_ptr<BasePlannerLoadPopup> BasePlannerLoadPopup::create() {
  auto popup = std::make_shared<BasePlannerLoadPopup>();
  popup->make("basePlanner_loadtitle");
  return popup;
}

const char* BasePlannerLoadPopup::transferType() const { return BasePlannerTransferEvent::LOAD; }

void BasePlannerLoadPopup::updateList(const std::vector<BaseTemplate>& list) {
  std::vector<const BaseTemplate*> templates;
  for (const BaseTemplate& t : list) templates.push_back(&t);
  showRows(templates, "basePlanner_btnLoadLayout", false, static_cast<std::uint32_t>(list.size()));
}

// Loading passes no name, so the event carries the empty default.
void BasePlannerLoadPopup::clickedTransfer(BasePlannerTransferRow& row) { choose(row.slot); }

}  // namespace qf
