#include "store/STORE.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "ui/POPUPS.hpp"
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

namespace {

// The item's first price, 0 when the table gives none.
std::int64_t priceOf(const std::string& code) {
  const value::Json& items = STORE::_storeItems();
  if (!items.is_object() || !items.contains(code)) return 0;
  const value::Json& item = items[code];
  if (!item.is_object() || !item.contains("c") || !item["c"].is_array() || item["c"].empty()) return 0;
  return value::toInt64(value::toNumber(item["c"][0]));
}

// The running job of the building ends now, as its timer would have ended it.
void finishJob(BFOUNDATION& b) {
  if (b._countdownBuild.Get() > 0) {
    b.Constructed();
  } else if (b._countdownUpgrade.Get() > 0) {
    b.Upgraded();
  } else if (b._countdownFortify.Get() > 0) {
    b.Fortified();
  }
}

}  // namespace

void STORE::BuyB(const std::string& code) {
  const std::int64_t price = priceOf(code);
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  if (code == "SP4") {
    BFOUNDATION* b = GLOBAL::_selectedBuilding();
    if (!b) return;
    finishJob(*b);
  }
  // The server charges the Radud with the next save and answers with the balance.
  if (price > 0) BASE::Purchase(code, price, "store");
  BASE::Save();
}

}  // namespace qf
