#pragma once
// What one row of the store window shows for an item code: its texts, its look and whether
// its button may be pressed. Building a row writes the titles it settles into the item table,
// so other readers of the table see the same texts.
#include <optional>
#include <string>

namespace qf {

struct StoreRowLook {
  std::string code;
  int frame = 1;             // 2 while the item is held
  std::string textA;         // title and description
  std::string priceColumn;   // price, count or sold out
  std::string status;        // status line
  std::string problem;       // why it cannot be bought, empty when it can
  bool veil = false;         // laid over rows that cannot be bought
  bool enabled = false;      // the buy button answers
  bool highlight = false;
  std::string buttonKey;     // "btn_use" or "btn_buy"
  std::string iconLabel;     // the icon frame asked for
};

// The row of a code; none for a code the item table lacks.
std::optional<StoreRowLook> storeRow(const std::string& code);

}  // namespace qf
