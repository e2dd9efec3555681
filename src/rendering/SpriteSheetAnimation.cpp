/*
 * Sizes a private bitmap from the shared sheet entry, then has each update step the frame counter
 * while playing and redraw the bitmap through SPRITES::GetFrame.
 */
#include "rendering/SpriteSheetAnimation.hpp"

#include <cmath>

#include "rendering/SPRITES.hpp"

namespace qf {

SpriteSheetAnimation::SpriteSheetAnimation(std::shared_ptr<SpriteData> data, int frames)
    : totalFrames(frames), spriteData(std::move(data)) {
  const int w = spriteData ? static_cast<int>(std::ceil(spriteData->width())) : 0;
  const int h = spriteData ? static_cast<int>(std::ceil(spriteData->height())) : 0;
  canvas_ = std::make_shared<BitmapData>(w, h, true, 0);
  setBitmapData(canvas_);
}

void SpriteSheetAnimation::update() {
  if (isPlaying) {
    ++currentFrame;
    if (currentFrame > totalFrames && doesRepeat) currentFrame = 0;
  }
  render();
}

void SpriteSheetAnimation::render() {
  // With no frames the modulo below would divide by zero, so nothing is drawn.
  if (totalFrames <= 0) return;
  SPRITES::GetFrame(canvas_.get(), spriteData.get(), currentFrame % totalFrames, currentRow);
}

}  // namespace qf
