#pragma once
// The attack HUD's catapult button with its bomb menu: the player opens the menu, picks a
// bomb and its drop ring shows; pressing the button again cancels. CATAPULTITEM is one bomb
// of the menu with its tooltip. The bombs themselves (table, paying, dropping) are
// ResourceBombs'.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

struct CatapultBomb;
class bubblepopup3;

class CATAPULTITEM : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "CATAPULTITEM_view";
  static constexpr double kPopX = 44, kPopY = 29;
  static constexpr double kPictureSize = 60;
  static std::shared_ptr<CATAPULTITEM> create();
  ~CATAPULTITEM() override;

  void Setup(const std::string& bombid, bool constant = false, bool enabled = false);
  // The record afresh; outside constant mode, locked and enabled from the attacker's stock.
  void Update();
  // The tooltip: name, the putty's rage, the cost and, in red, what is missing.
  void ShowOver();
  void Hide();
  bool Enabled() const { return _enabled; }
  void Enabled(bool on);
  void imageComplete(const std::string& key, const std::shared_ptr<const BitmapData>& picture);
  // The tooltip's text as ShowOver builds it.
  std::string tooltipText() const;

  std::shared_ptr<TextField> _tA() const { return path<TextField>("_txtMC._tA"); }
  clips::ImageSlotPtr imageSlot() const { return child<clips::ImageSlot>("_image"); }

  std::string _bombid;
  const CatapultBomb* _props = nullptr;
  std::shared_ptr<bubblepopup3> _popup;
  double _popX = kPopX, _popY = kPopY;
  bool _locked = false;
  bool _constant = false;

 private:
  bool _enabled = false;
  std::uint64_t yardEpoch_ = 0;
};

class CATAPULTPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "CATAPULTPOPUP_view";
  static constexpr std::int64_t kMouseOffMs = 100;
  static constexpr double kHudX = 350, kHudY = 20;
  static constexpr const char* kCatapultLabel = "<font color=\"#FFFFFF\">Catapult</font>";
  static constexpr const char* kCancelLabel = "<font color=\"#FF0000\">Cancel</font>";
  static std::shared_ptr<CATAPULTPOPUP> create();
  ~CATAPULTPOPUP() override;

  // Builds the window; a view-only one shows the chosen bomb and stays inert.
  void Setup(bool viewOnly = false);
  // Titles, the button's picture, the items and the label.
  void Update();
  // The press on the catapult button: the cancel while armed, else the menu opens.
  void Show(Event* event = nullptr);
  void Hide();
  // Arms the chosen bomb, or disarms an armed one.
  void Fire();
  // A bomb went off.
  void fired();
  // Game time after which the chosen bomb may be dropped.
  std::int64_t waitTime() const { return m_waitTime; }
  // The mouse-off test, run every 100 ms while the menu is open.
  void mouseOffTest();
  // A cost as text: above a million in millions.
  static std::string Format(double value, bool longForm = false);
  static bool CanUse() { return true; }
  void Center();
  void ScaleUp();

  clips::LibraryClipPtr imageContainer() const { return child<clips::LibraryClip>("_imageContainer"); }
  std::shared_ptr<TextField> txtName() const { return path<TextField>("_imageContainer.txtName"); }
  clips::ImageSlotPtr buttonImage() const { return path<clips::ImageSlot>("_imageContainer._image"); }
  clips::LibraryClipPtr menu() const { return child<clips::LibraryClip>("_mc"); }
  clips::LibraryClipPtr menuBackground() const { return path<clips::LibraryClip>("_mc._bg"); }

  std::vector<std::shared_ptr<CATAPULTITEM>> _items;
  bool _open = false;
  bool _canClose = false;
  std::string _currentImage;
  std::int64_t m_waitTime = 0;
  bool viewOnly() const { return viewOnly_; }
  bool timerRunning() const { return _t.running(); }

 private:
  void addItem(const std::string& bombid);
  void choose(const std::shared_ptr<CATAPULTITEM>& item);
  void takeCreaturesBack();
  void listen(const DisplayObjectPtr& target, const char* type, std::function<void(Event&)> fn);
  struct Hook {
    std::weak_ptr<DisplayObject> target;
    ListenerId id;
  };
  std::vector<Hook> hooks_;
  TimerScope timers_;
  TimerHandle _t;
  bool viewOnly_ = false;
  std::uint64_t yardEpoch_ = 0;
  std::string loadingImage_;
  std::shared_ptr<const BitmapData> _currentPicture;

 public:
  CATAPULTPOPUP();
};

using CATAPULTPOPUP_Ptr = std::shared_ptr<CATAPULTPOPUP>;

}  // namespace qf
