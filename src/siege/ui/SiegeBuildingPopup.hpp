#pragma once
// The one window of both siege buildings: the lab tab unlocks weapons and raises their
// levels, the factory tab builds one weapon for the next attack. It lists the tab's weapons,
// shows the selected one (name, description, a looping preview, up to three stats as bars)
// and offers the one action that fits: start a job for resources, finish it for Radud, cancel
// it, or go to the map with a built weapon. All work is the buildings' and the weapons'; the
// window reads their state once a second and after every click, and calls them.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "shell/VideoUtils.hpp"
#include "siege/SiegeWeaponProperty.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class SiegeBuilding;
class SiegeWeapon;
class ScrollSet;

// One row of the weapon list: frame 1 normal, 2 selected; it stands for `siegeWeapon`.
class SiegeBuildingPopup_ListItem : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "SiegeBuildingPopup_ListItem_CLIP";
  static constexpr int kStars = 10;
  SiegeWeapon* siegeWeapon = nullptr;
  void setup() override { gotoAndStop(1); }
};

class SiegeBuildingPopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "SIEGEBUILDINGPOPUP_CLIP";
  static constexpr const char* kLab = "lab";
  static constexpr const char* kFactory = "factory";
  static constexpr int _PREVIEW_WIDTH = 400;
  static constexpr int _PREVIEW_HEIGHT = 175;
  // Build switch: the preview plays the weapon's video; false shows its still picture.
  static constexpr bool _DOES_PLAY_VIDEO = true;
  static constexpr int kStatSlots = 3;
  static constexpr int kCostSlots = 4;
  static constexpr std::int64_t kTimerMs = 1000;

  // Made only by the siege buildings' Show. playsVideo stands for the build switch, so both
  // preview roads can be run.
  static std::shared_ptr<SiegeBuildingPopup> create(const std::string& tab,
                                                    const std::optional<std::string>& weaponID = std::nullopt,
                                                    bool playsVideo = _DOES_PLAY_VIDEO);
  ~SiegeBuildingPopup() override;

  void Update();
  void UpdateShowCurrentCosts();
  void Hide() override;
  bool offersHide() const override { return true; }

  // The controls' actions.
  void SwitchToLab();
  void SwitchToFactory();
  void DoInstant();
  void DoResources();
  void CancelAction();
  void OpenMap();
  void selectWeapon(SiegeWeapon* weapon);
  void onTick() { Update(); }

  const std::string& tab() const { return _tab; }
  SiegeWeapon* currentWeapon() const { return _currentWeapon; }
  const std::vector<std::shared_ptr<SiegeBuildingPopup_ListItem>>& rows() const { return _siegeWeaponRows; }
  const std::shared_ptr<ScrollSet>& scroll() const { return scroll_; }
  const std::string& currentVideoURL() const { return _currentVideoURL; }
  const std::string& currentPreviewUrl() const { return _currentPreviewUrl; }
  const VideoStreamPtr& videoStream() const { return _videoStream; }
  bool instantClickable() const { return instantClickable_; }
  double maxStatBarWidth() const { return _maxStatBarWidth; }
  double maxTimeBarWidth() const { return _maxTimeBarWidth; }

  // The cost panel's entries of a cost set: r1..r4 in order, then "time", each only when
  // above 0, at most `slots` of them.
  static std::vector<std::pair<std::string, double>> costEntries(const SiegeCostSet& costs, int slots = kCostSlots);
  // A lab stat's value text: v, then " (+d)" or " (-d)" when the next level differs.
  static std::string statDifferenceText(double value, double next);

  void setup() override;

 private:
  bool onLab() const { return _tab == kLab; }
  SiegeBuilding* building() const;
  std::vector<SiegeWeapon*> weaponList() const;
  std::optional<std::string> notice() const;
  void hideContent();
  void showTabs();
  void showRows(const std::vector<SiegeWeapon*>& list);
  void showRow(SiegeBuildingPopup_ListItem& row, SiegeWeapon& weapon);
  void UpdateShowCurrentWeapon();
  void showStats(SiegeWeapon& weapon);
  void UpdateShowCurrentWeaponLab();
  void UpdateShowCurrentWeaponFactory();
  // The finishing view of a running job in the tab's building.
  void showFinishing(SiegeBuilding& b, SiegeWeapon& weapon);
  void showStartView(const std::string& price, const std::string& instantKey, const std::string& startKey);
  void showWarning(const std::string& key, const value::Json& values);
  void showPreview(SiegeWeapon& weapon);
  void showVideo(SiegeWeapon& weapon);
  void showStill(SiegeWeapon& weapon);
  void makeRow();
  void wire();

  std::string _tab = kLab;
  SiegeWeapon* _currentWeapon = nullptr;
  std::vector<std::shared_ptr<SiegeBuildingPopup_ListItem>> _siegeWeaponRows;
  std::shared_ptr<ScrollSet> scroll_;
  double _maxStatBarWidth = 0, _maxTimeBarWidth = 0;
  std::string _currentVideoURL, _currentPreviewUrl;
  VideoStreamPtr _videoStream;
  VideoPtr video_;
  bool playsVideo_ = _DOES_PLAY_VIDEO;
  bool previewWaiting_ = false;  // the still road: hidden until the picture arrives
  bool instantClickable_ = true;
  bool hidden_ = false;
  std::unique_ptr<TimerScope> timers_;
  TimerHandle _timer;
};

}  // namespace qf
