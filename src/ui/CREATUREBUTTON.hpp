#pragma once
// The rows of the attack's flinger panel, one per monster kind and per champion the attacker
// can fling. A creature row loads the flinger bucket with "+" and "-" (held, they repeat); a
// champion row sends the champion or takes it back, and calls a flung one back. When the yard
// is only scouted the rows show without their buttons.
// The top bar's attack panel makes and places them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Button;
class bubblepopup3;
struct CreatureRow;

// What both rows share: the id, the background's labelled frame, the description bubble.
class FlingerRow : public Sprite {
 public:
  static constexpr double kWidth = 170, kHeight = 50;
  static constexpr double kBubbleX = 190, kBubbleY = 26;
  ~FlingerRow() override;
  virtual void Update() = 0;
  const std::string& creatureID() const { return _creatureID; }
  // "bg" or "full" followed by the row's parity digit.
  const std::string& bgFrame() const { return bgFrame_; }
  const std::shared_ptr<TextField>& txtName() const { return _txtName; }
  void Over();
  void Out();

  std::string _creatureID;
  std::shared_ptr<bubblepopup3> _description;

 protected:
  void buildRow(int slot, const std::string& nameHtml, const std::string& pictureKey, const std::string& description,
                const std::shared_ptr<DisplayObjectContainer>& panel);
  void showBackground(bool full);
  void hover(const DisplayObjectPtr& target);
  std::shared_ptr<Sprite> _bg, _picture;
  std::shared_ptr<TextField> _txtName;
  int parity_ = 1;

 private:
  std::string bgFrame_;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, ListenerId>> hooks_;
};

class CREATUREBUTTON : public FlingerRow {
 public:
  static std::shared_ptr<CREATUREBUTTON> create(const std::string& id, int slot,
                                                const std::shared_ptr<DisplayObjectContainer>& panel);
  ~CREATUREBUTTON() override;
  // The counts, "+" and the background.
  void Update() override;
  void More();
  void Less();
  void MoreTick();
  void LessTick();
  void MoreTickB();
  void LessTickB();
  // Stops a hold.
  void Clear();

  // The name text's point size: smaller for long names.
  static int nameSize(const std::string& name);

  const std::shared_ptr<TextField>& countText() const { return _txtNumber; }
  const std::shared_ptr<Button>& plus() const { return _bMore; }
  const std::shared_ptr<Button>& minus() const { return _bLess; }

  const CreatureRow* _creatureData = nullptr;
  int _tick = 0;
  int m_index = 0;

 private:
  void construct(int slot, const std::shared_ptr<DisplayObjectContainer>& panel);
  void hold(bool more);
  bool pointerOff(const Button& b) const;
  std::shared_ptr<TextField> _txtNumber;
  std::shared_ptr<Button> _bMore, _bLess;
  ListenerId frameHook_;
};

class CHAMPIONBUTTON : public FlingerRow {
 public:
  static constexpr int MAX_ICON_LEVEL = 6;
  static std::shared_ptr<CHAMPIONBUTTON> create(const std::string& id, int level, int index, int slot,
                                                const std::shared_ptr<DisplayObjectContainer>& panel);
  // Once flung, "send" is off for the rest of the attack.
  void Update() override;
  void Send();
  // Takes a loaded champion out of the bucket; the label goes back to "btn_send".
  void deSelectSend();
  void Retreat();

  const std::shared_ptr<Button>& send() const { return _bSend; }
  const std::shared_ptr<Button>& retreat() const { return _bRetreat; }

  int _level = 1;
  int _index = 0;
  bool _sent = false;

 private:
  void construct(int level, int slot, const std::shared_ptr<DisplayObjectContainer>& panel);
  bool flung() const;
  std::shared_ptr<Button> _bSend, _bRetreat;
};

}  // namespace qf
