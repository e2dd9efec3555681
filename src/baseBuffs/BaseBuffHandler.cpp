/*
 * Turns the server's map of buff ids and amounts into buff objects working on the yard, and keeps
 * them in the order they were applied. importData picks the side from the player's attacking flag,
 * has BaseBuffLibrary make each buff, sets its amount and hands it to add, which stores and
 * applies it. The kinds are registered by initialize, so it has to come before an import.
 * clearBuffs undoes the effects from newest to oldest.
 */
#include "baseBuffs/BaseBuffHandler.hpp"

#include <algorithm>
#include <cmath>

#include "baseBuffs/BaseBuffLibrary.hpp"
#include "player/Player.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// A buff id: a whole number of 0 or more in decimal.
std::optional<std::uint32_t> buffId(const std::string& key) {
  // At most nine digits, so the largest id is 999999999: it fits 32 bits and std::stoul cannot
  // throw. "12" gives 12; "-1", "1.5" and a ten-digit key give none.
  if (key.empty() || key.size() > 9 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(key));
}

}  // namespace

void BaseBuffHandler::initialize(const value::Json& data) {
  (void)data;
  // clearBuffs empties the list but leaves it in place, so a later call skips the registration and
  // only raises the flag again.
  if (!m_buffs) {
    BaseBuffLibrary::initialize();
    m_buffs.emplace();
  }
  m_isInitialized = true;
}

void BaseBuffHandler::add(std::shared_ptr<BaseBuff> buff) {
  if (!m_buffs) m_buffs.emplace();
  m_buffs->push_back(buff);
  buff->apply();
}

void BaseBuffHandler::importData(const value::Json& map) {
  if (!map.is_object()) return;
  // Without a player the defending kinds are used.
  const char* state = m_player && m_player->isAttacking ? BaseBuffLibrary::k_ATTACKING : BaseBuffLibrary::k_DEFENDING;
  for (const auto& [key, member] : map.items()) {
    const std::optional<std::uint32_t> id = buffId(key);
    if (!id || member.is_null()) continue;
    const double amount = value::toNumber(member);
    // NaN has to be dropped here, because it differs from 0 and would pass the default takesValue.
    if (amount == 0 || std::isnan(amount)) continue;
    std::shared_ptr<BaseBuff> buff = BaseBuffLibrary::getBuffByID(*id, state);
    if (!buff || !buff->takesValue(amount)) continue;
    // The amount must be set before add, since apply computes its modifiers from it.
    buff->value = amount;
    add(buff);
    Console::trace("added base buff " + buff->name() + "(id:" + std::to_string(*id) + ") with a value of " +
                   value::toText(member));
  }
}

// No amount is given, so value stays 0; the alliance buffs take their multipliers from constants
// instead. The list owns the returned buff, so the pointer is good only until clearBuffs.
BaseBuff* BaseBuffHandler::addBuffByID(std::uint32_t id) {
  std::shared_ptr<BaseBuff> buff = BaseBuffLibrary::getBuffByID(id, BaseBuffLibrary::k_DEFENDING);
  if (!buff) return nullptr;
  add(buff);
  return buff.get();
}

BaseBuff* BaseBuffHandler::getBuffByID(std::uint32_t id) const {
  if (!m_isInitialized || !m_buffs) return nullptr;
  for (const auto& b : *m_buffs)
    if (b->id() == id) return b.get();
  return nullptr;
}

BaseBuff* BaseBuffHandler::getBuffByName(const std::string& name) const {
  if (!m_buffs) return nullptr;
  for (const auto& b : *m_buffs)
    if (b->name() == name) return b.get();
  return nullptr;
}

void BaseBuffHandler::clearBuffs() {
  // With the flag down first, getBuffByID already answers null while the buffs are being taken
  // off; getBuffByName still finds those left.
  m_isInitialized = false;
  if (!m_buffs) return;
  while (!m_buffs->empty()) {
    const std::shared_ptr<BaseBuff> last = m_buffs->back();
    last->clear();
    m_buffs->pop_back();
  }
}

}  // namespace qf
