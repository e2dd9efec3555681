#pragma once
// The chat, as far as the HUD needs it so far: there is no chat server connection yet, so the
// server flags never let chat exist or display and no chat panel is ever made.
#include <memory>

#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

// The chat panel.
class QFNChat : public Sprite {
 public:
  bool _open = false;  // open rather than folded
  bool IsConnected() const { return false; }
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  void toggleVisibleB() { position(); }
  void position() {}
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
