#include "projectiles/ProjectileUtils.hpp"

#include <optional>

#include "platform/clips/clip_library.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/display_filters.hpp"
#include "shell/utils/getBitmapDataFromDisplayObject.hpp"

namespace qf {

namespace {

constexpr int kFireballFrame = 1, kHealballFrame = 2, kDudadballFrame = 3;
constexpr double kBallScale = 2;

// One frame of the fireball art at twice its size, optionally glowing. The scaled clip sits
// in a holder so the capture draws it at its scale.
BitmapDataPtr ballPicture(const clips::ClipLibrary* library, int frame, std::optional<fx::GlowFilter> glow) {
  const clips::ClipLibrary& lib = library ? *library : clips::ClipLibrary::shared();
  if (!lib.has(ProjectileUtils::k_FIREBALL_ART)) return nullptr;  // a shot without a picture still flies
  clips::LibraryClipPtr clip = lib.build(ProjectileUtils::k_FIREBALL_ART);
  clip->gotoAndStop(frame);
  clip->setScale(kBallScale);
  if (glow) fx::effectsOf(*clip).setFilters({*glow});
  auto holder = std::make_shared<Sprite>();
  holder->addChild(clip);
  return getBitmapDataFromDisplayObject(*holder);
}

}  // namespace

BitmapDataPtr ProjectileUtils::getFireballBitmapData(const clips::ClipLibrary* library) {
  fx::GlowFilter glow;
  glow.color = 0xFF9000;
  glow.alpha = 1;
  glow.blurX = glow.blurY = 12;
  glow.strength = 6;
  glow.quality = 1;
  return ballPicture(library, kFireballFrame, glow);
}

BitmapDataPtr ProjectileUtils::getHealballBitmapData(const clips::ClipLibrary* library) {
  return ballPicture(library, kHealballFrame, std::nullopt);
}

BitmapDataPtr ProjectileUtils::getDudadballBitmapData(const clips::ClipLibrary* library) {
  return ballPicture(library, kDudadballFrame, std::nullopt);
}

}  // namespace qf
