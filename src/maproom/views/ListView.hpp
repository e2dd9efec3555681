#pragma once
// The table view of the neighbour map: one row per base the neighbour layer knows, tribes and
// neighbours alike, seven to a page with arrows to turn pages, sorted by any of five columns.
// The column and direction of the last sort are kept as the player's stats and restored at
// the next opening. Each row carries the same base actions as the board's markers.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maproom/PlayerHandler.hpp"
#include "maproom/model/BaseObject.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "shell/utils/ProfilePicture.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {
struct MapRoomBridge;
class TextField;
class Bitmap;
}  // namespace qf

namespace qf::maproom {

class PlayerLayer;

// A neighbour's row. Its art is "ListViewItem", which a tribe's row shares.
class ListViewItem : public Sprite, public BaseView {
 public:
  static constexpr const char* kArt = "ListViewItem";
  static constexpr double kPortraitSide = 50;

  ListViewItem();
  ~ListViewItem() override;
  // A row on other art; the art has at least the tribe row's parts.
  explicit ListViewItem(const char* art);

  // Makes the row's handler and fills the row from the record.
  virtual void Setup(const model::BaseObjectPtr& record);
  // Refreshes the texts, the buttons and the sort fields from the record.
  virtual void Update();
  // Starts the portrait load the first time; again only after a load that could not start.
  void Display();

  const std::shared_ptr<clips::LibraryClip>& clip() const { return clip_; }
  const std::shared_ptr<MarkerHandler>& handler() const { return handler_; }
  bool displayed() const { return displayed_; }

  // The sort fields, set on every update.
  std::string ownerName;
  double online = 0;
  double attackStarPoints = 0;
  std::string status;
  double level = 0;

 protected:
  // The map's own base actions for this row.
  virtual std::shared_ptr<MarkerHandler> makeHandler() const;
  // False when the load could not start and should be tried at the next Display.
  virtual bool loadPortrait();
  void showPortrait(const ConstBitmapDataPtr& picture);
  // A line of type "err" about the row.
  virtual void logError(const std::string& line) const;
  // Keeps the record, makes the handler and fills the row.
  void bind(const model::BaseObjectPtr& record);
  GamePictureLoader& portrait() { return portrait_; }
  std::shared_ptr<clips::LibraryClip> clip_;
  std::shared_ptr<MarkerHandler> handler_;
  BaseStatus relation_;

 private:
  GamePictureLoader portrait_;
  ListenerId change_;
  bool displayed_ = false;
};

// A tribe's row: view and attack only, no online dot, battles or status of its own.
class WMListViewItem : public ListViewItem {
 public:
  WMListViewItem();
  void Setup(const model::BaseObjectPtr& record) override;
  void Update() override;

 protected:
  // A tribe's row on other art, without the parts a tribe has no use for.
  explicit WMListViewItem(const char* art);
  bool loadPortrait() override;
  // The tribe's picture from the image cache; false when asking threw (logged).
  bool loadTribePicture();
};

// The page-turning arrow; an active one wobbles every 80 frames.
class ListViewArrow : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "ListViewArrow";
  static constexpr int kWobbleFrames = 80;
  static constexpr double kRest = -15, kOut = -20;
  static constexpr double kWobbleSeconds = 0.6;

  static std::shared_ptr<ListViewArrow> create();
  ~ListViewArrow() override;
  void setup() override;

  void Trigger(bool active = false);
  bool active() const { return active_; }
  int wobbleCountdown() const { return countdown_; }
  const std::shared_ptr<Clip>& mcArrow() const { return arrow_; }
  // One frame of the wobble clock.
  void onFrame();

 private:
  std::shared_ptr<Clip> arrow_;
  bool active_ = false;
  int countdown_ = 0;
  ListenerId frame_;
  fx::TweenScope tweens_;
};

class ListView : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "ListView";
  static constexpr int kRowsPerPage = 7;
  static constexpr double kRowLeft = 8, kRowTop = 26, kRowPitch = 50;
  static constexpr double kPageSeconds = 0.3;

  // The five columns in the order of the saved column number.
  enum Column { kLevel, kLastSeen, kName, kBattles, kStatus, kColumns };
  static constexpr std::array<const char*, kColumns> kHeaders = {"levelBtn", "lastSeenBtn", "nameBtn", "winBtn",
                                                                 "statusBtn"};

  static std::shared_ptr<ListView> create();
  ~ListView() override;
  void setup() override;

  void Setup(const std::shared_ptr<PlayerLayer>& layer);
  void scrollToPage(int page = 0);
  void Clear();

  // A press on a column's header.
  void sortBy(int column);

  const std::vector<std::shared_ptr<ListViewItem>>& rows() const { return rows_; }
  std::shared_ptr<Clip> header(int column) const { return headers_.at(static_cast<std::size_t>(column)); }
  const std::shared_ptr<ListViewArrow>& bPrevious() const { return previous_; }
  const std::shared_ptr<ListViewArrow>& bNext() const { return next_; }
  const std::shared_ptr<Sprite>& rowHolder() const { return holder_; }
  int currentColumn() const { return column_; }
  bool reversed() const { return reversed_; }
  int page() const { return page_; }
  int pageLimit() const { return pageLimit_; }
  double pageWidth() const;
  bool hasFirstData() const { return firstData_; }

 protected:
  // Builds the list's art as T (a ListView of another map).
  template <class T>
  static std::shared_ptr<T> createAs() {
    clips::ClipLibrary& lib = uiLibrary();
    lib.bind<T>(kArt);
    return lib.create<T>(kArt);
  }
  // The record the list reads the saved sort from and reports sorts to.
  virtual std::shared_ptr<MapRoomBridge> bridge() const;
  // The row for one base record.
  virtual std::shared_ptr<ListViewItem> makeRow(const model::BaseObjectPtr& record) const;

 private:
  void merged();
  void firstData(const PlayerLayer& layer);
  void layOut();
  void turnPage(int step);

  std::weak_ptr<PlayerLayer> players_;
  ListenerId complete_;
  std::vector<std::shared_ptr<ListViewItem>> rows_;
  std::array<std::shared_ptr<Clip>, kColumns> headers_{};
  std::shared_ptr<Sprite> holder_;
  std::shared_ptr<ListViewArrow> previous_, next_;
  int column_ = -1;  // none until the first sort
  bool reversed_ = false;
  int page_ = 0;
  int pageLimit_ = 0;
  bool firstData_ = false;
  fx::TweenScope tweens_;
};

}  // namespace qf::maproom
