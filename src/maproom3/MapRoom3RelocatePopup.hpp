#pragma once
// The hex map's move of the main yard, opened from the town hall: the player's friends with
// their level, world and home coordinates, each with a button to move beside them, and a move
// to a place the server picks. A confirmed move asks the server, which answers with the
// address of the new map header; the hex map is then built anew from it and the home yard is
// loaded again. One window a game; each showing asks for the friends afresh.
#include <memory>
#include <optional>
#include <vector>

#include "maproom3/MapRoom3FriendData.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class MapRoom3RelocatePopupDisplayList;

class MapRoom3RelocatePopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "MapRoom3RelocateMainYardPopup";
  static constexpr const char* k_RELOCATE_BUTTONINFO = "btn_relocateYard";
  static constexpr int k_MAX_FRIEND_ITEMS_TO_DISPLAY = 6;
  static constexpr const char* kRelocationRefused =
      "Error relocating main base, MapRoom3RelocatePopup::OnRelocationSuccessful";
  static constexpr const char* kRelocationFailed = "Error relocating main base, MapRoom3RelocatePopup::OnRelocationFailed";

  // The window, made (and its texts set) on first use.
  static MapRoom3RelocatePopup& instance();
  static std::shared_ptr<MapRoom3RelocatePopup> window();

  // Queues the window and asks for the friends; nothing while it is showing.
  void Show();
  // Closes it and drops the list; nothing while it is not showing.
  void Hide() override;
  bool offersHide() const override { return true; }
  // Asks the player to confirm a move beside the friend of that user id, or to a place the
  // server picks for -1; the server flag "nwm_relocate" chooses the question (0 or 1, as
  // text or number); any other value offers no move.
  void Relocate(int userId = -1);

  bool m_IsShowing = false;
  const std::vector<std::shared_ptr<MapRoom3FriendData>>* loadedFriendData() const {
    return m_LoadedFriendData ? &*m_LoadedFriendData : nullptr;
  }
  const std::shared_ptr<MapRoom3RelocatePopupDisplayList>& displayList() const { return m_DisplayList; }
  std::shared_ptr<Button> randomButton() const;
  std::shared_ptr<Sprite> contentsContainer() const;

  void setup() override;

 private:
  void friendsArrived(const value::Json& reply);
  void confirmed(int userId);
  static void relocationAnswered(const value::Json& reply);
  static void relocationFailed();

  std::optional<std::vector<std::shared_ptr<MapRoom3FriendData>>> m_LoadedFriendData;
  std::shared_ptr<MapRoom3RelocatePopupDisplayList> m_DisplayList;
  // The friend request of the current showing; hiding detaches it, so a late list is dropped.
  URLLoaderApi m_FriendLoader;
  ListenerId m_OnRandom;
};

}  // namespace qf
