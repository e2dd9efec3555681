/*
 * Click and setup behaviour of the event messages on the front page. Setup fixes what the button
 * looks like, and for the war promotions also what it does; a click then pairs POPUPS::Next, which
 * moves the popup queue on, with a sign-up, a web page, an event action, a feed story or a
 * building placement. The order of the two differs by class and is part of each one's behaviour.
 * The cannon messages go on working after their window has gone, through a listener for the next
 * placement.
 */
#include "replayableEvents/messages/EventMessages.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "platform/core/settings.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

std::string promotionButtonKey(const std::string& given) {
  // A key given by the caller wins even on the portals; only the default depends on the flags. An
  // empty result leads to the hidden button in setupButton.
  if (!given.empty()) return given;
  const bool portal = GLOBAL::flagTruthy("gameportal") || GLOBAL::flagTruthy("appportal");
  return portal ? "" : "btn_keepposted";
}

void postFeed(const EventFeedMessage::Feed& feed) { GLOBAL::Brag(feed.id, feed.titleKey, feed.bodyKey, feed.image); }

// The Zeviduru war's web page, a setting of the client.
std::string zeviduruWarPage() {
  const value::Json& extra = GameContext::current().settings().extra;
  const char* key = "zeviduruWarPage";
  return extra.is_object() && extra.contains(key) && extra[key].is_string() ? extra[key].get<std::string>() : "";
}

}  // namespace

ReplayableEventPromoMessage::ReplayableEventPromoMessage(const std::string& keyword, const std::string& buttonKey,
                                                         const std::string& imageFile)
    : KeywordMessage(keyword, promotionButtonKey(buttonKey), imageFile) {}

// Swaps the window's button for a stone one and returns null, since the given button is no longer
// in the window. Without button text nothing is swapped: the given button is hidden and handed
// back.
std::shared_ptr<Button> ReplayableEventPromoMessage::setupButton(const std::shared_ptr<Button>& button) {
  if (_buttonCopy.empty()) {
    if (button) button->setVisible(false);
    return button;
  }
  const std::shared_ptr<Button> stone = createBoundClip<Button>(k_STONE_BUTTON);
  stone_ = stone;
  if (button) {
    stone->setPosition(button->x(), button->y());
    if (auto parent = button->parent()) {
      // The index has to be read while the button is still a child. Putting the stone button at
      // the same index keeps the drawing order, so whatever overlapped the old button overlaps the
      // new one.
      const int at = parent->getChildIndex(button.get());
      button->removeFromParent();
      parent->addChildAt(stone, at);
    }
  }
  stone->setButtonMode(true);
  stone->setUseHandCursor(true);
  Message::setupButton(stone);
  stone->Highlight(false);
  return nullptr;
}

void ReplayableEventPromoMessage::optInAndThank() {
  if (!ReplayableEventHandler::optInForEventEmails()) return;
  const std::string& address = LOGIN::_email();
  // The address is put into message text, so it is escaped first: an & in it becomes &amp; instead
  // of starting an entity.
  GLOBAL::Message(address.empty() ? KEYS::Get("msg_rsvpconfirmed_noaddress")
                                  : KEYS::Get("msg_rsvpconfirmed", value::Json{{"v1", escapeHtml(address)}}));
}

void ReplayableEventPromoMessage::onButtonClick() {
  // The button may already be gone with its window, hence the lock. It is disabled before the
  // queue moves on, so a second click cannot post a second sign-up.
  if (const auto stone = stone_.lock()) {
    stone->Enabled(false);
    stone->setVisible(false);
  }
  POPUPS::Next();
  optInAndThank();
}

EventActionMessage::EventActionMessage(const std::string& keyword, const std::string& buttonKey, bool thenNext,
                                       const std::string& imageFile)
    : KeywordMessage(keyword, buttonKey, imageFile), thenNext_(thenNext) {}

void EventActionMessage::onButtonClick() {
  // With no active event the action is skipped, but the front page still closes when thenNext_ is
  // set.
  if (const auto& event = ReplayableEventHandler::activeEvent()) event->pressedActionButton();
  if (thenNext_) POPUPS::Next();
}

EventFeedMessage::EventFeedMessage(const std::string& keyword, Feed feed, Close close, bool rewardOnly,
                                   const std::string& imageFile)
    : KeywordMessage(keyword, "btn_brag", imageFile), feed_(std::move(feed)), close_(close), rewardOnly_(rewardOnly) {}

void EventFeedMessage::onButtonClick() {
  // At most one of the two Next calls runs. Close::No runs neither and leaves the front page open
  // after the story is posted.
  if (close_ == Close::BeforeFeed) POPUPS::Next();
  postFeed(feed_);
  if (close_ == Close::AfterFeed) POPUPS::Next();
}

std::shared_ptr<Button> ZeviduruWarPromoMessage::setupButton(const std::shared_ptr<Button>& button) {
  std::shared_ptr<Button> out = KeywordMessage::setupButton(button);
  const ReplayableEventPtr& war = ReplayableEventLibrary::ZEVIDURU_EVENT();
  // The start moment itself counts as started: with a start of 1000, time 999 opens the page and
  // time 1000 signs up. A missing event counts as not started. The choice is made here and not at
  // the click, so a window left open across the start keeps its earlier action.
  if (war && static_cast<double>(ReplayableEventHandler::currentTime()) >= war->originalStartDate()) {
    // The base has already set the button up with the "btn_rsvp" text, so the new text must be
    // written after that call.
    _buttonCopy = KEYS::Get("btn_keepposted");
    if (button) button->Setup(_buttonCopy);
    action_ = [] { ReplayableEventPromoMessage::optInAndThank(); };
  } else {
    action_ = [] {
      // Without the setting the click only closes the front page.
      if (const std::string page = zeviduruWarPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
    };
  }
  return out;
}

void ZeviduruWarPromoMessage::clickedButton(Event&) {
  POPUPS::Next();
  if (action_) action_();
}

void SpurtzCannonBuildMessage::onButtonClick() {
  POPUPS::Next();
  const catalogue::BuildingProps* record = GLOBAL::catalogue().record(catalogue::Table::Main, k_SPURTZ_CANNON);
  // Only a record that says blocked stops the placement; a missing record does not.
  if (record && record->isBlocked()) return;
  BASE::addBuildingB(k_SPURTZ_CANNON, true);
  // One listener is enough: a second click while a placement is pending starts placing again but
  // must not report it twice.
  if (placed_.active()) return;
  // Held weakly so that the dispatcher's listener does not keep the message alive. The message
  // must be owned by a shared_ptr, or shared_from_this throws.
  std::weak_ptr<SpurtzCannonBuildMessage> weak = std::static_pointer_cast<SpurtzCannonBuildMessage>(shared_from_this());
  placed_ = GLOBAL::eventDispatcher().listen<BuildingEvent>(BuildingEvent::PLACED_FOR_CONSTRUCTION,
                                                            [weak](const BuildingEvent& e) {
                                                              if (auto self = weak.lock()) self->placedForConstruction(e);
                                                            });
}

void SpurtzCannonBuildMessage::placedForConstruction(const BuildingEvent& event) {
  LOGGER::StatB(value::Json{{"st1", "ERS"}, {"st2", "Zeviduru War"}, {"st3", "cannon_placed"}}, "Cannon_Placed");
  // Good for one placement only. Clearing the handle lets a later click listen again.
  placed_.remove();
  placed_ = {};
  if (event.building() && event.building()->_type == k_SPURTZ_CANNON) postFeed(feed_);
}

}  // namespace qf
