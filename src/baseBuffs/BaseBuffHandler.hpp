#pragma once
// The player handler "buffs": the base buffs active on the loaded yard, from the player
// record of the load reply and from the alliance powers. Never saved; dropped at the next
// yard load.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baseBuffs/BaseBuff.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IPlayerHandler.hpp"

namespace qf {

class BaseBuffHandler : public IPlayerHandler {
 public:
  static BaseBuffHandler& instance() { return GameContext::current().service<BaseBuffHandler>(); }
  std::string name() const override { return "buffs"; }

  // The argument is not read; the first call registers the kinds and makes the list.
  void initialize(const value::Json& data = nullptr) override;
  // The buff map {"id": amount}: each buff made for the served player's state and applied.
  void importData(const value::Json& map) override;
  value::Json exportData() override { return nullptr; }
  void player(Player* p) override { m_player = p; }
  Player* player() const { return m_player; }

  // Makes, adds and applies the defending buff of the id; null when it has no kind.
  BaseBuff* addBuffByID(std::uint32_t id);
  // The first active buff of the id; null while not initialised.
  BaseBuff* getBuffByID(std::uint32_t id) const;
  // The first active buff of the name, initialised or not.
  BaseBuff* getBuffByName(const std::string& name) const;
  // Takes every buff off, last first, and marks the handler not initialised.
  void clearBuffs();
  bool isInitialized() const { return m_isInitialized; }
  // The active buffs, none before the first initialisation.
  const std::optional<std::vector<std::shared_ptr<BaseBuff>>>& buffs() const { return m_buffs; }

 private:
  void add(std::shared_ptr<BaseBuff> buff);
  std::optional<std::vector<std::shared_ptr<BaseBuff>>> m_buffs;
  Player* m_player = nullptr;
  bool m_isInitialized = false;
};

}  // namespace qf
