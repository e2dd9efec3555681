/*
 * Builds the brag window and queues it with POPUPS; its button sends the story to the page and
 * then moves on to the next popup.
 */
#include "buildings/BuildingBrag.hpp"

#include <memory>
#include <utility>

#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

YardWindow::Button bragButton(value::Json story) {
  // The lambda owns the story, as the button may be pressed long after the caller has returned.
  return {KEYS::Get("btn_brag"), true, [story = std::move(story)] {
            GLOBAL::CallJS("sendFeed", story);
            POPUPS::Next();
          }};
}

void showBuildingBrag(const std::string& title, const std::string& text, value::Json story) {
  auto w = std::make_shared<YardWindow>();
  w->kind = "popup_building";
  w->title = "<b>" + title + "</b>";
  w->text = text;
  w->image = "build.v2.png";
  w->buttons.push_back(bragButton(std::move(story)));
  POPUPS::Push(w, {}, nullptr, "", "build.v2.png");
}

}  // namespace qf
