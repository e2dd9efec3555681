// How a building meets the pointer and the ground: its invisible hit shape, the footprint
// tile shown while buildings are placed, moved or selected, following the pointer with
// snapping, the highlight tint, moves from code and the monsters it houses.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <variant>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/MonsterBase.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

bool within(int type, int lo, int hi) { return type >= lo && type <= hi; }
bool oneOf(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

// Types whose hit shape is named after the type alone.
bool ownHitClip(int type) {
  return oneOf(type, {1,  2,  3,  4,  5,  6,  7,  8,  13, 14, 15, 16,  17,  18,
                      19, 20, 21, 22, 23, 24, 25, 26, 27, 51, 68, 107, 131, 135}) ||
         within(type, 9, 12) || within(type, 53, 57) || within(type, 63, 66) || within(type, 71, 73) ||
         within(type, 86, 90) || within(type, 96, 106) || within(type, 110, 126);
}

const char* ashdeepHitClip(int type) {
  switch (type) {
    case 1:
      return "boneCrusherHit";
    case 2:
      return "coalProducerHit";
    case 3:
      return "sulpherProducerHit";
    case 4:
      return "magmaProducerHit";
    case 6:
      return "siloHit";
    case 8:
      return "monsterLockerHit";
    case 13:
      return "hatcheryHit";
    case 14:
      return "townHallHit";
    case 17:
      return "wallHit";
    case 20:
      return "cannonTowerHit";
    case 21:
      return "sniperTowerHit";
    case 26:
      return "ashdeepAcademyHit";
    default:
      return nullptr;
  }
}

const char* sharedHitClip(int type) {
  if (within(type, 28, 50)) return "buildingflaghit";
  if (within(type, 60, 62)) return "buildinggnomehit";
  if (within(type, 74, 85) || type == 107) return "buildingheadhit";
  if (within(type, 91, 95)) return "buildingflowershit";
  if (type == 108 || type == 109) return "buildingcubehit";
  switch (type) {
    case 127:
      return "ashdeepPortalHit";
    case 128:
      return "housingBunkerHit";
    case 129:
      return "quakeTowerHit";
    case 130:
      return "cannonTowerHit";
    case 132:
      return "magmaTowerHit";
    default:
      return nullptr;
  }
}

// The projected diamond of a footprint rectangle w by h yard units: (w + h) wide and
// (w + h) / 2 high, hanging below the registration point, centred horizontally.
std::vector<Point> diamond(double w, double h) {
  const double dx = (h - w) / 2;
  return {{dx, 0}, {w + dx, w / 2}, {w - h + dx, (w + h) / 2}, {-h + dx, h / 2}};
}

void fillPolygon(Graphics& g, const std::vector<Point>& pts, std::uint32_t rgb, double alpha) {
  g.beginFill(rgb, alpha);
  g.moveTo(pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) g.lineTo(pts[i].x, pts[i].y);
  g.lineTo(pts[0].x, pts[0].y);
  g.endFill();
}

// The footprint picture: frame 1 a free spot (green), frame 2 a blocked one (red).
ClipPtr makeFootprintClip(const std::string& name, const Rect& first) {
  auto clip = std::make_shared<Clip>(2);
  clip->setName(name);
  if (name.empty()) return clip;  // no footprint is drawn
  const std::vector<Point> pts = diamond(first.width, first.height);
  for (int frame = 1; frame <= 2; ++frame) {
    auto tile = std::make_shared<Sprite>();
    fillPolygon(tile->graphics(), pts, frame == 1 ? 0x33CC33 : 0xCC3333, 0.45);
    clip->placeOnFrame(tile, frame);
  }
  return clip;
}

// The hit shape, drawn about the building's anchor where it stands: the footprint's diamond
// with its upper corners raised by `lift`, never seen.
void shapeHit(Clip& clip, const Rect& first, double lift) {
  std::vector<Point> pts = diamond(first.width, first.height);
  lift = std::max(0.0, lift);
  pts[0].y -= lift;
  pts[1].y -= lift;
  pts[3].y -= lift;
  clip.graphics().clear();
  fillPolygon(clip.graphics(), pts, 0x000000, 1);
}

// The first row of a picture with a pixel more opaque than not; its height when none is.
int firstDrawnRow(const BitmapData& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.getPixel32(x, y) >> 24) >= 128) return y;
  return picture.height();
}

ClipPtr makeHitClip(const std::string& name, const Rect& first, double size) {
  auto clip = std::make_shared<Clip>(1);
  clip->setName(name);
  shapeHit(*clip, first, size);
  clip->setAlpha(0);
  return clip;
}

}  // namespace

// --- the factories ---

std::string BFOUNDATION::hitClipName(int type, const catalogue::BuildingProps* props) {
  if (props && props->hitCls && !props->hitCls->empty()) return *props->hitCls;
  if (BASE::isAshdeepMainYardOrOutpost())
    if (const char* clip = ashdeepHitClip(type)) return clip;
  if (const char* clip = sharedHitClip(type)) return clip;
  if (ownHitClip(type)) return "building" + std::to_string(type) + "hit";
  return "building1hit";
}

std::string BFOUNDATION::footprintClipName(double width) {
  for (int w : {20, 30, 40, 70, 80, 90, 100, 130, 160})
    if (width == w) return "buildingFootprint" + std::to_string(w) + "x" + std::to_string(w);
  if (width == 190) return "buildingFootprint190x160";
  return "";
}

int BFOUNDATION::footprintOffsetX(double pictureWidth) {
  return -static_cast<int>(std::trunc(pictureWidth)) >> 1;
}

Point BFOUNDATION::snapToMouse(Point mouse, Point offset) {
  return {std::trunc((mouse.x - offset.x) / 10) * 10, std::trunc((mouse.y - offset.y) / 5) * 5};
}

void BFOUNDATION::ensurePointerShapes() {
  if (_mcHit) return;
  const Rect first = _footprint.empty() ? Rect{0, 0, 0, 0} : _footprint.front();
  _mcHit = makeHitClip(hitClipName(_type, _buildingProps), first, _size);
  if (first.width == 190) {
    // The only picture that is not square.
    _mcFootprint = makeFootprintClip(footprintClipName(first.width), Rect{0, 0, 190, 160});
  } else {
    _mcFootprint = makeFootprintClip(footprintClipName(first.width), Rect{0, 0, first.width, first.width});
  }
  _mcFootprint->setVisible(false);
  _mcBase = std::make_shared<Sprite>();
  const Point at{x, y};
  for (const DisplayObjectPtr& d :
       {DisplayObjectPtr(_mcHit), DisplayObjectPtr(_mcFootprint), DisplayObjectPtr(_mcBase)})
    d->setPosition(at.x, at.y);
  if (SpritePtr tops = MAP::_BUILDINGTOPS()) tops->addChild(_mcHit);
}

// --- hit shape ---

void BFOUNDATION::setupHit(std::uint32_t slot, int imageLevel, const std::string& state) {
  ensurePointerShapes();
  _mcHit->gotoAndStop("f" + std::to_string(imageLevel) + state);
  if (state == k_STATE_DESTROYED && _type != 14) _mcHit->gotoAndStop("fdestroyed");
  if (slot < _RASTERDATA_AMOUNT) m_hitOffsetIndex = slot;
  // The shape is drawn about the anchor, not about the picture's corner: it stands at the
  // anchor and reaches up to the highest row the picture draws and no higher, so a press lands
  // on what is drawn there and not on a neighbour behind a low building's empty frame.
  const Rect first = _footprint.empty() ? Rect{0, 0, 0, 0} : _footprint.front();
  double drawnFrom = 0;
  if (const RasterDataPtr& item = _rasterData[m_hitOffsetIndex])
    if (const auto* bitmap = std::get_if<BitmapDataPtr>(&item->data()); bitmap && *bitmap)
      drawnFrom = firstDrawnRow(**bitmap);
  shapeHit(*_mcHit, first, -(_offsets[m_hitOffsetIndex].y + drawnFrom));
  _mcHit->setPosition(x, y);
}

void BFOUNDATION::BlockClicks() {
  ensurePointerShapes();
  _mcHit->setMouseEnabled(false);
  _mcHit->setButtonMode(false);
  _mcHit->setUseHandCursor(false);
  _mc->setAlpha(0.5);
}

void BFOUNDATION::UnblockClicks() {
  ensurePointerShapes();
  _mcHit->setMouseEnabled(true);
  _mcHit->setButtonMode(true);
  _mcHit->setUseHandCursor(true);
  _mc->setAlpha(1);
}

void BFOUNDATION::setupListeners() {
  if (!_mcHit) return;
  auto attach = [this](ListenerId& id, const char* type, void (BFOUNDATION::*handler)(Event&)) {
    if (!id) id = _mcHit->addEventListener(type, throughHandle([handler](BFOUNDATION& b, Event& e) { (b.*handler)(e); }));
  };
  attach(_listeners.down, events::kMouseDown, &BFOUNDATION::Mousedown);
  attach(_listeners.up, events::kMouseUp, &BFOUNDATION::Mouseup);
  attach(_listeners.over, events::kMouseOver, &BFOUNDATION::Over);
  attach(_listeners.out, events::kMouseOut, &BFOUNDATION::Out);
}

void BFOUNDATION::removeListeners() {
  if (!_mcHit) return;
  for (ListenerId* id : {&_listeners.down, &_listeners.up, &_listeners.over, &_listeners.out}) {
    if (*id) _mcHit->removeEventListener(*id);
    *id = {};
  }
}

void BFOUNDATION::removedFromStage(Event&) {
  for (ListenerId* id : {&_listeners.enterFrame, &_listeners.removed}) {
    if (*id) _mc->removeEventListener(*id);
    *id = {};
  }
}

void BFOUNDATION::removeAllHandlers() {
  stopFollowingMouse();
  removeListeners();
  Event removed(events::kRemovedFromStage);
  removedFromStage(removed);
  if (_listeners.moveRelease)
    if (auto& ground = MAP::_GROUND()) ground->removeEventListener(_listeners.moveRelease);
  _listeners.moveRelease = {};
}

// --- footprint tile ---

void BFOUNDATION::showFootprint(bool blockClicks, bool redraw) {
  ensurePointerShapes();
  const int w = static_cast<int>(std::trunc(_mcFootprint->width()));
  const int h = static_cast<int>(std::trunc(_mcFootprint->height()));
  if (w != 0 || h != 0) {
    const std::uint32_t slot = _RASTERDATA_FOOTPRINT;
    const int offsetX = footprintOffsetX(_mcFootprint->width());
    _offsets[slot] = {static_cast<double>(offsetX), 0};
    if (!_rasterPt[slot]) _rasterPt[slot] = std::make_shared<Point>();
    *_rasterPt[slot] = {_mcFootprint->x() + offsetX - MAP::kOffsetX, _mcFootprint->y() - MAP::kOffsetY};
    const bool first = !m_footprintBMD;
    if (first)
      m_footprintBMD = std::make_shared<BitmapData>(std::max(w, 1), std::max(h, 1), true, 0x00000000u);
    if (first || redraw) {
      m_footprintBMD->fillRect(IntRect{0, 0, m_footprintBMD->width(), m_footprintBMD->height()}, 0x00000000u);
      const bool shown = _mcFootprint->visible();
      _mcFootprint->setVisible(true);
      m_footprintBMD->draw(*_mcFootprint, Matrix::translation(-offsetX, 0));
      _mcFootprint->setVisible(shown);
    }
    if (!_rasterData[slot])
      _rasterData[slot] = RasterData::create(m_footprintBMD, _rasterPt[slot], MAP::DEPTH_SHADOW + 1);
    else if (redraw)
      _rasterData[slot]->setData(m_footprintBMD);
    if (GLOBAL::_selectedBuilding() == this || GLOBAL::_newBuilding() == this)
      if (const RasterDataPtr& shadow = _rasterData[_RASTERDATA_SHADOW]) shadow->setVisible(false);
  }
  if (blockClicks) BlockClicks();
}

void BFOUNDATION::hideFootprint(bool unblockClicks) {
  ensurePointerShapes();
  if (GLOBAL::_selectedBuilding() != this) {
    clearSlot(_RASTERDATA_FOOTPRINT);
    _mcFootprint->setVisible(false);
  }
  _mcFootprint->gotoAndStop(1);
  if (unblockClicks) UnblockClicks();
  updateRasterData();
}

// --- following the pointer ---

void BFOUNDATION::FollowMouse() {
  showFootprint(true);
  updateRasterData();
  if (!_listeners.follow)
    _listeners.follow = _mc->addEventListener(
        events::kEnterFrame, throughHandle([](BFOUNDATION& b, Event& e) { b.FollowMouseB(&e); }));
  if (auto& ground = MAP::_GROUND(); ground && !_listeners.place)
    _listeners.place =
        ground->addEventListener(events::kMouseUp, throughHandle([](BFOUNDATION& b, Event& e) { b.Place(&e); }));
  if (!_listeners.drag)
    _listeners.drag = _mc->addEventListener(events::kMouseDown, [](Event& e) { MAP::Click(&e); });
  Render(k_STATE_DEFAULT);
}

void BFOUNDATION::stopFollowingMouse() {
  for (ListenerId* id : {&_listeners.follow, &_listeners.drag}) {
    if (*id) _mc->removeEventListener(*id);
    *id = {};
  }
  if (_listeners.place)
    if (auto& ground = MAP::_GROUND()) ground->removeEventListener(_listeners.place);
  _listeners.place = {};
}

void BFOUNDATION::FollowMouseB(Event*) {
  ensurePointerShapes();
  // Tested where the building stood before this step: a blocked spot shows from the next frame.
  const bool blocked = !BASE::BuildBlockers(*this, _class == "decoration").empty();
  const int frameBefore = _mcFootprint->currentFrame();
  const auto& ground = MAP::_GROUND();
  const Point mouse = ground ? Point{ground->mouseX(), ground->mouseY()} : Point{x, y};
  const Point at = snapToMouse(mouse, _mouseOffset);
  _mc->setPosition(at.x, at.y);
  _mcBase->setPosition(at.x, at.y);
  updateRasterData();
  _mcFootprint->setPosition(at.x, at.y);
  _mcFootprint->gotoAndStop(blocked ? 2 : 1);
  showFootprint(false, _mcFootprint->currentFrame() != frameBefore);
}

// --- highlight ---

void BFOUNDATION::highlight(std::uint32_t) {
  if (!_mc) return;
  // One fixed tint whatever the colour: red and green doubled, blue tripled.
  fx::ColorMatrixFilter tint;
  tint.matrix = {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0};
  m_topFilter = tint;
  if (const RasterDataPtr& top = _rasterData[_RASTERDATA_TOP]) top->setFilter(m_topFilter);
}

void BFOUNDATION::disableHighlight() {
  m_topFilter.reset();
  if (const RasterDataPtr& top = _rasterData[_RASTERDATA_TOP]) top->setFilter(std::nullopt);
}

// --- moving from code ---

void BFOUNDATION::setX(double v) {
  x = v;
  onMove();
  updateRasterData();
}

void BFOUNDATION::setY(double v) {
  y = v;
  onMove();
  updateRasterData();
}

void BFOUNDATION::moveTo(double vx, double vy) {
  ensurePointerShapes();
  // The move starts where the building stands, so the spot it returns to from a blocked one
  // is its old spot, and only its own cells are lifted from the grid.
  StartMove();
  setX(vx);
  setY(vy);
  _mcBase->setPosition(vx, vy);
  _mcFootprint->setPosition(vx, vy);
  if (_listeners.moveRelease)
    if (auto& ground = MAP::_GROUND()) ground->removeEventListener(_listeners.moveRelease);
  _listeners.moveRelease = {};
  StopMoveB();
  updateRasterData();
}

// --- housed monsters ---

void BFOUNDATION::RelocateHousedCreatures() {
  BFOUNDATION* next = BASE::FindClosestHousingToPoint(value::toInt32(x), value::toInt32(y), this);
  if (!next) return;
  const Point target = GRID::FromISO(next->x, next->y);
  for (MonsterBase* m : _creatures) {
    if (!m || m->_behaviour == MonsterBase::k_sBHVR_JUICE) continue;
    next->_creatures.push_back(m);
    m->_house = next;
    m->_targetCenter = target;
    m->changeModeHousing();
  }
  _creatures.clear();
}

void BFOUNDATION::UpdateHousedCreatureTargets() {
  const Point target = GRID::FromISO(x, y);
  const bool ashdeep = GLOBAL::AshdeepMode();
  for (MonsterBase* m : _creatures) {
    if (!m || m->_behaviour == MonsterBase::k_sBHVR_JUICE) continue;
    if (!ashdeep && m->_behaviour == MonsterBase::k_sBHVR_BUNKER) continue;
    m->_targetCenter = target;
    m->changeModeHousing();
  }
}

}  // namespace qf
