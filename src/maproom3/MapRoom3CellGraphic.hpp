#pragma once
// Draws one hex cell of the map: ground tile, highlight, attack reach, relationship glow,
// icons with the stronghold buff effect, name label and damage bar. Tiles of open cells,
// ranges, glows and labels go into the window's shared layers so that they stack across the
// whole map; the rest stays in the graphic, which the window sorts by row and column.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/SpriteSheetAnimation.hpp"

namespace qf {

class MapRoom3Cell;
class MapRoom3Window;

class MapRoom3CellGraphic : public Sprite {
 public:
  // The cell's box, and the distance between rows.
  static constexpr int HEX_WIDTH = 104;
  static constexpr int HEX_HEIGHT = 68;
  static constexpr int HEX_HEIGHT_OVERLAP = 50;
  // Where the mouseover panel places itself above or below a cell.
  static constexpr int HEX_EDGE_LENGTH = 36;

  static constexpr double HIGHLIGHT_Y = 9;
  static constexpr double HIGHLIGHT_HEIGHT = 50;
  static constexpr double HIGHLIGHT_SELECTED_ALPHA = 0.5;
  static constexpr double HIGHLIGHT_MOUSEDOVER_ALPHA = 0.3;

  static constexpr double LABEL_X = -26, LABEL_Y = 48, LABEL_WIDTH = 156, LABEL_HEIGHT = 20;
  static constexpr const char* LABEL_FONT = "DejaVu Sans";
  static constexpr double LABEL_FONT_SIZE = 10;

  // The window whose shared layers the pieces go into; none draws only the graphic's own.
  explicit MapRoom3CellGraphic(MapRoom3Window* window);
  ~MapRoom3CellGraphic() override;
  MapRoom3CellGraphic(const MapRoom3CellGraphic&) = delete;
  MapRoom3CellGraphic& operator=(const MapRoom3CellGraphic&) = delete;

  // Takes the cell (or none), points its back-reference here and redraws.
  void setMapCell(MapRoom3Cell* cell);
  MapRoom3Cell* cell() const { return m_Cell; }
  // Only picks the tile variant; set before the cell.
  int cellIndex() const { return m_CellIndex; }
  void cellIndex(int index) { m_CellIndex = index; }
  void redrawTile() { DrawTile(); }

  bool mousedover() const { return m_Mousedover; }
  void mousedover(bool value);
  bool selected() const { return m_Selected; }
  void selected(bool value);

  // One frame of the buff animation; the frame counter is kept in the cell.
  void TickFast();
  // Ends the graphic's life: detaches the cell and drops everything drawn.
  void Clear();

  // The pieces, for the window and for inspection. Own layers, bottom to top:
  const SpritePtr& backgroundLayer() const { return m_BackgroundLayer; }
  const SpritePtr& highlightLayer() const { return m_HighlightLayer; }
  const SpritePtr& iconLayer() const { return m_IconLayer; }
  const SpritePtr& hitBox() const { return m_HitBox; }
  // Pieces put into the window's shared layers while they hold something:
  const SpritePtr& cellOverlayLayer() const { return m_CellOverlayLayer; }
  const ShapePtr& rangeShape() const { return m_RangeShape; }
  const ShapePtr& rangeGlowShape() const { return m_RangeGlowShape; }
  const SpritePtr& infoLayer() const { return m_InfoLayer; }
  const std::shared_ptr<TextField>& label() const { return m_Label; }
  const BitmapPtr& tileImage() const { return m_TileImage; }
  const SpriteSheetAnimationPtr& buffEffect() const { return m_BuffEffect; }

  // The picture a fortification shows: the direction of the first neighbour it fortifies.
  static const std::string& GetFortificationIconToDisplay(const MapRoom3Cell& cell);
  // Every neighbour found fortifies the cell (the border cell fortifies nothing).
  static bool IsFullyFortified(const MapRoom3Cell& cell);
  // The reach of an attack range r as a filled outline centred on (0, 0).
  static void DrawRangeShape(Graphics& graphics, int range);

 private:
  void DrawTile();
  void ResetChildren();
  void DrawBackgroundLayer();
  void DrawHighlightLayer();
  void DrawRoundedHexagonalRange();
  void DrawCellOverlayLayer();
  void DrawIconLayer();
  void DrawBuffedEffect();
  void DrawInfoLayer();
  void DrawDamageBarLayer();
  // Puts a piece into one of the window's layers at the graphic's position plus (dx, dy).
  void placeShared(const SpritePtr& windowLayer, const DisplayObjectPtr& piece, double dx, double dy);
  bool zoomedOut() const;
  void attachLayers();

  MapRoom3Window* m_Window;
  MapRoom3Cell* m_Cell = nullptr;
  int m_CellIndex = 0;
  bool m_Mousedover = false;
  bool m_Selected = false;
  BitmapPtr m_TileImage;
  SpriteSheetAnimationPtr m_BuffEffect;
  SpritePtr m_BackgroundLayer, m_HighlightLayer, m_IconLayer, m_HitBox;
  SpritePtr m_CellOverlayLayer;
  ShapePtr m_RangeShape, m_RangeGlowShape;
  SpritePtr m_InfoLayer;
  std::shared_ptr<TextField> m_Label;
};

using MapRoom3CellGraphicPtr = std::shared_ptr<MapRoom3CellGraphic>;

}  // namespace qf
