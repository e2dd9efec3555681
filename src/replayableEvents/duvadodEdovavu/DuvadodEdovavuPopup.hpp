#pragma once
// Duvadod Edovavu's information window: the banner, the text, one button and a video or
// picture of the page due for the player's phase. The eleven pages are made once and shared
// by every window; each page picks its text and button by the player's state.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/VideoUtils.hpp"

namespace qf {

class Button;

// How far the player is towards the event's maps, first that holds.
enum DuvadodUserState : int {
  MR2_AND_ASHDEEP = 1,
  MR2 = 2,
  ASHDEEP = 3,
  TOWNHALL_GREATER_THAN_5 = 4,
  TOWNHALL_LESS_THAN_5 = 5,
};

class DuvadodEdovavuPopupInfo : public EventDispatcher, public std::enable_shared_from_this<DuvadodEdovavuPopupInfo> {
 public:
  static constexpr const char* REMOVE_LOADING_CIRCLE = "removeLoadingCircle";
  static constexpr const char* BANNER_IMAGE_LOCATION = "specialevent/duvadodedovavu/qfn_mm_banner_600x82.png";
  static constexpr int kMediaSize = 200;
  using Close = std::function<void()>;
  struct Feed {
    std::string id, titleKey, bodyKey, image;
  };

  ~DuvadodEdovavuPopupInfo() override;
  virtual bool isOnlySeenOnce() const { return false; }
  virtual std::string getBanner(int) const { return BANNER_IMAGE_LOCATION; }
  virtual std::string getCopy(int) const { return ""; }
  // The video or picture, in a 200 by 200 area; null for none.
  virtual DisplayObjectPtr getMedia(int) { return nullptr; }
  // `close` closes the window the button is in.
  virtual void setupButton(const std::shared_ptr<Button>&, int, const Close&) {}
  void setupButton2(const std::shared_ptr<Button>& button, int state, const Close& close);
  void closeStream();
  const VideoStreamPtr& stream() const { return stream_; }

 protected:
  DisplayObjectPtr video(const std::string& path);
  DisplayObjectPtr picture(const std::string& key);

  // The shared button kinds.
  static void setupRSVPButton(const std::shared_ptr<Button>& b, const Close& close);
  static void setupUpgradeButton(const std::shared_ptr<Button>& b, const Close& close);
  static void setupMapButtton(const std::shared_ptr<Button>& b, const Close& close);
  static void setupCloseButtton(const std::shared_ptr<Button>& b, const Close& close);
  static void ShowBrag(const std::shared_ptr<Button>& b, const Feed& feed, const Close& close);

 private:
  VideoStreamPtr stream_;
};

class DuvadodEdovavuPopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "DuvadodEdovavuPopup_CLIP";
  static constexpr std::size_t kPages = 11;
  static std::shared_ptr<DuvadodEdovavuPopup> create();
  ~DuvadodEdovavuPopup() override;

  // The page due now.
  static std::uint32_t getSetIndex();
  static int getUserState();
  static const std::array<std::shared_ptr<DuvadodEdovavuPopupInfo>, kPages>& pages();

  std::uint32_t infoIndex() const { return infoIndex_; }
  const std::shared_ptr<DuvadodEdovavuPopupInfo>& page() const { return page_; }
  // The window's close: the queue moves on and the page's video stops.
  void close();

 private:
  void build();
  std::uint32_t infoIndex_ = 0;
  std::shared_ptr<DuvadodEdovavuPopupInfo> page_;
  ListenerId loadingListener_{};
};

}  // namespace qf
