/*
 * Moves a ring over the ground layer with the mouse, colours it by whether a drop is allowed
 * there, and turns a mouse release into the drop. A frame listener does the following and the
 * highlighting, while a release listener rules out map dragging and then drops at the ring's last
 * position. Both paths ask the same placement test, so colour and outcome follow one rule.
 * Buildings lit up for a siege weapon are remembered by handle, so their highlight can be taken
 * off again.
 */
#include "ai/DROPZONE.hpp"

#include <cmath>

#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BuildingClasses.hpp"
#include "monsters/CREEPS.hpp"
#include "rendering/MAP.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Traps, ruins and decorations never block a drop, nor count as its target.
bool buildingUnderRing(Point at, int size) { return BASE::BuildingOverlap(at, size, true, true, true); }

SIEGEWEAPONPOPUP* armedSiegeWindow() {
  const UI_TOP_Ptr& top = UI2::_top();
  auto* window = top ? dynamic_cast<SIEGEWEAPONPOPUP*>(top->_siegeweapon.get()) : nullptr;
  return window && window->_state == SIEGEWEAPONPOPUP::kArmed ? window : nullptr;
}

}  // namespace

// Called each frame by Follow, so the shape is rebuilt only when the size or frame has changed. A
// size of 32 gives an ellipse 38.4 wide and 19.2 high.
void DropRingArt::draw(int size, int frame) {
  frame_ = frame;
  if (size == drawnSize_ && frame == drawnFrame_) return;
  drawnSize_ = size;
  drawnFrame_ = frame;
  const double w = size * 1.2, h = size * 1.2 * 0.5;
  const std::uint32_t colour = frame == 1 ? 0x66FF66 : 0xFF3333;
  Graphics& g = graphics();
  g.clear();
  g.beginFill(colour, 0.18);
  g.lineStyle(3, colour, 0.9);
  g.drawEllipse(-w / 2, -h / 2, w, h);
  g.endFill();
  g.lineStyle(1, 0xFFFFFF, 0.6);
  g.drawEllipse(-w / 2 + 6, -h / 2 + 3, w - 12, h - 6);
}

// The listeners need shared_from_this, which works only once a shared_ptr owns the zone, so the
// set-up runs after make_shared and not in a constructor.
std::shared_ptr<DROPZONE> DROPZONE::create(int size, int kind) {
  auto zone = std::make_shared<DROPZONE>();
  zone->construct(size, kind);
  return zone;
}

DROPZONE::~DROPZONE() {
  stopHearingGround();
  for (const BuildingHandle& handle : _targetedBuildings)
    if (BFOUNDATION* b = handle.get()) b->disableHighlight();
}

void DROPZONE::construct(int size, int kind) {
  _size = size;
  _dropTarget = kind;
  setMouseEnabled(false);
  ring1 = std::make_shared<DropRingArt>();
  ring1->setButtonMode(true);
  ring1->setUseHandCursor(true);
  addChild(ring1);
  // A press goes on to the ground layer's own handler (dragging the map works over the ring);
  // the release is the drop. The ring follows the pointer, so a release on the ground is one
  // on the ring; the ground hears it even where a building's pointer-blind hit clip lies
  // over the ring (a bomb's ring is always over a building).
  std::weak_ptr<DROPZONE> weak = std::static_pointer_cast<DROPZONE>(shared_from_this());
  const auto release = [weak](Event&) {
    if (const auto zone = weak.lock()) zone->Place();
  };
  if (const DisplayObjectContainerPtr& ground = MAP::_GROUND()) {
    // Remembered so that the listener can be taken off the same layer later; on the fallback path
    // it stays empty and the id belongs to ring1.
    releaseGround_ = ground;
    releaseId_ = ground->addEventListener(events::kMouseUp, release);
  } else {
    releaseId_ = ring1->addEventListener(events::kMouseUp, release);
  }
  frameId_ = addEventListener(events::kEnterFrame, [weak](Event&) {
    if (const auto zone = weak.lock()) zone->Follow();
  });
  ring1->draw(_size, 1);
  Update(size, kind);
}

void DROPZONE::Update(int size, int kind) {
  _size = size;
  _dropTarget = kind;
  ring1->draw(_size, ring1->currentFrame());
}

bool DROPZONE::allowsDropAt(Point at) const {
  switch (_dropTarget) {
    case GROUND:
    case SIEGEWEAPON_GROUND:
      return !buildingUnderRing(at, _size);
    case BUILDINGS:
    case SIEGEWEAPON_BUILDINGS:
      return buildingUnderRing(at, _size);
    case MONSTERS:
      return CREEPS::CreepOverlap(at, _size);
    case SIEGEWEAPON_GROUND_SPECIAL:
      // This kind is tested with a fixed radius of 30, whatever size the ring is drawn at.
      return !buildingUnderRing(at, SIEGEWEAPON_GROUND_SPECIAL_RADIUS);
    default:
      return false;
  }
}

void DROPZONE::Follow() {
  const DisplayObjectContainerPtr& ground = MAP::_GROUND();
  if (!ground) return;
  const Point at{ground->mouseX(), ground->mouseY()};
  setPosition(at.x, at.y);
  ring1->draw(_size, allowsDropAt(at) ? 1 : 2);
  // Relies on the siege kinds being numbered last, 4 to 6; kinds 1 to 3 highlight nothing.
  if (_dropTarget >= SIEGEWEAPON_GROUND) UpdateTargetBuildings(at.x, at.y, _size);
}

void DROPZONE::UpdateTargetBuildings(double x, double y, int size) {
  // Highlights from the previous frame go first, or a building the ring has left would stay lit.
  Clear();
  std::vector<BFOUNDATION*> under;
  BASE::GetBuildingOverlap(x, y, size, under);
  for (BFOUNDATION* b : under) {
    if (_dropTarget == SIEGEWEAPON_BUILDINGS && !dynamic_cast<BTOWER*>(b)) continue;
    if (_dropTarget == SIEGEWEAPON_GROUND_SPECIAL && !dynamic_cast<BUILDING22*>(b)) continue;
    b->highlight(kTargetHighlight);
    _targetedBuildings.emplace_back(b);
  }
}

void DROPZONE::Clear() {
  for (const BuildingHandle& handle : _targetedBuildings)
    if (BFOUNDATION* b = handle.get()) b->disableHighlight();
  _targetedBuildings.clear();
}

void DROPZONE::Destroy() {
  Clear();
  removeEventListener(frameId_);
  frameId_ = {};
  stopHearingGround();
}

void DROPZONE::stopHearingGround() {
  if (const auto ground = releaseGround_.lock()) ground->removeEventListener(releaseId_);
  releaseGround_.reset();
}

void DROPZONE::Place() {
  if (MAP::camera().dragged || ATTACK::_countdown() < 0) return;
  Drop();
}

void DROPZONE::Drop() {
  const Point at{x(), y()};
  // Tested again here, as a ring showing a refusal still hears the release.
  if (!allowsDropAt(at)) return;
  switch (_dropTarget) {
    case GROUND:
      // Half the ring's size, cut to a whole number: 33 gives 16.
      ATTACK::Spawn(at, static_cast<int>(std::trunc(_size / 2.0)));
      break;
    case BUILDINGS:
    case MONSTERS:
      ResourceBombs::BombDrop();
      break;
    default:
      // The siege kinds end up here, since an unknown kind has already been refused above; with no
      // armed window the release does nothing.
      if (SIEGEWEAPONPOPUP* window = armedSiegeWindow()) window->Fire(at.x, at.y);
  }
}

}  // namespace qf
