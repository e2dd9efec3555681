#include "store/STOREPOPUP.hpp"

#include "platform/display/event.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<STOREPOPUP> STOREPOPUP::create(int tab) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<STOREPOPUP>(kArt);
  auto window = lib.create<STOREPOPUP>(kArt);
  window->tab_ = tab;
  window->child<TextField>("tTitle")->setText(KEYS::Get("store_tab_speedup"));
  window->child<TextField>("tBody")->setText(KEYS::Get("store_nooffers"));
  return window;
}

void STOREPOPUP::setup() {
  bClose()->addEventListener(events::kClick, [](Event&) { STORE::Hide(); });
}

void STOREPOPUP::Resize() { POPUPSETTINGS::AlignToCenter(*this); }

}  // namespace qf
