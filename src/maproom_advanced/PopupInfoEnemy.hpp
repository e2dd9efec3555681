#pragma once
// The card of a cell that holds another player's yard or a wild-monster tribe: the owner,
// the place and height with its bonuses, the portrait, level and alliance emblem, and the
// buttons to attack or take over, view (help a friend), write, ask for a truce, invite to the
// alliance and bookmark. It works out whether one of the player's own yards can fling that
// far and leaves the verdict and the cells around the target where the attack reads them.
// Built once by the map window and filled again for every cell.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "maproom_advanced/CellPortrait.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;
class bubblepopupRight;
class Message;

class PopupInfoEnemy : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupInfoEnemy_CLIP";
  static constexpr double kSearchRadius = 10;
  static constexpr std::size_t k_MAX_NUMBER_OF_OUTPOSTS = 3500;

  static std::shared_ptr<PopupInfoEnemy> create();

  void Setup(std::shared_ptr<MapRoomCell> cell, bool flingerInRange = false);
  // The frame's close: the window takes the popup away.
  void Hide() override;
  bool offersHide() const override { return true; }
  void Cleanup();

  // The buttons' clicks; a disabled button still clicks, so each makes its own tests.
  void Attack();
  void DoAttack();
  void View();
  void ShowMessage();
  void ShowTruce();
  void ShowAllianceInvite();
  void Bookmark();
  // The tips: one bubble beside the button under the pointer.
  void ButtonInfo(const std::string& button);
  void PopupHide();

  // Destroyed, not protected, free (or held by the player) and within the flinger's reach.
  static bool openToTakeover(const MapRoomCell& cell);
  // The two height-bonus lines of a cell.
  static std::string bonusLines(const MapRoomCell& cell);

  static bool& _bookmarked();
  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  const std::shared_ptr<Message>& message() const { return _message; }
  const std::shared_ptr<bubblepopupRight>& tip() const { return _popupmc; }
  // The portrait address a player's cell asked for (its picture, or the social network's).
  const std::string& portraitAddress() const { return _profilePic.address(); }

 private:
  void wireButtons();
  void fillByKind();
  void showEmblem();
  void compose(const std::string& type, const std::string& subject, const std::string& body);
  std::string ownerName() const;

  std::shared_ptr<MapRoomCell> _cell;
  std::shared_ptr<Message> _message;
  std::shared_ptr<bubblepopupRight> _popupmc;
  CellPortrait _profilePic;
};

}  // namespace qf
