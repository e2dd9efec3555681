#pragma once
// The small card over a hex of the map: who holds the cell (portrait, name and level,
// alliance), what it is (type and level, damage, truce), which stronghold bonuses reach it,
// and, once the cell is clicked, a row of icon buttons for the actions on it. Every action
// is handed on: to the cell, the bookmark lists, the alliances or the mail compose window.
//
// Everything a server record names (names, ids, alliance names) is shown as plain text; the
// tribe picture is asked for only for a name of letters, digits, '_' and '-', and the
// portrait only at the configured picture service. A picture that arrives after the panel
// moved on to another cell, or was hidden, is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/sprite.hpp"
#include "platform/display/bitmap_data.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class MapRoom3Cell;
class Message;
class TextField;
namespace clips {
class LibraryClip;
}

class MapRoom3CellMouseoverButton : public Sprite {
 public:
  MapRoom3CellMouseoverButton(const std::string& image, const std::string& rolloverImage, std::string toolTip);
  // The button with its three pictures in place.
  static std::shared_ptr<MapRoom3CellMouseoverButton> Create(const std::string& image,
                                                             const std::string& rolloverImage, std::string toolTip);

  void OnMouseOver();
  void OnMouseOut();

  const std::string& toolTipKey() const { return m_ToolTip; }
  bool showsRollover() const;
  double buttonWidth() const;
  double buttonHeight() const;

  // The one bubble every button shares, made with the first button.
  static std::shared_ptr<clips::LibraryClip> s_ButtonToolTip();

 private:
  BitmapPtr m_BackgroundImage, m_ButtonImage, m_ButtonRolloverImage;
  std::string m_ToolTip;
};

class MapRoom3CellMouseover : public Sprite {
 public:
  using ButtonPtr = std::shared_ptr<MapRoom3CellMouseoverButton>;

  static constexpr int PORTRAIT_WIDTH = 50, PORTRAIT_HEIGHT = 50;
  static constexpr int PORTRAIT_OFFSET_X = 2, PORTRAIT_OFFSET_Y = 2;
  static constexpr int ALLIANCE_ICON_OFFSET_X = 5, ALLIANCE_ICON_OFFSET_Y = 2;
  static constexpr int TRUCE_ICON_OFFSET_X = -10, TRUCE_ICON_OFFSET_Y = -10;
  static constexpr int INFO_DISPLAY_OFFSET_Y = 8;
  static constexpr std::uint32_t INFO_TEXT_COLOR_DEFAULT = 0xFFFFFF;
  static constexpr std::uint32_t INFO_TEXT_COLOR_BUFF_BLUE = 0x00A5FF;
  static constexpr std::uint32_t INFO_TEXT_COLOR_BUFF_RED = 0xFF0000;
  // The stage's top band the card keeps clear of.
  static constexpr int STAGE_TOP_MARGIN = 80;
  static constexpr int TEXT_LINE_SPACING = 12;
  // The info box's size while its background picture has not arrived.
  static constexpr double INFO_DEFAULT_WIDTH = 200, INFO_DEFAULT_HEIGHT = 64;

  MapRoom3CellMouseover();
  ~MapRoom3CellMouseover() override;
  // The card with its parts in place, hidden and without mouse input.
  static std::shared_ptr<MapRoom3CellMouseover> Create();

  // Fills the card for the cell, places it at the screen point (the centre of the cell's
  // hex), shows it and shows or hides the button row.
  void Show(MapRoom3Cell* cell, double x, double y, bool withButtons);
  void Hide();
  // Hides the card and lets go of everything it holds (the window's teardown).
  void Clear();

  MapRoom3Cell* selectedCell() const { return m_SelectedCell; }
  bool buttonsShown() const { return m_ButtonDisplay && m_ButtonDisplay->visible(); }
  const ButtonPtr& scoutAttackButton() const { return m_ScoutAttackButton; }
  // The window's current vertical zoom, which the distance to the hex's edge follows.
  void setVerticalZoom(double zoom) { m_VerticalZoom = zoom; }

  // What the card shows, for the views that read it.
  std::vector<ButtonPtr> rowButtons() const;
  std::vector<std::shared_ptr<TextField>> shownLines() const;
  const SpritePtr& buttonDisplay() const { return m_ButtonDisplay; }
  const SpritePtr& infoDisplay() const { return m_InfoDisplay; }
  const SpritePtr& textDisplay() const { return m_TextDisplay; }
  const BitmapPtr& wildMonsterPortrait() const { return m_WildMonsterPortrait; }
  const BitmapPtr& profilePicture() const { return m_ProfilePictureImage; }
  const BitmapPtr& allianceIcon() const { return m_AllianceIcon; }
  const BitmapPtr& truceIcon() const { return m_TruceIcon; }
  const BitmapPtr& damageBarIcon() const { return m_DamageBarIcon; }
  // The tribe picture or portrait address asked for the current cell ("" for none).
  const std::string& portraitRequest() const { return m_PortraitRequest; }
  const std::shared_ptr<Message>& mailboxMessage() const { return m_MailboxMessage; }
  const ButtonPtr& button(const std::string& toolTipKey) const;

  // The info box's size: its background picture's, or the default while that has not come.
  double infoWidth() const;
  double infoHeight() const;
  double rowHeight() const;

  static int GetPercentageBuffFromStrongholdLevel(int level);
  // The tribe picture of a wild-monster cell's name, or "" when the name does not make a
  // plain file name.
  static std::string tribeImageFor(const std::string& cellName);

 private:
  void build();
  void SetInfo(MapRoom3Cell* cell);
  void ClearInfo();
  void SetPosition(double x, double y);
  void ShowButtons(bool on);
  void ShowMailboxMessage(const std::string& requestType, const std::string& subject, const std::string& body);
  void LayoutButtons();
  void LayoutLines();
  void AddLine(const std::shared_ptr<TextField>& line, const std::string& text);
  void SetPortrait(MapRoom3Cell& cell);
  void SetStrongholdLines(MapRoom3Cell& cell);
  void SwapBookmarkButton(const ButtonPtr& from, const ButtonPtr& to);
  void OnButtonClick(const ButtonPtr& button);
  void DetachButtons();
  ButtonPtr MakeButton(const std::string& image, const std::string& rollover, const std::string& toolTip);

  SpritePtr m_InfoDisplay, m_ButtonDisplay, m_TextDisplay;
  BitmapPtr m_InfoBackground;
  ButtonPtr m_ScoutAttackButton, m_EnterOwnedCellButton, m_AddBookmarkButton, m_RemoveBookmarkButton,
      m_SendMessageButton, m_InviteToAllianceButton, m_RequestTruceButton;
  SpritePtr m_Portrait;
  GamePictureLoader m_ProfilePicture;
  BitmapPtr m_ProfilePictureImage, m_WildMonsterPortrait, m_DamageBarIcon, m_AllianceIcon, m_TruceIcon;
  std::shared_ptr<TextField> m_InfoTextCellName, m_InfoTextAlliance, m_InfoTextCellType, m_InfoTextBuff1,
      m_InfoTextBuff2;
  MapRoom3Cell* m_SelectedCell = nullptr;
  std::shared_ptr<Message> m_MailboxMessage;
  std::string m_PortraitRequest;
  double m_VerticalZoom = 1;
  bool m_WithButtons = false;
  // Raised whenever the card is emptied: pictures asked for before belong to another cell.
  std::shared_ptr<std::uint64_t> m_Generation = std::make_shared<std::uint64_t>(0);
};

}  // namespace qf
