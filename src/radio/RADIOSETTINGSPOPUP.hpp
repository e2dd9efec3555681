#pragma once
// The radio's settings window: the two notice boxes, the address and the save button.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class Checkbox;
class TextField;

class RADIOSETTINGSPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "RADIOSETTINGSPOPUP_CLIP";
  static std::shared_ptr<RADIOSETTINGSPOPUP> Create();

  // With reset, the running save is forgotten first; then the button shows whether one runs.
  void bSaveToggle(bool reset = false);
  // The close request: asks first about unsaved changes, or about having no notices.
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();
  // The save button's click.
  void Save();

  std::shared_ptr<Checkbox> cbNews() const { return news_; }
  std::shared_ptr<Checkbox> cbAttack() const { return attack_; }
  std::shared_ptr<TextField> tEmailInput() const;
  std::shared_ptr<Button> bSave() const;
  bool changed() const { return changed_; }

 private:
  void fill();
  void send(const value::Json& record);

  std::shared_ptr<Checkbox> news_, attack_;
  bool changed_ = false;
  bool inputTouched_ = false;
};

}  // namespace qf
