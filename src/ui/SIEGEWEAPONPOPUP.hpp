#pragma once
// The attack bar's siege weapon panel: the weapon's picture, pressed to arm it (a weapon with a
// range waits for a drop in the ring) or fire it at once. Once fired it shows the time left,
// drains a tinted copy of the picture and shows the weapon's health, refreshed every 100 ms.
// When the yard is only scouted it shows the picture alone.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class BitmapData;
class SiegeWeapon;

class SIEGEWEAPONPOPUP : public Sprite {
 public:
  static constexpr int READY = 0, ARMED = 1, FIRED = 2;
  static constexpr int kArmed = ARMED;
  static constexpr std::int64_t kBeatMs = 100;
  static constexpr double kPictureSize = 80;
  static constexpr int kStripWidth = 50, kStripHeight = 6, kEmptyRow = 120;
  static constexpr std::uint32_t kTint = 0x00CCFF;

  static std::shared_ptr<SIEGEWEAPONPOPUP> create();
  SIEGEWEAPONPOPUP();
  ~SIEGEWEAPONPOPUP() override;

  void Setup(bool viewOnly);
  void Update();
  // The press on the icon: cancels while armed; from ready empties the bucket and arms or fires.
  void Target();
  // The drop ring's drop at an allowed spot, while armed.
  virtual void Fire(double x, double y);
  virtual void Cancel();
  void HasFired();
  // Gives the loaded monsters back and takes a sent champion out before arming.
  void ZeroOutAttacks();
  void ToolTipShow();
  void ToolTipHide();
  // The vacuum needs a standing town hall; other weapons are always valid.
  bool validate();

  // The strip's row in the health source for durability d of m: 21 looks, full at row 0.
  static int healthRow(double d, double m);
  // The tooltip's title and body as shown.
  std::string tooltipTitle() const;
  std::string tooltipBody() const;

  std::shared_ptr<TextField> txtName() const { return _txtName; }
  std::shared_ptr<TextField> hintText() const { return _tA; }
  std::shared_ptr<TextField> timeText() const { return _timeLeftText; }
  const std::shared_ptr<Sprite>& timeLeftMC() const { return _timeLeftMC; }
  const std::shared_ptr<Sprite>& iconbg() const { return _iconbg; }
  const std::shared_ptr<Shape>& mask() const { return _mask; }
  const std::shared_ptr<Bitmap>& healthBarBitmap() const { return _healthBarBitmap; }
  const std::shared_ptr<Sprite>& tint() const { return _tintLayer; }
  const std::shared_ptr<Bitmap>& colourPicture() const { return _colour; }
  const std::shared_ptr<Sprite>& tooltip() const { return _tooltip; }
  // The health strip shown: its row in the source.
  int healthRowShown() const { return healthRowShown_; }
  bool enabled() const { return enabled_; }
  bool timerRunning() const { return _t.running(); }

  int _state = READY;
  SiegeWeapon* _currentSiegeWeapon = nullptr;
  std::string _currentImage;
  bool _isWeaponFinished = false;

  // The weapon's picture arrived: the greyed copy, the mask, the colour layer and, for a
  // durable weapon, the health strip.
  void pictureArrived(const std::shared_ptr<const BitmapData>& picture);

 private:
  void showHint(bool in, const std::string& text = "");
  void showTime();
  void showHealth();
  void showEnd();
  void label(const std::string& html);

  std::shared_ptr<Sprite> _iconbg, _image, _imageContainer, _bar, _timeLeftMC, _tintLayer, _tooltip;
  std::shared_ptr<TextField> _tA, _tB, _txtName, _timeLeftText;
  std::shared_ptr<Shape> _mask;
  std::shared_ptr<Bitmap> _grey, _colour, _healthBarBitmap;
  std::shared_ptr<BitmapData> _healthBarSource, _healthBar;
  TimerScope timers_;
  TimerHandle _t;
  fx::TweenScope tweens_, drain_;
  bool enabled_ = true, viewOnly_ = false;
  int healthRowShown_ = -1;
};

}  // namespace qf
