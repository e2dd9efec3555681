/*
 * Creates the raid strip and, in setup, fills in its texts and makes the info clip act as a button
 * whose click starts the raid at once.
 */
#include "ui/UI_WILDMONSTERBAR.hpp"

#include "ai/WMATTACK.hpp"
#include "platform/display/event.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<UI_WILDMONSTERBAR> UI_WILDMONSTERBAR::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<UI_WILDMONSTERBAR>(kArt);
  return lib.create<UI_WILDMONSTERBAR>(kArt);
}

void UI_WILDMONSTERBAR::setup() {
  tA()->setText(KEYS::Get("ai_monsterbar_title"));
  const clips::LibraryClipPtr button = info();
  button->child<TextField>("tA")->setHtmlText("<b>" + KEYS::Get("ai_monsterbar_sendnow_btn") + "</b>");
  button->setButtonMode(true);
  button->setUseHandCursor(true);
  button->setMouseChildren(false);
  button->gotoAndStop(1);
  // The button owns these handlers, so they hold it weakly to avoid a cycle. Frame 2 is the hover
  // look and frame 1 the resting one.
  std::weak_ptr<clips::LibraryClip> weak = button;
  button->addEventListener(events::kMouseOver, [weak](Event&) {
    if (const auto b = weak.lock()) b->gotoAndStop(2);
  });
  button->addEventListener(events::kMouseOut, [weak](Event&) {
    if (const auto b = weak.lock()) b->gotoAndStop(1);
  });
  button->addEventListener(events::kClick, [](Event&) { WMATTACK::Attack(); });
}

}  // namespace qf
