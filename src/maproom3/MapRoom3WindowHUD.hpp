#pragma once
// The heads-up display over the open hex map, in screen coordinates: the four resource bars at
// the top left, the strips of the player's resource and stronghold bookmarks at the top centre,
// the zoom and full-screen buttons at the top right, the bookmarks and jump buttons with the
// coordinates of the last jump at the bottom left above the chat, and the find-base and
// exit-to-base buttons at the bottom right above the mission list.
//
// The controller makes one at every opening, right after the window, and clears it when the
// map closes. The chat panel, the event banner and the bookmarks popup's rows reach it while
// the window exists; after Clear the bar placements do nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "platform/fx/nine_slice.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

class BookmarksDisplayList;
class BookmarksExpandableFrame;
class BookmarksPopup;
class Maproom3JumpPopup;
class MapRoom3Cell;
class StoneButton;
class TextField;

// The four resource rows ("resourceDisplay1" to "resourceDisplay4", each a text tR and a bar
// mcBar) in the look of the main world (frame 1) or of the Ashdeep realm (frame 2).
class MapRoom3ResourcesDisplay : public Sprite {
 public:
  static constexpr const char* kArt = "MapRoom3ResourcesDisplay";
  static constexpr int LOOK_SURFACE = 1, LOOK_ASHDEEP = 2;
  static constexpr double REOURCE_BAR_WIDTH = 90;

  static std::shared_ptr<MapRoom3ResourcesDisplay> Create();
  void showLook(int frame);
  int look() const;
  // Row n (1 to 4): the amount in bold and the bar filled to amount / cap.
  void setResource(int n, double amount, double cap);
  // How full a bar is: 0 to 1; nothing over nothing is empty.
  static double fillOf(double amount, double cap);

  const clips::LibraryClipPtr& art() const { return m_Art; }
  std::shared_ptr<TextField> amountText(int n) const;
  DisplayObjectPtr bar(int n) const;

 private:
  clips::LibraryClipPtr m_Art;
};

// A picture that acts as a button: the three option buttons.
class MapRoom3HUDPictureButton : public Sprite {
 public:
  static std::shared_ptr<MapRoom3HUDPictureButton> Create(Picture picture);
  // Lets go of the picture (the cache keeps it).
  void ClearPicture();
  const std::shared_ptr<Bitmap>& picture() const { return m_Picture; }
  double pictureWidth() const;
  double pictureHeight() const;

 private:
  std::shared_ptr<Bitmap> m_Picture;
};

// The stage-resize walk lays it out again when the window takes its new size (full screen
// arrives a frame after the switch).
class MapRoom3WindowHUD : public Sprite, public IResizable {
 public:
  static constexpr int MENU_BUTTONS_BAR_MARGIN_WIDTH = 10;
  static constexpr int MENU_BUTTONS_BAR_BUTTON_SPACING = 10;
  static constexpr int OPTION_BUTTONS_BAR_PADDING_RIGHT = 10;
  static constexpr int OPTION_BUTTONS_BAR_PADDING_TOP = 10;
  static constexpr int OPTION_BUTTONS_BAR_BUTTON_SPACING = 5;
  static constexpr int BOOKMARKS_BAR_SPACING = 10;
  static constexpr int MAX_BOOKMARKS_DISPLAY_LIST_LENGTH = 3;
  static constexpr double ZOOM_TIME = 1;
  // Where a tooltip's anchor sits from its button's corner.
  static constexpr double TOOLTIP_OFFSET_X = 12, TOOLTIP_OFFSET_Y = 20;
  // The centre of a bar's picture that stretches.
  static constexpr IntRect BAR_BACKGROUND_GRID{20, 20, 20, 20};

  // Built from the map's cached pictures and the bookmark lists as they stand.
  static std::shared_ptr<MapRoom3WindowHUD> Create();
  ~MapRoom3WindowHUD() override;
  MapRoom3WindowHUD(const MapRoom3WindowHUD&) = delete;
  MapRoom3WindowHUD& operator=(const MapRoom3WindowHUD&) = delete;

  BookmarksPopup* bookmarksPopup() const { return m_BookmarksPopup.get(); }
  // The bottom-left bar; none after Clear.
  Sprite* leftMenuButtonsBar() const { return m_LeftMenuButtonsBar.get(); }

  // Places all five elements again.
  void Resize() override;
  // Place one bottom bar again; nothing after Clear.
  void PositionLeftMenuButtonsBar();
  void PositionRightMenuButtonsBar();
  // The cell's column and row ("12,40"); nothing for no cell or the border cell.
  void DisplayCoordinatesOfCell(const MapRoom3Cell* cell);
  // Tears the HUD down.
  void Clear();
  bool cleared() const { return m_Cleared; }

  // The parts, for the tutorial and tests.
  const std::shared_ptr<MapRoom3ResourcesDisplay>& resourcesDisplay() const { return m_ResourcesDisplay; }
  const std::shared_ptr<Sprite>& optionButtonsBar() const { return m_OptionButtonsBar; }
  const std::shared_ptr<MapRoom3HUDPictureButton>& zoomOutButton() const { return m_ZoomOutButton; }
  const std::shared_ptr<MapRoom3HUDPictureButton>& zoomInButton() const { return m_ZoomInButton; }
  const std::shared_ptr<MapRoom3HUDPictureButton>& fullscreenButton() const { return m_FullscreenButton; }
  const clips::LibraryClipPtr& optionButtonToolTip() const { return m_OptionButtonToolTip; }
  const std::shared_ptr<fx::ScaleBitmap>& leftMenuButtonsContainerBackground() const {
    return m_LeftMenuButtonsContainerBackground;
  }
  const std::shared_ptr<StoneButton>& bookmarksButton() const { return m_BookmarksButton; }
  const std::shared_ptr<StoneButton>& jumpButton() const { return m_JumpButton; }
  const std::shared_ptr<Sprite>& coordinatesPanel() const { return m_CoordinatesPanel; }
  const std::shared_ptr<TextField>& coordinatesLabel() const { return m_CoordinatesLabel; }
  const std::shared_ptr<Sprite>& rightMenuButtonsBar() const { return m_RightMenuButtonsBar; }
  const std::shared_ptr<fx::ScaleBitmap>& rightMenuButtonsContainerBackground() const {
    return m_RightMenuButtonsContainerBackground;
  }
  const std::shared_ptr<StoneButton>& findBaseButton() const { return m_FindBaseButton; }
  const std::shared_ptr<StoneButton>& enterBaseButton() const { return m_EnterBaseButton; }
  const std::shared_ptr<Sprite>& bookmarksBar() const { return m_BookmarksBar; }
  const std::shared_ptr<BookmarksExpandableFrame>& resourceBookmarksBar() const { return m_ResourceStrip.frame; }
  const std::shared_ptr<BookmarksExpandableFrame>& strongholdBookmarksBar() const { return m_StrongholdStrip.frame; }
  const std::shared_ptr<BookmarksDisplayList>& resourceBookmarksDisplayList() const { return m_ResourceStrip.list; }
  const std::shared_ptr<BookmarksDisplayList>& strongholdBookmarksDisplayList() const {
    return m_StrongholdStrip.list;
  }
  const std::shared_ptr<Maproom3JumpPopup>& jumpPopup() const { return m_JumpPopup; }
  // The vertical place of every item of the two bottom bars.
  double barItemsY() const { return m_BarItemsY; }

 private:
  MapRoom3WindowHUD() = default;
  void build();
  void buildResourcesDisplay();
  void buildOptionButtons();
  void buildMenuBars();
  void layOutMenuBars();
  void placeMenuBarsAtTheBottom();
  void UpdateResourcesDisplay();
  void PositionHUDElements();
  void PositionResourcesDisplay();
  void PositionBookmarksBar();
  void PositionOptionsButtonBar();

  // A bookmark strip: the frame, the list inside it and the frame header's click.
  struct Strip {
    std::shared_ptr<BookmarksExpandableFrame> frame;
    std::shared_ptr<BookmarksDisplayList> list;
    DisplayObjectPtr header;
    ListenerId onHeader;
  };

  // The bookmark views, in one place.
  void buildBookmarkStrip(Strip& strip, int type, const char* headerKey, const std::string& thumbnail);
  void buildBookmarkStrips();
  void clearBookmarkStrips();
  void showBookmarksPopup();
  void clearBookmarksPopup();
  double resourceDisplayRight() const;

  // Controls.
  std::shared_ptr<MapRoom3HUDPictureButton> optionButton(const std::string& asset, const std::string& tooltipKey);
  void showToolTip(const MapRoom3HUDPictureButton& button, const std::string& key);
  void hideToolTip();
  void ZoomOut();
  void ZoomIn();
  // The pointer rests where the pressed zoom button was: the tip now names the one shown there.
  void toolTipFollows(const MapRoom3HUDPictureButton& from, const MapRoom3HUDPictureButton& to,
                      const std::string& key);
  void OpenJumpPopup();
  void OnJump();
  void FindBase();
  void ExitToBase();
  void listen(const DisplayObjectPtr& target, const char* type, std::function<void()> action);

  std::shared_ptr<MapRoom3ResourcesDisplay> m_ResourcesDisplay;
  std::shared_ptr<Sprite> m_OptionButtonsBar;
  std::shared_ptr<MapRoom3HUDPictureButton> m_ZoomOutButton, m_ZoomInButton, m_FullscreenButton;
  clips::LibraryClipPtr m_OptionButtonToolTip;
  const MapRoom3HUDPictureButton* m_ToolTipButton = nullptr;  // whose tip is up
  std::shared_ptr<Sprite> m_LeftMenuButtonsBar;
  std::shared_ptr<fx::ScaleBitmap> m_LeftMenuButtonsContainerBackground;
  std::shared_ptr<StoneButton> m_BookmarksButton, m_JumpButton;
  std::shared_ptr<Sprite> m_CoordinatesPanel;
  std::shared_ptr<Bitmap> m_CoordinatesBackground;
  std::shared_ptr<TextField> m_CoordinatesLabel;
  std::shared_ptr<Sprite> m_RightMenuButtonsBar;
  std::shared_ptr<fx::ScaleBitmap> m_RightMenuButtonsContainerBackground;
  std::shared_ptr<StoneButton> m_FindBaseButton, m_EnterBaseButton;
  std::shared_ptr<Sprite> m_BookmarksBar;
  Strip m_ResourceStrip, m_StrongholdStrip;
  std::shared_ptr<BookmarksPopup> m_BookmarksPopup;
  std::shared_ptr<Maproom3JumpPopup> m_JumpPopup;
  ListenerId m_JumpListener;
  double m_BarItemsY = 0;
  bool m_Cleared = false;

  struct Listening {
    std::weak_ptr<DisplayObject> target;
    ListenerId id;
  };
  std::vector<Listening> m_Listeners;
};

}  // namespace qf
