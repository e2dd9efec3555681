#pragma once
// The chat, as far as the HUD needs it so far: there is no chat server connection yet, so the
// server flags never let chat exist or display and no chat panel is ever made. The panel's
// geometry is here already: the hex map's bottom-left bar stands on the top edge of the chat
// box's background and follows it while the box slides open or closed.
#include <memory>

#include "platform/fx/tween.hpp"

#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

// The part of the panel that slides open and closed; its background's top edge is the top of
// the chat.
class QFNChatBox : public Sprite {
 public:
  std::shared_ptr<Sprite> background;
};

// The chat panel.
class QFNChat : public Sprite {
 public:
  static constexpr double SLIDE_SECONDS = 0.3;

  bool _open = false;  // open rather than folded
  std::shared_ptr<QFNChatBox> chatBox;
  // Slides the chat box to `y` (in the panel); on every step what stands on the chat follows.
  void slideChatBox(double y, double seconds = SLIDE_SECONDS);
  // One step of the slide: the hex map's bottom-left bar re-placed while the map window exists.
  static void chatBoxMoved();
  bool IsConnected() const { return false; }
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  void toggleVisibleB() { position(); }
  void position() {}

 private:
  fx::TweenScope slide_;
};

class Chat {
 public:
  Chat() = delete;
  struct State {
    bool chatInited = false;
    std::shared_ptr<QFNChat> qfnChat;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _chatInited() { return state().chatInited; }
  static std::shared_ptr<QFNChat>& _qfnChat() { return state().qfnChat; }

  static bool flagsShouldChatDisplay() { return false; }
  static bool flagsShouldChatExist() { return false; }
  // Chat may not exist: a panel that is there is hidden and forgotten.
  static void initChat() {
    CallTrace::note("Chat.initChat");
    if (auto& chat = _qfnChat()) {
      chat->hide();
      chat->removeFromParent();
      chat.reset();
    }
    _chatInited() = false;
  }
  static void setChatPosition(const DisplayObjectContainerPtr& parent, double x, double y) {
    const auto& chat = _qfnChat();
    if (!chat || !parent) return;
    parent->addChild(chat);
    chat->setPosition(x, y);
    chat->position();
    chat->show();
  }
};

}  // namespace qf
