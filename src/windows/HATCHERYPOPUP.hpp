#pragma once
// The hatchery window and the control centre window: their contract with the buildings
// (queuing pays the monster, removing one refunds it, finish-now asks first), drawn for
// now as one text listing the queue and the price.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "buildings/BuildingHandle.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class BUILDING13;
class BUILDING16;
class HatcheryBase;

class HatcheryWindowBase : public Sprite {
 public:
  HatcheryWindowBase();
  // Removes one monster from the stack at the index, refunding its full price.
  void RemoveFromStack(std::size_t index);
  void Center();
  void ScaleUp();
  // The queue listing and the price.
  virtual void Update();
  std::shared_ptr<TextField> tQueue;

 protected:
  virtual HatcheryBase* building() const = 0;
  // The finish button: housing-full text at no price, the Radud offer when short, else the
  // confirmation whose answer runs `finish`.
  void confirmFinish(std::function<void()> finish, const char* fullKey);
  // Pays a monster's price from the purse of its kind; false (with the shortage text) when short.
  static bool payFor(const std::string& id);
  static void refund(const std::string& id);
};

class HATCHERYPOPUP : public HatcheryWindowBase {
 public:
  void Setup(BFOUNDATION& hatchery);
  // One monster of an unlocked kind joins the queue; false when refused.
  bool AddMonster(const std::string& id);
  // Takes the monster in production out, refunded, and starts the next.
  void RemoveInProduction();
  void Finish();
  BUILDING13* hatchery() const;

 protected:
  HatcheryBase* building() const override;

 private:
  BuildingHandle hatchery_;
};

class HATCHERYCCPOPUP : public HatcheryWindowBase {
 public:
  void Setup();
  bool AddMonster(const std::string& id);
  // The per-hatchery stop button: its monster in production refunded, the hatchery reset.
  void StopHatchery(BUILDING13& hatchery);
  void Finish();

 protected:
  HatcheryBase* building() const override;
};

// The building menu's button of a hatchery or the control centre: "btn_openhcc" while a
// control centre stands (or on the centre itself), else "btn_viewhatchery" ("btn_viewincubator"
// on Ashdeep yards); its press opens that window.
std::string hatcheryMenuButton(const BFOUNDATION& building);
void pressHatcheryMenuButton(BFOUNDATION& building);

}  // namespace qf
