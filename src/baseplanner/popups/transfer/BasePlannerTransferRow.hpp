#pragma once
// One slot of a slot popup: its number, the name of the template it holds (which a save row
// lets the player edit) and the transfer button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/clips/library_clip.hpp"

namespace qf {

class Button;
class TextField;

class BasePlannerTransferRow : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "BasePlannerTransferRow_CLIP";
  static constexpr int kMaxNameCharacters = 15;
  static std::shared_ptr<BasePlannerTransferRow> create(std::optional<BaseTemplate> slotTemplate, std::uint32_t slot);

  std::uint32_t slot = 0;
  std::optional<BaseTemplate> slotTemplate;

  bool isEditing() const { return _isEditing; }
  void isEditing(bool on);
  bool canEdit() const { return canEdit_; }
  void canEdit(bool on) { canEdit_ = on; }
  void disable();
  bool disabled() const { return disabled_; }
  void clickedTransfer();
  std::string name() const;
  std::shared_ptr<TextField> nameField() const;
  std::shared_ptr<Button> transferButton() const;

 private:
  void wire();
  void unwire();
  bool _isEditing = false, canEdit_ = true, disabled_ = false;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, ListenerId>> hooks_;
};

}  // namespace qf
