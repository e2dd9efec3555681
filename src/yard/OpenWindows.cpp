/*
 * Turns a window's kind, texts and buttons into a laid-out popup when it is added to a parent. The
 * kind picks a row of a fixed table, which names the art and the parts in it that take the title,
 * the text and the buttons. Drawing then runs from top to bottom: each part is placed from the
 * bottom edge of the one before, and the frame is stretched last, once the lowest edge is known. A
 * click goes back to the window's press with the button's index, so the order of buttons must
 * match the table's.
 */
#include "yard/OpenWindows.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/LOGGER.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {

constexpr std::size_t kMostButtons = 3;
constexpr double kTextGap = 6, kRowGap = 12, kButtonGap = 10, kFrameFoot = 22;

// Where a kind's window draws: its art, its title and text fields ("" for none) and its
// buttons, in the order of the window's buttons.
struct Layout {
  std::string_view kind, art, title, text;
  std::array<std::string_view, kMostButtons> buttons;
};

// Kind and art need not share a name: "damaged" and "injured" are two kinds drawn from the same
// art.
constexpr Layout kLayouts[] = {
    {"popup_building", "popup_building", "tA", "tB", {"bPost"}},
    {"popup_monster", "popup_monster", "", "tText", {"bAction", "bSpeedup"}},
    {"popup_generic", "popup_generic", "tA", "tB", {"bAction"}},
    {"popup_horse", "popup_horse", "tA", "tName", {"bA", "bB"}},
    {"totembrag", "popup_bigcup", "tA", "tB", {"bPost"}},
    {"loot", "popup_loot", "tA", "tB", {"bAction"}},
    {"damaged", "popup_damaged", "tA", "tB", {"bA", "bB"}},
    {"injured", "popup_damaged", "tA", "tB", {"bA", "bB"}},
    {"damagedvisit", "popup_damagedvisit", "tA", "tB", {"bAction"}},
    {"helped", "popup_helped", "tA", "tB", {"bAction"}},
    {"promo", "popup_promo", "tA", "tB", {"bA", "bB", "bInfo"}},
};

const Layout* layoutOf(std::string_view kind) {
  for (const Layout& l : kLayouts)
    if (l.kind == kind) return &l;
  return nullptr;
}

template <class T>
std::shared_ptr<T> part(const DisplayObjectContainer& w, std::string_view name) {
  // Null also when the child exists but is of another class, so callers must test the result.
  return name.empty() ? nullptr : std::dynamic_pointer_cast<T>(w.getChildByName(name));
}

std::shared_ptr<frame> frameOf(const DisplayObjectContainer& w) {
  for (int i = 0; i < w.numChildren(); ++i)
    if (auto f = std::dynamic_pointer_cast<frame>(w.getChildAt(i))) return f;
  return nullptr;
}

std::string boldTitle(const std::string& markup) {
  return markup.starts_with("<b>") ? markup : "<b>" + markup + "</b>";
}

double bottomEdge(const DisplayObject& o) { return o.y() + o.height(); }

}  // namespace

YardWindow::YardWindow() {
  // The target test keeps an added event that concerns a child from starting the drawing.
  addEventListener(events::kAdded, [this](Event& e) {
    if (e.target() == this) draw();
  });
}

std::string YardWindow::artOf(const std::string& kind) {
  const Layout* l = layoutOf(kind);
  return l ? std::string(l->art) : "";
}

void YardWindow::draw() {
  if (drawn_) return;
  // Set before the art is filled in, so that adding to a parent again cannot fill it twice; a kind
  // without art is also logged just once.
  drawn_ = true;
  if (name().empty()) setName(kind);
  const Layout* layout = layoutOf(kind);
  if (!layout) {
    LOGGER::Log("err", "YardWindow: no art for the window kind '" + kind + "'");
    return;
  }
  // A part the caller placed beforehand takes the place of the art's part of that name.
  std::vector<DisplayObjectPtr> placed;
  for (int i = 0; i < numChildren(); ++i)
    if (!getChildAt(i)->name().empty()) placed.push_back(getChildAt(i));
  uiLibrary().fill(*this, layout->art);
  for (const DisplayObjectPtr& own : placed) {
    for (int i = 0; i < numChildren(); ++i) {
      DisplayObjectPtr art = getChildAt(i);
      if (art == own || art->name() != own->name()) continue;
      removeChild(art.get());
      // The caller's part takes the depth of the art it replaces. The removal shortened the list,
      // hence the bound: art at index 3 of 4 children leaves 3, so the part goes to index 2.
      setChildIndex(own.get(), std::min(i, numChildren() - 1));
      break;
    }
  }

  // The texts, the body under the title and as long as its text.
  auto titleField = part<TextField>(*this, layout->title);
  auto textField = part<TextField>(*this, layout->text);
  double below = textField ? textField->y() : 0;
  if (titleField) {
    titleField->setAutoSize(TextFieldAutoSize::Left);
    titleField->setHtmlText(title.empty() ? "" : boldTitle(title));
    titleField->setVisible(!title.empty());
    // An empty title gives up its room: the text moves up to where the title would have begun.
    below = title.empty() ? titleField->y() : bottomEdge(*titleField) + kTextGap;
  }
  double textBottom = below;
  if (textField) {
    textField->setAutoSize(TextFieldAutoSize::Left);
    textField->setY(below);
    textField->setHtmlText(text);
    textBottom = text.empty() ? below : bottomEdge(*textField);
  }

  // The buttons in a row under the text, centred on the text's column; the art's spares hidden.
  std::vector<std::shared_ptr<qf::Button>> row;
  for (std::size_t i = 0; i < kMostButtons; ++i) {
    auto b = part<qf::Button>(*this, layout->buttons[i]);
    if (!b) continue;
    if (i >= buttons.size()) {
      b->setVisible(false);
      continue;
    }
    b->Setup(buttons[i].label);
    b->Highlight(buttons[i].highlighted);
    // The window owns the button and the button owns this listener; a strong pointer here would
    // close the circle and the window would never be freed.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    b->addEventListener(events::kClick, [weak, i](Event&) {
      if (auto self = std::static_pointer_cast<YardWindow>(weak.lock())) self->press(i);
    });
    row.push_back(b);
  }
  const double columnLeft = textField ? textField->x() : 0;
  const double columnWidth = textField ? textField->width() : 0;
  double rowWidth = 0;
  for (const auto& b : row) rowWidth += b->width();
  // The test for an empty row matters because size() is unsigned, and 0 - 1 would wrap to a huge
  // number.
  rowWidth += kButtonGap * static_cast<double>(row.empty() ? 0 : row.size() - 1);
  // With a column at 20 that is 300 wide and two buttons of 100, the row is 210 wide and starts at
  // 20 + 45 = 65.
  double x = columnLeft + (columnWidth - rowWidth) / 2;
  double rowBottom = textBottom;
  for (const auto& b : row) {
    b->setX(x);
    // Buttons move down for a long text but never above their place in the art.
    b->setY(std::max(b->y(), textBottom + kRowGap));
    x += b->width() + kButtonGap;
    rowBottom = std::max(rowBottom, bottomEdge(*b));
  }

  // The frame grows to hold what runs past its foot.
  if (auto f = frameOf(*this)) {
    const Rect r = f->layoutRect();
    const double height = rowBottom + kFrameFoot - r.y;
    // The frame is never shrunk. With its top at -10 and the row ending at 260, it needs 260 + 22
    // + 10 = 292.
    if (height > r.height) {
      f->setLayoutSize(r.width, height);
      f->Setup();
    }
  }
}

}  // namespace qf
