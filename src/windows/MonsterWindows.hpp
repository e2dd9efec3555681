#pragma once
// The locker window, as far as its building drives it: placed, scaled
// up, refreshed and ticked. Each shows its state as one text until its art arrives.
#include <memory>
#include <string>

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class MonsterWindowBase : public Sprite {
 public:
  MonsterWindowBase();
  void Center();
  void ScaleUp();
  // The kind shown and its state line.
  virtual void Update() = 0;
  std::shared_ptr<TextField> tText;
  std::string shownID;  // the kind the window shows
  int updates = 0, ticks = 0;  // refreshes so far, for the buildings' contract
};

class CREATURELOCKERPOPUP : public MonsterWindowBase {
 public:
  CREATURELOCKERPOPUP();
  // Shows the locker's chosen kind.
  void Update() override;
  // The once-a-second refresh.
  void Tick();
};

}  // namespace qf
