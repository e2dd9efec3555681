/*
 * Keeps a list of extra pictures that follow a clip. Attaching one creates a raster item at an
 * unplaced depth, and updateRasterData then gives it depth, position, visibility and opacity from
 * the clip's current state. Entries are looked up by source object, and an entry's item is cleared
 * before the entry is dropped.
 */
#include "display/GameObject.hpp"

#include <algorithm>

#include "platform/core/kept_blocks.hpp"
#include "platform/core/random.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SpriteSheetAnimation.hpp"

namespace qf {

void RasterDataContainer::clear() {
  if (m_rasterData) m_rasterData->clear();
  m_source.reset();
  m_rasterData.reset();
  m_rasterPt.reset();
}

GameObject::GameObject()
    : _mc(std::allocate_shared<Sprite>(kept::Allocator<Sprite>{})),
      maxHealthProperty(std::make_unique<MaxHealthProperty>(*this, CModifiableProperty::kLargest, 0)),
      moveSpeedProperty(std::make_unique<CModifiableProperty>(CModifiableProperty::kLargest, 0, 1)),
      armorProperty(std::make_unique<CModifiableProperty>(1, 0, 0)) {}

GameObject::~GameObject() {
  // The children's items must not outlive the object on the renderer's lists.
  for (RasterDataContainer& c : m_children) c.clear();
}

// Each call takes two draws from the simulation's random stream, x before y. A clip 80 wide gives
// x from -20 to 20.
Point GameObject::getRandomPointOnGraphic() const {
  Random& r = simulationRandom();
  const double w = width() / 4, h = height() / 4;
  return {r.rangeReal(-w, w), r.rangeReal(-h, h)};
}

DisplayObjectPtr GameObject::addChild(DisplayObjectPtr child) {
  if (!child) return child;
  RasterData::Picture picture = child;
  // An animation is painted from its canvas, but the animation itself stays the source, so lookups
  // and offsets still go by the object the caller passed.
  if (auto anim = std::dynamic_pointer_cast<SpriteSheetAnimation>(child)) picture = anim->canvas();
  auto pt = std::make_shared<Point>(
      Point{_mc->x() + child->x() - MAP::kOffsetX, _mc->y() + child->y() - MAP::kOffsetY});
  RasterDataContainer c;
  c.m_source = child;
  c.m_rasterPt = pt;
  c.m_rasterData = RasterData::create(std::move(picture), pt, RasterData::kUnplacedDepth);
  m_children.push_back(std::move(c));
  return child;
}

// Returns the first match, so a child attached twice is removed one entry at a time. The pointer
// goes stale once the list changes.
RasterDataContainer* GameObject::find(const DisplayObject* source) {
  auto it = std::find_if(m_children.begin(), m_children.end(),
                         [&](const RasterDataContainer& c) { return c.m_source.get() == source; });
  return it == m_children.end() ? nullptr : &*it;
}

DisplayObjectPtr GameObject::removeChild(DisplayObjectPtr child) {
  if (RasterDataContainer* c = find(child.get())) {
    c->clear();
    m_children.erase(m_children.begin() + (c - m_children.data()));
  }
  return child;
}

DisplayObjectPtr GameObject::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return m_children[static_cast<std::size_t>(index)].m_source;
}

void GameObject::setChildIndex(const DisplayObjectPtr& child, double depth) {
  if (RasterDataContainer* c = find(child.get())) c->m_depth = depth;
}

void GameObject::updateRasterData() {
  if (!_mc || m_children.empty()) return;
  const double middle = _middle != 0 ? _middle : _mc->height() / 2;
  // One pixel down outweighs 999 pixels across. With base 0, y offset 200, middle 30 and x offset
  // 50 the key is 230050, so the first two children default to 230051 and 230052.
  const double key = m_baseDepth + (_mc->y() - MAP::kOffsetY + middle) * 1000 + (_mc->x() - MAP::kOffsetX);
  const MAP* scene = MAP::instance();
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    RasterDataContainer& c = m_children[i];
    if (!c.m_rasterData || !c.m_rasterPt) continue;
    c.m_rasterData->setDepth(c.m_depth != 0 ? key + c.m_depth : key + static_cast<double>(i) + 1);
    *c.m_rasterPt = {_mc->x() + c.m_source->x() - MAP::kOffsetX, _mc->y() + c.m_source->y() - MAP::kOffsetY};
    const Rect size = RasterData::measure(c.m_rasterData->data());
    bool onScreen = true;
    if (scene) {
      const Rect& v = scene->viewRect();
      const Rect r{c.m_rasterPt->x, c.m_rasterPt->y, size.width, size.height};
      // The comparisons are strict, so a picture that merely touches the view's edge is hidden.
      // Without a scene nothing is culled.
      onScreen = r.x < v.right() && r.right() > v.x && r.y < v.bottom() && r.bottom() > v.y;
    }
    c.m_rasterData->setVisible(onScreen && _mc->visible());
    c.m_rasterData->setAlpha(_mc->alpha());
  }
}

// The clip survives, so position and size still read; a repeated call does no harm.
void GameObject::clear() {
  for (RasterDataContainer& c : m_children) c.clear();
  m_children.clear();
  maxHealthProperty.reset();
  moveSpeedProperty.reset();
  armorProperty.reset();
  m_isCleared = true;
}

}  // namespace qf
