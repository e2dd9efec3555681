#pragma once
// Buff id and state ("attacking" or "defending") to buff class.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baseBuffs/BaseBuff.hpp"

namespace qf {

class BaseBuffLibrary {
 public:
  BaseBuffLibrary() = delete;
  static constexpr const char* k_ATTACKING = "attacking";
  static constexpr const char* k_DEFENDING = "defending";

  struct BuffData {
    std::function<std::shared_ptr<BaseBuff>()> type;
    std::string state = k_DEFENDING;
  };

  // Registers the kinds (6, 1, 5 both ways, 8, 9, 10, 2, 11).
  static void initialize();
  // Stores an id's registrations; an id already registered is refused.
  static void addBaseBuff(std::uint32_t id, std::vector<BuffData> registrations);
  // A new buff of the id's class for the state ("" is "defending"), its id set; else null.
  static std::shared_ptr<BaseBuff> getBuffByID(std::uint32_t id, const std::string& state = "");

  static std::map<std::uint32_t, std::vector<BuffData>>& m_buffTypes();
};

}  // namespace qf
