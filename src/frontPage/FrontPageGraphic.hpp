#pragma once
// The front-page window: a strip of category tabs, a message pane (title, body, picture or
// looping video, call-to-action button) and next and previous buttons. It only shows what it
// is given and turns clicks into requests (FrontPageEvent) for its handler; the popup queue
// closes it. Made with a message, it shows that message alone, without tabs or navigation.
#include <memory>
#include <vector>

#include "frontPage/categories/Category.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/fx/tween.hpp"
#include "shell/VideoUtils.hpp"

namespace qf {

class Button;
class CarouselCategory;

class FrontPageGraphic : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_frontpage_CLIP";
  static constexpr const char* kPaneArt = "frontpage_featuredItem_CLIP";
  static constexpr int MEDIA_WIDTH = 620;
  static constexpr int MEDIA_HEIGHT = 340;
  static constexpr double kPaneFadeSeconds = 0.5, kNavigationFadeSeconds = 0.25;
  static constexpr double kTabGap = 5;

  static std::shared_ptr<FrontPageGraphic> create(const frontPage::MessagePtr& message = nullptr);
  ~FrontPageGraphic() override;

  // Replaces the tab strip with one tab per qualified category, the active one lit.
  void updateCategories(const frontPage::CategoryPtr& active, const std::vector<frontPage::CategoryPtr>& qualified);
  // Shows the message in a new pane over which the last one fades out.
  void showMessage(const frontPage::MessagePtr& message);
  // Lets the navigation buttons show (their fades follow the pointer from then on).
  void showNavigation();

  std::shared_ptr<Button> bNext() const;
  std::shared_ptr<Button> bPrev() const;
  DisplayObjectPtr newsBadge() const { return child<DisplayObject>("mcNew"); }
  const std::shared_ptr<Sprite>& carousel() const { return _carousel; }
  const clips::LibraryClipPtr& container() const { return _container; }
  const std::vector<std::shared_ptr<CarouselCategory>>& tabs() const { return tabs_; }
  const DisplayObjectPtr& media() const { return _media; }
  const VideoStreamPtr& videoStream() const { return _videoStream; }

 private:
  void wire();
  void fadeNavigation(double to);
  void closeVideo();
  void pictureArrived(const std::weak_ptr<clips::LibraryClip>& pane, const ConstBitmapDataPtr& picture);

  DisplayObjectPtr _media;
  VideoStreamPtr _videoStream;
  std::shared_ptr<Sprite> _carousel;
  clips::LibraryClipPtr _container;
  std::vector<std::shared_ptr<CarouselCategory>> tabs_;
  fx::TweenScope navigationTweens_, paneTweens_;
};

}  // namespace qf
