#pragma once
// The player's developed yard with 300 Radud, opened through the client, and saves posted as
// a forged client would send them, each after the last.
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BWALL.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "platform/net/http.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"

namespace qf::test {

class StoreServerTest : public DevelopedOwnYardTest {
 protected:
  StoreServerTest() : DevelopedOwnYardTest(300) {}

  static void buy(const std::string& code) { STORE::Buy(code)(nullptr); }
  static std::int64_t credits() { return BASE::_credits().Get(); }
  // A save with these form fields (already encoded), after the client's own saves.
  Json postSave(const std::string& extra) {
    if (saveId_ < 0) saveId_ = BASE::_lastSaveID();
    Json reply = post("baseid=0&basesaveid=" + std::to_string(saveId_) + extra);
    if (reply.contains("basesaveid") && reply["basesaveid"].is_number()) saveId_ = reply["basesaveid"].get<std::int64_t>();
    return reply;
  }
  // A save naming a purchase.
  Json postPurchase(const Json& item, const std::string& extra = "") {
    return postSave("&purchase=" + net::urlEncode(json::encode(item)) + extra);
  }
  std::int64_t saveId_ = -1;
  // A building of the yard that is neither a wall nor the town hall.
  static BFOUNDATION* anyBuilding() {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && !dynamic_cast<BWALL*>(b) && b->_type != 14) return b;
    return nullptr;
  }
};

}  // namespace qf::test
