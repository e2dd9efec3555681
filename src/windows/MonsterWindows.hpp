#pragma once
// The academy and lab windows, as far as their buildings drive them: placed, scaled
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

class ACADEMYPOPUP : public MonsterWindowBase {
 public:
  ACADEMYPOPUP();
  void Update() override;
};

class MONSTERLABPOPUP : public MonsterWindowBase {
 public:
  MONSTERLABPOPUP();
  // Shows that kind.
  void Setup(const std::string& id);
  void Update() override;
  void Tick();
};

}  // namespace qf
