/*
 * The window draws the hex map as a scrolling canvas of stacked layers and keeps cell graphics
 * just for the cells around the view and the owners of ranges reaching into it. Drags, arrow keys,
 * glides and zooms move the canvas within bounds and then run UpdateMap(), which finds the centre
 * cell again, redraws what lies beneath and recycles graphics that left the buffer. Hover and
 * selection share one panel placed in window coordinates, so they are dropped when the map moves.
 * Init() must follow construction to attach the canvas, TickFast() drives key scrolling, and
 * Clear() ends the window's use for good.
 */
#include "maproom3/MapRoom3Window.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KeyboardInputHandler.hpp"

namespace qf {

namespace {

constexpr double kHexWidth = MapRoom3CellGraphic::HEX_WIDTH;
constexpr double kHexHeight = MapRoom3CellGraphic::HEX_HEIGHT;
constexpr double kRowStep = MapRoom3CellGraphic::HEX_HEIGHT_OVERLAP;
constexpr double kHalfHex = kHexWidth / 2;

// Compares with 0 and not with 1, because the remainder of a negative odd row is -1. Fractions are
// cut first, so 3.7 counts as row 3.
bool isOdd(double row) { return static_cast<std::int64_t>(row) % 2 != 0; }

double midX() { return GLOBAL::StageX() + GLOBAL::StageWidth() * 0.5; }
double midY() { return GLOBAL::StageY() + GLOBAL::StageHeight() * 0.5; }

// Where the box of the cell in (column, row) has its top-left corner on the canvas.
Point cornerOf(int column, int row) {
  // Positions off the map work too: column -1 in row -1 gives x = -104 + 52 = -52 and y = -50.
  return {column * kHexWidth + (isOdd(row) ? kHalfHex : 0), row * kRowStep};
}

fx::GlowFilter rangeGlow(std::uint32_t colour, double scale) {
  fx::GlowFilter glow;
  glow.color = colour;
  glow.alpha = 0.5;
  // Filter sizes are in screen pixels, so the blur shrinks with the canvas to keep its proportion
  // to the cells.
  glow.blurX = MapRoom3Window::RANGE_GLOW_BLUR_X * scale;
  glow.blurY = MapRoom3Window::RANGE_GLOW_BLUR_Y * scale;
  glow.strength = MapRoom3Window::RANGE_GLOW_BLUR_STRENGTH;
  glow.quality = 1;
  glow.inner = true;
  // Together with the inner glow this leaves just the rim's glow and hides the shape that casts
  // it.
  glow.knockout = true;
  return glow;
}

// What a glow layer draws, in the canvas's space: where each of its range shapes stands and
// how large it is (a range's drawing follows from its size), sorted.
std::vector<std::size_t> glowContent(const Sprite& layer) {
  std::vector<std::size_t> shapes;
  shapes.reserve(layer.children().size());
  for (const DisplayObjectPtr& c : layer.children()) {
    if (!c->visible()) continue;
    const Rect b = c->selfBounds();
    std::size_t h = 0;
    // Multiplying between the values makes their order count, so a shape at (10, 20) differs from
    // one at (20, 10).
    for (double v : {c->x(), c->y(), b.x, b.y, b.width, b.height}) h = h * 1000003u ^ std::hash<double>{}(v);
    shapes.push_back(h);
  }
  // std::includes() in UpdateGlowHold() needs both lists sorted; it also makes the result
  // independent of the order of the children.
  std::sort(shapes.begin(), shapes.end());
  return shapes;
}

}  // namespace

MapRoom3Window::MapRoom3Window(std::shared_ptr<MapRoom3Data> data)
    : m_MapData(std::move(data)), m_Timers(GLOBAL::timers()) {
  m_BackgroundImage = MapRoom3TileSetManager::instance().currentBackground();
  m_ScrollingCanvas = std::make_shared<Sprite>();
  m_ScrollingCanvas->setMouseEnabled(false);  // its graphics take the mouse, it does not
  // The calls run from bottom to top: a layer added later is drawn over the earlier ones, so their
  // order is the map's drawing order.
  m_BaseLayer = addLayer();
  m_RangeAlphaLayer = addLayer();
  m_RangeLayer = addLayer();
  m_RangeGlowLayer = addLayer();
  m_MouseoverRangeAlphaLayer = addLayer();
  m_MouseoverRangeLayer = addLayer();
  m_MouseoverRangeGlowLayer = addLayer();
  m_CellOverlayLayer = addLayer();
  m_TileLayer = addLayer();
  m_TileLayer->setMouseChildren(true);  // the graphics take the mouse, the layer does not
  m_InfoLayer = addLayer();
  // The wash is one flat rectangle that shows through the range shapes, so overlapping ranges do
  // not add up to a stronger tint.
  m_RangeAlphaLayer->setMask(m_RangeLayer);
  m_MouseoverRangeAlphaLayer->setMask(m_MouseoverRangeLayer);
  ApplyGlowFilters(1);

  m_DragTimer = m_Timers.create(DRAG_TIMER_MS, 1, [this] { OnDragTimer(); });
  // The click listener runs in the capture phase, ahead of the graphics' own click handlers, so
  // that it can still swallow a click that ended a drag.
  m_OwnListeners = {
      on<MouseEvent>(events::kMouseDown, [this](MouseEvent& e) { OnMouseDown(e); }),
      on<MouseEvent>(events::kMouseUp, [this](MouseEvent& e) { OnMouseUp(e); }),
      on<MouseEvent>(events::kMouseMove, [this](MouseEvent& e) { OnMouseMove(e); }),
      on<MouseEvent>(events::kClick, [this](MouseEvent& e) { OnClickCapture(e); }, true),
  };
  m_MouseoverInfo = MapRoom3CellMouseover::Create();
  DrawBackground();
}

// A window dropped without Clear still lets go of its cells, which point back at its graphics.
MapRoom3Window::~MapRoom3Window() {
  // Clear() empties the buffer, so a window already cleared has nothing left to do here.
  for (const InUse& used : m_TileBuffer) used.graphic->Clear();
}

SpritePtr MapRoom3Window::addLayer() {
  auto layer = std::make_shared<Sprite>();
  layer->setMouseEnabled(false);
  layer->setMouseChildren(false);
  m_ScrollingCanvas->addChild(layer);
  return layer;
}

// Zero once Clear() has let go of the map data.
int MapRoom3Window::mapWidth() const { return m_MapData ? m_MapData->mapWidth() : 0; }
int MapRoom3Window::mapHeight() const { return m_MapData ? m_MapData->mapHeight() : 0; }

void MapRoom3Window::ApplyGlowFilters(double scale) {
  RANGE_GLOW_FILTER = rangeGlow(RANGE_GLOW_COLOUR, scale);
  MOUSEOVER_RANGE_GLOW_FILTER = rangeGlow(MOUSEOVER_RANGE_GLOW_COLOUR, scale);
  fx::setFilters(*m_RangeGlowLayer, {RANGE_GLOW_FILTER});
  fx::setFilters(*m_MouseoverRangeGlowLayer, {MOUSEOVER_RANGE_GLOW_FILTER});
  // The glows are blurred once and kept while the map scrolls; a glow half a pixel off the
  // map is not seen, a blur of the view every frame is.
  for (const auto& layer : {m_RangeGlowLayer, m_MouseoverRangeGlowLayer})
    fx::setCacheAsBitmap(*layer, true, fx::CacheMoves::AnyOffset);
}

// --- placing the canvas ----------------------------------------------------------------

double MapRoom3Window::AdjustHorizontalBounds(double x) const {
  // The cell width is cut to whole pixels as the canvas position is, so the limits are built from
  // the scaled cell and not from the full one.
  const double w = std::trunc(kHexWidth * m_ScrollingCanvas->scaleX());
  const double upper = std::trunc(GLOBAL::StageX() + 1.5 * w);
  // At full scale, with a stage 760 wide at 0 and a map of 100 columns, x may run from 760 - 10400
  // - 208 = -9848 up to 156. That leaves a margin of one and a half cells on the left and two on
  // the right.
  const double lower = GLOBAL::StageX() + GLOBAL::StageWidth() - mapWidth() * w - 2 * w;
  if (x > upper) x = upper;
  // Tested last, so the lower limit wins when a narrow map makes it larger than the upper one.
  if (x < lower) x = lower;
  return x;
}

double MapRoom3Window::AdjustVerticalBounds(double y) const {
  const double h = std::trunc(kHexHeight * m_ScrollingCanvas->scaleY());
  const double step = std::trunc(kRowStep * m_ScrollingCanvas->scaleY());
  const double upper = GLOBAL::StageY() + 2 * h;
  // Rows stand a step apart but the last one is a full cell high, so the map ends at (rows - 1) *
  // step + h. The limit leaves 2 * h below that, the same margin as above the first row.
  const double lower = GLOBAL::StageY() + GLOBAL::StageHeight() - mapHeight() * step - 3 * h + step;
  if (y > upper) y = upper;
  if (y < lower) y = lower;
  return y;
}

void MapRoom3Window::MoveCanvasTo(double x, double y) {
  // Cutting to whole pixels comes before the bounds. It goes toward zero, so -10.7 becomes -10.
  m_ScrollingCanvas->setPosition(AdjustHorizontalBounds(std::trunc(x)), AdjustVerticalBounds(std::trunc(y)));
}

void MapRoom3Window::AdjustCenterPoint() {
  const double shift = isOdd(m_CenterPoint.y) ? kHalfHex : 0;
  // Cells are counted at full size and the count is then divided by the scale. With the middle at
  // 380, the canvas at -1380 + 380 = -1000 and an even row, 1380 / 104 gives column 13, and at
  // scale 0.5 column 26. The result can be fractional at other scales.
  double column = std::trunc((midX() - m_ScrollingCanvas->x() - shift) / kHexWidth);
  double row = std::trunc((midY() - m_ScrollingCanvas->y()) / kRowStep);
  column /= m_ScrollingCanvas->scaleX();
  row /= m_ScrollingCanvas->scaleY();
  m_CenterPoint = {column, row};
  // During a glide the loading centre stays on the destination instead of following the cells
  // passed on the way.
  if (!m_CenterPointForLoadingLocked) m_CenterPointForLoading = m_CenterPoint;
}

void MapRoom3Window::CenterOn(Point point) {
  // With the middle at 380, cell (10, 3) gives 380 - 52 - 1040 - 52 = -764; its corner at 1092
  // then shows at 328 and its centre at 380. Near the map's edge the bounds win and the cell
  // stands off the middle.
  const double x = midX() - kHalfHex - point.x * kHexWidth - (isOdd(point.y) ? kHalfHex : 0);
  const double y = midY() - kHexHeight / 2 - point.y * kRowStep;
  MoveCanvasTo(x, y);
  UpdateMap(true);
}

void MapRoom3Window::Init(std::optional<Point> point) {
  if (m_Cleared) return;
  // The canvas and the panel above it join once the window is owned (not in the constructor).
  if (!m_ScrollingCanvas->parent()) addChild(m_ScrollingCanvas);
  // Added after the canvas so that the panel is drawn above the map. The parent tests let Init()
  // run again just to centre anew.
  if (!m_MouseoverInfo->parent()) addChild(m_MouseoverInfo);
  if (point) m_CenterPoint = *point;
  CenterOn(m_CenterPoint);
}

// --- drawing what lies under the graphics ------------------------------------------------

void MapRoom3Window::DrawBackground() {
  Graphics& g = graphics();
  g.clear();
  const double sx = m_ScrollingCanvas->scaleX(), sy = m_ScrollingCanvas->scaleY();
  if (m_BackgroundImage && m_BackgroundImage->width() > 0 && m_BackgroundImage->height() > 0) {
    // The picture is drawn on the window itself and shifted to look as if it scrolled with the
    // canvas. The remainder keeps the shift within one picture: 500 wide and a canvas at -1200
    // give -200.
    Matrix m = Matrix::translation(std::fmod(m_ScrollingCanvas->x() / sx, m_BackgroundImage->width()),
                                   std::fmod(m_ScrollingCanvas->y() / sy, m_BackgroundImage->height()));
    // Scaling after the translation turns the shift, worked out in canvas units, back into screen
    // pixels.
    m.scale(sx, sy);
    g.beginBitmapFill(m_BackgroundImage, m);
  } else {
    g.beginFill(0x000000);  // the picture is missing: presses must still reach the window
  }
  g.drawRect(GLOBAL::StageX(), GLOBAL::StageY(), GLOBAL::StageWidth(), GLOBAL::StageHeight());
  g.endFill();
}

void MapRoom3Window::DrawWashes() {
  const double sx = m_ScrollingCanvas->scaleX(), sy = m_ScrollingCanvas->scaleY();
  // This is the stage's corner seen from the canvas. With the canvas at -1200 and scale 0.5 the
  // wash starts at 2400 and is 760 / 0.5 = 1520 wide. It has to be redrawn after a move, as the
  // layer travels with the canvas.
  const double x = (GLOBAL::StageX() - m_ScrollingCanvas->x()) / sx;
  const double y = (GLOBAL::StageY() - m_ScrollingCanvas->y()) / sy;
  for (const SpritePtr& layer : {m_RangeAlphaLayer, m_MouseoverRangeAlphaLayer}) {
    Graphics& g = layer->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, RANGE_LAYER_ALPHA);
    g.drawRect(x, y, GLOBAL::StageWidth() / sx, GLOBAL::StageHeight() / sy);
    g.endFill();
  }
}

// --- the graphics around the view ---------------------------------------------------------

MapRoom3Window::Buffer MapRoom3Window::ComputeBuffer() const {
  Buffer b;
  // The extra columns and rows are spare cells beyond the view, so small moves do not uncover
  // gaps. A stage 760 wide gives 7 + 5 = 12 columns, and around centre column 20 they run from 14
  // to 25.
  b.width = static_cast<int>(std::trunc(GLOBAL::StageWidth() / (kHexWidth * m_ScrollingCanvas->scaleX()))) + 5;
  b.height = static_cast<int>(std::trunc(GLOBAL::StageHeight() / (kRowStep * m_ScrollingCanvas->scaleY()))) + 4;
  b.left = static_cast<int>(std::trunc(m_CenterPoint.x - std::trunc(b.width * 0.5)));
  b.top = static_cast<int>(std::trunc(m_CenterPoint.y - std::trunc(b.height * 0.5)));
  return b;
}

std::int64_t MapRoom3Window::KeyOf(int column, int row) const {
  const std::int64_t w = m_MapData->mapWidth(), h = m_MapData->mapHeight();
  // On the map the key is the cell's index: with 100 columns, column 3 of row 2 is 203. Place()
  // relies on this when it uses the key as the index.
  if (column >= 0 && row >= 0 && column < w && row < h) return row * w + column;
  // Off the map every position is told apart, so a wrapped key never hides a real cell.
  constexpr std::int64_t kOffset = std::int64_t{1} << 24;
  // These keys start at w * h, above the map's own. The offset makes negative positions positive,
  // and the column stays below the row's bits as long as it is smaller than 3 * 2^24.
  return w * h + ((row + kOffset) << 26 | (column + kOffset));
}

int MapRoom3Window::WrappedIndexOf(int column, int row) const {
  const int w = m_MapData->mapWidth(), h = m_MapData->mapHeight();
  // On a map of 100 by 100, column -1 in row -1 becomes 99 * 100 + 99 = 9999. Adding the size once
  // covers positions down to one whole map before the start.
  return ((row + h) % h) * w + (column + w) % w;  // the remainder keeps the dividend's sign
}

MapRoom3CellGraphic* MapRoom3Window::graphicAt(int column, int row) const {
  if (!m_MapData) return nullptr;
  auto it = m_TileLookup.find(KeyOf(column, row));
  return it == m_TileLookup.end() ? nullptr : it->second;
}

// Without force, graphics still in the buffer stay untouched, which keeps scrolling cheap. With
// force all of them are taken back and set up again, as a change of scale or of cell data needs.
void MapRoom3Window::UpdateMap(bool force) {
  if (!m_MapData) return;
  // Comes before ComputeBuffer(), which lays the buffer around the centre found here.
  AdjustCenterPoint();
  DrawBackground();
  DrawWashes();
  const Buffer b = ComputeBuffer();

  // The owners of ranges reaching into the buffer keep their graphics even outside it:
  // freeing and placing them again on every move would redraw their ranges and glows.
  std::unordered_set<std::int64_t> owners;
  for (int i = 0; i < b.width * b.height; ++i) {
    const MapRoom3Cell* cell = m_MapData->GetMapRoom3Cell(b.left + i % b.width, b.top + i / b.width);
    if (const auto* list = cell ? cell->inAttackRangeOfCells() : nullptr)
      for (const MapRoom3Cell* owner : *list) owners.insert(KeyOf(owner->cellX(), owner->cellY()));
  }
  std::vector<GraphicPtr> freed;
  // A forced update frees every graphic, and each one drawn again or cleared takes its pieces
  // out of the shared layers: the tile layer and those layers, which hold only them, are emptied
  // from their ends at once instead of searched for each graphic and piece.
  if (force)
    for (const SpritePtr& layer : {m_TileLayer, m_BaseLayer, m_RangeLayer, m_RangeGlowLayer, m_MouseoverRangeLayer,
                                   m_MouseoverRangeGlowLayer, m_CellOverlayLayer, m_InfoLayer})
      layer->removeChildren();
  std::erase_if(m_TileBuffer, [&](const InUse& used) {
    const GraphicPtr& g = used.graphic;
    // The column is read back from the position: cell (2, 3) stands at 260, and 260 / 104 = 2.5 is
    // cut to 2, so the half cell of odd rows drops out.
    const int column = static_cast<int>(std::trunc(g->x() / kHexWidth)) - b.left;
    const int row = static_cast<int>(std::trunc(g->y() / kRowStep)) - b.top;
    if (!force && column >= 0 && column < b.width && row >= 0 && row < b.height) return false;
    if (!force && owners.contains(used.key)) return false;
    // Taken out of the layer before its position is reset below, since InsertSorted() searches the
    // layer by position and needs the children in order.
    if (!force) m_TileLayer->removeChild(g.get());
    m_TileLookup.erase(used.key);
    g->setPosition(0, 0);
    // Freed graphics are handed to Place() first, so a scrolling map builds few new ones.
    freed.push_back(g);
    return true;
  });

  // Owners of ranges are placed at their own coordinates, even outside the buffer, because their
  // graphics draw the ranges that reach into it. An owner met repeatedly is placed once, as
  // Place() skips known keys.
  for (int i = 0; i < b.width * b.height; ++i) {
    const int column = b.left + i % b.width, row = b.top + i / b.width;
    MapRoom3Cell* cell = m_MapData->GetMapRoom3Cell(column, row);
    if (!cell) continue;
    Place(cell, column, row, freed);
    if (const auto* owners = cell->inAttackRangeOfCells())
      for (MapRoom3Cell* owner : *owners) Place(owner, owner->cellX(), owner->cellY(), freed);
  }
  // What is left found no new cell. It gives up its handlers and its cell here and is released
  // with the list.
  for (const GraphicPtr& g : freed) {
    DetachHandlers(*g);
    g->Clear();
  }
  // Runs last, when the range shapes on the layer are those of the new view.
  UpdateRangeGlowVisibility();
}

void MapRoom3Window::Place(MapRoom3Cell* cell, int column, int row, std::vector<GraphicPtr>& freed) {
  // A border cell is keyed by where it is drawn, so the same cell can stand at several positions;
  // a real cell is keyed by its own coordinates and gets one graphic.
  const std::int64_t key = cell->isBorder() ? KeyOf(column, row) : KeyOf(cell->cellX(), cell->cellY());
  if (m_TileLookup.contains(key)) return;
  GraphicPtr g;
  if (!freed.empty()) {
    g = std::move(freed.back());
    freed.pop_back();
  } else {
    g = std::make_shared<MapRoom3CellGraphic>(this);
    // Recycled graphics still carry their handlers; attaching here, on creation, keeps a click
    // from being handled twice.
    AttachHandlers(*g);
  }
  m_TileBuffer.push_back({g, key});
  g->cellIndex(cell->isBorder() ? WrappedIndexOf(column, row) : static_cast<int>(key));
  m_TileLookup[key] = g.get();
  const Point at = cornerOf(column, row);
  // The position has to be set before InsertSorted() below, which reads it.
  g->setPosition(at.x, at.y);
  g->setMapCell(cell);
  InsertSorted(g);
}

void MapRoom3Window::InsertSorted(const GraphicPtr& graphic) {
  const auto& children = m_TileLayer->children();
  const double x = graphic->x(), y = graphic->y();
  // The layer is kept sorted by y and then x, so lower rows are drawn over the ones above them. A
  // graphic at (52, 50) goes behind those of row 0 and before one at (156, 50). The search is
  // binary and fails if a child is moved while it is in the layer.
  auto it = std::partition_point(children.begin(), children.end(), [&](const DisplayObjectPtr& c) {
    return !(c->y() > y || (c->y() == y && c->x() >= x));
  });
  m_TileLayer->addChildAt(graphic, static_cast<int>(it - children.begin()));
}

void MapRoom3Window::UpdateRangeGlowVisibility() {
  Rect r;
  for (const DisplayObjectPtr& c : m_RangeGlowLayer->children()) r = r.united(c->getBounds(m_RangeGlowLayer.get()));
  // A glow over too wide, too high or too large an area is not filtered at all: the layer is
  // hidden and comes back once the ranges fit again.
  const bool tooLarge = r.width >= k_MAX_FILTER_SIZE || r.height >= k_MAX_FILTER_SIZE ||
                        r.width * r.height >= k_MAX_FILTER_TOTAL_SIZE;
  m_RangeGlowLayer->setVisible(!tooLarge);
}

// --- pointer ---------------------------------------------------------------------------------

void MapRoom3Window::AttachHandlers(MapRoom3CellGraphic& graphic) {
  MapRoom3CellGraphic* g = &graphic;
  // The handlers hold the graphic and not its cell, so they stay right when the graphic is
  // recycled for another cell.
  graphic.on<MouseEvent>(events::kClick, [this, g](MouseEvent&) { OnGraphicClick(g); });
  graphic.on<MouseEvent>(events::kRollOver, [this, g](MouseEvent&) { OnGraphicRollOver(g); });
  graphic.on<MouseEvent>(events::kRollOut, [this, g](MouseEvent&) { OnGraphicRollOut(g); });
}

void MapRoom3Window::DetachHandlers(MapRoom3CellGraphic& graphic) {
  for (const char* type : {events::kClick, events::kRollOver, events::kRollOut}) graphic.removeEventListeners(type);
}

void MapRoom3Window::OnMouseDown(MouseEvent& e) {
  // Stays empty until the drag timer fires. A press released before that has no start point, and
  // OnClickCapture() lets its click through.
  m_StartDragPoint.reset();
  m_TempStartDragPoint = {e.stageX, e.stageY};
  m_DragTimer.reset();
  m_DragTimer.start();
  m_Dragging = true;
}

// The temporary point has followed the pointer by then, so drag distance is measured from where
// the pointer was last handled when the timer fired, not from where the button went down.
void MapRoom3Window::OnDragTimer() { m_StartDragPoint = m_TempStartDragPoint; }

void MapRoom3Window::OnMouseMove(MouseEvent& e) {
  if (!m_Dragging) return;
  if (!e.buttonDown) {
    // The button was let go where this window did not see it, so the drag ends on the first move
    // without it.
    OnMouseUp(e);
    return;
  }
  if (!MapRoom3Tutorial::instance().allowScrolling()) return;
  // Whole pixels are used up and the rest is kept, because the start point moves by dx and dy
  // alone. Two moves of 0.6 give 0 and then 1, with 0.2 left over.
  const double dx = std::trunc(e.stageX - m_TempStartDragPoint.x), dy = std::trunc(e.stageY - m_TempStartDragPoint.y);
  if (dx == 0 && dy == 0) return;
  // Both marks are plain pointers to graphics that UpdateMap() may recycle, and the panel would
  // not follow the canvas.
  SetMousedoverCellGraphic(nullptr);
  SetSelectedCellGraphic(nullptr);
  MoveCanvasTo(m_ScrollingCanvas->x() + dx, m_ScrollingCanvas->y() + dy);
  m_TempStartDragPoint.x += dx;
  m_TempStartDragPoint.y += dy;
  UpdateMap();
  // Dragging takes over from a glide's destination, so from the next update loading follows the
  // view again.
  m_CenterPointForLoadingLocked = false;
}

void MapRoom3Window::OnMouseUp(MouseEvent& e) {
  m_KeyScrollVelocity = KEY_SCROLL_START_VELOCITY;
  m_Dragging = false;
  m_DragTimer.stop();
  m_StopDragPoint = Point{e.stageX, e.stageY};
}

void MapRoom3Window::OnClickCapture(MouseEvent& e) {
  if (!m_StartDragPoint || !m_StopDragPoint) return;
  // One pixel of shake still counts as a click: from 300 to 301 passes, to 302 does not. Stopping
  // the event in the capture phase keeps it from the graphics.
  if (std::abs(m_StopDragPoint->x - m_StartDragPoint->x) > 1 || std::abs(m_StopDragPoint->y - m_StartDragPoint->y) > 1)
    e.stopImmediatePropagation();  // the press was a drag
}

bool MapRoom3Window::ShowsSelection(const MapRoom3CellGraphic* graphic) const {
  // Two graphics can show the same cell, so cells are compared as well. Graphics without a cell do
  // not match each other.
  return m_SelectedCellGraphic &&
         (graphic == m_SelectedCellGraphic || (graphic->cell() && graphic->cell() == m_SelectedCellGraphic->cell()));
}

void MapRoom3Window::OnGraphicClick(MapRoom3CellGraphic* graphic) {
  if (MapRoom3Tutorial::instance().isClickableCell(graphic->cell())) SetSelectedCellGraphic(graphic);
}

void MapRoom3Window::OnGraphicRollOver(MapRoom3CellGraphic* graphic) {
  if (ShowsSelection(graphic)) return;
  // The selection has to go before the hover is shown: dropping it hides the shared panel, which
  // would otherwise take the new hover's panel with it.
  SetSelectedCellGraphic(nullptr);
  SetMousedoverCellGraphic(graphic);
}

void MapRoom3Window::OnGraphicRollOut(MapRoom3CellGraphic* graphic) {
  // A roll-out from a graphic that is no longer the hovered one must not close the panel of the
  // graphic now under the pointer.
  if (graphic != m_MousedoverCellGraphic || ShowsSelection(graphic)) return;
  SetSelectedCellGraphic(nullptr);
  SetMousedoverCellGraphic(nullptr);
}

namespace {
// Shows or drops one of the window's two marked graphics (hovered or selected); both share the
// one panel, which shows the cell at the centre of its box.
template <class Flag>
void mark(MapRoom3CellGraphic*& current, MapRoom3CellGraphic* next, MapRoom3CellMouseover& panel,
          const DisplayObject& canvas, bool buttons, Flag flag) {
  if (next == current) return;
  if (current) {
    panel.Hide();
    flag(*current, false);
    current = nullptr;
  }
  // The old mark is already gone at this point, so moving onto a cell with nothing to show leaves
  // no mark and a hidden panel.
  if (!next || !next->cell() || !next->cell()->DoesContainDisplayableBase()) return;
  current = next;
  flag(*current, true);
  const double sx = canvas.scaleX(), sy = canvas.scaleY();
  panel.setVerticalZoom(sy);
  // The panel is a child of the window, so the canvas's position and scale are applied by hand: a
  // canvas at -764 and a graphic at 1092 give -764 + 1092 + 52 = 380 at full scale.
  panel.Show(next->cell(), canvas.x() + next->x() * sx + kHalfHex * sx, canvas.y() + next->y() * sy + kHexHeight / 2 * sy,
             buttons);
}
}  // namespace

void MapRoom3Window::SetMousedoverCellGraphic(MapRoom3CellGraphic* graphic) {
  if (!m_MouseoverInfo) return;
  mark(m_MousedoverCellGraphic, graphic, *m_MouseoverInfo, *m_ScrollingCanvas, false,
       [](MapRoom3CellGraphic& g, bool on) { g.mousedover(on); });
}

void MapRoom3Window::SetSelectedCellGraphic(MapRoom3CellGraphic* graphic) {
  if (!m_MouseoverInfo) return;
  mark(m_SelectedCellGraphic, graphic, *m_MouseoverInfo, *m_ScrollingCanvas, true,
       [](MapRoom3CellGraphic& g, bool on) { g.selected(on); });
}

// --- keys, glide, zoom ---------------------------------------------------------------------

void MapRoom3Window::TickFast() {
  if (m_Cleared) return;
  // A zoom that another tween overwrote does not reach its own onComplete, so the held glows are
  // released here.
  if (m_GlowsHeld && !GLOBAL::tweener().isActive(m_ZoomTween)) HoldGlows(false);  // the zoom was stopped
  // The loop runs over a copy whose shared pointers keep the graphics alive, so a tick may change
  // the buffer.
  const std::vector<InUse> inUse = m_TileBuffer;
  for (const InUse& used : inUse) used.graphic->TickFast();
  KeyScroll();
}

void MapRoom3Window::KeyScroll() {
  if (m_Dragging) return;
  if (!ArrowKeyState::ArrowKeyPressed()) {
    m_KeyScrollVelocity = KEY_SCROLL_START_VELOCITY;
    return;
  }
  const double step = m_KeyScrollVelocity;
  // This tick still uses the old velocity. The new one can pass the maximum by less than one
  // acceleration and is set back to the maximum a tick later.
  m_KeyScrollVelocity = m_KeyScrollVelocity < KEY_SCROLL_MAX_VELOCITY ? m_KeyScrollVelocity + KEY_SCROLL_ACCELERATION
                                                                       : KEY_SCROLL_MAX_VELOCITY;
  SetMousedoverCellGraphic(nullptr);
  SetSelectedCellGraphic(nullptr);
  MoveCanvasTo(m_ScrollingCanvas->x() + step * ArrowKeyState::xDir(), m_ScrollingCanvas->y() + step * ArrowKeyState::yDir());
  UpdateMap();
}

void MapRoom3Window::NavigateToCell(const MapRoom3Cell* cell) {
  if (cell) NavigateToIndex({static_cast<double>(cell->cellX()), static_cast<double>(cell->cellY())});
}

void MapRoom3Window::FinishCanvasAnimations() { GLOBAL::tweener().finishTweensOf(m_ScrollingCanvas.get()); }

void MapRoom3Window::NavigateToIndex(Point point) {
  if (m_Cleared) return;
  // A glide still under way ends first: its end releases the lock, which is this glide's.
  FinishCanvasAnimations();
  m_CenterPointForLoading = point;
  m_CenterPointForLoadingLocked = true;
  const double sx = m_ScrollingCanvas->scaleX(), sy = m_ScrollingCanvas->scaleY();
  // The canvas moves by the distance between the cells: from centre column 10 to 14 at full scale
  // it goes 4 * 104 = 416 to the left. The end is bounded too, so the glide does not aim past the
  // map's edge.
  const double x = AdjustHorizontalBounds(std::trunc(m_ScrollingCanvas->x() - (point.x - m_CenterPoint.x) * kHexWidth * sx));
  const double y = AdjustVerticalBounds(std::trunc(m_ScrollingCanvas->y() - (point.y - m_CenterPoint.y) * kRowStep * sy));
  fx::TweenOptions o;
  o.ease = fx::ease::quadInOut;
  o.overwrite = fx::Overwrite::All;
  // Ties the tween to this window: Clear() empties the scope, so the callbacks that hold this do
  // not outlive its use.
  o.scope = &m_Tweens;
  o.onUpdate = [this] { UpdateMap(); };
  o.onComplete = [this] { m_CenterPointForLoadingLocked = false; };
  // Each step lands on a whole pixel inside the bounds, like every other move of the canvas.
  auto canvasX = [this](double v) { m_ScrollingCanvas->setX(AdjustHorizontalBounds(std::trunc(v))); };
  auto canvasY = [this](double v) { m_ScrollingCanvas->setY(AdjustVerticalBounds(std::trunc(v))); };
  std::weak_ptr<Sprite> canvas = m_ScrollingCanvas;
  m_GlideTween = GLOBAL::tweener().to(
      m_ScrollingCanvas, GLIDE_SECONDS,
      {fx::TweenProp{"x", [canvas] { auto c = canvas.lock(); return c ? c->x() : 0.0; }, canvasX, x},
       fx::TweenProp{"y", [canvas] { auto c = canvas.lock(); return c ? c->y() : 0.0; }, canvasY, y}},
      std::move(o));
  SetMousedoverCellGraphic(nullptr);
  SetSelectedCellGraphic(nullptr);
}

bool MapRoom3Window::IsZoomedOut() const { return m_ScrollingCanvas && m_ScrollingCanvas->scaleX() < 1; }

void MapRoom3Window::Zoom(double scale, double seconds) {
  if (m_Cleared || m_ScrollingCanvas->scaleX() == scale) return;
  if (seconds == 0) {
    // Just scaleX is changed, here and in the tween below. OnZoomUpdate() reads the step from its
    // difference to scaleY and then brings scaleY level.
    m_ScrollingCanvas->setScaleX(scale);
    OnZoomUpdate();
    return;
  }
  // The zoom stops a glide where it stands; its target no longer holds the loading centre.
  if (GLOBAL::tweener().isActive(m_GlideTween)) m_CenterPointForLoadingLocked = false;
  fx::TweenOptions o;
  o.ease = fx::ease::quadInOut;
  o.overwrite = fx::Overwrite::All;
  o.scope = &m_Tweens;
  o.onUpdate = [this] { OnZoomUpdate(); };
  o.onComplete = [this] { HoldGlows(false); };
  // Blurring both glows at every step would be costly, so their pictures are held while the scale
  // changes and released when the zoom completes.
  HoldGlows(true);
  m_ZoomTween = GLOBAL::tweener().to(
      m_ScrollingCanvas, seconds,
      {fx::prop(m_ScrollingCanvas, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, scale)},
      std::move(o));
}

void MapRoom3Window::HoldGlows(bool on) {
  m_GlowsHeld = on;
  const SpritePtr layers[2] = {m_RangeGlowLayer, m_MouseoverRangeGlowLayer};
  for (int i = 0; i < 2; ++i) {
    fx::effectsOf(*layers[i]).holdPicture(on);
    // The shapes behind the held picture are noted so that UpdateGlowHold() can tell when new ones
    // appear.
    m_HeldGlows[i] = on ? glowContent(*layers[i]) : std::vector<std::size_t>{};
  }
}

// A held glow is the blur of the ranges it was drawn around. A range that comes in (as the view
// widens) has it drawn anew and held from there; one that goes has left the buffer, which
// reaches past the view, so its glow is out of sight and the picture is kept.
void MapRoom3Window::UpdateGlowHold() {
  if (!m_GlowsHeld) return;
  const SpritePtr layers[2] = {m_RangeGlowLayer, m_MouseoverRangeGlowLayer};
  for (int i = 0; i < 2; ++i) {
    std::vector<std::size_t> now = glowContent(*layers[i]);
    // With shapes A, B and C held, a view showing A and C keeps the picture, while one showing A
    // and D does not.
    if (std::includes(m_HeldGlows[i].begin(), m_HeldGlows[i].end(), now.begin(), now.end())) continue;
    fx::DisplayEffects& fx = fx::effectsOf(*layers[i]);
    // Letting go and holding again is what has the picture taken anew.
    fx.holdPicture(false);
    fx.holdPicture(true);
    m_HeldGlows[i] = std::move(now);
  }
}

void MapRoom3Window::OnZoomUpdate() {
  Sprite& c = *m_ScrollingCanvas;
  // Must be read before scaleY is brought level below, as scaleY still holds the scale of the last
  // step.
  const double ratio = c.scaleX() / c.scaleY();
  const double cx = std::trunc(midX()), cy = std::trunc(midY());
  // Each step scales the exact position of the last one, not its whole-pixel cut, so the cuts
  // of a zoom's forty steps do not add up; a canvas moved since (a drag, the bounds) starts anew.
  const bool unmoved = m_ZoomPosition && c.x() == m_ZoomPlaced.x && c.y() == m_ZoomPlaced.y;
  const Point from = unmoved ? *m_ZoomPosition : Point{c.x(), c.y()};
  // Scales around the middle of the screen, which stays in place. From -764 with the middle at 380
  // and a ratio of 0.9, x becomes -1144 * 0.9 + 380 = -649.6; the canvas is put at -649 and the
  // next step goes on from -649.6.
  const Point exact{(from.x - cx) * ratio + cx, (from.y - cy) * ratio + cy};
  c.setPosition(exact.x, exact.y);
  c.setScaleY(c.scaleX());
  ApplyGlowFilters(c.scaleX());
  // Cuts and bounds the new position and sets all graphics up again, so it needs both scales in
  // place. The glow check below has to follow it, because it compares the shapes drawn here.
  Resize();
  UpdateGlowHold();
  m_ZoomPlaced = {c.x(), c.y()};
  // A position changed by more than the cut has met the bounds, so the next step starts from where
  // the canvas really stands.
  const bool bounded = c.x() != std::trunc(exact.x) || c.y() != std::trunc(exact.y);
  m_ZoomPosition = bounded ? m_ZoomPlaced : exact;
}

void MapRoom3Window::Resize() {
  if (m_Cleared) return;
  // The bounds depend on the stage's size and the scale, so the old position may no longer be
  // allowed.
  MoveCanvasTo(m_ScrollingCanvas->x(), m_ScrollingCanvas->y());
  AdjustCenterPoint();
  SetMousedoverCellGraphic(nullptr);
  SetSelectedCellGraphic(nullptr);
  UpdateMap(true);
}

void MapRoom3Window::Refresh() {
  if (m_Cleared) return;
  // Cells are remembered and not graphics, because the forced update hands the graphics out anew.
  // The selection is restored in preference to the hover, as there is one panel for both.
  const MapRoom3Cell* hovered = m_MousedoverCellGraphic ? m_MousedoverCellGraphic->cell() : nullptr;
  const MapRoom3Cell* selected = m_SelectedCellGraphic ? m_SelectedCellGraphic->cell() : nullptr;
  SetMousedoverCellGraphic(nullptr);
  SetSelectedCellGraphic(nullptr);
  UpdateMap(true);
  if (selected)
    SetSelectedCellGraphic(selected->cellGraphic());
  else if (hovered)
    SetMousedoverCellGraphic(hovered->cellGraphic());
}

void MapRoom3Window::Clear() {
  if (m_Cleared) return;
  // Comes before the window is marked as cleared, since the animations' final callbacks still need
  // the canvas, the map data and the graphics.
  FinishCanvasAnimations();
  m_Tweens.clear();
  m_Cleared = true;
  m_CenterPointForLoadingLocked = false;
  for (ListenerId id : m_OwnListeners) removeEventListener(id);
  m_OwnListeners.clear();
  m_Timers.clear();
  m_StartDragPoint.reset();
  m_StopDragPoint.reset();
  // Set directly, without the usual unmarking, as the panel and the graphics are cleared below
  // anyway.
  m_MousedoverCellGraphic = m_SelectedCellGraphic = nullptr;
  if (m_MouseoverInfo) {
    m_MouseoverInfo->Clear();
    removeChild(m_MouseoverInfo.get());
    m_MouseoverInfo.reset();
  }
  for (const InUse& used : m_TileBuffer) {
    // Handlers go first, so that clearing or removing the graphic cannot call back into this
    // window.
    DetachHandlers(*used.graphic);
    used.graphic->Clear();
    m_TileLayer->removeChild(used.graphic.get());
  }
  m_TileBuffer.clear();
  m_TileLookup.clear();
  if (m_ScrollingCanvas) {
    m_ScrollingCanvas->removeChildren();
    removeChild(m_ScrollingCanvas.get());
  }
  graphics().clear();
  m_BackgroundImage.reset();
  // From here UpdateMap() and graphicAt() stop at their null tests. The canvas object itself is
  // kept, so its scale can still be read.
  m_MapData.reset();
}

}  // namespace qf
