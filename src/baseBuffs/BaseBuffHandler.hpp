#pragma once
// The yard buffs, as far as the yard model needs them so far: whether they arrived, a
// buff's value by name, and the teardown.
#include <map>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IPlayerHandler.hpp"

namespace qf {

class BaseBuffHandler : public IPlayerHandler {
 public:
  static BaseBuffHandler& instance() { return GameContext::current().service<BaseBuffHandler>(); }
  bool isInitialized() const { return initialized; }
  // The value of the named buff when it is present.
  std::optional<double> getBuffValue(const std::string& name) const {
    auto it = buffs.find(name);
    if (it == buffs.end()) return std::nullopt;
    return it->second;
  }
  void clearBuffs() {
    buffs.clear();
    ++clears;
  }

  bool initialized = false;
  std::map<std::string, double> buffs;
  int clears = 0;
  // The buffs as the yard save sends them; null when there is nothing to keep.
  value::Json data;
  value::Json exportData() override { return data; }
  // Stand-in: the player's buffs are kept as they came; the buff rules read them later.
  void importData(const value::Json& d) override { imported = d; }
  void initialize(const value::Json& d = nullptr) override { (void)d; }
  std::string name() const override { return "buffs"; }
  void player(Player* p) override { boundPlayer = p; }
  Player* boundPlayer = nullptr;
  value::Json imported;
};

}  // namespace qf
