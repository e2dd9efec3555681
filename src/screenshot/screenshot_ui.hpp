#pragma once
// The screenshot editor: a queued window with the preview of the processed picture, five
// adjustments with their step buttons, six presets, reframing by dragging the preview, and
// the save buttons (only the download one saves; the album and wall ones are greyed out).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"

namespace qf {

class screenshot_ui : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "screenshot_ui_CLIP";
  static constexpr double kPreviewWidth = 550, kPreviewHeight = 360;

  struct Preset {
    const char* name;
    int brightness, contrast, saturation, tilt, grain, border;
  };
  static constexpr int kPresets = 6;
  static const std::array<Preset, kPresets>& presets();

  static std::shared_ptr<screenshot_ui> create();
  ~screenshot_ui() override;
  void setup() override;

  // The click handler of preset n (1 to 6).
  std::function<void(Event&)> LoadPreset(int n);
  void DragStart(Event& event);
  void Dragging(Event& event);
  void DragStop(Event& event);
  void Update();
  void Save();
  void BrightnessDown();
  void BrightnessUp();
  void ContrastDown();
  void ContrastUp();
  void SaturationDown();
  void SaturationUp();
  void TiltDown();
  void TiltUp();
  void GrainDown();
  void GrainUp();

  int brightness = 0, contrast = 0, saturation = 0, tilt = 0, grain = 0, border = 0;
  Point dragPoint;
  Point offsetPoint{-20, -20};

  std::shared_ptr<Sprite> mcImage() const { return child<Sprite>("mcImage"); }
  const std::shared_ptr<Bitmap>& preview() const { return preview_; }
  std::shared_ptr<Button> button(const std::string& name) const { return child<Button>(name); }
  std::shared_ptr<TextField> text(const std::string& name) const { return child<TextField>(name); }
  bool dragging() const { return dragging_; }

 private:
  // The movement since the drag began, in the window's coordinates.
  Point movement(const Event& event) const;
  // Captures again at the offset plus the latest movement, once a frame while moves come.
  void recaptureIfMoved();
  void follow();
  void unfollow();
  void step(int& value, int by, int low, int high);
  void loadBorders();

  std::shared_ptr<Bitmap> preview_;
  bool dragging_ = false;
  bool moved_ = false;  // a move since the last capture of this drag
  Point lastMove_;
  std::weak_ptr<DisplayObject> stageHooked_;
  ListenerId moveHook_, upHook_, frameHook_;
};

}  // namespace qf
