/*
 * Carries a front-page message from text keys to a shown, clickable and saved item. The
 * constructor resolves the texts, setupButton wires the window's button, and a click runs through
 * clickedButton to the kind's onButtonClick. The seen state lives in timeLastSeen, where 0 means
 * unseen: viewed stamps it, setup restores it, exportData writes it and markAsUnseenIfOlderThan
 * clears it. The static helpers open the building windows for the kinds' buttons.
 */
#include "frontPage/messages/Message.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::frontPage {

Message::Message(const std::string& titleKey, const std::string& bodyKey, const std::string& imageFile,
                 const std::string& buttonKey, const std::string& videoAddress, Json bodyArguments)
    : name(titleKey),
      title(KEYS::Get(titleKey)),
      videoURL(videoAddress),
      _bodyArguments(std::move(bodyArguments)) {
  // Reads the member, because the parameter has already been moved from.
  body = KEYS::Get(bodyKey, _bodyArguments);
  if (!imageFile.empty()) imageURL = _IMAGE_DIRECTORY + imageFile;
  if (!buttonKey.empty()) _buttonCopy = KEYS::Get(buttonKey);
}

Message::Json Message::statistic(const char* what, const Json& value) {
  Json event{{"st1", "GTP"}, {"st2", what}};
  if (!value.is_null()) event["value"] = value;
  return event;
}

std::shared_ptr<Button> Message::setupButton(const std::shared_ptr<Button>& button) {
  if (!button) return button;
  if (_buttonCopy.empty()) {
    button->setVisible(false);
    return button;
  }
  button->Highlight(true);
  button->Setup(_buttonCopy);
  // One click handler however often the message is set up on this button.
  if (auto earlier = clickedControl_.lock(); earlier && clickListener_) earlier->removeEventListener(clickListener_);
  std::shared_ptr<Message> self = shared_from_this();
  // The listener holds the message strongly, while the message holds the button only weakly, so
  // the two form no ownership cycle.
  clickListener_ = button->addEventListener(events::kClick, [self](Event& e) { self->clickedButton(e); });
  clickedControl_ = button;
  return button;
}

void Message::clickedButton(Event&) {
  LOGGER::StatB(statistic("CTA", 1), _buttonCopy);
  // The control acts once.
  if (auto control = clickedControl_.lock(); control && clickListener_) control->removeEventListener(clickListener_);
  clickListener_ = {};
  clickedControl_.reset();
  // Comes last, with the click state cleared, so the action may set the message up again.
  onButtonClick();
}

void Message::setup(const Json& saved) {
  if (saved.is_null()) return;
  const Json seen = saved.is_object() && saved.contains("seen") ? saved["seen"] : Json(0);
  const double n = seen.is_number() ? seen.get<double>() : value::toNumber(seen);
  // A saved 1 counts as seen now: at time 5000 it becomes 5000, while a saved 4200 stays 4200.
  timeLastSeen = n == 1 ? value::toUint32(static_cast<double>(GLOBAL::Timestamp())) : value::toUint32(n);
}

Message::Json Message::exportData() const {
  // Null stands for nothing to save, and setup ignores null in turn.
  if (timeLastSeen == 0 || !_doesSave) return nullptr;
  return Json{{"name", name}, {"seen", timeLastSeen}};
}

void Message::viewed() {
  timeLastSeen = value::toUint32(static_cast<double>(GLOBAL::Timestamp()));
  onView();
}

void Message::markAsUnseenIfOlderThan(std::int64_t seconds) {
  // With 100 seconds at time 1000, a message seen at 900 becomes unseen and one seen at 901 stays
  // seen.
  if (GLOBAL::Timestamp() - static_cast<std::int64_t>(timeLastSeen) >= seconds) timeLastSeen = 0;
}

void Message::buyBuilding(int buildingType, bool closeFirst) {
  if (closeFirst) FrontPageHandler::closeAll();
  BUILDINGS::_buildingID() = buildingType;
  BUILDINGS::Show();
}

void Message::buyMenu(int menuGroup, int subGroup, int page) {
  BUILDINGS::Show();
  if (const auto& menu = BUILDINGS::_mc()) menu->SwitchB(menuGroup, subGroup, page);
  POPUPS::Next();
}

void Message::upgradeBuilding(int buildingType) {
  FrontPageHandler::closeAll();
  if (BFOUNDATION* building = BASE::findBuilding(buildingType)) {
    BUILDINGOPTIONS::Show(*building, "upgrade");
  } else {
    buyBuilding(buildingType);
  }
}

}  // namespace qf::frontPage
