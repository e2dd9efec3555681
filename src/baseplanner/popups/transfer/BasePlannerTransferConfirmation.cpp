/*
 * Fills the dialog's texts and turns its three controls into two events, one to confirm and one to
 * close. The dialog never removes itself: whoever opened it listens for the events and takes it
 * down. create() sets the overwrite wording and wires the controls last, once the shared_ptr that
 * the weak captures need exists.
 */
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"

#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<BasePlannerTransferConfirmation> BasePlannerTransferConfirmation::create(const std::string& text) {
  auto dialog = createBoundClip<BasePlannerTransferConfirmation>(kArt);
  dialog->child<TextField>("tTitle")->setText(KEYS::Get("pop_areyousure"));
  // The name is put in single quotes before it goes into the message, so a template called Home
  // appears as 'Home'.
  dialog->setBody(KEYS::Get("basePlanner_overwrite", value::Json{{"v1", "'" + text + "'"}}));
  dialog->bCancel()->SetupKey("btn_cancel");
  dialog->bConfirm()->SetupKey("basePlanner_btnSave");
  dialog->wire();
  return dialog;
}

std::shared_ptr<Button> BasePlannerTransferConfirmation::bCancel() const { return child<Button>("bCancel"); }

std::shared_ptr<Button> BasePlannerTransferConfirmation::bConfirm() const { return child<Button>("bConfirm"); }

void BasePlannerTransferConfirmation::setBody(const std::string& text) { child<TextField>("tBody")->setText(text); }

std::string BasePlannerTransferConfirmation::body() const { return child<TextField>("tBody")->text(); }

// The controls are the dialog's own children, so their listeners hold the dialog weakly to avoid a
// cycle. Cancel and the close control share Hide(), which leaves listeners one refusal to handle.
void BasePlannerTransferConfirmation::wire() {
  auto on = [this](const DisplayObjectPtr& control, void (BasePlannerTransferConfirmation::*fn)()) {
    const std::weak_ptr<DisplayObject> weak = weak_from_this();
    hooks_.push_back(control->addEventListener(events::kClick, [weak, fn](Event&) {
      if (auto self = std::static_pointer_cast<BasePlannerTransferConfirmation>(weak.lock())) ((*self).*fn)();
    }));
  };
  on(bConfirm(), &BasePlannerTransferConfirmation::confirm);
  on(bCancel(), &BasePlannerTransferConfirmation::Hide);
  on(child<DisplayObject>("mcClose"), &BasePlannerTransferConfirmation::Hide);
}

void BasePlannerTransferConfirmation::confirm() { dispatchEvent(Event(CONFIRM)); }

void BasePlannerTransferConfirmation::Hide() { dispatchEvent(Event(CLOSE)); }

}  // namespace qf
