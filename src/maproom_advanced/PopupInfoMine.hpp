#pragma once
// The card of one of the player's own cells on the second-generation map: owner, place,
// height and its bonuses, the monsters housed there, and the buttons that open the yard,
// move monsters from it, move the main yard onto it, invite a friend beside it (or take the
// invitation back) and bookmark it. A tip line with an arrow explains the button pointed at.
// The map window builds one and refills it for each cell.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/tween.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class MapRoomCell;
class Message;
class ScrollSet;
class Sprite;

class PopupInfoMine : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupInfoMine_CLIP";
  static std::shared_ptr<PopupInfoMine> Create();

  void Setup(const std::shared_ptr<MapRoomCell>& cell);
  // The invitation button, the monster list and the transfer button, afresh.
  void Update();
  // The frame's close.
  void Hide() override;
  bool offersHide() const override { return true; }
  // An invitation was just sent for the cell shown last.
  void PendingInvite();
  void Cleanup();

  // The click actions.
  void Open();
  void StartTransferM();
  void Relocate();
  void ShowInviteMigrate();
  void RevokeInvitation();
  void Bookmark();
  // The tip of a button by its tip name ("open", "monsters", "bookmark", "relocateme", "invitemigrate").
  void ButtonInfo(const std::string& name);

  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  bool hasMonsters() const { return _hasMonsters; }
  bool bookmarked() const { return _bookmarked; }
  const std::shared_ptr<Message>& message() const { return _message; }
  const std::shared_ptr<Sprite>& monsterRows() const { return _mcMonsters; }
  std::shared_ptr<Button> button(const char* name) const;

  void setup() override;

 private:
  void wire(const char* name, void (PopupInfoMine::*action)(), const char* tip);
  void pointArrowAt(const std::shared_ptr<Button>& button);
  bool ownsOutposts() const;
  static void revokeAnswered(const std::weak_ptr<PopupInfoMine>& popup, const std::shared_ptr<MapRoomCell>& cell,
                             const value::Json& reply);

  std::shared_ptr<MapRoomCell> _cell;
  std::shared_ptr<Sprite> _mcMonsters;
  std::shared_ptr<Message> _message;
  bool _hasMonsters = false;
  bool _bookmarked = false;
  std::shared_ptr<ScrollSet> _scroller;
  fx::TweenScope tweens_;
};

}  // namespace qf
