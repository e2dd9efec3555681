/*
 * Turns clicks and drags in the editor window into a new processed picture and shows it scaled
 * down in the preview. Step buttons and presets change the public adjustment values, and Update
 * then passes them to screenshot::Process and refreshes the texts and the preview. A drag hooks
 * three stage listeners: moves are noted as they come, the frame listener captures at the shifted
 * offset, and the release fixes the offset and unhooks them. Capture and processed picture live in
 * the screenshot class's shared state, so Process has to run before the preview or a save reads
 * the result.
 */
#include "screenshot/screenshot_ui.hpp"

#include <algorithm>

#include "platform/display/stage.hpp"
#include "rendering/ImageCache.hpp"
#include "screenshot/screenshot.hpp"
#include "screenshot/screenshot_save.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

constexpr int kStep = 10;

// Shows the stored -100..100 as 0% to 200%, with 0 as the neutral 100%; a saturation of -30 reads
// 70%.
std::string percentText(int value) { return boldMarkup(std::to_string(100 + value) + "%"); }

std::string tiltText(int tilt) { return tilt == 0 ? "OFF" : "ON " + std::to_string(tilt) + "%"; }

std::string grainText(int grain) {
  static const char* const kNames[] = {"OFF", "LOW", "HIGH"};
  // The clamp keeps the index inside the three names whatever the public field holds.
  return kNames[std::clamp(grain, 0, 2)];
}

}  // namespace

// The numbers follow the order of Preset: brightness, contrast, saturation, tilt, grain, border.
// "Old" is thus brightness 10, contrast 40, saturation -30, tilt 10, low grain and border 3.
// Border has no step buttons, so in this window it changes through a preset.
const std::array<screenshot_ui::Preset, screenshot_ui::kPresets>& screenshot_ui::presets() {
  static const std::array<Preset, kPresets> table = {{
      {"Normal", 0, 0, 0, 0, 0, 0},
      {"B&W", 10, 10, -100, 0, 0, 1},
      {"B&W 2", 0, 40, -100, 0, 0, 1},
      {"Toy", 0, 0, 10, 60, 0, 2},
      {"Toy 2", 10, 30, 20, 60, 0, 2},
      {"Old", 10, 40, -30, 10, 1, 3},
  }};
  return table;
}

std::shared_ptr<screenshot_ui> screenshot_ui::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<screenshot_ui>(kArt);
  return lib.create<screenshot_ui>(kArt);
}

// The stage holds the drag listeners and can outlive the window. unfollow works from the stored
// ids and the weak stage pointer alone, because shared_from_this cannot be used in a destructor.
screenshot_ui::~screenshot_ui() { unfollow(); }

void screenshot_ui::setup() {
  std::weak_ptr<screenshot_ui> weak = std::static_pointer_cast<screenshot_ui>(shared_from_this());
  // Wraps a member function as a listener that holds the window weakly; the buttons belong to the
  // window, so a strong pointer would form a cycle.
  auto on = [weak](void (screenshot_ui::*handler)()) {
    return [weak, handler](Event&) {
      if (auto w = weak.lock()) (w.get()->*handler)();
    };
  };

  child<frame>("mcFrame")->Setup(true);
  preview_ = std::make_shared<Bitmap>(nullptr, true);
  preview_->setMouseEnabled(false);
  mcImage()->addChild(preview_);
  mcImage()->addEventListener(events::kMouseDown, [weak](Event& e) {
    if (auto w = weak.lock()) w->DragStart(e);
  });
  // A release over the preview can reach DragStop here and through the stage listener as well; the
  // second call finds the drag over and returns.
  mcImage()->addEventListener(events::kMouseUp, [weak](Event& e) {
    if (auto w = weak.lock()) w->DragStop(e);
  });

  const struct {
    const char* name;
    const char* label;
    void (screenshot_ui::*handler)();
  } steps[] = {{"bBrightnessDown", "-", &screenshot_ui::BrightnessDown}, {"bBrightnessUp", "+", &screenshot_ui::BrightnessUp},
               {"bContrastDown", "-", &screenshot_ui::ContrastDown},     {"bContrastUp", "+", &screenshot_ui::ContrastUp},
               {"bSaturationDown", "-", &screenshot_ui::SaturationDown}, {"bSaturationUp", "+", &screenshot_ui::SaturationUp},
               {"bTiltDown", "-", &screenshot_ui::TiltDown},             {"bTiltUp", "+", &screenshot_ui::TiltUp},
               {"bGrainDown", "-", &screenshot_ui::GrainDown},           {"bGrainUp", "+", &screenshot_ui::GrainUp}};
  for (const auto& s : steps) {
    const auto b = button(s.name);
    b->Setup(s.label);
    b->addEventListener(events::kClick, on(s.handler));
  }

  // Album and wall have no service behind them here: shown, greyed, without an action.
  button("bSave1")->SetupKey("btn_savetoalbum");
  button("bSave1")->Enabled(false);
  button("bSave2")->SetupKey("btn_posttowall");
  button("bSave2")->Enabled(false);
  button("bSave3")->SetupKey("btn_downloadimage");
  button("bSave3")->addEventListener(events::kClick, on(&screenshot_ui::Save));

  // Button names count from 1 and the table from 0, so bPreset1 takes the entry at index 0.
  for (int n = 1; n <= kPresets; ++n) {
    const auto b = button("bPreset" + std::to_string(n));
    b->Setup(presets()[static_cast<std::size_t>(n - 1)].name);
    b->addEventListener(events::kClick, LoadPreset(n));
  }
  loadBorders();
  Update();
}

// The borders come from the content server; a preset chosen before one has arrived shows it
// once it is there.
void screenshot_ui::loadBorders() {
  std::weak_ptr<screenshot_ui> weak = std::static_pointer_cast<screenshot_ui>(shared_from_this());
  for (int n = 1; n <= screenshot::kBorders; ++n) {
    const std::string& key = screenshot::borderKeys()[static_cast<std::size_t>(n - 1)];
    if (ImageCache::cached(key)) continue;
    ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak, n](const std::string&, const Picture& picture) {
                                       auto w = weak.lock();
                                       // By the time the picture arrives the player may have
                                       // chosen another preset, so a redraw happens only if this
                                       // border is still the selected one.
                                       if (w && picture && w->border == n) w->Update();
                                     }));
  }
}

// The number is checked on the click, not here, so an n outside 1 to 6 gives a handler that does
// nothing. A valid preset overwrites all six values, including those set by step buttons.
std::function<void(Event&)> screenshot_ui::LoadPreset(int n) {
  std::weak_ptr<screenshot_ui> weak = std::static_pointer_cast<screenshot_ui>(shared_from_this());
  return [weak, n](Event&) {
    auto w = weak.lock();
    if (!w || n < 1 || n > kPresets) return;
    const Preset& p = presets()[static_cast<std::size_t>(n - 1)];
    w->brightness = p.brightness;
    w->contrast = p.contrast;
    w->saturation = p.saturation;
    w->tilt = p.tilt;
    w->grain = p.grain;
    w->border = p.border;
    w->Update();
  };
}

void screenshot_ui::Update() {
  text("tBrightness")->setHtmlText(percentText(brightness));
  text("tContrast")->setHtmlText(percentText(contrast));
  text("tSaturation")->setHtmlText(percentText(saturation));
  text("tTilt")->setText(tiltText(tilt));
  text("tGrain")->setText(grainText(grain));
  screenshot::Process(brightness, contrast, saturation, tilt, grain, border);
  // The bitmap is handed over again after each Process, since the shared state keeps a spare that
  // becomes the next processed picture.
  preview_->setBitmapData(screenshot::_processedImage());
  // The factors are about 0.786 across (550 / 700) and 0.783 down (360 / 460); the preview sizes
  // are doubles, so the division keeps its fraction.
  preview_->setScaleX(kPreviewWidth / screenshot::kWidth);
  preview_->setScaleY(kPreviewHeight / screenshot::kHeight);
}

// A step moves a value only while it is inside its range, and never past an end.
void screenshot_ui::step(int& value, int by, int low, int high) {
  // With a step of 10, a value of 95 goes to 100, not 105. At an end the value stays, but Update
  // still runs.
  if ((by < 0 && value > low) || (by > 0 && value < high)) value = std::clamp(value + by, low, high);
  Update();
}

void screenshot_ui::BrightnessDown() { step(brightness, -kStep, -100, 100); }
void screenshot_ui::BrightnessUp() { step(brightness, kStep, -100, 100); }
void screenshot_ui::ContrastDown() { step(contrast, -kStep, -100, 100); }
void screenshot_ui::ContrastUp() { step(contrast, kStep, -100, 100); }
void screenshot_ui::SaturationDown() { step(saturation, -kStep, -100, 100); }
void screenshot_ui::SaturationUp() { step(saturation, kStep, -100, 100); }
void screenshot_ui::TiltDown() { step(tilt, -kStep, 0, 100); }
void screenshot_ui::TiltUp() { step(tilt, kStep, 0, 100); }
void screenshot_ui::GrainDown() { step(grain, -1, 0, 2); }
void screenshot_ui::GrainUp() { step(grain, 1, 0, 2); }

Point screenshot_ui::movement(const Event& event) const {
  const auto* me = event.as<MouseEvent>();
  // An event without a pointer position repeats the last known movement, so a drag ended by one
  // keeps its place.
  if (!me) return lastMove_;
  const Point at = globalToLocal({me->stageX, me->stageY});
  return {at.x - dragPoint.x, at.y - dragPoint.y};
}

void screenshot_ui::DragStart(Event& event) {
  const auto* me = event.as<MouseEvent>();
  // A second press during a drag is ignored, which keeps the original grab point as the origin of
  // the movement.
  if (!me || dragging_) return;
  dragPoint = globalToLocal({me->stageX, me->stageY});
  lastMove_ = {0, 0};
  moved_ = false;
  dragging_ = true;
  follow();
}

void screenshot_ui::Dragging(Event& event) {
  if (!dragging_) return;
  lastMove_ = movement(event);
  moved_ = true;  // the capture waits for the frame, so a burst of moves costs one
}

// The whole movement is added to the offset from before the drag, which stays unchanged until the
// release, so rounding does not pile up over many frames. With an offset of -20 and a movement of
// 12.6 the capture is taken at -7.
void screenshot_ui::recaptureIfMoved() {
  if (!dragging_ || !moved_) return;
  moved_ = false;
  screenshot::Take(static_cast<int>(std::lround(offsetPoint.x + lastMove_.x)),
                   static_cast<int>(std::lround(offsetPoint.y + lastMove_.y)));
  Update();
}

void screenshot_ui::DragStop(Event& event) {
  if (!dragging_) return;
  lastMove_ = movement(event);
  dragging_ = false;
  moved_ = false;
  unfollow();
  offsetPoint = {std::round(offsetPoint.x + lastMove_.x), std::round(offsetPoint.y + lastMove_.y)};
  const Point taken = screenshot::_takenAt();
  // Captures again only if the last frame's capture was not already at the final offset.
  if (taken.x != offsetPoint.x || taken.y != offsetPoint.y)
    screenshot::Take(static_cast<int>(offsetPoint.x), static_cast<int>(offsetPoint.y));
  Update();
}

// Listens on the stage rather than the preview, so the drag goes on when the pointer leaves the
// picture. Old hooks are dropped first, so a drag cannot be followed twice.
void screenshot_ui::follow() {
  unfollow();
  Stage* s = stage();
  if (!s) return;
  stageHooked_ = s->shared_from_this();
  std::weak_ptr<screenshot_ui> weak = std::static_pointer_cast<screenshot_ui>(shared_from_this());
  moveHook_ = s->addEventListener(events::kMouseMove, [weak](Event& e) {
    if (auto w = weak.lock()) w->Dragging(e);
  });
  // A release away from the preview ends the drag too, so the picture never follows a
  // pointer whose button is up.
  upHook_ = s->addEventListener(events::kMouseUp, [weak](Event& e) {
    if (auto w = weak.lock()) w->DragStop(e);
  });
  frameHook_ = s->addEventListener(events::kEnterFrame, [weak](Event&) {
    if (auto w = weak.lock()) w->recaptureIfMoved();
  });
}

// May be called with nothing hooked: the weak stage pointer is then empty and the ids are just
// cleared again.
void screenshot_ui::unfollow() {
  if (auto s = stageHooked_.lock()) {
    s->removeEventListener(moveHook_);
    s->removeEventListener(upHook_);
    s->removeEventListener(frameHook_);
  }
  stageHooked_.reset();
  moveHook_ = upHook_ = frameHook_ = {};
}

// The picture is encoded inside Open, so later edits in this window do not alter a save already
// waiting for its name.
void screenshot_ui::Save() { screenshot_save::Open(screenshot::_processedImage()); }

}  // namespace qf
