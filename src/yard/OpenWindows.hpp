#pragma once
// The windows the yard shows as it loads and opens (loot, damaged buildings, injured monsters,
// a damaged yard on a visit, the outpost help, the promotion): a title, a text, an image and up
// to two buttons. The popup queue shows them one at a time; a button runs its handler.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/sprite.hpp"

namespace qf {

class YardWindow : public Sprite {
 public:
  struct Button {
    std::string label;  // the button's text
    bool highlighted = false;
    std::function<void()> onPress;  // none once its handler was removed
  };
  std::string kind;   // "loot", "damaged", "injured", "damagedvisit", "promo"
  std::string title;  // shown in bold
  std::string text;
  std::string image;
  std::vector<Button> buttons;

  // Runs the handler of button i (0-based); nothing when it has none.
  void press(std::size_t i) {
    if (i >= buttons.size() || !buttons[i].onPress) return;
    std::function<void()> action = buttons[i].onPress;  // a handler may drop the handlers
    action();
  }
  void removeHandlers() {
    for (Button& b : buttons) b.onPress = nullptr;
  }
};
using YardWindowPtr = std::shared_ptr<YardWindow>;

}  // namespace qf
