/*
 * Makes reward objects from their text ids. A map from id to maker function lives in the current
 * game context, is filled from the registrations, and each lookup calls the maker for a new
 * object.
 */
#include "rewarding/RewardLibrary.hpp"

#include <optional>

#include "rewarding/rewards/RewardKinds.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// Absent until the first initialisation.
struct LibraryState {
  std::optional<std::map<std::string, RewardLibrary::Kind>> rewardTypes;
};

LibraryState& libraryState() { return GameContext::current().service<LibraryState>(); }

}  // namespace

void RewardLibrary::initialize() {
  // Starts from an empty map, so a repeated call drops kinds that were added by hand since.
  libraryState().rewardTypes.emplace();
  for (const auto& [id, kind] : rewardRegistrations()) addRewardType(id, kind);
}

bool RewardLibrary::isInitialized() { return libraryState().rewardTypes.has_value(); }

void RewardLibrary::addRewardType(const std::string& id, Kind kind) {
  auto& types = libraryState().rewardTypes;
  if (!types) types.emplace();
  if (types->count(id)) Console::trace("RewardLibrary: the reward type " + id + " is registered again, replaced");
  (*types)[id] = std::move(kind);
}

// Null both for an unknown id and before any kind is registered. The id is stamped on here, so
// makers need not set it.
std::shared_ptr<Reward> RewardLibrary::getRewardByID(const std::string& id) {
  const auto& types = libraryState().rewardTypes;
  if (!types) return nullptr;
  auto it = types->find(id);
  if (it == types->end()) return nullptr;
  std::shared_ptr<Reward> reward = it->second();
  reward->id = id;
  return reward;
}

std::map<std::string, RewardLibrary::Kind>* RewardLibrary::rewardTypes() {
  auto& types = libraryState().rewardTypes;
  // The pointer goes straight into the shared map: changes through it affect later lookups, and it
  // must not be kept across initialize.
  return types ? &*types : nullptr;
}

}  // namespace qf
