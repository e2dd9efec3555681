#pragma once
// The page's purchase answers, as far as start-up registers them so far: each records the
// page's text under the callback's name.
#include <string>
#include <utility>
#include <vector>

#include "shell/GameContext.hpp"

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
  static void FBCAdd(const std::string& t) { record("FBCAdd", t); }
  static void FBCOfferDaily(const std::string& t) { record("FBCOfferDaily", t); }
  static void FBCOfferEarn(const std::string& t) { record("FBCOfferEarn", t); }
  static void FBCNcp(const std::string& t) { record("FBCNcp", t); }
  static void FBCNcpConfirm(const std::string& t) { record("FBCNcpConfirm", t); }
  static void purchaseReceive(const std::string& t) { record("purchaseReceive", t); }
  static void purchaseComplete(const std::string& t) { record("purchaseComplete", t); }
  static void startPromo(const std::string& t) { record("startPromo", t); }

 private:
  static void record(const char* op, const std::string& text) { state().calls.emplace_back(op, text); }
};

}  // namespace qf
