#include "maproom3/MapRoom3Window.hpp"

namespace qf {

MapRoom3Window::MapRoom3Window(MapRoom3Data* data)
    : m_MapData(data), m_ScrollingCanvas(std::make_shared<Sprite>()) {
  for (SpritePtr* layer : {&m_BaseLayer, &m_RangeAlphaLayer, &m_RangeLayer, &m_RangeGlowLayer,
                           &m_MouseoverRangeAlphaLayer, &m_MouseoverRangeLayer, &m_MouseoverRangeGlowLayer,
                           &m_CellOverlayLayer, &m_TileLayer, &m_InfoLayer}) {
    *layer = std::make_shared<Sprite>();
    (*layer)->setMouseEnabled(false);
    m_ScrollingCanvas->addChild(*layer);
  }
  m_TileLayer->setMouseEnabled(true);
  addChild(m_ScrollingCanvas);
}

MapRoom3Window::~MapRoom3Window() = default;

}  // namespace qf
