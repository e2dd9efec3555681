/*
 * Runs the two-tab store window and holds two helpers it shares with the prize window. setup makes
 * the prize grid once and pairs each tab button with the display it reveals. Show queues the
 * window, loads the title, fills the grid and selects a tab; Refresh redraws the balance and
 * tiles, and Hide empties the grid and lets the popup queue move on. showing_ records that the
 * window was opened and not hidden, while showing() also checks that it is still on display or
 * queued.
 */
#include "store/event_store/EventStorePopup.hpp"

#include <algorithm>

#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "shell/KEYS.hpp"
#include "store/event_store/EventStoreDisplayGrid.hpp"
#include "store/event_store/EventStoreItemSelectedPopup.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

struct StoreWindowSlot {
  std::shared_ptr<EventStorePopup> window;
};

}  // namespace

// An active event with an empty title image falls back to the default, just as no event does.
std::string eventStoreTitleImage() {
  const auto& event = ReplayableEventHandler::activeEvent();
  if (event && !event->eventStoreTitleImage().empty()) return event->eventStoreTitleImage();
  return EventStorePopup::kDefaultTitleImage;
}

void loadCentredPicture(const std::shared_ptr<DisplayObjectContainer>& holder, const std::string& key,
                        std::function<bool()> current) {
  // The callback holds the holder weakly, so a pending load does not keep it alive. The picture is
  // placed only if the holder still exists and current() agrees at that moment.
  std::weak_ptr<DisplayObjectContainer> weak = holder;
  ImageCache::GetImageWithCallBack(
      key, ImageCache::Plain([weak, current = std::move(current)](const std::string&, const Picture& picture) {
        auto h = weak.lock();
        if (!h || !picture || !current()) return;
        h->removeChildren();
        auto bitmap = std::make_shared<Bitmap>(picture);
        // A picture 300 wide gets x = -150, which puts its middle on the holder's origin; y stays
        // as it is.
        bitmap->setX(-bitmap->width() / 2);
        h->addChild(bitmap);
      }));
}

EventStorePopup& EventStorePopup::instance() {
  StoreWindowSlot& slot = GameContext::current().service<StoreWindowSlot>();
  if (!slot.window) slot.window = createBoundClip<EventStorePopup>(kArt);
  return *slot.window;
}

void EventStorePopup::setup() {
  auto container = child<clips::LibraryClip>("displayContainer");
  container->gotoAndStop(1);
  grid_ = EventStoreDisplayGrid::create(container->artWidth(), container->artHeight());
  container->addChild(grid_);
  // The details are part of the container's own frame, so this empty sprite only gives selectTab
  // something to show and hide for that tab.
  auto details = std::make_shared<Sprite>();
  container->addChild(details);
  tabs_ = {{child<ButtonBrown>("tabButton1"), details}, {child<ButtonBrown>("tabButton2"), grid_}};
  tabs_[0].button->SetupKey("event_store_details_tab", true);
  tabs_[1].button->SetupKey("event_store_prizes_tab", true);
  // The window lives for the run and owns its buttons, so the handlers may hold it plainly.
  for (int t = 0; t < static_cast<int>(tabs_.size()); ++t)
    tabs_[t].button->addEventListener(events::kClick, [this, t](Event&) { selectTab(t); });
  child<DisplayObject>("bClose")->addEventListener(events::kClick, [this](Event&) { Hide(); });
}

bool EventStorePopup::showing() const {
  if (!showing_) return false;
  // A yard load empties the popup queue without telling its windows; a store left out of it
  // is closed, or it could never be opened again.
  if (parent()) return true;
  const auto queued = POPUPS::queuedWindows();
  return std::any_of(queued.begin(), queued.end(), [this](const DisplayObjectPtr& w) { return w.get() == this; });
}

std::shared_ptr<ButtonBrown> EventStorePopup::tabButton(int tab) const {
  return tab >= 0 && tab < static_cast<int>(tabs_.size()) ? tabs_[tab].button : nullptr;
}

void EventStorePopup::Show(int tab) {
  if (showing()) return;
  // showing_ can still be set here when the window dropped out of the queue without a Hide; its
  // old tiles go before the grid is filled again.
  if (showing_) grid_->Clear();
  POPUPS::Push(shared_from_this());
  showing_ = true;
  titleKey_ = eventStoreTitleImage();
  auto holder = child<DisplayObjectContainer>("titleImageHolder");
  holder->removeChildren();
  const std::string key = titleKey_;
  loadCentredPicture(holder, key, [this, key] { return showing_ && titleKey_ == key; });
  showBalance();
  grid_->Populate();
  // selectTab returns early for the tab already selected, so the reset makes it set up buttons,
  // displays and frame even when the same tab is opened again.
  selected_ = -1;
  selectTab(tab);
}

void EventStorePopup::showBalance() {
  path<TextField>("experienceDisplay.xpBalanceText")->setText(KEYS::Get("event_store_xp_balance", {{"v1", ReplayableEventHandler::eventXP()}}));
}

void EventStorePopup::selectTab(int tab) {
  if (tab == selected_ || tab < 0 || tab >= static_cast<int>(tabs_.size())) return;
  selected_ = tab;
  for (int t = 0; t < static_cast<int>(tabs_.size()); ++t) {
    const bool on = t == tab;
    tabs_[t].button->Highlight(on);
    tabs_[t].display->setVisible(on);
  }
  // The frame labels count from 1: tab 0 goes to "tabSelected1".
  child<Clip>("displayContainer")->gotoAndStop("tabSelected" + std::to_string(tab + 1));
}

void EventStorePopup::Refresh() {
  if (!showing_) return;
  showBalance();
  // A tile works out its state when it is made, so a changed balance or reward shows only on new
  // tiles.
  grid_->Clear();
  grid_->Populate();
}

void EventStorePopup::Hide() {
  if (!showing_) return;
  grid_->Clear();
  child<DisplayObjectContainer>("titleImageHolder")->removeChildren();
  titleKey_.clear();
  // The queue moves on only if this window is the current one. Calling Next for a window still
  // waiting would advance past somebody else's popup.
  const bool onScreen = POPUPS::currentWindow().get() == this;
  showing_ = false;
  if (onScreen) POPUPS::Next();
}

}  // namespace qf
