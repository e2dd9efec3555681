#pragma once
// The compose window's recipient picker: the chosen contact's line with its picture, and a
// list of contacts that drops below it, scrolls, and jumps to a name by its first letter. In
// the "all" mode it lists every listed contact; in "map2friends" the friends who play on the
// second-generation map, asked of the server once until ClearContacts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mailbox/MailPictures.hpp"
#include "mailbox/model/Contact.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class ScrollSet;

class FriendPickerItem : public Sprite {
 public:
  static constexpr const char* kArt = "FriendPickerItem_CLIP";
  explicit FriendPickerItem(Contact::Ptr contact);
  // An item on display, answering the pointer.
  static std::shared_ptr<FriendPickerItem> make(Contact::Ptr contact);
  // Loads the contact's picture once.
  void shouldLoadImage();
  std::string toString() const { return name_str; }

  Contact::Ptr data;
  std::string name_str;
  std::string idleFrame;  // "green" for a friend, "gray" otherwise
  clips::LibraryClipPtr mc;

 private:
  bool m_Asked = false;
  GamePictureLoader loader;
};

class FriendPicker {
 public:
  static constexpr const char* kArt = "FriendPicker_CLIP";
  static constexpr double kItemSpacing = 60;
  static constexpr double kPictureSide = mail::kPictureSide;
  using Item = std::shared_ptr<FriendPickerItem>;

  explicit FriendPicker(std::string mode = "all");
  ~FriendPicker();
  FriendPicker(const FriendPicker&) = delete;
  FriendPicker& operator=(const FriendPicker&) = delete;

  // The friends on the second-generation map, the friends-only mode's cache for the run.
  static std::vector<Contact::Ptr>& _contacts();
  static void ClearContacts() { _contacts().clear(); }
  // The shown name: the first name in capitals, and the last name's initial when the last
  // name is longer than 2 characters.
  static std::string shownName(const Contact& contact);

  // Fixes the recipient: the list can no longer open.
  void preloadSelection(const Contact::Ptr& contact);
  Contact::Ptr getCurrentData() const { return currentSelection ? currentSelection->data : nullptr; }
  Contact::Ptr selected() const { return getCurrentData(); }
  std::string selectedName() const { return currentSelection ? shownName(*currentSelection->data) : ""; }
  void setData(const Item& item);
  // A click on the line: opens the list, or closes it when open.
  void open();
  void close();
  void onItemDown(const Item& item) { setData(item); }
  void onItemOver(const Item&) {}
  void onItemOut(const Item&) {}
  // A key while the list is open: a letter scrolls to the first name it starts.
  void typeAhead(int keyCode);

  bool isOpen() const { return m_Open; }
  bool fixedRecipient() const { return m_Fixed; }
  // The strip of items as shown.
  const std::shared_ptr<Sprite>& list() const { return strip; }
  // The picture shown for the chosen contact, or none.
  const DisplayObjectPtr& picture() const { return m_Picture; }

  std::vector<Item> pool;
  Item currentSelection;
  std::shared_ptr<Sprite> strip;
  std::shared_ptr<ScrollSet> scroller;
  clips::LibraryClipPtr mc;
  std::function<void()> onChosen;

 private:
  void makePool(const std::vector<Contact::Ptr>& from);
  void showList();
  void fetchFriends();

  std::string m_Mode;
  bool m_Open = false, m_Fixed = false, m_Asking = false;
  DisplayObjectPtr m_Picture;
  GamePictureLoader loader;
  ListenerId m_KeyHook;
  std::weak_ptr<DisplayObject> m_KeyStage;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace qf
