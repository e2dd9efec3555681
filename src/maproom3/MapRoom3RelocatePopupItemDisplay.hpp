#pragma once
// One friend's row in the relocation window: portrait, level badge, name, world and, in the
// player's world, the friend's home coordinates, with the button that moves the yard there.
#include <memory>

#include "maproom3/MapRoom3FriendData.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class Button;
class TextField;

class MapRoom3RelocatePopupItemDisplay : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MapRoom3RelocateMainYardPopupFriendItemDisplay";
  static constexpr double kPortraitSize = 40;

  // A row filled from the record.
  static std::shared_ptr<MapRoom3RelocatePopupItemDisplay> Create(std::shared_ptr<MapRoom3FriendData> record);
  ~MapRoom3RelocatePopupItemDisplay() override;

  // Stops the button, drops the portrait (and a load in flight) and the record.
  void Clear();

  const std::shared_ptr<MapRoom3FriendData>& record() const { return m_Record; }
  std::shared_ptr<Button> relocateButton() const;
  std::shared_ptr<TextField> nameText() const;
  std::shared_ptr<TextField> worldText() const;
  std::shared_ptr<TextField> coordinatesText() const;
  std::shared_ptr<TextField> levelText() const;
  const DisplayObjectPtr& portrait() const { return m_Portrait; }

 private:
  void fill(std::shared_ptr<MapRoom3FriendData> record);
  void loadPortrait();
  void pressed();

  std::shared_ptr<MapRoom3FriendData> m_Record;
  GamePictureLoader m_PictureLoader;
  DisplayObjectPtr m_Portrait;
  ListenerId m_OnPress;
};

}  // namespace qf
