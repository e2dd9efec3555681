#pragma once
// The yard buffs, as far as the yard model and the HUD need them so far: whether they
// arrived, an active buff by name (its value and its tooltip text), and the teardown.
#include <map>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IPlayerHandler.hpp"

namespace qf {

// An active buff: its name, its value and the text its tooltip shows.
struct BaseBuff {
  std::string name;
  double value = 0;
  std::string description;
};

// The buff that banks the yard's income on the third-generation map; its value is an income
// per second.
struct AutoBankBaseBuff : BaseBuff {
  static constexpr const char* k_NAME = "AutoBank";
};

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
  // The active buff of that name, or none.
  std::optional<BaseBuff> getBuffByName(const std::string& name) const {
    auto it = buffs.find(name);
    if (it == buffs.end()) return std::nullopt;
    auto text = descriptions.find(name);
    return BaseBuff{name, it->second, text == descriptions.end() ? std::string() : text->second};
  }
  void clearBuffs() {
    buffs.clear();
    descriptions.clear();
    ++clears;
  }

  bool initialized = false;
  // The active buffs' values and tooltip texts by name.
  std::map<std::string, double> buffs;
  std::map<std::string, std::string> descriptions;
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
