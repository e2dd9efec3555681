#pragma once
// The windows the yard queues as buildings finish, monsters complete and the yard opens (loot,
// damaged buildings, injured monsters, a damaged yard on a visit, the promotion, the horse's
// letter, the brags, the friends' helps): a title, a text, a picture and up to three buttons.
// The popup queue shows them one at a time; a button runs its handler.
//
// The window draws itself from its kind's art the first time it is put on screen: the art's
// texts get the title and text, its buttons the labels and handlers in order, and the frame
// grows to hold a long text. Its frame's close box closes it through the queue.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clips/library_clip.hpp"

namespace qf {

class YardWindow : public clips::LibraryClip {
 public:
  struct Button {
    std::string label;  // the button's text
    bool highlighted = false;
    std::function<void()> onPress;  // none once its handler was removed
  };
  // "popup_building", "popup_monster", "popup_generic", "popup_horse", "totembrag", "loot",
  // "damaged", "injured", "damagedvisit", "promo", "helped"
  std::string kind;
  std::string title;  // markup, shown in bold
  std::string text;   // markup
  std::string image;
  std::vector<Button> buttons;

  YardWindow();

  // Runs the handler of button i (0-based); nothing when it has none.
  void press(std::size_t i) {
    if (i >= buttons.size() || !buttons[i].onPress) return;
    std::function<void()> action = buttons[i].onPress;  // a handler may drop the handlers
    action();
  }
  void removeHandlers() {
    for (Button& b : buttons) b.onPress = nullptr;
  }

  // Builds the window from its kind's art, once; a kind without art draws nothing.
  void draw();
  bool drawn() const { return drawn_; }
  // The art a kind is drawn from ("" for none).
  static std::string artOf(const std::string& kind);

 private:
  bool drawn_ = false;
};
using YardWindowPtr = std::shared_ptr<YardWindow>;

}  // namespace qf
