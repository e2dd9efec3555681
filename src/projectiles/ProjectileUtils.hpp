#pragma once
// The three ball pictures of the component projectiles, from the fireball art's frames, and
// the two standard ball speeds. Every call makes a new picture.
#include <cstdint>
#include <memory>

#include "platform/display/bitmap_data.hpp"

namespace qf {

namespace clips {
class ClipLibrary;
}

class ProjectileUtils {
 public:
  ProjectileUtils() = delete;
  static constexpr std::uint32_t k_fireballSpeed = 6;
  static constexpr std::uint32_t k_healballSpeed = 25;
  static constexpr const char* k_FIREBALL_ART = "FIREBALL_CLIP";

  // The library defaults to the shared one.
  static BitmapDataPtr getFireballBitmapData(const clips::ClipLibrary* library = nullptr);
  static BitmapDataPtr getHealballBitmapData(const clips::ClipLibrary* library = nullptr);
  static BitmapDataPtr getDudadballBitmapData(const clips::ClipLibrary* library = nullptr);
};

}  // namespace qf
