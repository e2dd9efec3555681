#pragma once
// The build menu: four tabs (resources, buildings, defences, decorations with five sub-tabs),
// pages of ten tiles in two rows of five, one tile per building type, sorted so that what can
// be built comes first once the tutorial is over. A tile opens the options window in mode
// "build" over the menu; a locked teaser tile runs the function registered for its type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/building_props.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GameContext.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"

namespace qf {

class Button;
class BUILDINGSPOPUP;

// A paging arrow: frame 2 of mcArrow and a hand cursor while active, frame 1 without.
// Its look never gates its click.
class BUILDINGSARROW : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "BUILDINGSARROW_CLIP";
  void setup() override { Trigger(false); }
  void Trigger(bool active = false);
  bool active = false;
};

// One tile of the menu.
class BUILDINGBUTTON : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "BUILDINGBUTTON_CLIP";
  static constexpr std::uint32_t kStoredColour = 0x0000CC;
  static constexpr std::uint32_t kPriceColour = 0x333333;
  static constexpr std::uint32_t kFullColour = 0xCC0000;
  static constexpr std::uint32_t kNameColour = 0x3A2E22, kCountColour = 0x333333;  // the tile's art
  static constexpr std::uint32_t kOnShroudColour = 0xFFFFFF;  // reads on the shroud's mid tone
  static std::shared_ptr<BUILDINGBUTTON> create();
  ~BUILDINGBUTTON() override;

  // What a locked tile of the type runs when clicked (one per type; a later one replaces it).
  static void setOnClickedWhenLockedCallback(int type, std::function<void()> callback);
  void Setup(int type, bool clickable = true);
  void Update() {}

  int _id = 0;
  const catalogue::BuildingProps* _buildingProps = nullptr;

  std::shared_ptr<TextField> tName() const { return child<TextField>("tName"); }
  std::shared_ptr<TextField> tQuantity() const { return child<TextField>("tQuantity"); }
  clips::ImageSlotPtr mcBG() const { return child<clips::ImageSlot>("mcBG"); }
  clips::LibraryClipPtr mcSale() const { return child<clips::LibraryClip>("mcSale"); }
  clips::LibraryClipPtr mcNew() const { return child<clips::LibraryClip>("mcNew"); }
  clips::LibraryClipPtr mcShroud() const { return child<clips::LibraryClip>("mcShroud"); }
  DisplayObjectPtr mcCheck() const { return child<DisplayObject>("mcCheck"); }
  // The picture key asked of the image cache.
  const std::string& pictureKey() const { return pictureKey_; }

  struct LockedCallbacks {
    std::map<int, std::function<void()>> byType;
  };
  static LockedCallbacks& lockedCallbacks() { return GameContext::current().service<LockedCallbacks>(); }

 private:
  void clicked();
  void loadPicture(const std::string& key, bool intoShroud);
  std::string pictureKey_;
  ListenerId clickHook_;
};

class BUILDINGSPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "BUILDINGSPOPUP_CLIP";
  static constexpr int kTilesPerPage = 10;
  static constexpr int kTilesPerRow = 5;
  static constexpr double kTileStepX = 130, kTileStepY = 170;
  static constexpr double kTilesX = 60, kTilesY = 140;
  static constexpr double kSubButtonWidth = 105, kSubButtonStep = 110;
  static constexpr double kSubRowCentreX = 380, kSubRowY = 100;
  static constexpr int kRadioIndex = 112;         // type 113
  static constexpr int kGeneralStoreIndex = 11;   // type 12
  // A new menu, constructed: labelled, wired and showing its first place.
  static std::shared_ptr<BUILDINGSPOPUP> create();
  ~BUILDINGSPOPUP() override;

  std::function<void(Event&)> Switch(int tab, int subTab, int page);
  void SwitchB(int tab, int subTab, int page);
  // Writes buildStatus of the listable non-decorations of the current place on the live
  // records, then orders the list by status, then `order`.
  void SortBuildings(std::vector<catalogue::BuildingProps*>& records);
  void SubMenu(const std::vector<std::string>& labels);
  void ShowInfo(int type);
  void HideInfo();
  void Hide();
  void Hide(Event*) { Hide(); }
  void Previous(Event* event = nullptr);
  void Next(Event* event = nullptr);
  void Center();
  void ScaleUp();

  const std::shared_ptr<BUILDINGOPTIONSPOPUP>& info() const { return _buildingInfoMC; }
  std::shared_ptr<Button> tabButton(int tab) const;
  std::shared_ptr<BUILDINGSARROW> bPrevious() const { return child<BUILDINGSARROW>("bPrevious"); }
  std::shared_ptr<BUILDINGSARROW> bNext() const { return child<BUILDINGSARROW>("bNext"); }
  DisplayObjectPtr mcNew() const { return child<DisplayObject>("mcNew"); }
  // The tiles of the page shown, in place order.
  std::vector<std::shared_ptr<BUILDINGBUTTON>> tiles() const;
  std::vector<std::shared_ptr<Button>> subButtons() const;

  std::shared_ptr<Sprite> _subButtonsMC;
  std::shared_ptr<Sprite> _thumbnailsMC;
  std::shared_ptr<BUILDINGOPTIONSPOPUP> _buildingInfoMC;
  int _pageCount = 0;

 private:
  void construct();
  void listen(const DisplayObjectPtr& target, const char* type, std::function<void(Event&)> fn);
  bool listable(const catalogue::BuildingProps& rec) const;
  struct Hook {
    std::weak_ptr<DisplayObject> target;
    ListenerId id;
  };
  std::vector<Hook> hooks_;
};

// The count a tile and the sort compare against: `quantity` at the gating level, else its last.
int buildMenuAllowance(const catalogue::BuildingProps& rec);
// The yard's registered buildings of a type.
int buildMenuCount(int type);

}  // namespace qf
