#pragma once
// The markers of the neighbour board: the player's own yard, a neighbour's yard and a tribe's
// yard. Each is its art (PlayerBase, ForeignBase, WildMonsterBase in the clip library) with
// the owner's portrait, the name in its box and a pin; a neighbour's and a tribe's marker
// open their options panel when pressed and close it again once the mouse has left them.
//
// States: "off" (portrait and name), "over" (the mouse came over it), "down" (pressed: the
// panel shows). Every setState sends an event of the state's name, which the layer follows.
// The hit area is the small one except in "down", where the large one (over the panel) is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maproom/PlayerHandler.hpp"
#include "maproom/views/LeavePoll.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/utils/ProfilePicture.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {
class TextField;
}

namespace qf::maproom {

class MapBasePopup;

// The portrait and name every marker shows: the portrait's backing, the place of the picture
// and the overlay; the name in a box as wide as its text plus 14, at least 51.
class MarkerLook {
 public:
  static constexpr double kPortraitSize = 44;
  static constexpr double kBoxPadding = 14;
  static constexpr double kBoxMinWidth = 51;
  static constexpr std::size_t kShortestPicture = 6;  // a `pic` of 5 characters or fewer is none
  // No glyph of the name's 10-pixel face is wider than this.
  static constexpr double kWidestGlyph = 20;

  // Gathers the parts of the art into `image` and, with the name box, into `offState`.
  void build(clips::LibraryClip& art);
  // Bold, centred over the marker's origin; the text is shown as written.
  void setName(const std::string& name);
  // The level in its badge, bold as the art has it: a field too narrow for the figures (a
  // level of three digits) widens about its middle, and so does the badge's drawing under it.
  static void showLevel(TextField& text, clips::LibraryClip* badge, std::int64_t level);
  // Shows the picture 44 by 44 at the placeholder, under the overlay.
  void showPicture(const std::shared_ptr<const BitmapData>& picture);
  static bool worthLoading(const std::string& pic) { return pic.size() >= kShortestPicture; }

  std::shared_ptr<Sprite> image, offState;
  std::shared_ptr<DisplayObject> placeholder, frame;
  std::shared_ptr<clips::LibraryClip> nameBox;
  std::shared_ptr<TextField> nameText;
  std::shared_ptr<DisplayObject> picture;
};

class BoardMarker : public clips::LibraryClip, public BaseView {
 public:
  static constexpr const char* kOver = "over";
  static constexpr const char* kOff = "off";
  static constexpr const char* kDown = "down";

  int mapX = 0, mapY = 0;
  // The yard's id and seed, which choose its place; a tribe's yard takes a reserved slot.
  virtual std::int64_t yardId() const { return data ? data->baseid.Get() : 0; }
  virtual std::int64_t yardSeed() const { return data ? data->baseseed.Get() : 0; }
  virtual bool isTribe() const { return false; }
  // "off", "over" or "down".
  const std::string& state() const { return state_; }
  // Remembers the state and sends an event of its name.
  virtual void setState(const std::string& state);

  MarkerLook look;

 protected:
  std::string state_ = kOff;
};

// Binds the art's class to the art on first use; the parts the class only measures are not
// built.
template <class T>
clips::ClipLibrary& markerLibrary(const char* art) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(art)) {
    if constexpr (requires { T::measuredParts(); })
      lib.bind<T>(art, T::measuredParts());
    else
      lib.bind<T>(art);
  }
  return lib;
}

// A marker of the art's bound class.
template <class T>
std::shared_ptr<T> markerFromArt(const char* art) {
  return markerLibrary<T>(art).template create<T>(art);
}

// A marker of the art's bound class whose tree is built when first needed (ServedMarker::
// ensureArt): a board holds far more markers than its view shows.
template <class T>
std::shared_ptr<T> deferredMarker(const char* art) {
  markerLibrary<T>(art);
  auto marker = std::make_shared<T>();
  marker->deferArt(art);
  return marker;
}

class PlayerBase : public BoardMarker {
 public:
  static constexpr const char* kArt = "PlayerBase";
  // The player's marker for the yard's id and seed, with the portrait at `pic`.
  static std::shared_ptr<PlayerBase> create(std::int64_t baseid, std::int64_t baseseed, const std::string& pic);

  void setup() override;
  std::int64_t yardId() const override { return baseid; }
  std::int64_t yardSeed() const override { return baseseed; }
  std::int64_t baseid = 0, baseseed = 0;
  std::string pic;

 protected:
  // Keeps the yard's id and seed and starts the portrait at `pic` (a failure leaves the
  // placeholder).
  void start(std::int64_t baseid, std::int64_t baseseed, const std::string& pic);
  // What sticks the marker to the board: a pin here.
  virtual void fasten();

 private:
  GamePictureLoader portrait_;
};

// A neighbour's or a tribe's marker: the options panel, its handler, the three states.
class ServedMarker : public BoardMarker {
 public:
  enum class Portrait { NotStarted, Loading, Loaded };

  ServedMarker();
  ~ServedMarker() override;
  // The hit areas and the panel's spot: only their boxes are read.
  static std::vector<std::string> measuredParts() { return {"smallhit", "mediumhit", "largehit", "popUp"}; }
  void setup() override;
  void Setup(const model::BaseObjectPtr& record);
  void setState(const std::string& state) override;

  // A marker made by deferredMarker has its record, place, state, listeners and hit areas
  // before its tree, which is built by ensureArt: when a board draws the area it comes into,
  // when it is pressed, or when code asks. Until then `look`, `levelBadge` and the art's parts
  // are empty.
  bool hasArt() const { return deferredArt_ == nullptr; }
  void ensureArt();
  void deferArt(const char* art);
  // Where the marker can draw at rest, in its own coordinates, whether its tree is built or not:
  // its art lies within its small and middle hit areas, and its name within a box of the
  // widest glyph for every letter.
  Rect reach() const;

  const BaseStatus& status() const { return status_; }
  // The options panel, built when first asked for: a full board makes 180 markers at once,
  // and most of their panels are never opened.
  const std::shared_ptr<MapBasePopup>& options();
  const std::shared_ptr<MarkerHandler>& handler() const { return handler_; }
  // The hit area now in use, in the marker's coordinates.
  const Rect& hitArea() const { return *hit_; }
  // The pointer is over the options panel where the board drew it, away from the marker.
  bool pointerOnPanel() const;
  const Rect& smallHit() const { return small_; }
  const Rect& largeHit() const { return large_; }
  Portrait portrait() const { return portrait_; }

 protected:
  // What Setup does before the tree is needed, and the part of it that is the tree's.
  virtual void prepare() {}
  virtual void dress() {}
  // The name the marker shows: the owner's, in capitals.
  virtual std::string shownName() const;
  // The map's options panel and the handler of its actions.
  virtual std::shared_ptr<MapBasePopup> makeOptions();
  virtual std::shared_ptr<MarkerHandler> makeHandler();
  virtual void trimOptions() {}
  virtual void labelOptions() = 0;
  // Starts loading the portrait; false when it could not start.
  virtual bool loadPortrait() = 0;
  void portraitArrived(const std::shared_ptr<const BitmapData>& picture);
  void configure();

  std::shared_ptr<MapBasePopup> options_;
  std::shared_ptr<MarkerHandler> handler_;
  BaseStatus status_;
  Portrait portrait_ = Portrait::NotStarted;

 private:
  void pressed();
  void dressUp();
  void takeBoxes(const std::vector<clips::LibraryClip::MeasuredPart>& parts);
  const char* deferredArt_ = nullptr;
  std::size_t nameLength_ = 0;
  // A portrait that arrived before the tree.
  std::shared_ptr<const BitmapData> pendingPicture_;
  Rect small_, medium_, large_;
  const Rect* hit_ = &small_;
  // Where the panel goes on the marker.
  Point optionsAt_;
  LeavePoll poll_;
};

class ForeignBase : public ServedMarker {
 public:
  static constexpr const char* kArt = "ForeignBase";
  static std::shared_ptr<ForeignBase> create();
  ~ForeignBase() override;
  // Drops the marker's listener on its record.
  void Clear();
  // Has the handler set the buttons from the record again.
  void Update() { configure(); }

  int colorCode = 0;
  std::shared_ptr<clips::LibraryClip> levelBadge;

 protected:
  void prepare() override;
  void dress() override;
  void labelOptions() override;
  bool loadPortrait() override;
  // What sticks the marker to the board: a pin of its colour here.
  virtual void fasten();
  GamePictureLoader loader_;

 private:
  ListenerId change_;
};

class WildMonsterBase : public ServedMarker {
 public:
  static constexpr const char* kArt = "WildMonsterBase";
  static std::shared_ptr<WildMonsterBase> create();
  bool isTribe() const override { return true; }

 protected:
  void prepare() override;
  void trimOptions() override;
  void labelOptions() override;
  bool loadPortrait() override;
};

// The pin colour of a neighbour's record, by the first rule that holds.
int pinColour(const model::BaseObject& record);

}  // namespace qf::maproom
