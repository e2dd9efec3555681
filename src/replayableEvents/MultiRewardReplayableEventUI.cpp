/*
 * Builds and drives the reward version of the event bar. setup() wires the buttons to dispatched
 * events, loads the pictures and calls placeRewards(), which draws one bar section per rewarded
 * quota and pairs it with a ribbon slot in a RewardGraphics. That object owns the hover behaviour
 * of its pair and unhooks its listeners when destroyed. update() then redraws the countdown, the
 * progress strip and the score from the event and keeps the bar at the bottom of the screen, so
 * setup() has to come first.
 */
#include "replayableEvents/MultiRewardReplayableEventUI.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/text_field.hpp"
#include "replayableEvents/EventBarParts.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

// The section must already be drawn when it arrives here, because its size is measured once from
// its bounds. draw() clears and redraws the shape with an outline, so later drawings use the
// stored width and height instead of measuring again.
RewardGraphics::RewardGraphics(std::shared_ptr<Sprite> fill, std::shared_ptr<clips::LibraryClip> ribbon)
    : fill_(std::move(fill)), ribbon_(std::move(ribbon)) {
  const Rect box = fill_->getBounds(fill_.get());
  width_ = box.width;
  height_ = box.height;
  for (const std::shared_ptr<DisplayObject> part : {std::static_pointer_cast<DisplayObject>(fill_),
                                                    std::static_pointer_cast<DisplayObject>(ribbon_)}) {
    if (auto* s = dynamic_cast<Sprite*>(part.get())) {
      s->setButtonMode(true);
      s->setUseHandCursor(true);
    }
    // These handlers hold a bare this, so they must not outlive the object; the destructor removes
    // them by the ids kept here.
    listeners_.push_back({part, part->addEventListener(events::kMouseOver, [this](Event&) { over(); })});
    listeners_.push_back({part, part->addEventListener(events::kMouseOut, [this](Event&) { out(); })});
  }
  // Starts in the resting state: the solid fill from placeRewards() is replaced by an outline.
  out();
}

// The parts are held weakly in the list, so one that is already gone is skipped.
RewardGraphics::~RewardGraphics() {
  for (auto& [part, id] : listeners_)
    if (auto p = part.lock()) p->removeEventListener(id);
}

// With alpha 0 just the outline shows, while the shape keeps its full area; with alpha 1 the
// section is solid.
void RewardGraphics::draw(double fillAlpha) {
  Graphics& g = fill_->graphics();
  g.clear();
  g.lineStyle(1, k_OUTLINE_COLOR);
  g.beginFill(MultiRewardReplayableEventUI::k_REWARD_COLOR, fillAlpha);
  g.drawRect(0, 0, width_, height_);
  g.endFill();
}

// Clearing the scope first drops a lift still under way, so a quick move in and out does not leave
// two tweens pulling the same y in opposite directions. Picture and ribbon are looked up by name,
// and a missing one is skipped.
void RewardGraphics::lift(double y) {
  tweens_.clear();
  fx::TweenOptions options;
  options.scope = &tweens_;
  for (const char* name : {"rewardImage0", "rewardRibbon0"})
    if (auto part = ribbon_->findChild<DisplayObject>(name))
      GLOBAL::tweener().to(part, k_LIFT_SECONDS, {fx::prop(part, "y", &DisplayObject::y, &DisplayObject::setY, y)},
                           options);
}

void RewardGraphics::over() {
  lifted_ = true;
  lift(k_LIFT);
  draw(1);
}

void RewardGraphics::out() {
  lifted_ = false;
  lift(0);
  draw(0);
}

std::shared_ptr<MultiRewardReplayableEventUI> MultiRewardReplayableEventUI::create() {
  return createBoundClip<MultiRewardReplayableEventUI>(kArt);
}

// event_ is stored first because placeRewards() reads the quotas and the top score from it.
void MultiRewardReplayableEventUI::setup(const std::shared_ptr<ReplayableEvent>& event) {
  event_ = event;
  auto score = child<TextField>("tScore");
  score->setVisible(false);
  score->setMouseEnabled(false);
  std::weak_ptr<DisplayObject> weak = shared_from_this();
  // Makes a click handler that re-sends the click as an event of the given type from the bar
  // itself. The weak pointer keeps the bar's own children from owning it in a cycle.
  const auto sends = [weak](const char* type) {
    return [weak, type](Event&) {
      if (auto self = weak.lock()) self->dispatchEvent(Event(type));
    };
  };
  auto help = child<Button>("buttonHelp");
  help->addEventListener(events::kClick, sends(CLICKED_INFO));
  help->setUseHandCursor(true);

  auto action = child<Clip>("buttonAction");
  auto label = child<TextField>("buttonActionLabel");
  // An event without button copy gets no action button: both the button and its separate label are
  // hidden. Otherwise the label ignores the mouse so that clicks on the text reach the button
  // beneath.
  if (const std::string copy = event->buttonCopy(); !copy.empty()) {
    action->stop();
    action->addEventListener(events::kClick, sends(CLICKED_ACTION));
    action->setButtonMode(true);
    action->setUseHandCursor(true);
    label->setText(copy);
    label->setMouseEnabled(false);
  } else {
    label->setVisible(false);
    action->setVisible(false);
  }
  auto overlay = child<DisplayObject>("progressBarOverlay");
  overlay->setVisible(true);
  overlay->setMouseEnabled(false);

  if (const std::string image = event->imageURL(); !image.empty()) {
    std::weak_ptr<MultiRewardReplayableEventUI> bar = std::static_pointer_cast<MultiRewardReplayableEventUI>(weak.lock());
    auto holder = std::make_shared<Sprite>();
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    addChildAt(holder, 0);
    // The height is known once the picture has loaded, so the holder is moved up then, to end
    // k_BUFFER above the bar's top edge.
    eventBar::loadInto(image, holder, [holder](const DisplayObjectPtr& picture) {
      holder->setY(-(picture->height() + k_BUFFER));
    });
  }
  if (const std::string title = event->titleImage(); !title.empty()) {
    auto holder = std::make_shared<Sprite>();
    addChild(holder);
    eventBar::loadInto(title, holder);
  }
  placeRewards();
  // Added after the sections, so the progress strip is drawn over them.
  child<DisplayObjectContainer>("progressBarFill")->addChild(progressFill_);
  progressFill_->setX(2);
  // The target check lets the bar's own removal through and ignores that of a child. Clearing the
  // list destroys the RewardGraphics, which takes their hover listeners off.
  addEventListener(events::kRemovedFromStage, [this](Event& e) {
    if (e.target() == this) rewards_.clear();
  });
}

void MultiRewardReplayableEventUI::placeRewards() {
  // All slots start hidden; the loop below shows those it uses.
  for (int i = 0; i < k_SLOTS; ++i)
    if (auto slot = findChild<DisplayObject>("reward" + std::to_string(i))) slot->setVisible(false);
  const auto& quotas = event_->rewards();
  const auto mask = child<DisplayObject>("progressBarFillMask");
  auto sections = child<DisplayObjectContainer>("progressBarFill");
  const int n = static_cast<int>(quotas.size());
  const double maxScore = event_->maxScore();
  int k = 0;
  double x = 2;
  for (std::size_t i = 0; i < quotas.size() && k < k_SLOTS; ++i) {
    const ReplayableEventQuotaPtr& quota = quotas[i];
    if (quota->rewardID.empty()) continue;
    // Slots fill towards the right: with two rewarded quotas n is 2, so they take reward1 and
    // reward2 and reward0 stays hidden.
    auto slot = findChild<clips::LibraryClip>("reward" + std::to_string(k_SLOTS - n + k));
    if (!slot) break;
    slot->setVisible(true);
    std::weak_ptr<clips::LibraryClip> weakSlot = slot;
    eventBar::loadInto(quota->imageURL, slot->child<DisplayObjectContainer>("rewardImage0"),
                       [weakSlot](const DisplayObjectPtr&) {
                         if (auto s = weakSlot.lock()) s->setVisible(true);
                       });
    // Each section runs from the quota before it in the list (as written: not the rewarded
    // one before it) to its own, on the scale of the bar's top score.
    const double before = k > 0 && i > 0 ? quotas[i - 1]->quota / maxScore : 0;
    // With quotas of 25 and 100, a top score of 100 and a mask 200 wide, the first section is 0.25
    // * 200 = 50 wide and the second (1 - 0.25) * 200 = 150.
    const double width = (quota->quota / maxScore - before) * mask->width();
    auto section = std::make_shared<Sprite>();
    section->setPosition(x, 1);
    section->graphics().beginFill(k_REWARD_COLOR);
    section->graphics().drawRect(0, 0, width, mask->height() - 2);
    section->graphics().endFill();
    sections->addChild(section);
    x += width;
    // Made after the section is drawn, since the constructor measures it.
    rewards_.push_back(std::make_unique<RewardGraphics>(section, slot));
    ++k;
  }
}

void MultiRewardReplayableEventUI::update() {
  if (!event_) return;
  child<TextField>("timeLabel")->setHtmlText(eventBar::countdownHtml(event_->timeUntilNextDate()));
  if (event_->hasEventStarted()) {
    const auto mask = child<DisplayObject>("progressBarFillMask");
    Graphics& g = progressFill_->graphics();
    g.clear();
    g.beginFill(k_PROGRESS_COLOR);
    // Progress is -1 until it is first set, and the clamp turns that into an empty strip. At 0.5
    // on a mask 200 wide the strip is 100 wide.
    g.drawRect(0, 0, std::max(0.0, event_->progress()) * mask->width(), mask->height());
    g.endFill();
  }
  if (const std::string copy = event_->buttonCopy(); !copy.empty()) child<TextField>("buttonActionLabel")->setText(copy);
  // An unset score of -1 is shown as 0.
  child<TextField>("tScore")->setHtmlText("<b>" + value::numberToText(std::max(event_->score(), 0.0)) + "/" +
                                          value::numberToText(event_->maxScore()) + "</b>");
  GLOBAL::RefreshScreen();
  const Rect& s = GLOBAL::_SCREEN();
  const double height = child<DisplayObject>("mcBackground")->height();
  // The bar rests on the bottom edge of the screen, or on top of the chat when eventBar::chatTop()
  // gives a position. Truncating keeps it on whole pixels.
  double y = s.y + s.height - height;
  if (const auto top = eventBar::chatTop()) y = *top - height;
  setPosition(std::trunc(s.x), std::trunc(y));
}

}  // namespace qf
