/*
 * Shows the introduction to the starter kits and hands over to the chooser. Create fills in the
 * texts and ties the button to Next, which unhooks the button, closes this popup through the queue
 * and then pushes a freshly made chooser.
 */
#include "kits/popup_prefab_help.hpp"

#include "kits/popup_prefab.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

std::shared_ptr<popup_prefab_help> popup_prefab_help::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<popup_prefab_help>(kArt);
  auto w = lib.create<popup_prefab_help>(kArt);
  w->child<frame>("mcFrame")->Setup();
  w->child<TextField>("tTitle")->setHtmlText("<b>" + KEYS::Get("newmap_sk_title") + "</b>");
  w->child<TextField>("tMessage")->setHtmlText(KEYS::Get("newmap_sk_hlp"));
  w->b1()->SetupKey("newmap_sk_btn");
  w->b1()->Highlight(true);
  std::weak_ptr<popup_prefab_help> weak = w;
  w->m_next = w->b1()->addEventListener(events::kClick, [weak](Event& e) {
    if (auto self = weak.lock()) self->Next(&e);
  });
  return w;
}

std::shared_ptr<Button> popup_prefab_help::b1() const { return child<Button>("b1"); }

void popup_prefab_help::Next(Event*) {
  auto keep = std::static_pointer_cast<popup_prefab_help>(shared_from_this());
  // Unhooking first means a second click cannot push a second chooser; the cleared id makes a
  // repeated call skip the removal.
  if (m_next) b1()->removeEventListener(m_next);
  m_next = {};
  POPUPS::Next();
  POPUPS::Push(popup_prefab::Create());
}

}  // namespace qf
