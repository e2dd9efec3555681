#pragma once
// The visitor panel at the bottom right of every yard that is not in build mode: the return
// (open-map, end-attack) button, the attack button of a world-map cell, and in help mode the
// host's buildings that can still be helped.
#include <functional>
#include <memory>
#include <optional>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;
class Button;
class Maproom3AttackCostPopup;
class Sprite;

// A building of the help list: frame = the building's type, a tick once helped.
class button_buildings : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "button_buildings";
  static std::shared_ptr<button_buildings> create();
  // Shows the building type's frame and its thumbnail.
  void showType(int type);
  clips::LibraryClipPtr mcTick() const { return child<clips::LibraryClip>("mcTick"); }
};

class UI_VISITOR : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_VISITOR_CLIP";
  static constexpr double kPlainWidth = 100;

  // The panel of the loaded yard: labels, buttons and handlers by mode and map; then Update.
  static std::shared_ptr<UI_VISITOR> Create();

  // The current panel's visible clip and its help list (the map tutorial points at mc's
  // bAttack).
  static clips::LibraryClipPtr& mc();
  static std::shared_ptr<Sprite>& _helpButtons();
  // The help list's click on a building: the camera moves to it and it is selected without
  // its window.
  static std::function<void()> Focus(BFOUNDATION& building);
  // The load reply says the player's level may not attack this yard.
  static bool isLevelLimited();

  // The return, open-map or end-attack button.
  void ReturnCB();
  // The attack button on the third- and on the second-generation map.
  void AttackMR3();
  void Attack();
  // Once a game second outside build mode and on every resize.
  void Update();
  void Resize();

  std::shared_ptr<Button> bReturn() const;
  std::shared_ptr<Button> bAttack() const;
  clips::LibraryClipPtr mcBG() const;

  std::optional<Rect> m_oldScreen;
  std::shared_ptr<Maproom3AttackCostPopup> attackCostPopup;

 private:
  void construct();
  void loadAttack(const value::Json& payment);
  void setBackgroundWidth(double width);
  void rebuildHelpList();
};

}  // namespace qf
