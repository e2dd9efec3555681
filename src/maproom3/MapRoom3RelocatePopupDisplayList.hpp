#pragma once
// The relocation window's friend list: one row per friend, top to bottom, seen through a mask
// that shows at most a given number of rows, with a vertical scroll bar at its right edge.
#include <memory>
#include <vector>

#include "maproom3/MapRoom3FriendData.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3RelocatePopupItemDisplay;
class ScrollSetV;

class MapRoom3RelocatePopupDisplayList : public Sprite {
 public:
  using Records = std::vector<std::shared_ptr<MapRoom3FriendData>>;
  static constexpr std::uint32_t kMaskColour = 0xFFFFFF;
  // The display clips by the mask's coverage, its alpha included, and never draws a mask
  // itself: a faint mask would fade the rows, so it is filled solid.
  static constexpr double kMaskAlpha = 1;

  // Every record a row; -1 shows them all.
  static std::shared_ptr<MapRoom3RelocatePopupDisplayList> Create(Records records, int mostVisibleRows = -1);
  ~MapRoom3RelocatePopupDisplayList() override;

  // Clears and removes the rows, the scroll bar, the mask and the content, and drops the
  // records.
  void Clear();

  const Records& records() const { return m_Records; }
  const std::vector<std::shared_ptr<MapRoom3RelocatePopupItemDisplay>>& rows() const { return m_Rows; }
  const std::shared_ptr<Sprite>& content() const { return m_Content; }
  const std::shared_ptr<Sprite>& listMask() const { return m_Mask; }
  const std::shared_ptr<ScrollSetV>& scrollBar() const { return m_ScrollBar; }
  double visibleHeight() const { return m_VisibleHeight; }

 private:
  MapRoom3RelocatePopupDisplayList() = default;
  void build(int mostVisibleRows);

  Records m_Records;
  std::vector<std::shared_ptr<MapRoom3RelocatePopupItemDisplay>> m_Rows;
  std::shared_ptr<Sprite> m_Content, m_Mask;
  std::shared_ptr<ScrollSetV> m_ScrollBar;
  double m_VisibleHeight = 0;
};

}  // namespace qf
