/*
 * Holds a table from buff id to the classes registered for it, and makes new buffs from that
 * table. initialize fills it through addBaseBuff; getBuffByID then looks for the id and, within
 * it, for the side asked for. The table is a service of the current GameContext, so it has to be
 * filled in the context that asks.
 */
#include "baseBuffs/BaseBuffLibrary.hpp"

#include "baseBuffs/buffs/AllianceBuffs.hpp"
#include "baseBuffs/buffs/YardBuffs.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

struct BuffTypes {
  std::map<std::uint32_t, std::vector<BaseBuffLibrary::BuffData>> types;
};

template <class B>
BaseBuffLibrary::BuffData buffOf(const char* state = BaseBuffLibrary::k_DEFENDING) {
  // The factory makes a new object on each call, so two buffs of one kind never share an amount or
  // listeners.
  return {[] { return std::make_shared<B>(); }, state};
}

}  // namespace

std::map<std::uint32_t, std::vector<BaseBuffLibrary::BuffData>>& BaseBuffLibrary::m_buffTypes() {
  return GameContext::current().service<BuffTypes>().types;
}

void BaseBuffLibrary::initialize() {
  addBaseBuff(TowerDamageBuff::ID, {buffOf<TowerDamageBuff>()});
  addBaseBuff(BuildingDefenseBuff::ID, {buffOf<BuildingDefenseBuff>()});
  // The one id here with a class for each side: an attacking player gets the first, a defending
  // one the second. The other ids are registered for defending only, so asking for 6 as
  // "attacking" gives null and an import skips it.
  addBaseBuff(MonsterDamageBuff::ID,
              {buffOf<MonsterAttackDamageBuff>(k_ATTACKING), buffOf<MonsterDefenseDamageBuff>(k_DEFENDING)});
  addBaseBuff(AllianceArmamentBuff::ID, {buffOf<AllianceArmamentBuff>()});
  addBaseBuff(AllianceConquestBuff::ID, {buffOf<AllianceConquestBuff>()});
  addBaseBuff(ResourceCapacityBaseBuff::ID, {buffOf<ResourceCapacityBaseBuff>()});
  addBaseBuff(AutoBankBaseBuff::ID, {buffOf<AutoBankBaseBuff>()});
  addBaseBuff(AllianceDeclareWarBuff::ID, {buffOf<AllianceDeclareWarBuff>()});
}

void BaseBuffLibrary::addBaseBuff(std::uint32_t id, std::vector<BuffData> registrations) {
  auto& types = m_buffTypes();
  // The first registration wins; running initialize again only writes traces.
  if (types.count(id)) {
    Console::trace("You tried to add the BaseBuff(" + std::to_string(id) + ") that already exists");
    return;
  }
  types.emplace(id, std::move(registrations));
}

std::shared_ptr<BaseBuff> BaseBuffLibrary::getBuffByID(std::uint32_t id, const std::string& state) {
  const std::string asked = state.empty() ? k_DEFENDING : state;
  const auto& types = m_buffTypes();
  if (auto it = types.find(id); it != types.end()) {
    for (const BuffData& data : it->second) {
      // Compared as text, and the first registration that matches is used.
      if (data.state != asked) continue;
      std::shared_ptr<BaseBuff> buff = data.type();
      // The buff classes don't set their own id. Without this line the handler's search by id
      // would see 0 for each buff.
      buff->m_id = id;
      return buff;
    }
  }
  // Reached for an unknown id and also for a known id that has no class for this state.
  Console::trace("There is no BaseBuff in the BaseBuffLibrary with an id of " + std::to_string(id) + " for the state " +
                 asked);
  return nullptr;
}

}  // namespace qf
