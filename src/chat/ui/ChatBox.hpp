#pragma once
// The chat window at the bottom left: closed, open and maximised heights with 0.5 s changes,
// the chat switch that disconnects and reconnects, the kept lines (at most 40) with their
// stripes and the ignore button on other players' lines, and the input field. The window
// shows what the panel (QFNChat) pushes and reads and writes a few of the panel's members.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ui/IChatDisplay.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

// What a line knows of itself.
struct ChatMsgData {
  std::string msg;
  std::optional<std::string> username;  // cut from the name prefix; none without one
  std::optional<std::string> userid;
  std::optional<std::string> msgtype;
};

// One shown line: its text, background stripe and ignore button.
class Button;
class ScrollSet;

class ChatBoxMsg : public Sprite {
 public:
  static std::shared_ptr<ChatBoxMsg> create(ChatMsgData data, bool own,
                                            const std::optional<std::string>& namePrefix = std::nullopt);
  ChatMsgData msgData;
  bool isOwnMessage = false;
  std::shared_ptr<TextField> txt;
  std::shared_ptr<Clip> bg;
  std::shared_ptr<Clip> ignoreBtn;
  int bgFrame = 1;         // 1 and 2 alternate, 3 for the player's own line
  int ignoreBtnFrame = 1;  // 1 ignore, 2 unignore
  // Rolling over: the button for another player's line, as the ignore list allows.
  void rollOver();
  void rollOut();
  // The bubble over the button: ignore, or unignore on an ignore-list line.
  void buttonOver();
  // Pressing the button: ignore the sender, or unignore on an ignore-list line.
  void pressIgnore();
};

// The lines as text: kept, at most 40, rendered as the output field's HTML.
class AbstractChatBox : public Sprite, public IChatDisplay {
 public:
  static constexpr std::size_t MAX_LINES = 40;

  void clearChat() override;
  void init() override {}
  void push(const std::string& line, const std::optional<std::string>& namePrefix = std::nullopt,
            const std::optional<std::string>& userId = std::nullopt,
            const std::optional<std::string>& kind = std::nullopt, bool keepAll = false) override;
  void update() override {}
  std::string inputText() const override;
  void clearInputText() override;

  const std::vector<std::string>& chats() const { return _chats; }
  virtual std::shared_ptr<TextField> input() const { return nullptr; }
  virtual std::shared_ptr<TextField> output() const { return nullptr; }

 protected:
  std::vector<std::string> _chats;
};

class ChatBox : public AbstractChatBox {
 public:
  static constexpr double CHANGE_SECONDS = 0.5;
  static constexpr int WIDTH = 380;

  // The heights of the three states, relative to the window's origin.
  struct Heights {
    double panel, screen, visible, scroll, inputBar;
    bool inputShown;
  };
  static constexpr Heights CLOSED{0, 114, 105, 30, 27, false};
  static constexpr Heights OPEN{-178, 240, 136, -148, -12, true};
  static constexpr Heights MAXIMISED{-500, 470, 458, -470, -12, true};

  enum class Trigger { Apply, Arrow, Switch };

  // A window with its frame, message area and input bar.
  static std::shared_ptr<ChatBox> create();

  void clearChat() override;
  void init() override;
  void push(const std::string& line, const std::optional<std::string>& namePrefix = std::nullopt,
            const std::optional<std::string>& userId = std::nullopt,
            const std::optional<std::string>& kind = std::nullopt, bool keepAll = false) override;
  void update() override;

  // Empties the input field and shows (true) or hides the input bar.
  void EnableInput(bool enabled);
  // The window can no longer send, for the rest of its life.
  void disableChatBoxForAB();
  bool sendingDisabled() const { return sendingDisabled_; }

  // The one hover bubble at a time: shown right-anchored at (x, y) in the parent with a
  // nudge to the left, its text replaced, or removed.
  static void PopupShow(double x, double y, const std::string& text, const DisplayObjectContainerPtr& parent);
  static void PopupUpdate(const std::string& text);
  static void PopupHide();
  static std::shared_ptr<Sprite> popup();
  // The badge stays hidden: the window counts no unread lines.
  void UpdateAlert() {}
  void ClearAlert() {}

  // The arrow's press, the switch's press and the apply step.
  void toggleHide(Trigger trigger = Trigger::Apply);
  void OnChatDisableClick(bool pressed = true);
  // A view whose lower ground the player must reach folds the window to its header; the
  // arrow opens it again. The player's own state (`_open`, "chatmin", the switch) stays.
  void foldForView(bool folded);
  bool foldedForView() const { return viewFolded_; }
  void ResizeWindow();
  void ResizeMessages();
  void Skin();
  void UpdateChatStatus();

  std::shared_ptr<TextField> input() const override { return input_; }
  std::shared_ptr<TextField> output() const override { return output_; }
  const std::shared_ptr<Sprite>& inputbar() const { return inputbar_; }
  const std::vector<std::shared_ptr<ChatBoxMsg>>& history() const { return _chatHistory; }
  const std::shared_ptr<Clip>& arrowUp() const { return arrowUp_; }
  const std::shared_ptr<Clip>& mcToggle() const { return mcToggle_; }
  const std::shared_ptr<Clip>& mcScreen() const { return mcScreen_; }
  const std::shared_ptr<Sprite>& mcMask() const { return mcMask_; }
  const std::shared_ptr<ScrollSet>& scrollBar() const { return scroll_; }
  // The lines' container inside the masked shell.
  const std::shared_ptr<Sprite>& messages() const { return messages_; }
  const std::shared_ptr<Button>& sendButton() const { return send_; }
  // The switch's look: "close", "on" or "wait" and the skin number.
  const std::string& switchFrame() const { return switchFrame_; }

  bool _enabled = true;
  bool _maximized = false;
  bool _animating = false;
  int _skinTag = 1;
  int _chatWidth = 0;
  // The panel frame; its top edge is the top of the chat.
  std::shared_ptr<Sprite> background;
  // The display asset, ChatBox_CLIP.
  std::shared_ptr<Sprite> asset;

  // The username a name prefix gives: from its first "[" to the character before the first
  // "<" after it, that character left out; empty without either.
  static std::string usernameOf(const std::string& prefix);

 private:
  void animateTo(const Heights& to);
  void heightChangeDone();
  void layOutHeights(const Heights& h);
  static double scrollY(const Heights& h);

  std::vector<std::shared_ptr<ChatBoxMsg>> _chatHistory;
  std::shared_ptr<Sprite> messages_;
  std::shared_ptr<TextField> output_;
  std::shared_ptr<TextField> input_;
  std::shared_ptr<Sprite> inputbar_;
  std::shared_ptr<Clip> arrowUp_;
  std::shared_ptr<Clip> mcToggle_;
  std::shared_ptr<Clip> mcScreen_;
  std::vector<std::shared_ptr<Clip>> skinned_;
  std::shared_ptr<Sprite> mcMask_;
  std::shared_ptr<ScrollSet> scroll_;
  std::shared_ptr<Button> send_;
  std::string switchFrame_ = "close1";
  bool viewFolded_ = false;
  bool sendingDisabled_ = false;
  bool inputEnabled_ = false;
  fx::TweenScope tweens_;
};

}  // namespace qf
