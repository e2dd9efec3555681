/*
 * Stacks one row per friend and clips them to a window of limited height with a scroll bar. Create
 * builds everything once from the records; Clear takes it all apart, after which the list is empty
 * and a new one has to be created.
 */
#include "maproom3/MapRoom3RelocatePopupDisplayList.hpp"

#include "maproom3/MapRoom3RelocatePopupItemDisplay.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {

std::shared_ptr<MapRoom3RelocatePopupDisplayList> MapRoom3RelocatePopupDisplayList::Create(Records records,
                                                                                           int mostVisibleRows) {
  std::shared_ptr<MapRoom3RelocatePopupDisplayList> list(new MapRoom3RelocatePopupDisplayList());
  list->m_Records = std::move(records);
  list->build(mostVisibleRows);
  return list;
}

MapRoom3RelocatePopupDisplayList::~MapRoom3RelocatePopupDisplayList() = default;

void MapRoom3RelocatePopupDisplayList::build(int mostVisibleRows) {
  m_Content = std::make_shared<Sprite>();
  addChild(m_Content);
  double top = 0;
  for (const auto& record : m_Records) {
    auto row = MapRoom3RelocatePopupItemDisplay::Create(record);
    row->setY(top);
    // Rows 50 high land at 0, 50 and 100.
    top += row->height();
    m_Content->addChild(row);
    m_Rows.push_back(row);
  }
  m_VisibleHeight = m_Content->height();
  // Eight rows of 50 with a limit of 6 show 300; six or fewer keep their full height. The first
  // row's height stands for all. An empty list never reaches front() with a limit of 0 or more.
  if (mostVisibleRows != -1 && static_cast<int>(m_Rows.size()) > mostVisibleRows)
    m_VisibleHeight = mostVisibleRows * m_Rows.front()->height();

  const double width = m_Content->width();
  m_Mask = std::make_shared<Sprite>();
  m_Mask->graphics().beginFill(kMaskColour, kMaskAlpha);
  m_Mask->graphics().drawRect(0, 0, width, m_VisibleHeight);
  m_Mask->graphics().endFill();
  m_Mask->setMouseEnabled(false);
  addChild(m_Mask);
  m_Content->setMask(m_Mask);

  m_ScrollBar = ScrollSetV::create(m_Content, m_Mask);
  m_ScrollBar->setX(width - ScrollBarBase::kBarWidth);
  addChild(m_ScrollBar);
}

void MapRoom3RelocatePopupDisplayList::Clear() {
  for (const auto& row : m_Rows) {
    row->Clear();
    row->removeFromParent();
  }
  m_Rows.clear();
  if (m_ScrollBar) m_ScrollBar->removeFromParent();
  m_ScrollBar.reset();
  if (m_Content) {
    // The content lets go of the mask before both are dropped.
    m_Content->setMask(nullptr);
    m_Content->removeFromParent();
  }
  if (m_Mask) m_Mask->removeFromParent();
  m_Content.reset();
  m_Mask.reset();
  m_Records.clear();
}

}  // namespace qf
