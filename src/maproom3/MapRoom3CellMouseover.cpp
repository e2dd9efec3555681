#include "maproom3/MapRoom3CellMouseover.hpp"

#include <string>

#include "maproom3/MapRoom3Cell.hpp"
#include "platform/core/value.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

namespace {
constexpr double kWidth = 180, kHeight = 26;
}

std::shared_ptr<MapRoom3CellMouseover> MapRoom3CellMouseover::create() {
  auto panel = std::make_shared<MapRoom3CellMouseover>();
  panel->setVisible(false);
  Graphics& g = panel->graphics();
  g.beginFill(0x1E2A33, 0.85);
  g.drawRoundRect(-kWidth / 2, -kHeight - 40, kWidth, kHeight, 8);
  g.endFill();
  auto& name = panel->m_InfoTextCellName;
  name = std::make_shared<TextField>();
  TextFormat format;
  format.font = "DejaVu Sans";
  format.size = 11;
  format.color = 0xFFFFFF;
  format.bold = true;
  format.align = TextAlign::Center;
  name->setDefaultTextFormat(format);
  name->setWidth(kWidth);
  name->setHeight(kHeight - 6);
  name->setPosition(-kWidth / 2, -kHeight - 36);
  name->setMouseEnabled(false);
  panel->addChild(name);
  return panel;
}

void MapRoom3CellMouseover::Show(const MapRoom3Cell* cell, double x, double y, bool showButtons) {
  m_SelectedCell = cell;
  m_ButtonsShown = showButtons;
  if (!cell) {
    Hide();
    return;
  }
  if (m_InfoTextCellName) m_InfoTextCellName->setText(cell->name() + " (" + value::numberToText(cell->baseLevel) + ")");
  setPosition(x, y);
  setVisible(true);
}

void MapRoom3CellMouseover::Hide() {
  setVisible(false);
  m_SelectedCell = nullptr;
  m_ButtonsShown = false;
}

void MapRoom3CellMouseover::Clear() {
  Hide();
  removeChildren();
  m_InfoTextCellName.reset();
}

}  // namespace qf
