#pragma once
// The attack HUD's flinger part, until the attack layout of the top bar comes: the attack
// clock and the loot so far as text, and a button per creature kind ("+" and "-", held for a
// repeat) and per champion ("btn_send", then "btn_hold") that load the flinger's bucket.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Button;

// A press that repeats while held with the pointer on the button: at the press, on the
// thirteenth displayed frame after it and every second frame after that.
class HeldRepeat {
 public:
  static constexpr int kFirstRepeatFrame = 13, kRepeatEvery = 2;
  HeldRepeat(const std::shared_ptr<Button>& button, std::function<void()> action);
  ~HeldRepeat();
  HeldRepeat(const HeldRepeat&) = delete;
  HeldRepeat& operator=(const HeldRepeat&) = delete;
  // One displayed frame while held.
  void frame();
  void release();
  bool held() const { return held_; }

 private:
  std::weak_ptr<Button> button_;
  std::function<void()> action_;
  bool held_ = false, over_ = false;
  int frames_ = 0;
  std::vector<ListenerId> ids_;
  ListenerId frameId_, stageUpId_;
};

class CREATUREBUTTON : public Sprite {
 public:
  static std::shared_ptr<CREATUREBUTTON> create(const std::string& id);
  // The bucket count in red before the available count; "+" only while one is available.
  virtual void Update();
  const std::string& creatureID() const { return _id; }
  const std::shared_ptr<TextField>& countText() const { return _count; }
  const std::shared_ptr<Button>& plus() const { return _plus; }
  const std::shared_ptr<Button>& minus() const { return _minus; }

 protected:
  void construct();
  // The button's rounded face and its two lines of text (name above, counts below).
  void addFace(std::uint32_t fill, double fillAlpha, std::uint32_t line, double lineAlpha);
  std::string _id;
  std::shared_ptr<TextField> _name, _count;
  std::shared_ptr<Button> _plus, _minus;
  std::unique_ptr<HeldRepeat> _plusHeld, _minusHeld;
};

class CHAMPIONBUTTON : public CREATUREBUTTON {
 public:
  static std::shared_ptr<CHAMPIONBUTTON> create(int type);
  void Update() override;
  // Unloads the champion; the label goes back to "btn_send".
  void deSelectSend();
  const std::shared_ptr<Button>& send() const { return _send; }
  bool _sent = false;

 private:
  void construct(int type);
  void toggle();
  int _type = 0;
  std::shared_ptr<Button> _send;
};

class UI_ATTACKBAR : public Sprite {
 public:
  static std::shared_ptr<UI_ATTACKBAR> Create();
  // Once a game second and after each change of the bucket.
  void Update();
  void Resize();
  const std::shared_ptr<TextField>& countdownText() const { return _countdownText; }
  const std::shared_ptr<TextField>& lootText() const { return _lootText; }

  std::vector<std::shared_ptr<CREATUREBUTTON>> _creatureButtons;

 private:
  void rebuildButtons();
  std::vector<std::string> shownIDs_;
  std::shared_ptr<TextField> _countdownText, _lootText;
  std::shared_ptr<Sprite> _buttons;
};

}  // namespace qf
