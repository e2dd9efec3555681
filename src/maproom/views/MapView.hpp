#pragma once
// The board view of the neighbour map and its mini map.
//
// The view is a window onto the 1760 by 1760 board: the board picture with the neighbour layer's
// markers above it, scrolled by dragging or through the mini map, and eased to a yard when asked.
// The mini map in its top right corner shows every yard as a dot and the part of the board in
// view as a rectangle that can be dragged or moved by a click. Both are single instances, made for
// each opening of the map and let go at its close.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "rendering/ImageCache.hpp"

namespace qf::maproom {

class PlayerLayer;
class BoardMarker;

// Helpers of the scrolling boards. Cut toward zero, as the runtime's int(), keeping a product
// meant to be whole that picked up float noise; a share held to 0..1 (NaN is 0); where the
// mouse is on the stage.
double whole(double v);
double clamp01(double v);
Point stageMouse();
// A board's art: every child after the picture's marks ground no yard may stand on; they are
// registered as obstructions (the old ones cleared) and hidden.
void registerObstructions(clips::LibraryClip& board);
// Lays an arrived picture into the board art's first child, or just above it.
void layBoardPicture(clips::LibraryClip& board, const Picture& picture);

// A drag that runs a step on every frame from a press until the next release anywhere on the
// stage.
class FrameDrag {
 public:
  FrameDrag() = default;
  FrameDrag(const FrameDrag&) = delete;
  FrameDrag& operator=(const FrameDrag&) = delete;
  ~FrameDrag() { stop(); }
  bool running() const { return running_; }
  void start(const std::shared_ptr<DisplayObject>& owner, std::function<void()> step);
  void stop();

 private:
  bool running_ = false;
  std::weak_ptr<DisplayObject> owner_, stage_;
  ListenerId frame_, release_;
};

class MiniMap : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MiniMap";
  static constexpr std::uint32_t kFriendColour = 0x00FF00;
  static constexpr std::uint32_t kPlayerColour = 0xFFFF00;
  static constexpr std::uint32_t kNeighbourColour = 0xFF9900;
  static constexpr std::uint32_t kTribeColour = 0xFF0000;
  static constexpr double kDotSize = 3, kDotShift = 2, kPlayerDotSize = 5;
  static constexpr double kClickSeconds = 0.3;
  static constexpr int kMouseStage = 110;  // below it the mini map ignores the mouse

  // The one mini map; made when there is none.
  static std::shared_ptr<MiniMap> getInstance();
  static std::shared_ptr<MiniMap> existing();

  void setup() override;
  // Builds the dot layers and the viewport rectangle and wires the mouse; mapSize and
  // selectorSize are set before.
  virtual void Setup();
  // The player's own yard, at a board point.
  void drawPlayerAt(Point board);
  // Redraws the neighbours' and the tribes' dots.
  void Update(const std::vector<std::shared_ptr<BoardMarker>>& foreign,
              const std::vector<std::shared_ptr<BoardMarker>>& tribes);
  // Moves the viewport rectangle to fractions 0..1 of its travel (clamped, then kept).
  void scrollTo(double fractionX, double fractionY);
  // Rings on a neighbour's dot.
  void highlightBase(const std::shared_ptr<BoardMarker>& marker);
  // Lets the single instance go.
  virtual void Clear();
  // The board picture, shown small in the background.
  void showBoard(const Picture& picture);

  // Mini map pixels per board pixel.
  double scale() const;
  const std::shared_ptr<clips::LibraryClip>& background() const { return background_; }
  // The dots drawn by the last Update, in mini map pixels (their top left corners).
  struct Dot {
    Point at;
    std::uint32_t colour = 0;
  };
  const std::vector<Dot>& dots() const { return dots_; }
  bool dragging() const { return drag_.running(); }

  Rect mapSize{0, 0, 1760, 1760};
  Point selectorSize{529, 393};
  double pctX = 0, pctY = 0;
  std::function<void(double, double)> dragCallBack;
  SpritePtr neighbourDots, tribeDots, playerDot, rings, selector;

 protected:
  // Whether the mouse may move the view now.
  virtual bool acceptsMouse() const;
  // Whether a tribe marker gets a dot.
  virtual bool showsTribeDot(const BoardMarker&) const { return true; }

 private:
  void clickBackground(MouseEvent& e);
  void pressSelector(MouseEvent& e);
  void dragStep();
  double travelX() const;
  double travelY() const;

  std::shared_ptr<clips::LibraryClip> background_;
  std::vector<Dot> dots_;
  FrameDrag drag_;
  Point grab_;  // the selector's corner minus the mouse at the press
  fx::TweenScope tweens_;
};

class MapView : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MapView";
  static constexpr const char* kBoardArt = "map_mc";
  static constexpr const char* kBoardPicture = "ui/map.v1.jpg";
  static constexpr int kBoardPicturePriority = 1;  // before the markers' portraits
  static constexpr double kBoardSize = 1760;
  static constexpr double kMaskWidth = 700, kMaskHeight = 385;
  static constexpr double kLayerWidthFrom = 260;  // the layer's grid spans the board less this
  static constexpr double kDragEase = 0.28;
  static constexpr double kScrollSeconds = 0.5;
  static constexpr double kAboveMarker = 30;  // a yard is shown this far above the middle
  static constexpr int kMouseStage = 110;     // below it the board only stops a scroll
  static constexpr int kTutorialStage = 130;  // below it the view starts on the first tribe
  static constexpr double kMiniViewWidth = 529, kMiniViewHeight = 393;
  static constexpr double kMiniMapInset = 6;  // from the view's top right corner

  // What sets one map's board apart: its size, art and picture, the layer's grid, the mini
  // map's viewport and place, and the tutorial stage from which the mouse moves it.
  struct Board {
    double width = kBoardSize, height = kBoardSize;
    const char* mapArt = kBoardArt;
    const char* picture = kBoardPicture;
    // The layer's grid spans the board less these.
    double layerWidthFrom = kLayerWidthFrom, layerHeightFrom = kLayerWidthFrom;
    Point miniViewport{kMiniViewWidth, kMiniViewHeight};
    // Where the mini map stands; none: in the view's top right corner.
    std::optional<Point> miniMapAt;
    int mouseStage = kMouseStage;
    // The picture goes into the art's ground (its first child), or above all of the art.
    bool pictureInGround = true;
  };

  // The one map view; made when there is none.
  static std::shared_ptr<MapView> getInstance();
  static std::shared_ptr<MapView> instance() { return getInstance(); }
  static std::shared_ptr<MapView> existing();

  void setup() override;
  // Builds the board, registers its obstructions, sets the mini map up and centres the board.
  void Setup(const std::shared_ptr<PlayerLayer>& layer);
  // Shown by the shell: eases to the yard to start on.
  virtual void onAdd();
  // Places the board at fractions of its travel (0 its top left corner, 1 its bottom right).
  void scrollTo(double fractionX, double fractionY, bool unclamped = false);
  // Eases to the first neighbour marker of that base id; nothing when there is none.
  void scrollToBaseId(std::int64_t baseid);
  // Eases to a marker (none: to the top left corner), the mini map following.
  void scrollToBase(const std::shared_ptr<BoardMarker>& marker);
  // The first tribe while the tutorial runs, else the player's own marker.
  std::shared_ptr<BoardMarker> startBase() const;
  // Stops the scroll, takes everything off the screen, clears the mini map and the layer,
  // and lets the single instance go.
  virtual void Clear();

  const Board& board() const { return board_; }
  // The view rectangle (mask_mc's) and the range of the board's corner.
  Rect view;
  Rect hardBounds;
  SpritePtr shell, map;
  std::shared_ptr<clips::LibraryClip> map_mc;
  std::shared_ptr<PlayerLayer> players;
  std::shared_ptr<MiniMap> miniMap;
  bool gotFirstData = false;
  bool dragging() const { return drag_.running(); }
  bool scrolling() const;

  // A marker's options panel, drawn over the board's markers and the mini map rather than in
  // the board (whose mask would cut it and whose later markers would cover it): it stands at
  // the marker's point `at`, following the board as it moves, and is kept whole inside the
  // view. Dropped when the marker takes it back.
  void showPanel(const std::shared_ptr<BoardMarker>& marker, const DisplayObjectPtr& panel, Point at);
  void dropPanel(const DisplayObject& panel);
  // The map view a display object stands in, or none.
  static MapView* around(const DisplayObject& o);
  const SpritePtr& panels() const { return panels_; }

 protected:
  // The mini map this view keeps in step.
  virtual std::shared_ptr<MiniMap> takeMiniMap() const;
  // Where the shell goes to show a marker, before it is held within the range.
  virtual Point scrollTarget(const std::shared_ptr<BoardMarker>& marker) const;
  // Takes the pieces down; the subclass then lets its own single instance go.
  void takeDown();

  Board board_;

 private:
  void firstData();
  void pressBoard();
  void dragStep();
  Point clampToBounds(Point p) const;
  void followOnMiniMap();

  struct Panel {
    std::weak_ptr<BoardMarker> marker;
    std::weak_ptr<DisplayObject> panel;
    SpritePtr holder;
    Point at;
  };
  void placePanels();

  ShapePtr shellMask_;
  Picture boardPicture_;  // the board's picture once it has arrived
  SpritePtr panels_;
  std::vector<Panel> panelList_;
  ListenerId panelFrame_;
  FrameDrag drag_;
  Point grab_;  // the mouse minus the shell's corner at the press
  ListenerId complete_, press_;
  fx::TweenScope tweens_;
};

}  // namespace qf::maproom
