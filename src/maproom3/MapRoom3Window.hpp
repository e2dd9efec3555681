#pragma once
// The scrolling, zoomable view of the hex map. For now it holds the canvas with the ten
// shared layers the cell graphics draw into, bottom to top, and the zoom test.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3Data;

class MapRoom3Window : public Sprite {
 public:
  explicit MapRoom3Window(MapRoom3Data* data = nullptr);
  ~MapRoom3Window() override;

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

  // Labels and buff animations are left out while the canvas is scaled below 1.
  bool IsZoomedOut() const { return m_ScrollingCanvas->scaleX() < 1; }

 private:
  MapRoom3Data* m_MapData;
  SpritePtr m_ScrollingCanvas;
  SpritePtr m_BaseLayer, m_RangeAlphaLayer, m_RangeLayer, m_RangeGlowLayer, m_MouseoverRangeAlphaLayer,
      m_MouseoverRangeLayer, m_MouseoverRangeGlowLayer, m_CellOverlayLayer, m_TileLayer, m_InfoLayer;
};

using MapRoom3WindowPtr = std::shared_ptr<MapRoom3Window>;

}  // namespace qf
