#pragma once
// The scrolling, zoomable view of the hex map. Its canvas holds ten layers that the cell
// graphics draw into, so tiles, ranges, glows and labels of all cells stack across the map;
// graphics exist only for the positions around the view (and the player's cells whose range
// reaches them) and are handed from position to position as the view moves. It scrolls by
// drag and arrow keys inside fixed bounds, zooms about the stage centre, glides to a cell, and
// keeps one hovered and one selected cell with the mouseover panel.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "platform/fx/filters.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class MapRoom3Cell;
class MapRoom3CellGraphic;
class MapRoom3CellMouseover;
class MapRoom3Data;
class MouseEvent;

// The stage-resize walk lays it out again when the window takes its new size (full screen
// arrives a frame after the switch).
class MapRoom3Window : public Sprite, public IResizable {
 public:
  static constexpr double RANGE_LAYER_ALPHA = 0.2;
  static constexpr double RANGE_GLOW_BLUR_X = 50, RANGE_GLOW_BLUR_Y = 50;
  static constexpr double RANGE_GLOW_BLUR_STRENGTH = 2;
  static constexpr std::uint32_t RANGE_GLOW_COLOUR = 0x3399CC;
  static constexpr std::uint32_t MOUSEOVER_RANGE_GLOW_COLOUR = 0xFF0000;
  static constexpr double KEY_SCROLL_START_VELOCITY = 8;
  static constexpr double KEY_SCROLL_MAX_VELOCITY = 18;
  static constexpr double KEY_SCROLL_ACCELERATION = 0.25;
  static constexpr double k_MAX_FILTER_SIZE = 8191;
  static constexpr double k_MAX_FILTER_TOTAL_SIZE = 16777215;
  static constexpr std::int64_t DRAG_TIMER_MS = 100;
  static constexpr double GLIDE_SECONDS = 1;

  // Over the cell store, which outlives the window (none: an empty window, for drawing tests).
  explicit MapRoom3Window(std::shared_ptr<MapRoom3Data> data = nullptr);
  ~MapRoom3Window() override;
  MapRoom3Window(const MapRoom3Window&) = delete;
  MapRoom3Window& operator=(const MapRoom3Window&) = delete;

  // Puts the canvas and the panel on the window, then centres the view on the (column, row)
  // when one is given, else on the view centre.
  void Init(std::optional<Point> point = std::nullopt);
  // Every frame: the graphics' animations, then the arrow-key scroll.
  void TickFast();
  void NavigateToCell(const MapRoom3Cell* cell);
  // Glides the view to the (column, row).
  void NavigateToIndex(Point point);
  // Redraws every graphic, the selection (else the hover) kept on its cell.
  void Refresh();
  bool IsZoomedOut() const;
  void Zoom(double scale, double seconds = 0);
  void Resize() override;
  // Tears the window down; it is not used again.
  void Clear();

  const SpritePtr& scrollingCanvas() const { return m_ScrollingCanvas; }
  const SpritePtr& baseLayer() const { return m_BaseLayer; }
  const SpritePtr& rangeAlphaLayer() const { return m_RangeAlphaLayer; }
  const SpritePtr& rangeLayer() const { return m_RangeLayer; }
  const SpritePtr& rangeGlowLayer() const { return m_RangeGlowLayer; }
  const SpritePtr& mouseoverRangeAlphaLayer() const { return m_MouseoverRangeAlphaLayer; }
  const SpritePtr& mouseoverRangeLayer() const { return m_MouseoverRangeLayer; }
  const SpritePtr& mouseoverRangeGlowLayer() const { return m_MouseoverRangeGlowLayer; }
  const SpritePtr& cellOverlayLayer() const { return m_CellOverlayLayer; }
  const SpritePtr& tileLayer() const { return m_TileLayer; }
  const SpritePtr& infoLayer() const { return m_InfoLayer; }
  // The view centre as (column, row).
  Point centerPoint() const { return m_CenterPoint; }
  // The cell around which cell data is to be loaded.
  Point centerPointForLoading() const { return m_CenterPointForLoading; }
  bool centerPointForLoadingLocked() const { return m_CenterPointForLoadingLocked; }
  const std::shared_ptr<MapRoom3CellMouseover>& mouseoverInfo() const { return m_MouseoverInfo; }
  MapRoom3CellGraphic* mousedoverCellGraphic() const { return m_MousedoverCellGraphic; }
  MapRoom3CellGraphic* selectedCellGraphic() const { return m_SelectedCellGraphic; }
  // The graphics in use, and the one filed for a position (none when it has none).
  struct InUse {
    std::shared_ptr<MapRoom3CellGraphic> graphic;
    std::int64_t key;
  };
  const std::vector<InUse>& tileBuffer() const { return m_TileBuffer; }
  MapRoom3CellGraphic* graphicAt(int column, int row) const;

  void SetMousedoverCellGraphic(MapRoom3CellGraphic* graphic);
  void SetSelectedCellGraphic(MapRoom3CellGraphic* graphic);

 private:
  struct Buffer {
    int width = 0, height = 0, left = 0, top = 0;
  };
  using GraphicPtr = std::shared_ptr<MapRoom3CellGraphic>;

  SpritePtr addLayer();
  int mapWidth() const;
  int mapHeight() const;
  void DrawBackground();
  void DrawWashes();
  void AdjustCenterPoint();
  double AdjustHorizontalBounds(double x) const;
  double AdjustVerticalBounds(double y) const;
  // Truncates and bounds a new canvas position, then moves the canvas there.
  void MoveCanvasTo(double x, double y);
  void CenterOn(Point point);
  Buffer ComputeBuffer() const;
  void UpdateMap(bool force = false);
  // Gives the cell a graphic at (column, row) unless its key already has one.
  void Place(MapRoom3Cell* cell, int column, int row, std::vector<GraphicPtr>& freed);
  void InsertSorted(const GraphicPtr& graphic);
  void UpdateRangeGlowVisibility();
  void ApplyGlowFilters(double scale);
  // The lookup key of a position: its index on the map, or a key of its own outside it.
  std::int64_t KeyOf(int column, int row) const;
  // The index a position's tile variant is picked by: wrapped into the map.
  int WrappedIndexOf(int column, int row) const;
  void AttachHandlers(MapRoom3CellGraphic& graphic);
  static void DetachHandlers(MapRoom3CellGraphic& graphic);
  void Discard(const GraphicPtr& graphic);

  void OnMouseDown(MouseEvent& e);
  void OnMouseUp(MouseEvent& e);
  void OnMouseMove(MouseEvent& e);
  void OnClickCapture(MouseEvent& e);
  void OnDragTimer();
  void KeyScroll();
  void OnGraphicClick(MapRoom3CellGraphic* graphic);
  void OnGraphicRollOver(MapRoom3CellGraphic* graphic);
  void OnGraphicRollOut(MapRoom3CellGraphic* graphic);
  bool ShowsSelection(const MapRoom3CellGraphic* graphic) const;
  void OnZoomUpdate();
  // While a zoom animates, the glow layers keep the pictures they had, drawn at each step's
  // scale, and are blurred anew when it ends or when the ranges they glow around change.
  void HoldGlows(bool on);
  void UpdateGlowHold();
  // Finishes a running glide or zoom of the canvas at once.
  void FinishCanvasAnimations();

  std::shared_ptr<MapRoom3Data> m_MapData;
  std::shared_ptr<const BitmapData> m_BackgroundImage;
  SpritePtr m_ScrollingCanvas;
  SpritePtr m_BaseLayer, m_RangeAlphaLayer, m_RangeLayer, m_RangeGlowLayer, m_MouseoverRangeAlphaLayer,
      m_MouseoverRangeLayer, m_MouseoverRangeGlowLayer, m_CellOverlayLayer, m_TileLayer, m_InfoLayer;
  MapRoom3CellGraphic* m_MousedoverCellGraphic = nullptr;
  MapRoom3CellGraphic* m_SelectedCellGraphic = nullptr;
  bool m_CenterPointForLoadingLocked = false;
  Point m_TempStartDragPoint;
  std::optional<Point> m_StartDragPoint, m_StopDragPoint;
  TimerScope m_Timers;
  TimerHandle m_DragTimer;
  bool m_Dragging = false;
  double m_KeyScrollVelocity = KEY_SCROLL_START_VELOCITY;
  fx::GlowFilter RANGE_GLOW_FILTER, MOUSEOVER_RANGE_GLOW_FILTER;
  std::vector<InUse> m_TileBuffer;
  std::unordered_map<std::int64_t, MapRoom3CellGraphic*> m_TileLookup;
  std::shared_ptr<MapRoom3CellMouseover> m_MouseoverInfo;
  Point m_CenterPoint, m_CenterPointForLoading;
  std::vector<ListenerId> m_OwnListeners;
  fx::TweenScope m_Tweens;
  fx::TweenId m_GlideTween = 0;
  fx::TweenId m_ZoomTween = 0;
  bool m_GlowsHeld = false;
  // The ranges each glow layer's held picture was drawn around (range glow, mouseover).
  std::vector<std::size_t> m_HeldGlows[2];
  // The canvas position the last zoom step worked out, before its cut to whole pixels, and
  // where that step left the canvas.
  std::optional<Point> m_ZoomPosition;
  Point m_ZoomPlaced;
  bool m_Cleared = false;
};

using MapRoom3WindowPtr = std::shared_ptr<MapRoom3Window>;

}  // namespace qf
