/*
 * Fills the event bar from its event and keeps it current. setup() must come first: it ties the
 * bar to the event, picks the frame and look, wires the buttons and starts loading the pictures.
 * update() then refreshes title, countdown and progress and puts the bar back in its place on the
 * screen. Clicks are not acted on here but sent on as the bar's own events for a listener to
 * handle.
 */
#include "replayableEvents/ReplayableEventUI.hpp"
#include "ui/TextFit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/text/text_field.hpp"
#include "replayableEvents/EventBarParts.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
// The progress label keeps to its bar: a longer translation is set smaller, down to this.
constexpr double kSmallestProgressSize = 7;
// The countdown beside the action button likewise ("DATE NOT INITIALIZED!" is long).
constexpr double kSmallestCountdownSize = 8;
// Room kept between the countdown and the action button.
constexpr double kCountdownGap = 4;

// A click on the part dispatches the bar's button event.
void sendsOnClick(DisplayObject& part, ReplayableEventUI& bar, const char* type) {
  // Held weakly, because the bar holds the part and the part holds the listener: a strong pointer
  // would close the ring and keep the bar alive.
  std::weak_ptr<DisplayObject> weak = bar.shared_from_this();
  part.addEventListener(events::kClick, [weak, type](Event&) {
    if (auto self = weak.lock()) self->dispatchEvent(Event(type));
  });
}

}  // namespace

std::shared_ptr<ReplayableEventUI> ReplayableEventUI::create() { return createBoundClip<ReplayableEventUI>(kArt); }

void ReplayableEventUI::setup(const std::shared_ptr<ReplayableEvent>& event) {
  event_ = event;
  auto help = child<Button>("bHelp");
  sendsOnClick(*help, *this, CLICKED_INFO);
  help->setButtonMode(true);
  help->setUseHandCursor(true);

  const int look = BASE::isAshdeepMainYardOrOutpost() ? 2 : 1;
  auto background = child<Clip>("mcBG");
  auto action = child<Clip>("bAction");
  background->gotoAndStop(look);
  action->gotoAndStop(look);

  auto logo = child<DisplayObjectContainer>("mcLogo");
  logo->setVisible(false);
  logo->setMouseEnabled(false);

  const bool started = event->hasEventStarted();
  // update() later reads this frame, not just the event, to know which look the bar was given.
  gotoAndStop(started ? 2 : 1);

  auto label = child<TextField>("bActionTxt");
  const std::string copy = event->buttonCopy();
  // The action button needs both a caption and a started event; otherwise it is hidden and takes
  // no clicks.
  if (!copy.empty() && started) {
    label->setText(copy);
    label->setMouseEnabled(false);
    label->setVisible(true);
    action->setVisible(true);
    action->setMouseEnabled(true);
    action->setButtonMode(true);
    action->setUseHandCursor(true);
    sendsOnClick(*action, *this, CLICKED_ACTION);
    // The button stands right of the countdown: the countdown ends before it.
    auto countdown = child<TextField>("tLabel");
    // This can only narrow the field: with the action button at x 200 and the countdown at 60, the
    // width is at most 200 - 4 - 60 = 136.
    countdown->setWidth(std::min(countdown->width(), action->x() - kCountdownGap - countdown->x()));
  } else {
    label->setVisible(false);
    action->setVisible(false);
    action->setMouseEnabled(false);
  }

  background->setWidth(k_BACKGROUND_WIDTH);
  help->setX(k_HELP_X);
  loadPictures();
}

void ReplayableEventUI::loadPictures() {
  // The path last asked for is remembered, so setting the bar up again with the same picture loads
  // nothing.
  if (const std::string image = event_->imageURL(); image != imageLoaded_) {
    imageLoaded_ = image;
    if (!image.empty()) eventBar::loadInto(image, child<DisplayObjectContainer>("mcImage"));
  }
  auto logo = child<DisplayObjectContainer>("mcLogo");
  // The title picture belongs to the time before the start; for a running event the logo holder is
  // hidden.
  if (!event_->hasEventStarted()) {
    if (const std::string title = event_->titleImage(); title != titleImageLoaded_) {
      titleImageLoaded_ = title;
      if (!title.empty()) {
        eventBar::loadInto(title, logo, [](const DisplayObjectPtr& picture) { picture->setY(-5); });
        logo->setVisible(true);
      }
    }
  } else if (logo->visible()) {
    logo->setVisible(false);
  }
}

void ReplayableEventUI::update() {
  // Until setup() has run there is no event to show.
  if (!event_) return;
  if (auto title = findChild<TextField>("tTitle")) {
    title->setText(event_->name());
    title->setMouseEnabled(false);
    if (!event_->titleImage().empty()) title->setVisible(false);
  }
  auto countdown = child<TextField>("tLabel");
  countdown->setHtmlText(eventBar::countdownHtml(event_->timeUntilNextDate()));
  fitOnOneLine(*countdown, kSmallestCountdownSize);
  if (currentFrame() == 2) {
    // Progress is -1 until the event sets it: the bar then shows none.
    const double share = std::max(0.0, event_->progress()) * 100;
    // Rounding down keeps the label from showing 100 % too early: progress 0.996 gives a share of
    // 99.6, a label of 99 and a bar 99.6 wide. Above 1, label and bar both stop at 100.
    const double percent = std::min(100.0, std::floor(share));
    const auto label = child<TextField>("barProgressTxt");
    label->setText(KEYS::Get("fp_infobar_progressbar") + " - " + GLOBAL::FormatNumber(percent) + " %");
    fitOnOneLine(*label, kSmallestProgressSize);
    path<DisplayObject>("barProgress.mcBar")->setWidth(std::min(100.0, share));
  } else if (event_->hasEventStarted()) {
    // The bar still has its pre-start frame though the event is running, so the countdown gives
    // way to the request to reload.
    countdown->setHtmlText("<b>" + KEYS::Get("refresh_to_start_event") + "</b>");
    fitOnOneLine(*countdown, kSmallestCountdownSize);
  }
  place();
}

void ReplayableEventUI::place() {
  GLOBAL::RefreshScreen();
  const Rect& s = GLOBAL::_SCREEN();
  const double height = child<DisplayObject>("mcHit")->height();
  // Without a chat the bar sits k_BOTTOM_GAP above the screen's lower edge: screen top 0, height
  // 600 and a bar 80 high give 600 - 80 - 10 = 510.
  double y = s.y + s.height - height - k_BOTTOM_GAP;
  if (const auto top = eventBar::chatTop()) y = eventBar::aboveChat(*top, k_CHAT_GAP, height);
  // Fractions are cut off so that the bar lands on whole coordinates.
  setPosition(std::trunc(s.x + k_LEFT), std::trunc(y));
}

}  // namespace qf
