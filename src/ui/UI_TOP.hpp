#pragma once
// The top bar of a yard's HUD. Its art has a frame for every load mode; the frame and the
// mode's set-up are chosen once, when the bar is made, and stay for the bar's life.
//   build modes ("build", "ibuild"): resource rows, Radud, experience, outposts, the social
//     and alert icons, the offer buttons and slot, an extra icon beside the level plate;
//   visiting modes: the owner's title and picture.
// In build mode the bar explains itself on hover (one tooltip bubble at a time) and shows the
// player's power-ups as icons with their own tooltip.
//   attack modes and third-generation scouting: the loot rows, the countdown with its
//     message, and the flinger panel with a row per champion and monster kind to fling.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/clip_library.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class CATAPULTPOPUP;
class DescentDebuffPopup;
class SIEGEWEAPONPOPUP;
class FlingerRow;
class ScrollSetV;
class Shape;
class OfferSpot;
class bubblepopup3;
class bubblepopup4;
class bubblepopupBuff;

class UI_TOP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_TOP_CLIP";
  static constexpr double kRowBarWidth = 90;
  static constexpr double kPointsBarWidth = 200;
  static constexpr const char* kBuffIconArt = "ui_buffIcon_CLIP";
  static constexpr const char* kBuffIconOther = "unknown";  // the frame of a power without its own
  static constexpr double kBuffIconStep = 36;  // the power-up icons' spacing, rows of three

  // Chooses the frame and the mode's set-up, then updates once.
  static std::shared_ptr<UI_TOP> Create();
  ~UI_TOP() override;

  // The title or the owner's name, and the owner's picture.
  void Setup();
  // Once a game second and after changes; nothing during the catch-up.
  void Update();
  // Lays the bar out in the visible area of the stage (HUD coordinates).
  void resize(const Rect& area);
  // Releases the handlers the build set-up attached.
  void Clear();

  // The click of resource row n's add button: the store's resources tab with that row's items.
  void Topup(int n);
  // The need-more-room bubble beside resource row n.
  void OverchargeShow(int n);
  void OverchargeHide();
  // Redraws resource row n from the value its tween carries.
  void UpdateTweenResourceText(int n);
  // Places the visible icons of the column.
  void SortButtonIcons();
  // Puts the offers widget into its slot.
  void InitOfferspot();
  // The extra icon beside the level plate (build modes only).
  void addIcon(const DisplayObjectPtr& icon);
  void removeIcon(const DisplayObjectPtr& icon);
  // The click action of a social or offer control, by its name.
  std::function<void()> ButtonClick(const std::string& control);
  // The attack HUD's siege panel: removed, or kept while it still holds (for the vacuum, an
  // intact town hall); false without a panel.
  void ClearSiegeWeapon();
  bool validateSiegeWeapon();
  // The warning of a deep descent attack (levels 7 to 13 of an Ashdeep yard in attack).
  void DescentDebuffShow();
  void DescentDebuffHide();
  // Choosing and dropping bombs is the catapult panel's work; the flinger rows call this at
  // each press of "+" or "-" and it does nothing.
  void BombDeselect() {}

  // --- tooltips ---
  // A new tooltip bubble at (x, y) in the bar, fitted to the rows, wobbled once; it becomes
  // _bubbleDo.
  void BubbleShow(double x, double y, const std::string& html, int rows = 3);
  // Takes _bubbleDo off the bar when it shows.
  void BubbleHide();
  // Pointer over and out of the social icons, the offer buttons and the outposts row.
  void ButtonInfoShow(Event& event);
  void ButtonInfoHide(Event& event);
  // Pointer over and out of the level plate: the experience text on its second frame.
  void InfoShow(Event& event);
  void InfoHide(Event& event);
  // The pointer-over handler of resource row n (1 to 4), and pointer out of a row.
  std::function<void(Event&)> StatsShow(int n);
  void StatsHide(Event& event);

  // --- power-ups ---
  // Rebuilds the power-up icons in mcBuffHolder (every game second in build mode).
  void DisplayBuffs();
  // Pointer over a power-up icon: its buff's text and time left below it.
  void BuffShow(Event& event);
  // Pointer out of an icon; also drops the power-up tooltip from code.
  void BuffHide(Event& event);
  void BuffHide();

  // --- the attack panel (UI_TOP_attack.cpp) ---
  static constexpr double kRowX = 14, kRowY = 34, kRowStep = 53;
  static constexpr double kFlingerY = 180;
  // Made once by Create in the attack load modes and when scouting on the third-generation map.
  void setupAttackMode();
  void setupChampionButtons();
  void setupCreatureButtons();
  void setupScoutMode();
  // Every game second.
  void updateAttackMode();
  void updateScoutMode();
  // The flinger's capacity by the attacker's level: the last entry past the list, none at
  // level 0; a quarter more with the alliance's war power.
  static std::int64_t flingerCapacity();
  // The capacity less what the bucket (and, on the third-generation map, what was flung) holds.
  static std::int64_t flingerFreeSpace(std::int64_t capacity);

  clips::LibraryClipPtr mc() const { return child<clips::LibraryClip>("mc"); }
  // The value row n (1 to 4) shows at this moment.
  double rowValue(int n) const { return _resource.at(n - 1); }

  std::shared_ptr<bubblepopup4> _popupWarning;
  std::shared_ptr<bubblepopupBuff> _popupBuff;  // the power-up tooltip while it shows
  std::shared_ptr<bubblepopup3> _bubbleDo;       // the tooltip bubble shown last
  std::vector<DisplayObjectPtr> _buttonIcons;
  std::shared_ptr<OfferSpot> _offerspot;
  DisplayObjectPtr _kothIcon;
  std::shared_ptr<DescentDebuffPopup> _descentDebuff;  // the descent warning while it shows
  std::shared_ptr<SIEGEWEAPONPOPUP> _siegeweapon;  // while the attacker has a weapon to use
  std::shared_ptr<CATAPULTPOPUP> _catapult;  // the catapult button and its bomb menu, off home yards
  clips::LibraryClipPtr _creatureButtonsMC;  // the flinger panel
  std::shared_ptr<Sprite> m_creatureContainer;  // the rows' holder in it
  std::shared_ptr<Shape> m_mask;
  std::shared_ptr<ScrollSetV> m_scrollBar;
  std::vector<std::shared_ptr<FlingerRow>> _creatureButtons;  // champions first, then creatures

 private:
  enum class SetUpKind { None, Build, Attack, Scout };
  struct Hook {
    std::weak_ptr<DisplayObject> target;
    ListenerId id;
  };

  void setupBuildMode();
  void placeRow(const std::shared_ptr<FlingerRow>& row);
  void placeBottomBar();
  void drawFlingerMask();
  void showCountdown();
  void layoutFlinger();
  void addCatapult();
  void updateBuildMode();
  void SetPoints();
  void updateIconCounter(const std::string& icon, int count, bool plusFromTen);
  void showOwnerPicture();
  void listen(const DisplayObjectPtr& target, const std::string& type, std::function<void()> fn);
  void listenEvent(const DisplayObjectPtr& target, const std::string& type, std::function<void(Event&)> fn,
                   std::vector<Hook>& into);
  static void release(std::vector<Hook>& hooks);
  void showResourceTip(int n);
  static std::string resourceName(int n);
  static void showResourceLook(clips::LibraryClip& row, int n);
  std::shared_ptr<DisplayObject> mcPart(const std::string& path) const;
  bool buildMode() const;

  SetUpKind setUp_ = SetUpKind::None;
  std::array<double, 4> _resource{};
  std::vector<Hook> hooks_;
  std::vector<Hook> buffHooks_;  // the power-up icons' hover handlers
  fx::TweenScope tweens_;  // after the values its tweens write, so it goes first
};

using UI_TOP_Ptr = std::shared_ptr<UI_TOP>;

}  // namespace qf
