#pragma once
// A bitmap display object that plays the frames of one sheet: the columns of a row, one
// per update. It owns the bitmap it draws into; the shared sheet is only read.
#include <memory>

#include "platform/display/sprite.hpp"
#include "rendering/SpriteData.hpp"

namespace qf {

class SpriteSheetAnimation : public Bitmap {
 public:
  // Make with std::make_shared. The bitmap has the entry's frame size, rounded up.
  SpriteSheetAnimation(std::shared_ptr<SpriteData> spriteData, int totalFrames);

  int totalFrames;
  int currentFrame = 0;
  int currentRow = 0;
  bool isPlaying = false;
  bool doesRepeat = false;
  std::shared_ptr<SpriteData> spriteData;

  void play() { isPlaying = true; }
  void stop() { isPlaying = false; }
  void gotoAndPlay(int frame) {
    currentFrame = frame;
    play();
  }
  void gotoAndStop(int frame) {
    currentFrame = frame;
    stop();
  }
  // Advances while playing (wrapping once past totalFrames when repeating), then draws.
  void update();
  // Draws column currentFrame mod totalFrames of currentRow.
  void render();

  // The bitmap the frames are drawn into (what the renderer paints).
  const BitmapDataPtr& canvas() const { return canvas_; }

 private:
  BitmapDataPtr canvas_;
};

using SpriteSheetAnimationPtr = std::shared_ptr<SpriteSheetAnimation>;

}  // namespace qf
