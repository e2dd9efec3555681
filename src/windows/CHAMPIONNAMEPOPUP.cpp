/*
 * Asks for the basic champion's name and writes it to the champion, its record and the save.
 * create fills the field with the present name and wires the button to Name, which stores the
 * input and then closes the popup. The popup is known to both the cage and the popup queue, so
 * closing has to release it from each.
 */
#include "windows/CHAMPIONNAMEPOPUP.hpp"

#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

clips::ClipLibrary& nameLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(CHAMPIONNAMEPOPUP::kArt)) lib.bind<CHAMPIONNAMEPOPUP>(CHAMPIONNAMEPOPUP::kArt);
  return lib;
}

// Cuts blanks, tabs and line breaks at both ends; text made only of these gives an empty string,
// which Name treats as no name.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::shared_ptr<CHAMPIONNAMEPOPUP> CHAMPIONNAMEPOPUP::create() {
  auto popup = nameLibrary().create<CHAMPIONNAMEPOPUP>(kArt);
  popup->child<frame>("mcFrame")->Setup(false);
  popup->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("champion_name_title")));
  auto field = popup->child<TextField>("tName");
  field->setMaxChars(kMaxChars);
  if (const ChampionBase* champion = CREATURES::_guardian(); champion && champion->_name)
    field->setText(champion->_name->substr(0, kMaxChars));
  auto ok = popup->child<Button>("bOK");
  ok->SetupKey("champion_name_btn");
  // A weak pointer, since the button belongs to the popup and a strong one would keep the popup
  // alive through its own listener.
  std::weak_ptr<CHAMPIONNAMEPOPUP> weak = std::static_pointer_cast<CHAMPIONNAMEPOPUP>(popup->shared_from_this());
  ok->addEventListener(events::kClick, [weak](Event&) {
    if (auto self = weak.lock()) self->Name();
  });
  return popup;
}

void CHAMPIONNAMEPOPUP::Name() {
  // Trimmed before it is cut, so leading blanks do not use up the twelve characters.
  const std::string name = trimmed(child<TextField>("tName")->text()).substr(0, kMaxChars);
  if (ChampionBase* champion = CREATURES::_guardian(); champion && !name.empty()) {
    champion->_name = name;
    // The record has to take over the new name before the save.
    champion->exportRecord();
    BASE::Save();
  }
  // The cage forgets the popup, and the queue moves on whenever it shows this popup, also one
  // the cage let go of while it still waited in the queue.
  if (CHAMPIONCAGE::_namepopup().get() == this) CHAMPIONCAGE::_namepopup() = nullptr;
  if (POPUPS::currentWindow().get() == this) POPUPS::Next();
  CHAMPIONCAGE::Hide();
}

}  // namespace qf
