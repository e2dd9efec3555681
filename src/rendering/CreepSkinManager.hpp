#pragma once
// Skins: a monster kind drawn from another sheet of the sprite table while a reward applies.
#include <map>
#include <optional>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "shell/configs/SingletonLock.hpp"

namespace qf {

class CreepSkinManager {
 public:
  explicit CreepSkinManager(SingletonLock<CreepSkinManager>) {}
  static CreepSkinManager& instance();

  // Sets the monster's skin (starting its sheet's load), or removes it with none.
  void SetSkin(const std::string& monster, const std::optional<std::string>& skin);
  // Starts loading the monster's sheet and its skin's.
  void SetupSkins(const std::string& monster);
  // SPRITES::GetSprite with the code replaced by the override, else by the skin.
  int GetSprite(BitmapData* target, const std::string& code, const std::string& state, double angle,
                int frame = 0, int lastFrameId = -1,
                const std::optional<std::string>& override = std::nullopt);

  std::map<std::string, std::string> m_CreepSkinPairs;
};

}  // namespace qf
