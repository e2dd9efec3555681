#include "store/STORE.hpp"

#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "yard/BASE.hpp"

namespace qf {

// The store window comes with the store's steps; until then an opening is recorded once the
// store's own refusals have been made.
void STORE::open(int tab, double page, const std::vector<std::string>& codes) {
  if (GLOBAL::mode() != "build") return;
  if (BASE::isMainYard() && !GLOBAL::_bStore()) {
    GLOBAL::Message(KEYS::Get("str_notbuilt"));
    return;
  }
  state().opened.push_back({tab, page, codes});
}

}  // namespace qf
