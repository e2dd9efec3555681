#pragma once
// The save and load popups, as far as the controller needs them so far: the slot list they
// show, the choice they send (a transfer event) and their close event. Their rows and
// prompts come with the popups themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BasePlannerSlotPopup : public Sprite {
 public:
  static constexpr const char* CLOSE = "close";
  void updateList(const std::vector<BaseTemplate>& list) { list_ = list; }
  const std::vector<BaseTemplate>& list() const { return list_; }
  void clear() {}
  // The player's choice of a slot (and, saving, the name typed in its row).
  void choose(std::uint32_t slot, const std::string& name = "");
  void close();

 protected:
  explicit BasePlannerSlotPopup(std::string transferType) : transferType_(std::move(transferType)) {}

 private:
  std::string transferType_;
  std::vector<BaseTemplate> list_;
};

class BasePlannerSavePopup : public BasePlannerSlotPopup {
 public:
  BasePlannerSavePopup();
};

class BasePlannerLoadPopup : public BasePlannerSlotPopup {
 public:
  BasePlannerLoadPopup();
};

}  // namespace qf
