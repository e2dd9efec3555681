#pragma once
// The window in which the player commits resources or Radud to a building: "build" (a type
// from the build menu, before it is placed), "upgrade", "fortify" and "more" (information with
// the recycle button and the refund). It is filled once when made and does not follow the yard
// while open; every road recomputes what it needs from the yard when pressed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/building_props.hpp"
#include "display/BuildingAssetContainer.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "ui/frame.hpp"

namespace qf {

class BFOUNDATION;
class Event;
struct ResourceSet;

namespace buildingoptions {

// The resources a step lacks: the sum over the resources with an amount above 0 and not above
// its cap of amount - held, where positive; and whether a resource is above its cap.
struct Shortfall {
  double amount = 0;
  std::array<double, 4> each{};  // per resource
  bool overCapacity = false;
};
// `stopAtOverCapacity` ends the sum at the first resource above its cap (the build road).
Shortfall shortfallOf(const catalogue::CostLevel& cost, const ResourceSet& held, bool stopAtOverCapacity = false);
// Radud for buying the shortfall.
std::int64_t topoffPrice(const Shortfall& s);
// The instant build price the road charges and the button shows: never below 5.
std::int64_t instantBuildPrice(int type);
// "Damage protection goes from P% to Q%": P and Q at fortification level f.
std::pair<int, int> fortifyProtection(int fortification);

}  // namespace buildingoptions

class BUILDINGOPTIONSPOPUP : public Sprite, public FramedWindow {
 public:
  static constexpr const char* kArt = "BUILDINGOPTIONSPOPUP_CLIP";
  static constexpr double kMinHeight = 200;

  // Builds and fills the window for a mode ("build" with the building type).
  static std::shared_ptr<BUILDINGOPTIONSPOPUP> create(std::string mode, int buildingType = 0);
  struct Lock {
   private:
    Lock() = default;
    friend class BUILDINGOPTIONSPOPUP;
  };
  BUILDINGOPTIONSPOPUP(Lock, std::string mode, int buildingType);
  ~BUILDINGOPTIONSPOPUP() override;

  const std::string& mode() const { return mode_; }
  int buildingType() const { return buildingType_; }

  // Closes the window through its openers (the build menu's page, BUILDINGOPTIONS).
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();

  // --- the roads (the buttons and the message boxes call them) ---
  void BuildB();
  void UpgradeB();
  void FortifyB();
  void RecycleB();
  // Recolours the cost cells against the yard's amounts now: resources that arrive while the
  // window is up (the tutorial's top-up) turn their prices from red to black.
  void RefreshCosts();
  void TopoffBuild(Event* event = nullptr);
  void TopoffUpgrade();
  void TopoffFortify();
  void InstantBuild();
  void InstantUpgrade();
  void InstantFortify();

  // --- what it shows ---
  const clips::LibraryClipPtr& art() const { return art_; }
  // The frame's height: description + 53 (+ 93 with the instant box) + 30, at least 200.
  double windowHeight() const { return height_; }
  bool instantShown() const;
  // The picture asked for.
  const std::string& pictureKey() const { return pictureKey_; }
  // The building the window is about (the scratch building in mode "build").
  BFOUNDATION* building() const;

 private:
  std::shared_ptr<BUILDINGOPTIONSPOPUP> self();
  void build();
  void wire();
  void fill();
  void fillBuild();
  void fillUpgrade();
  void fillFortify();
  void fillMore();
  void fillCosts();
  void layOut();
  void showPicture();
  std::string requirementLines(const catalogue::CostLevel& cost) const;
  // How many buildings meet the requirement (the realm's core: 1 or 0).
  int metCount(const catalogue::Requirement& r) const;
  // Every requirement of the step is met (no red line).
  bool requirementsMet(const catalogue::CostLevel& cost) const;
  // An upgrade or fortification whose requirements stand unmet offers its two roads greyed:
  // a press still answers, with the refusal that names the requirement.
  void greyRoadsUnless(bool met);
  const catalogue::BuildingProps* record() const;
  bool realmBuilding() const;
  // The set the window prices the step in, and its resource names.
  ResourceSet& resources() const;
  // The step's cost, recomputed from the building now.
  std::optional<catalogue::CostLevel> upgradeStep() const;
  std::optional<catalogue::CostLevel> fortifyStep() const;
  void topoffStep(const std::optional<catalogue::CostLevel>& step, bool realm, bool upgrade);
  void startPlacement(bool instant, std::int64_t price = 0);

  std::string mode_;
  int buildingType_;
  std::unique_ptr<BFOUNDATION> scratch_;  // mode "build": not registered, counted nowhere
  std::uint32_t buildingId_ = 0;          // other modes: the opener's building, by id
  clips::LibraryClipPtr art_;
  BuildingAssetContainerPtr imageContainer_;
  std::optional<catalogue::CostLevel> cost_;  // the step shown (the refund in mode "more")
  double height_ = kMinHeight;
  std::string pictureKey_;
};

}  // namespace qf
