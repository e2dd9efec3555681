#pragma once
// The card over a hovered or selected cell of the hex map. For now it only shows the cell's
// name and level at the cell's centre, and whether it was opened with its buttons; the full
// card with portrait, texts and action buttons follows with the map's panels.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3Cell;
class TextField;

class MapRoom3CellMouseover : public Sprite {
 public:
  static std::shared_ptr<MapRoom3CellMouseover> create();

  // Shows the cell with its centre at the stage point (x, y), with the buttons when it was
  // clicked.
  void Show(const MapRoom3Cell* cell, double x, double y, bool showButtons);
  void Hide();
  void Clear();

  const MapRoom3Cell* selectedCell() const { return m_SelectedCell; }
  bool buttonsShown() const { return m_ButtonsShown; }

 private:
  std::shared_ptr<TextField> m_InfoTextCellName;
  const MapRoom3Cell* m_SelectedCell = nullptr;
  bool m_ButtonsShown = false;
};

}  // namespace qf
