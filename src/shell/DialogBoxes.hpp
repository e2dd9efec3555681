#pragma once
// The error, message and wait boxes, as far as the hub's front doors need them so far: each
// records what it was asked to show; the error box halts the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// A button's callback, called with the button's argument list (null for none).
using MessageAction = std::function<void(const value::Json& args)>;

class ERRORMESSAGE {
 public:
  struct Shown {
    std::string message;
    int type = 0;
  };
  struct State {
    std::vector<Shown> shown;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Shows the error of the kind and halts both clocks.
  void Show(const std::string& message, int type = 0);
};

class MESSAGE {
 public:
  struct Button {
    std::string label;
    MessageAction action;
    value::Json args;
  };
  struct State {
    std::vector<std::shared_ptr<MESSAGE>> shown;
  };
  static State& state() { return GameContext::current().service<State>(); }

  std::string text;
  Button button1, button2;
  bool closable = true;

  void Show(const std::string& message, Button first, Button second, bool withClose) {
    text = message;
    button1 = std::move(first);
    button2 = std::move(second);
    closable = withClose;
  }
};

class PLEASEWAIT {
 public:
  PLEASEWAIT() = delete;
  struct State {
    bool shown = false;
    std::string text;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // A box already shown keeps its text.
  static void Show(const std::string& text) {
    if (state().shown) return;
    state().shown = true;
    state().text = text;
  }
  static void Hide() { state().shown = false; }
};

}  // namespace qf
