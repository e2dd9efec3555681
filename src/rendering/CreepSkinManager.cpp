/*
 * Keeps at most one skin code per monster kind and swaps it in at drawing time. SetSkin and
 * SetupSkins have SPRITES set up the sheets beforehand. GetSprite then takes the override first,
 * next the stored skin, and last the monster's own code.
 */
#include "rendering/CreepSkinManager.hpp"

#include "rendering/SPRITES.hpp"
#include "shell/GameContext.hpp"

namespace qf {

CreepSkinManager& CreepSkinManager::instance() {
  return GameContext::current().service<CreepSkinManager>(
      [] { return std::make_unique<CreepSkinManager>(SingletonLock<CreepSkinManager>{}); });
}

void CreepSkinManager::SetSkin(const std::string& monster, const std::optional<std::string>& skin) {
  if (!skin) {
    m_CreepSkinPairs.erase(monster);
    return;
  }
  SPRITES::SetupSprite(*skin);
  m_CreepSkinPairs[monster] = *skin;
}

void CreepSkinManager::SetupSkins(const std::string& monster) {
  SPRITES::SetupSprite(monster);
  if (auto it = m_CreepSkinPairs.find(monster); it != m_CreepSkinPairs.end())
    SPRITES::SetupSprite(it->second);
}

int CreepSkinManager::GetSprite(BitmapData* target, const std::string& code, const std::string& state,
                                double angle, int frame, int lastFrameId,
                                const std::optional<std::string>& override) {
  // Points at a string owned by the caller or by the map, so choosing a code copies nothing on
  // this per-draw path.
  const std::string* drawn = &code;
  if (override) {
    drawn = &*override;
  } else if (auto it = m_CreepSkinPairs.find(code); it != m_CreepSkinPairs.end()) {
    drawn = &it->second;
  }
  return SPRITES::GetSprite(target, *drawn, state, angle, frame, lastFrameId);
}

}  // namespace qf
