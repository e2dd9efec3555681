/*
 * Fills the front-page window and passes clicks on as events, leaving the choice of category and
 * message to whoever listens. create() builds the clip and calls wire() once; after that
 * updateCategories() and showMessage() may be called again and again, each replacing what the
 * previous call showed. One video stream at most is held, and closeVideo() ends it when the
 * message changes, when the window leaves the stage or when the window is destroyed.
 */
#include "frontPage/FrontPageGraphic.hpp"

#include <cmath>
#include <tuple>

#include "frontPage/CarouselCategory.hpp"
#include "frontPage/messages/FrontPageEvent.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

using frontPage::CategoryPtr;
using frontPage::FrontPageEvent;
using frontPage::MessagePtr;

std::shared_ptr<FrontPageGraphic> FrontPageGraphic::create(const MessagePtr& message) {
  // wire() needs shared_from_this(), so it runs here, once a shared pointer owns the window, and
  // not in a constructor.
  auto w = createBoundClip<FrontPageGraphic>(kArt);
  w->wire();
  if (message) w->showMessage(message);
  return w;
}

FrontPageGraphic::~FrontPageGraphic() { closeVideo(); }

std::shared_ptr<Button> FrontPageGraphic::bNext() const { return child<Button>("bNext"); }
std::shared_ptr<Button> FrontPageGraphic::bPrev() const { return child<Button>("bPrev"); }

void FrontPageGraphic::wire() {
  // The window holds its own listeners, so they capture it weakly; a strong capture would be a
  // cycle that keeps it from being destroyed.
  std::weak_ptr<FrontPageGraphic> weak = std::static_pointer_cast<FrontPageGraphic>(shared_from_this());
  auto request = [weak](const char* type) {
    return [weak, type](Event&) {
      if (auto self = weak.lock()) self->dispatchEvent(FrontPageEvent(type));
    };
  };
  for (const auto& [button, key, type] : {std::tuple{bNext(), "btn_next", FrontPageEvent::NEXT},
                                          std::tuple{bPrev(), "btn_prev", FrontPageEvent::PREVIOUS}}) {
    // Hidden until showNavigation(). The roll-over fades change only alpha, so they can't bring
    // the buttons up before that.
    button->setVisible(false);
    button->SetupKey(key);
    button->setMouseChildren(false);
    button->setButtonMode(true);
    button->setUseHandCursor(true);
    button->addEventListener(events::kClick, request(type));
  }
  addEventListener(events::kRollOver, [weak](Event&) {
    if (auto self = weak.lock()) self->fadeNavigation(1);
  });
  addEventListener(events::kRollOut, [weak](Event&) {
    if (auto self = weak.lock()) self->fadeNavigation(0);
  });
  // The video plays no further than the window's time on screen.
  addEventListener(events::kRemovedFromStage, [weak](Event& e) {
    auto self = weak.lock();
    // Only the window's own removal counts; an event whose target is another object leaves the
    // video running.
    if (self && e.target() == self.get()) self->closeVideo();
  });
}

void FrontPageGraphic::showNavigation() {
  bNext()->setVisible(true);
  bPrev()->setVisible(true);
}

void FrontPageGraphic::fadeNavigation(double to) {
  // Ends a fade still running the other way, so that a quick roll over and out doesn't leave two
  // tweens working on the same alpha.
  navigationTweens_.clear();
  fx::TweenOptions options;
  options.scope = &navigationTweens_;
  for (const std::shared_ptr<Button>& b : {bNext(), bPrev()})
    GLOBAL::tweener().to(b, kNavigationFadeSeconds,
                         {fx::prop(b, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, to)}, options);
}

// The strip is rebuilt from nothing on each call. The active tab is found by pointer identity, so
// `active` must be the same object as the one in the list; with no match every tab is dim.
void FrontPageGraphic::updateCategories(const CategoryPtr& active, const std::vector<CategoryPtr>& qualified) {
  auto holder = child<DisplayObjectContainer>("mcCarousel");
  if (_carousel) _carousel->removeFromParent();
  _carousel = std::make_shared<Sprite>();
  tabs_.clear();
  std::weak_ptr<FrontPageGraphic> weak = std::static_pointer_cast<FrontPageGraphic>(shared_from_this());
  double x = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    auto tab = CarouselCategory::create(qualified[i], qualified[i] == active);
    // Held weakly: a click on a tab whose category no longer exists sends no request.
    std::weak_ptr<frontPage::Category> category = qualified[i];
    tab->button->addEventListener(events::kClick, [weak, category](Event&) {
      auto self = weak.lock();
      if (auto chosen = category.lock(); self && chosen)
        self->dispatchEvent(FrontPageEvent(FrontPageEvent::CHANGE_CATEGORY, chosen));
    });
    tab->setX(x);
    // The gap is added between tabs but not after the last, so x ends as the strip's full width.
    x += tab->width() + (i + 1 < qualified.size() ? kTabGap : 0);
    _carousel->addChild(tab);
    tabs_.push_back(tab);
  }
  // Tab art is centred on its origin, so the strip's middle lands on the holder's origin.
  const double first = tabs_.empty() ? 0 : tabs_.front()->width();
  // Three tabs 40 wide make x = 130 and put the strip at -65 + 20 = -45. The tabs' own centres at
  // 0, 45 and 90 then fall on -45, 0 and 45 in the holder.
  _carousel->setX(std::trunc(-x / 2 + first / 2));
  holder->addChild(_carousel);
}

void FrontPageGraphic::showMessage(const MessagePtr& message) {
  if (!message) return;
  auto holder = child<DisplayObjectContainer>("mcContainer");
  if (clips::LibraryClipPtr old = _container) {
    // The callback holds the pane weakly and takes it off the holder once the fade ends. Each old
    // pane has its own fade in paneTweens_, which is not cleared here, so several may be fading at
    // once after quick clicks.
    std::weak_ptr<clips::LibraryClip> fading = old;
    fx::TweenOptions options;
    options.scope = &paneTweens_;
    options.overwrite = fx::Overwrite::None;
    options.onComplete = [fading] {
      if (auto pane = fading.lock()) pane->removeFromParent();
    };
    GLOBAL::tweener().to(old, kPaneFadeSeconds,
                         {fx::prop(old, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.0)}, options);
  }
  clips::LibraryClipPtr pane = uiLibrary().build(kPaneArt);
  // Index 0 puts the new pane beneath the fading one, which uncovers it as it goes.
  holder->addChildAt(pane, 0);
  _container = pane;
  pane->child<TextField>("tTitle")->setHtmlText(message->title);
  pane->child<TextField>("tBody")->setHtmlText(message->body);
  // The old stream must be closed before _videoStream is overwritten below, as the window would
  // then have no handle left to close it with.
  if (_media) closeVideo();
  auto image = pane->child<DisplayObjectContainer>("mcImage");
  // A video wins over a picture when a message has both; with neither, nothing is added to the
  // pane's image holder.
  if (!message->videoURL.empty()) {
    auto video = std::make_shared<Video>(MEDIA_WIDTH, MEDIA_HEIGHT);
    video->setName("video");
    image->addChild(video);
    _videoStream = VideoUtils::getVideoStream(video, message->videoURL);
    VideoUtils::loopStream(_videoStream);
    _media = video;
  } else if (!message->imageURL.empty()) {
    std::weak_ptr<FrontPageGraphic> weak = std::static_pointer_cast<FrontPageGraphic>(shared_from_this());
    // The callback carries the pane that asked, not the current one, so a picture that comes late
    // can't land in a newer message's pane.
    std::weak_ptr<clips::LibraryClip> asking = pane;
    ImageCache::GetImageWithCallBack(message->imageURL,
                                     ImageCache::Plain([weak, asking](const std::string&, const Picture& picture) {
                                       if (auto self = weak.lock()) self->pictureArrived(asking, picture);
                                     }));
  }
  message->setupButton(pane->child<Button>("bAction"));
}

void FrontPageGraphic::pictureArrived(const std::weak_ptr<clips::LibraryClip>& asking, const ConstBitmapDataPtr& picture) {
  auto pane = asking.lock();
  // The pane may have faded out and been released before its picture came.
  if (!pane || !picture) return;
  auto bitmap = std::make_shared<Bitmap>(picture);
  pane->child<DisplayObjectContainer>("mcImage")->addChild(bitmap);
  _media = bitmap;
}

// Can be called repeatedly: the stream is dropped after closing, so a second call finds nothing to
// do.
void FrontPageGraphic::closeVideo() {
  if (_videoStream) _videoStream->close();
  _videoStream = nullptr;
}

}  // namespace qf
