// The store's purchases through the hosting page: page-paid items and the page's balance.
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
// Text that fails to decode, or decodes to something other than an object, becomes an empty
// object, so callers can look up keys without checking first.
value::Json pageReply(const std::string& text) {
  try {
    value::Json j = JSON::decode(text);
    if (j.is_object()) return j;
  } catch (const std::exception&) {
  }
  return value::Json::object();
}
}  // namespace

void STORE::SocialCreditPurchase(const std::string& code) {
  State& s = state();
  // One page purchase at a time: a second request would overwrite the code that the pending reply
  // is matched to.
  if (s.socialPurchaseWaiting) return;
  // Without a hosting page nothing would ever answer: say so instead of waiting for good.
  if (GLOBAL::_local()) {
    PLEASEWAIT::Hide();
    GLOBAL::Message(KEYS::Get("msg_pagepaymentlocal"));
    return;
  }
  s.socialPurchaseWaiting = true;
  s.socialPurchaseItemCode = code;
  GLOBAL::CallJS("kq.fbcBuyItem", value::Json::array({code, "fbcBuyItem"}));
  PLEASEWAIT::Show(KEYS::Get("msg_openingfb"));
}

void STORE::SocialCreditPurchaseB(const std::string& text) {
  State& s = state();
  // Cleared whatever the reply says, so a failed or unreadable answer does not block the next
  // purchase.
  s.socialPurchaseWaiting = false;
  const value::Json reply = pageReply(text);
  // The reply does not name the item; the code kept since the request decides what BuyB applies.
  if (reply.contains("success") && value::toInt64(reply["success"]) == 1 && !s.socialPurchaseItemCode.empty())
    BuyB(s.socialPurchaseItemCode);
  PLEASEWAIT::Hide();
}

void STORE::updateCredits(const std::string& text) {
  POPUPS::Next();
  const value::Json reply = pageReply(text);
  const value::Json error = reply.value("error", value::Json());
  // A reply without "error" counts as failed; only an explicit zero is success.
  const bool ok = !error.is_null() && value::toNumber(error) == 0;
  // The hash is checked against the raw text, not the parsed reply. A mismatch is logged and
  // leaves both balances unchanged, but shows no message if the error was zero.
  if (ok && LOGIN::checkHash(text)) {
    const double credits = static_cast<double>(value::toInt64(reply.value("credits", value::Json(0))));
    BASE::_credits().Set(credits);
    GLOBAL::_credits().Set(credits);
  } else {
    LOGGER::Log("err", "STORE.updateCrddits " + text);
  }
  if (!ok) {
    const std::string shown = error.is_string() ? error.get<std::string>() : error.is_null() ? "" : error.dump();
    GLOBAL::ErrorMessage(shown, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  }
}

}  // namespace qf
