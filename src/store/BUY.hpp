#pragma once
// The page's purchase answers, as far as start-up registers them so far: each records the
// page's text under the callback's name; and the page's Radud top-up.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

class BUY {
 public:
  BUY() = delete;
  struct State {
    std::vector<std::pair<std::string, std::string>> calls;  // {operation, page text}
  };
  static State& state() { return GameContext::current().service<State>(); }

  // Asks the hosting page for its top-up dialog of a type ("daily"); recorded until the page
  // dialogs come with the store.
  static void Offers(const std::string& type) { record("Offers", type); }
  // Opens the page's Radud top-up.
  static void Show() {
    LOGGER::Stat(value::Json::array({22}));
    GLOBAL::CallJS("kq.showTopup", value::Json::array({value::Json{{"type", "fbc"}, {"callback", "fbcAdd"}}}));
  }

  static void FBCAdd(const std::string& t) { record("FBCAdd", t); }
  static void FBCOfferDaily(const std::string& t) { record("FBCOfferDaily", t); }
  static void FBCOfferEarn(const std::string& t) { record("FBCOfferEarn", t); }
  static void FBCNcp(const std::string& t) { record("FBCNcp", t); }
  static void FBCNcpConfirm(const std::string& t) { record("FBCNcpConfirm", t); }
  static void purchaseReceive(const std::string& t) { record("purchaseReceive", t); }
  static void purchaseComplete(const std::string& t) { record("purchaseComplete", t); }
  static void startPromo(const std::string& t) { record("startPromo", t); }
  // Whether the page's one-time town-hall offer replaces the upgrade window. Stand-in until
  // the page offers come with the store: never, and the question recorded.
  static bool FBCNcpCheckEligibility() {
    record("FBCNcpCheckEligibility", "");
    return false;
  }

 private:
  static void record(const char* op, const std::string& text) { state().calls.emplace_back(op, text); }
};

}  // namespace qf
