/*
 * Builds the settings window from its library clip, fills it from the stored record and turns its
 * clicks into saves through RADIO. Create() calls fill(), which sets the texts, boxes and address
 * and installs the listeners. Save() checks the input and may ask for confirmation before send()
 * hands the record to RADIO::setProp(). The save button follows RADIO's saving flag, while
 * changed_ is set by edits, cleared by send() and makes Hide() ask before closing.
 */
#include "radio/RADIOSETTINGSPOPUP.hpp"

#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "radio/RADIO.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr std::uint32_t kPlaceholderGrey = 0x999999;
constexpr std::uint32_t kTypedBlack = 0x000000;

// Asks only that both signs occur somewhere in the text, in either order; an empty text fails.
bool validAddress(const std::string& text) {
  return text.find('@') != std::string::npos && text.find('.') != std::string::npos;
}

}  // namespace

std::shared_ptr<RADIOSETTINGSPOPUP> RADIOSETTINGSPOPUP::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  // Create() runs for each opening, but the art is bound to the class only the first time.
  if (!lib.bound(kArt)) lib.bind<RADIOSETTINGSPOPUP>(kArt);
  auto w = lib.create<RADIOSETTINGSPOPUP>(kArt);
  // Filling waits until a shared pointer owns the window, because fill() calls shared_from_this().
  w->fill();
  return w;
}

std::shared_ptr<TextField> RADIOSETTINGSPOPUP::tEmailInput() const { return child<TextField>("tEmailInput"); }
std::shared_ptr<Button> RADIOSETTINGSPOPUP::bSave() const { return child<Button>("bSave"); }

void RADIOSETTINGSPOPUP::fill() {
  child<frame>("mcFrame")->Setup();
  child<TextField>("tTitle")->setHtmlText("<b>" + KEYS::Get("radio_tTitle") + "</b>");
  child<TextField>("tDesc")->setHtmlText(KEYS::Get("radio_desc"));
  child<TextField>("tNews")->setHtmlText(KEYS::Get("radio_cbNews"));
  child<TextField>("tAttack")->setHtmlText(KEYS::Get("radio_cbAttack"));
  child<TextField>("tEmail")->setHtmlText(KEYS::Get("radio_tEmail"));
  child<TextField>("tProxy")->setVisible(false);
  child<DisplayObject>("cbProxy")->setVisible(false);
  news_ = Checkbox::Replace(child<DisplayObject>("cbNews"));
  attack_ = Checkbox::Replace(child<DisplayObject>("cbAttack"));
  bSave()->SetupKey("radio_bSave");

  // The address: the record's, else the login e-mail unless it is the network's relay
  // address, else the grey placeholder.
  const Json record = RADIO::getProp(RADIO::kRecordKey);
  std::string address;
  // With no saved record getProp() gives null; the boxes are then left as created and the address
  // stays empty for the fallbacks below.
  if (record.is_object()) {
    // A missing key reads as 0. Both tests must hold, so a value that is truthy but converts to
    // the number 0 leaves the box off.
    news_->Checked(value::truthy(record.value(RADIO::NEWS_KEY, Json(0))) &&
                   value::toNumber(record.value(RADIO::NEWS_KEY, Json(0))) != 0);
    attack_->Checked(value::truthy(record.value(RADIO::ATTACK_KEY, Json(0))) &&
                     value::toNumber(record.value(RADIO::ATTACK_KEY, Json(0))) != 0);
    address = value::toText(record.value(RADIO::ADDRESS_KEY, Json("")));
  }
  const std::string& login = LOGIN::_email();
  if (address.empty() && !login.empty() && login != LOGIN::_proxymail()) address = login;
  const auto input = tEmailInput();
  if (address.empty()) {
    input->setText(KEYS::Get("radio_tfEmail"));
    input->setTextColor(kPlaceholderGrey);
  } else {
    input->setText(address);
  }

  // The listeners sit on the window's own children, so a strong pointer in them would form a cycle
  // and keep the window alive for good.
  std::weak_ptr<RADIOSETTINGSPOPUP> weak = std::static_pointer_cast<RADIOSETTINGSPOPUP>(shared_from_this());
  input->addEventListener(events::kMouseDown, [weak](Event&) {
    auto self = weak.lock();
    // Only the first press empties the field, even when it held a real address; later presses keep
    // what has been typed.
    if (!self || self->inputTouched_) return;
    self->inputTouched_ = true;
    const auto field = self->tEmailInput();
    field->setText("");
    field->setTextColor(kTypedBlack);
    if (const auto& stage = GLOBAL::stage()) stage->setFocus(field);
  });
  input->addEventListener(events::kChange, [weak](Event&) {
    if (auto self = weak.lock()) self->changed_ = true;
  });
  for (const auto& box : {news_, attack_}) {
    box->addEventListener(Checkbox::CHECK_EVENT, [weak](Event&) {
      auto self = weak.lock();
      if (!self) return;
      self->changed_ = true;
      if (const auto& stage = GLOBAL::stage()) stage->setFocus(nullptr);
    });
  }
  bSave()->addEventListener(events::kClick, [weak](Event&) {
    if (auto self = weak.lock()) self->Save();
  });
  // A save may still be running when the window is opened again, so the label set above is brought
  // in line with the flag.
  bSaveToggle();
}

void RADIOSETTINGSPOPUP::bSaveToggle(bool reset) {
  if (reset) RADIO::_isSaving() = false;
  const bool saving = RADIO::_isSaving();
  bSave()->SetupKey(saving ? "radio_bSaving" : "radio_bSave");
  // Disabled during a save, so a click cannot start a second one.
  bSave()->Enabled(!saving);
}

void RADIOSETTINGSPOPUP::Save() {
  const bool news = news_->Checked(), attack = attack_->Checked();
  const std::string address = tEmailInput()->text();
  // An address is required only when at least one notice is wanted; with both boxes off any text
  // is accepted.
  if ((news || attack) && !validAddress(address)) {
    GLOBAL::Message(KEYS::Get("radio_enterValidEmail"));
    return;
  }
  const Json record{{RADIO::ATTACK_KEY, attack ? 1 : 0}, {RADIO::NEWS_KEY, news ? 1 : 0}, {RADIO::ADDRESS_KEY, address}};
  if (!news && !attack) {
    std::weak_ptr<RADIOSETTINGSPOPUP> weak = std::static_pointer_cast<RADIOSETTINGSPOPUP>(shared_from_this());
    GLOBAL::Message(KEYS::Get("radio_noSubscribe"), KEYS::Get("radio_noSubscribeY"),
                    [weak, record](const Json&) {
                      if (auto self = weak.lock()) self->send(record);
                    },
                    nullptr, KEYS::Get("radio_noSubscribeN"));
    return;
  }
  send(record);
}

void RADIOSETTINGSPOPUP::send(const Json& record) {
  // Checked here as well as on the button, because a confirmation can be answered while another
  // save is running. The record is then not stored, and changed_ keeps its value.
  if (RADIO::_isSaving()) return;
  RADIO::setProp(RADIO::kRecordKey, record);
  changed_ = false;
}

void RADIOSETTINGSPOPUP::Hide() {
  // Unsaved changes are asked about first and end the call, so at most one question appears. Its
  // answer goes to RADIO::Hide(), which closes without coming back here.
  if (changed_) {
    GLOBAL::Message(KEYS::Get("radio_unsavedChanges"), KEYS::Get("radio_abandonChanges"),
                    [](const Json&) { RADIO::Hide(); });
    return;
  }
  // Reached only with no unsaved changes; it looks at the boxes as shown, not at the stored
  // record.
  if (!news_->Checked() && !attack_->Checked()) {
    GLOBAL::Message(KEYS::Get("radio_noSubscribe"), KEYS::Get("radio_noSubscribeY"), [](const Json&) { RADIO::Hide(); },
                    nullptr, KEYS::Get("radio_noSubscribeN"));
    return;
  }
  RADIO::Hide();
}

void RADIOSETTINGSPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }
void RADIOSETTINGSPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
