/*
 * Builds the hex-map event's promotions and handles their clicks. The player's map is looked at
 * once, when the message is made, and that choice settles the texts, the button and what the click
 * does later.
 */
#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/messages/FrontPageContent.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "replayableEvents/messages/EventMessages.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

namespace {

bool onSecondGenerationMap() { return MapRoomManager::instance().isInMapRoom2(); }

}  // namespace

RaraZadodozPromoMessage::RaraZadodozPromoMessage(const std::string& keyword)
    : KeywordMessage(onSecondGenerationMap() ? keyword + "_upgrade" : keyword,
                     onSecondGenerationMap() ? "btn_joinnow" : "btn_rsvp", PREFIX + keyword + ".jpg"),
      upgrade_(onSecondGenerationMap()) {
  name = PREFIX + _keyword + "_title";
}

void RaraZadodozPromoMessage::onButtonClick() {
  POPUPS::Next();
  if (upgrade_) {
    // Pushed after Next, so that Next moves past the promotion and not past the opt-in window.
    POPUPS::Push(FrontPageGraphic::create(std::make_shared<frontPage::Maproom3OptInPopup>()));
    return;
  }
  if (const std::string page = RaraZadodoz::eventPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
}

void RaraZadodozStartMessage::onButtonClick() {
  POPUPS::Next();
  GLOBAL::Message(">Show Event Details Page");
}

}  // namespace qf
