/*
 * Draws one hex cell of the map, from ground tile to damage bar. setMapCell() links graphic and
 * cell in both directions, and DrawTile() rebuilds the picture from the cell's present data after
 * removing what the last draw left. Some pieces are children of the graphic; others go into window
 * layers shared between cells and have to be positioned and removed one by one. Hover and
 * selection redraw just the parts they affect, while TickFast() advances the stronghold effect.
 * Clear() ends the graphic's use, and later draws do nothing.
 */
#include "maproom3/MapRoom3CellGraphic.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/display_filters.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

namespace {

using Cache = MapRoom3AssetCache;
using Rel = EnumBaseRelationship;

// Range shapes are drawn around their own origin, so they are placed at the middle of the hex
// rather than its corner.
constexpr double kCentreX = MapRoom3CellGraphic::HEX_WIDTH / 2.0;
constexpr double kCentreY = MapRoom3CellGraphic::HEX_HEIGHT / 2.0;

// The six neighbours in the order a fortification's direction is chosen: east, west,
// north-east, north-west, south-east, south-west. Odd rows sit half a cell to the right.
struct Neighbour {
  // The column step depends on the parity of the row the cell is in, not the neighbour's row. The
  // icon is a reference, so the string it names must outlive the table.
  int oddDx, evenDx, dy;
  const std::string& icon;
};
// Reordering the rows changes which way a fortification faces when it protects several yards,
// because the first match is taken.
const std::array<Neighbour, 6>& neighbours() {
  static const std::array<Neighbour, 6> table = {{
      {1, 1, 0, Cache::CELL_ICON_FORTIFICATION_EAST},
      {-1, -1, 0, Cache::CELL_ICON_FORTIFICATION_WEST},
      {1, 0, -1, Cache::CELL_ICON_FORTIFICATION_NORTH_EAST},
      {0, -1, -1, Cache::CELL_ICON_FORTIFICATION_NORTH_WEST},
      {1, 0, 1, Cache::CELL_ICON_FORTIFICATION_SOUTH_EAST},
      {0, -1, 1, Cache::CELL_ICON_FORTIFICATION_SOUTH_WEST},
  }};
  return table;
}

// The map's cell at a position (the border cell outside the map); none without a store.
const MapRoom3Cell* findCell(int x, int y) {
  // Callers must expect null here, which is what they get while no map is current.
  const MapRoom3* map = MapRoom3::current();
  return map ? map->GetMapRoom3Cell(x, y) : nullptr;
}

// For (4,3), an odd row, north-east is (5,2) and north-west (4,2); for (4,2), an even row, they
// are (4,1) and (3,1).
const MapRoom3Cell* neighbourOf(const MapRoom3Cell& cell, const Neighbour& n) {
  const int y = cell.cellY();
  return findCell(cell.cellX() + (y % 2 != 0 ? n.oddDx : n.evenDx), y + n.dy);
}

// One picture for each relationship colour, in the order of the relationship's values: self,
// enemy, ally, neutral. None (7) and any other value have none.
using ByRelationship = std::array<const std::string*, 4>;
// Storing addresses means the strings themselves are not read while static objects are still being
// initialised.
const ByRelationship kGlows = {&Cache::CELL_OVERLAY_GLOW_BLUE, &Cache::CELL_OVERLAY_GLOW_RED,
                               &Cache::CELL_OVERLAY_GLOW_GREEN, &Cache::CELL_OVERLAY_GLOW_YELLOW};
const ByRelationship kLights = {&Cache::CELL_ICON_FORTIFICATION_LIGHT_BLUE, &Cache::CELL_ICON_FORTIFICATION_LIGHT_RED,
                                &Cache::CELL_ICON_FORTIFICATION_LIGHT_GREEN,
                                &Cache::CELL_ICON_FORTIFICATION_LIGHT_YELLOW};
// The pictures are indexed by the relationship's value, so a renumbering has to stop the build
// instead of swapping colours.
static_assert(Rel::k_RELATIONSHIP_SELF == 0 && Rel::k_RELATIONSHIP_ENEMY == 1 && Rel::k_RELATIONSHIP_ALLY == 2 &&
              Rel::k_RELATIONSHIP_NEUTRAL == 3);
// The bounds check turns the none value, and others past the table, into null, which callers take
// as no picture.
const std::string* byRelationship(const ByRelationship& pictures, std::uint32_t relationship) {
  return relationship < pictures.size() ? pictures[relationship] : nullptr;
}

// Centred in the box, halves rounded upward.
double centred(double box, double size) { return std::floor((box - size) / 2 + 0.5); }

// Mouse input is off by default so that pictures do not catch it; the hexagonal hit area decides
// what counts as being over the cell.
SpritePtr layer(bool mouse = false) {
  auto s = std::make_shared<Sprite>();
  s->setMouseEnabled(mouse);
  s->setMouseChildren(mouse);
  return s;
}

}  // namespace

MapRoom3CellGraphic::MapRoom3CellGraphic(MapRoom3Window* window)
    : m_Window(window),
      m_BackgroundLayer(layer()),
      m_HighlightLayer(layer()),
      m_IconLayer(layer()),
      m_HitBox(layer()),
      m_CellOverlayLayer(layer()),
      m_RangeShape(std::make_shared<Shape>()),
      m_RangeGlowShape(std::make_shared<Shape>()),
      m_InfoLayer(layer()) {
  m_HighlightLayer->setPosition(0, HIGHLIGHT_Y);
  // The hexagon, 104 wide and 68 high, is filled with alpha 0: it gives the hit area its shape
  // without being seen.
  Graphics& g = m_HitBox->graphics();
  g.beginFill(0xFFFFFF, 0);
  g.moveTo(52, 0);
  g.lineTo(104, 17);
  g.lineTo(104, 50);
  g.lineTo(52, 68);
  g.lineTo(0, 50);
  g.lineTo(0, 17);
  g.lineTo(52, 0);
  g.endFill();
}

// A container takes children only once it is owned, so the own layers go in at the first draw.
void MapRoom3CellGraphic::attachLayers() {
  // A parent shows that the layers are already in, so repeated calls change nothing. After Clear()
  // the hit box is null and they stay out. The list below runs from the bottom layer to the top
  // one.
  if (!m_HitBox || m_HitBox->parent()) return;
  for (const SpritePtr& own : {m_BackgroundLayer, m_HighlightLayer, m_IconLayer, m_HitBox}) addChild(own);
  setHitArea(m_HitBox);
}

// The link is cut only if the cell still points here, since another graphic may have taken the
// cell over. The cell is reached through a plain pointer, so it must outlive this graphic or be
// detached first with setMapCell(nullptr).
MapRoom3CellGraphic::~MapRoom3CellGraphic() {
  if (m_Cell && m_Cell->cellGraphic() == this) m_Cell->cellGraphic(nullptr);
}

// Redraws even when the cell is the same, which makes it usable as a refresh after the cell's data
// changed. Null detaches the graphic and leaves it empty.
void MapRoom3CellGraphic::setMapCell(MapRoom3Cell* cell) {
  if (m_Cell && m_Cell->cellGraphic() == this) m_Cell->cellGraphic(nullptr);
  m_Cell = cell;
  if (m_Cell) m_Cell->cellGraphic(this);
  DrawTile();
}

// The range has to be rebuilt, not just shown or hidden, because hovering can decide whether it is
// drawn at all. Shapes are cleared first, or the new fill would be added to the old one.
void MapRoom3CellGraphic::mousedover(bool value) {
  if (value == m_Mousedover) return;
  m_Mousedover = value;
  DrawHighlightLayer();
  m_RangeShape->graphics().clear();
  m_RangeGlowShape->graphics().clear();
  m_RangeShape->removeFromParent();
  m_RangeGlowShape->removeFromParent();
  DrawRoundedHexagonalRange();
  m_InfoLayer->setVisible(!m_Mousedover);
}

void MapRoom3CellGraphic::selected(bool value) {
  if (value == m_Selected) return;
  m_Selected = value;
  DrawHighlightLayer();
}

// Writing the frame back to the cell lets the effect resume where it was when this or another
// graphic draws the cell next.
void MapRoom3CellGraphic::TickFast() {
  if (!m_BuffEffect || !m_Cell) return;
  m_BuffEffect->update();
  m_Cell->currentBuffEffectFrame(m_BuffEffect->currentFrame);
}

// The cell is detached first, while the layers still exist, because setMapCell() runs a full
// DrawTile().
void MapRoom3CellGraphic::Clear() {
  setMapCell(nullptr);
  // A null icon layer is the mark of a cleared graphic, and DrawTile() tests the same pointer. The
  // overlay, range and info objects are emptied but kept, which is why ResetChildren() uses them
  // without a null check.
  if (!m_IconLayer) return;  // cleared before
  ResetChildren();
  m_HighlightLayer->graphics().clear();
  removeChildren();
  setHitArea(nullptr);
  m_BackgroundLayer.reset();
  m_HighlightLayer.reset();
  m_IconLayer.reset();
  m_HitBox.reset();
}

// Without a window the cell counts as zoomed in, so label and effect are still drawn.
bool MapRoom3CellGraphic::zoomedOut() const { return m_Window && m_Window->IsZoomedOut(); }

// The piece becomes a child of the window's layer, so the graphic's own position has to be added.
// It does not follow a later move of the graphic; the position must be set before drawing, or the
// cell drawn again.
void MapRoom3CellGraphic::placeShared(const SpritePtr& windowLayer, const DisplayObjectPtr& piece, double dx,
                                      double dy) {
  if (!windowLayer) return;
  piece->setPosition(x() + dx, y() + dy);
  windowLayer->addChild(piece);
}

void MapRoom3CellGraphic::DrawTile() {
  if (!m_IconLayer) return;  // cleared for good
  attachLayers();
  // Runs before the test for a cell, so that a detached graphic also loses its old pieces.
  ResetChildren();
  if (!m_Cell) return;
  DrawBackgroundLayer();
  DrawHighlightLayer();
  DrawRoundedHexagonalRange();
  // What follows needs a visible yard. The damage bar comes after the icons because both share the
  // icon layer and the later child lies on top.
  if (!m_Cell->DoesContainDisplayableBase()) return;
  DrawCellOverlayLayer();
  DrawIconLayer();
  DrawInfoLayer();
  DrawDamageBarLayer();
}

// Pieces in window layers are not children of this graphic, so each must be taken out of its
// parent here, or the picture of the previous cell would stay on the map. Dropping the effect also
// makes TickFast() idle.
void MapRoom3CellGraphic::ResetChildren() {
  if (m_TileImage) m_TileImage->removeFromParent();
  m_TileImage.reset();
  if (m_BackgroundLayer) m_BackgroundLayer->removeChildren();
  m_CellOverlayLayer->removeChildren();
  m_CellOverlayLayer->removeFromParent();
  m_RangeShape->graphics().clear();
  m_RangeGlowShape->graphics().clear();
  m_RangeShape->removeFromParent();
  m_RangeGlowShape->removeFromParent();
  if (m_IconLayer) m_IconLayer->removeChildren();
  m_InfoLayer->removeChildren();
  m_InfoLayer->removeFromParent();
  m_BuffEffect.reset();
}

void MapRoom3CellGraphic::DrawBackgroundLayer() {
  const MapRoom3TileEntry* entry = MapRoom3TileSetManager::instance().GetTileToDrawForCell(
      *m_Cell, static_cast<std::uint32_t>(m_CellIndex));
  if (!entry || !entry->bmd) return;
  const double w = entry->bmd->width(), h = entry->bmd->height();
  const double dx = (HEX_WIDTH - w) / 2;
  // A tile taller than the hex stands on its lower edge and rises above it: 20 pixels too tall
  // gives dy = -20. A lower one is centred.
  const double dy = h > HEX_HEIGHT ? HEX_HEIGHT - h : (HEX_HEIGHT - h) / 2;
  m_TileImage = std::make_shared<Bitmap>(entry->bmd);
  if (m_Cell->isBlocked()) {
    // Tall plants of blocked cells overlap the rows behind them.
    m_TileImage->setPosition(dx, dy);
    m_BackgroundLayer->addChild(m_TileImage);
  } else if (m_Window) {
    // Open ground goes into the window's shared base layer, so without a window it is not shown.
    placeShared(m_Window->baseLayer(), m_TileImage, dx, dy);
  }
}

// Hover and selection can call this before the first DrawTile(), hence attachLayers(), and after
// Clear(), hence the null test. Selection outranks hover when both hold.
void MapRoom3CellGraphic::DrawHighlightLayer() {
  if (!m_HighlightLayer) return;
  attachLayers();
  Graphics& g = m_HighlightLayer->graphics();
  g.clear();
  if (!m_Selected && !m_Mousedover) return;
  g.beginFill(0xFFFFFF, m_Selected ? HIGHLIGHT_SELECTED_ALPHA : HIGHLIGHT_MOUSEDOVER_ALPHA);
  g.drawEllipse(0, 0, HEX_WIDTH, HIGHLIGHT_HEIGHT);
  g.endFill();
}

// The outline spans 2r + 1 cells around the origin, at 104 pixels per column and 50 per row.
// Ranges 0 and 1 are ellipses, for instance 150 high at range 1.
void MapRoom3CellGraphic::DrawRangeShape(Graphics& g, int r) {
  g.beginFill(0xFFFFFF, 1);
  if (r < 2) {
    const double w = HEX_WIDTH + 2.0 * HEX_WIDTH * r, h = 50 + 100.0 * r;
    g.drawEllipse(-w / 2, -h / 2, w, h);
  } else {
    // Here a and b place the hexagon's corners and c says how far before a corner the rounding
    // starts. Range 2 gives a = 130, b = 125 and c = 26: 520 wide, five cells, and 250 high, five
    // rows. The sharp corners serve as control points of the curves.
    const double a = 52.0 * r + 26, b = 50.0 * r + 25, c = r == 2 ? 26 : 52;
    g.moveTo(-2 * a + c, -c);
    g.lineTo(-a - c, -b + c);
    g.curveTo(-a, -b, -a + 2 * c, -b);
    g.lineTo(a - 2 * c, -b);
    g.curveTo(a, -b, a + c, -b + c);
    g.lineTo(2 * a - c, -c);
    g.curveTo(2 * a, 0, 2 * a - c, c);
    g.lineTo(a + c, b - c);
    g.curveTo(a, b, a - 2 * c, b);
    g.lineTo(-a + 2 * c, b);
    g.curveTo(-a, b, -a - c, b - c);
    g.lineTo(-2 * a + c, c);
    g.curveTo(-2 * a, 0, -2 * a + c, -c);
  }
  g.endFill();
}

// A cell with a list of cells in reach shows its range at all times; another shows it only under
// the mouse and from range 2 up. Nothing is cleared here, so callers must have emptied both
// shapes.
void MapRoom3CellGraphic::DrawRoundedHexagonalRange() {
  if (!m_Cell) return;
  const int r = static_cast<int>(m_Cell->attackRange());
  const bool owner = m_Cell->hasCellsInAttackRange();
  if (!owner && !(m_Mousedover && r >= 2)) return;
  DrawRangeShape(m_RangeShape->graphics(), r);
  DrawRangeShape(m_RangeGlowShape->graphics(), r);
  if (!m_Window) return;
  // Permanent and hover ranges go to separate window layers, each with a matching one for the
  // glow.
  placeShared(owner ? m_Window->rangeLayer() : m_Window->mouseoverRangeLayer(), m_RangeShape, kCentreX, kCentreY);
  placeShared(owner ? m_Window->rangeGlowLayer() : m_Window->mouseoverRangeGlowLayer(), m_RangeGlowShape, kCentreX,
              kCentreY);
}

void MapRoom3CellGraphic::DrawCellOverlayLayer() {
  if (m_Cell->cellType() == EnumYardType::FORTIFICATION) return;
  const std::string* path = byRelationship(kGlows, m_Cell->relationship());
  const Picture glow = path ? Cache::instance().GetAsset(*path) : nullptr;
  // Covers both a relationship without a colour and a picture the cache does not return; the glow
  // can then appear only with a later draw.
  if (!glow) return;
  m_CellOverlayLayer->addChild(std::make_shared<Bitmap>(glow));
  if (m_Window) placeShared(m_Window->cellOverlayLayer(), m_CellOverlayLayer, 0, 0);
}

// With own yards to the east and the west, the east icon is chosen. If no neighbour is protected,
// the icon without a direction is used.
const std::string& MapRoom3CellGraphic::GetFortificationIconToDisplay(const MapRoom3Cell& cell) {
  for (const Neighbour& n : neighbours())
    if (cell.DoesFortify(neighbourOf(cell, n))) return n.icon;
  return Cache::CELL_ICON_FORTIFICATION;
}

// One neighbour that does not fortify the cell is enough to fail. Beyond the map's edge the
// neighbour is the border cell, which is no fortification, so a yard on the edge does not qualify.
// Null neighbours are passed over.
bool MapRoom3CellGraphic::IsFullyFortified(const MapRoom3Cell& cell) {
  for (const Neighbour& n : neighbours()) {
    const MapRoom3Cell* other = neighbourOf(cell, n);
    if (other && !other->DoesFortify(&cell)) return false;
  }
  return true;
}

void MapRoom3CellGraphic::DrawIconLayer() {
  // A null path or missing picture is skipped, so the cases below may leave either icon unset.
  auto add = [this](const std::string* path) {
    const Picture pic = path ? Cache::instance().GetAsset(*path) : nullptr;
    if (!pic) return;
    auto icon = std::make_shared<Bitmap>(pic);
    icon->setPosition(centred(HEX_WIDTH, pic->width()), centred(HEX_HEIGHT, pic->height()));
    m_IconLayer->addChild(icon);
  };
  const MapRoom3Cell& cell = *m_Cell;
  const std::string* main = nullptr;
  const std::string* top = nullptr;
  bool fortifiable = true;
  switch (cell.cellType()) {
    case EnumYardType::PLAYER:
      main = &Cache::CELL_ICON_PLAYER_BASE;
      if (cell.hasDamageProtection()) top = &Cache::CELL_ICON_DAMAGE_PROTECTION;
      break;
    case EnumYardType::RESOURCE: main = &Cache::CELL_ICON_RESOURCE_CELL; break;
    case EnumYardType::STRONGHOLD: main = &Cache::CELL_ICON_STRONGHOLD; break;
    case EnumYardType::FORTIFICATION:
      fortifiable = false;
      // A destroyed fortification has neither a direction nor a coloured light.
      if (cell.isDestroyed()) {
        main = &Cache::CELL_ICON_FORTIFICATION;
      } else {
        main = &GetFortificationIconToDisplay(cell);
        top = byRelationship(kLights, cell.relationship());
      }
      break;
    case EnumYardType::EMPTY:
      fortifiable = false;
      if (cell.isOwnedByWildMonster()) main = &Cache::CELL_ICON_WILD_MONSTER_BASE;
      break;
    default: fortifiable = false; break;
  }
  // The order of the calls is the stacking order: the back of the ring, the yard, the front of the
  // ring, then shield or light on top.
  const bool full = fortifiable && IsFullyFortified(cell);
  if (full) add(&Cache::CELL_ICON_FULLY_FORTIFIED_BACK);
  add(main);
  if (full) add(&Cache::CELL_ICON_FULLY_FORTIFIED_FRONT);
  add(top);
  DrawBuffedEffect();
}

void MapRoom3CellGraphic::DrawBuffedEffect() {
  if (!m_Cell->isInRangeOfStronghold() || zoomedOut()) return;
  bool players = false, owners = false;
  if (const auto* strongholds = m_Cell->inRangeOfStrongholds()) {
    for (const MapRoom3Cell* s : *strongholds) {
      if (!s) continue;
      // Tested first, so on the player's own cell a stronghold of the player counts as the
      // player's and not also as the owner's. The mixed effect therefore needs someone else's
      // cell, in reach of strongholds of both sides. Strongholds of third parties count for
      // neither.
      if (s->isOwnedByPlayer())
        players = true;
      else if (s->userID() == m_Cell->userID() && s->wildMonsterTribeId() == m_Cell->wildMonsterTribeId())
        owners = true;
    }
  }
  Cache& cache = Cache::instance();
  std::shared_ptr<SpriteData> sheet = players && owners ? cache.GetStrongholdBuffEffectMixed()
                                      : players         ? cache.GetStrongholdBuffEffectPlayer()
                                      : owners          ? cache.GetStrongholdBuffEffectEnemy()
                                                        : nullptr;
  if (!sheet) return;
  m_BuffEffect = std::make_shared<SpriteSheetAnimation>(sheet, Cache::STRONGHOLD_BUFF_EFFECT_TOTAL_FRAMES);
  m_BuffEffect->setPosition(centred(HEX_WIDTH, sheet->width()),
                            centred(HEX_HEIGHT, sheet->height()) + Cache::STRONGHOLD_BUFF_EFFECT_OFFSET_Y);
  // Drawn last but inserted at index 0, so the effect lies beneath the icons.
  m_IconLayer->addChildAt(m_BuffEffect, 0);
  // Starts at the frame remembered for the cell and renders at once, so the picture does not have
  // to wait for the next TickFast().
  m_BuffEffect->gotoAndPlay(m_Cell->currentBuffEffectFrame());
  m_BuffEffect->render();
}

void MapRoom3CellGraphic::DrawInfoLayer() {
  if (zoomedOut() || m_Cell->cellType() == EnumYardType::FORTIFICATION) return;
  // Built on the first need and reused: ResetChildren() takes the label out of its layer, but this
  // pointer keeps it alive with its format and filter.
  if (!m_Label) {
    m_Label = std::make_shared<TextField>();
    m_Label->setMouseEnabled(false);
    m_Label->setSize(LABEL_WIDTH, LABEL_HEIGHT);
    m_Label->setPosition(LABEL_X, LABEL_Y);
    TextFormat format(LABEL_FONT, LABEL_FONT_SIZE, 0xFFFFFF, true);
    format.align = TextAlign::Center;
    m_Label->setDefaultTextFormat(format);
    fx::setFilters(*m_Label, {fx::GlowFilter{.color = 0x000000, .blurX = 2, .blurY = 2, .strength = 4}});
  }
  // Plain text: the name comes from the server and carries no markup.
  m_Label->setText(m_Cell->name() + " (" + value::numberToText(m_Cell->baseLevel()) + ")");
  m_InfoLayer->addChild(m_Label);
  // Set again here because a redraw can happen while the mouse is over the cell, when the label
  // has to stay hidden.
  m_InfoLayer->setVisible(!m_Mousedover);
  if (m_Window) placeShared(m_Window->infoLayer(), m_InfoLayer, 0, 0);
}

void MapRoom3CellGraphic::DrawDamageBarLayer() {
  if (m_Cell->damage() == 0) return;
  // The asset is picked by a fraction: damage 45 is passed as 0.45. Undamaged yards have returned
  // above and show no bar.
  const Picture segment = Cache::instance().GetDamageBarSegmentAsset(m_Cell->damagePercentage());
  if (!segment) return;
  auto bar = std::make_shared<Bitmap>(segment);
  bar->setPosition(centred(HEX_WIDTH, segment->width()), 0);
  m_IconLayer->addChild(bar);
}

}  // namespace qf
