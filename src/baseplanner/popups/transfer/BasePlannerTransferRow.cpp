/*
 * Shows one template slot and lets its name be edited in place. A click on the name opens editing
 * if the row allows it; Enter or the transfer button ends editing and sends the row's event, which
 * the popup answers by reading slot and name(). The listeners are kept in one list so that they
 * can all be dropped when the row leaves the stage.
 */
#include "baseplanner/popups/transfer/BasePlannerTransferRow.hpp"

#include "platform/display/keycodes.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

constexpr std::uint32_t kDisabledName = 0x444444, kDisabledLabel = 0xBBBBBB;
constexpr double kDarkened = 0.75;

// Slots count from 0 but are shown from 1, so slot 0 gets the default name for number 1.
std::string defaultName(std::uint32_t slot) {
  return KEYS::Get("basePlanner_layoutname", value::Json{{"v1", slot + 1}});
}

}  // namespace

std::shared_ptr<BasePlannerTransferRow> BasePlannerTransferRow::create(std::optional<BaseTemplate> slotTemplate,
                                                                       std::uint32_t slot) {
  auto row = createBoundClip<BasePlannerTransferRow>(kArt);
  row->slot = slot;
  row->slotTemplate = std::move(slotTemplate);
  row->child<TextField>("tSlotName")->setText(KEYS::Get("basePlanner_slot_label", value::Json{{"v1", slot + 1}}));
  auto field = row->nameField();
  field->setMultiline(false);
  field->setMaxChars(kMaxNameCharacters);
  field->setText(row->slotTemplate ? row->slotTemplate->name : defaultName(slot));
  // The name starts as plain text; isEditing() turns it into an input field and back.
  field->setType(TextFieldType::Dynamic);
  field->setSelectable(false);
  row->wire();
  return row;
}

std::shared_ptr<TextField> BasePlannerTransferRow::nameField() const { return child<TextField>("tTemplateName"); }

std::shared_ptr<Button> BasePlannerTransferRow::transferButton() const { return child<Button>("bTransfer"); }

std::string BasePlannerTransferRow::name() const { return nameField()->text(); }

void BasePlannerTransferRow::wire() {
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<BasePlannerTransferRow>(weak.lock()); };
  // Remembers each target weakly beside its listener id, because unwire() needs both and the row
  // itself is one of the targets.
  auto hook = [this](const DisplayObjectPtr& on, const char* type, Listener fn) {
    hooks_.emplace_back(on, on->addEventListener(type, std::move(fn)));
  };
  hook(transferButton(), events::kClick, [self](Event&) {
    if (auto r = self()) r->clickedTransfer();
  });
  hook(nameField(), events::kClick, [self](Event&) {
    if (auto r = self(); r && r->canEdit_) r->isEditing(true);
  });
  hook(nameField(), events::kKeyDown, [self](Event& e) {
    auto* key = e.as<KeyboardEvent>();
    // Enter counts only while the name is being edited, so it can't trigger a transfer from a row
    // at rest.
    if (auto r = self(); r && key && key->keyCode == keys::kEnter && r->_isEditing) r->clickedTransfer();
  });
  // Off the screen the row hears nothing more.
  hook(std::static_pointer_cast<DisplayObject>(shared_from_this()), events::kRemovedFromStage, [self](Event&) {
    if (auto r = self()) r->unwire();
  });
}

void BasePlannerTransferRow::unwire() {
  // A target that is already gone took its listeners with it and is skipped.
  for (auto& [target, id] : hooks_)
    if (auto t = target.lock()) t->removeEventListener(id);
  hooks_.clear();
}

void BasePlannerTransferRow::isEditing(bool on) {
  if (on == _isEditing) return;
  _isEditing = on;
  auto field = nameField();
  field->setType(on ? TextFieldType::Input : TextFieldType::Dynamic);
  field->setSelectable(on);
  // The whole name selected, so typing replaces it.
  if (on) field->setSelection(0, static_cast<int>(field->text().size()));
}

// Blocks the mouse for the row and its children, hides the button and puts the default name back.
// Nothing here undoes it; the popup makes new rows when its list changes.
void BasePlannerTransferRow::disable() {
  disabled_ = true;
  setMouseEnabled(false);
  setMouseChildren(false);
  transferButton()->setVisible(false);
  nameField()->setText(defaultName(slot));
  nameField()->setTextColor(kDisabledName);
  child<TextField>("tSlotName")->setTextColor(kDisabledLabel);
  auto bg = child<DisplayObject>("mcBackground");
  ColorTransform dark = bg->colorTransform();
  // Scales the three colour channels to 0.75 and leaves the rest of the background's transform as
  // it was.
  dark.redMultiplier = dark.greenMultiplier = dark.blueMultiplier = kDarkened;
  bg->setColorTransform(dark);
}

void BasePlannerTransferRow::clickedTransfer() {
  // Editing ends before the event goes out, so listeners find the field closed; its text stays,
  // and name() returns what was typed.
  isEditing(false);
  dispatchEvent(Event("clickTransfer"));
}

}  // namespace qf
