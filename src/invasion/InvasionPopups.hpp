#pragma once
// The invasion event's three windows, pushed on the popup queue by the event:
//   WMIROUNDCOMPLETE   a won wave (page 1 to 32), a lost one (-1) or the event's end (33)
//   DEFENSEEVENTPOPUP  a teaser of the coming event, pages 1 to 3
//   WMIEXTENSIONPOPUP  the running week
// Each class keeps an `open` flag from construction (also while queued) until its Hide, so
// the event never stacks its windows.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"

namespace qf {

class TextField;

// What the three windows share: the banner, a picture holder and the close through Hide.
class InvasionWindow : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr double kBannerWidth = 672, kBannerHeight = 82;
  static constexpr double kPictureSide = 200;
  static constexpr double kWidePictureWidth = 672;

  bool offersHide() const override { return true; }
  void Hide() override;

  std::shared_ptr<Sprite> mcBanner() const { return child<Sprite>("mcBanner"); }
  std::shared_ptr<Sprite> mcImage() const { return child<Sprite>("mcImage"); }
  std::shared_ptr<TextField> mcText() const;
  std::shared_ptr<frame> mcFrame() const { return child<frame>("mcFrame"); }

 protected:
  // The class's open flag.
  virtual bool& openFlag() const = 0;
  void LoadBanner();
  // Loads the picture into the holder, scaled to the size and smoothed; a picture that does
  // not arrive leaves the holder empty.
  void LoadPicture(const std::string& key, double width, double height);
  // The frame with or without its close button.
  void SetUpFrame(bool closeButton);
};

class WMIROUNDCOMPLETE : public InvasionWindow {
 public:
  static constexpr const char* kArt = "ROUNDCOMPLETEPOPUP_CLIP";
  static constexpr const char* kRepairSound = "repair1";
  static constexpr double kRepairVolume = 0.25;
  static constexpr const char* kBragFeed = "wmi2-eventover";
  static constexpr const char* kBragImage = "wmi2_aftermath.v2.png";
  static constexpr const char* kRepairItem = "FIX";

  static std::shared_ptr<WMIROUNDCOMPLETE> create(int wave = -1, bool surrendered = false);
  static bool& open();
  // The page of the window made last.
  static int& lastPage();
  // The picture of wave n's won page, or of its lost page.
  static std::string Picture(int n, bool won);
  // Buildings of the yard below their full health.
  static int DamagedBuildings();

  void NextWave();
  void StartRepairs();
  void RepairAll();
  void Brag();

  std::shared_ptr<TextField> mcTitle() const;
  std::shared_ptr<TextField> mcStats() const;
  std::shared_ptr<Button> lBtn() const { return child<Button>("lBtn"); }
  std::shared_ptr<Button> mBtn() const { return child<Button>("mBtn"); }
  std::shared_ptr<Button> rBtn() const { return child<Button>("rBtn"); }
  std::shared_ptr<Button> bragBtn() const { return child<Button>("bragBtn"); }

  int page() const { return page_; }

 protected:
  bool& openFlag() const override { return open(); }

 private:
  void Build(int page, bool surrendered);
  void FillWon(int page);
  void FillLost(bool surrendered);
  void OfferRepairs();
  int page_ = -1;
};

class DEFENSEEVENTPOPUP : public InvasionWindow {
 public:
  static constexpr const char* kArt = "DEFENSEEVENTPOPUP_CLIP";
  // The settings key of the event's page on the social network the button opens.
  static constexpr const char* kEventPageSetting = "invasionEventUrl";

  static std::shared_ptr<DEFENSEEVENTPOPUP> create(int popupnum = 0);
  static bool& open();
  std::shared_ptr<Button> rsvpBtn() const { return child<Button>("rsvpBtn"); }
  int page() const { return page_; }

 protected:
  bool& openFlag() const override { return open(); }

 private:
  void Build(int popupnum);
  int page_ = 0;
};

class WMIEXTENSIONPOPUP : public InvasionWindow {
 public:
  static constexpr const char* kArt = "WMIEXTENSIONPOPUP_CLIP";
  static constexpr const char* kPicture = "specialevent/wmi2_4-v2.png";

  static std::shared_ptr<WMIEXTENSIONPOPUP> create();
  static bool& open();
  clips::LibraryClipPtr closeBtn() const { return child<clips::LibraryClip>("closeBtn"); }

 protected:
  bool& openFlag() const override { return open(); }

 private:
  void Build();
};

}  // namespace qf
