#pragma once
// The slot popups: a framed list of the player's template slots as rows. In the save popup
// the player picks the slot that receives the working template and may rename it; saving into
// a slot that holds a template asks first. In the load popup the player picks the slot whose
// template becomes the working template. They send their choice as a transfer event, and
// close when the player closes them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "ui/frame.hpp"

namespace qf {

class BasePlannerTransferConfirmation;
class BasePlannerTransferRow;

// The popups' art; its frame's close control closes the popup that holds it.
class BasePlannerTransferClip : public clips::LibraryClip, public FramedWindow {
 public:
  std::function<void()> onHide;
  bool offersHide() const override { return true; }
  void Hide() override {
    if (onHide) onHide();
  }
};

class BasePlannerTransferPopup : public Sprite {
 public:
  static constexpr const char* kArt = "BasePlannerTransfer_CLIP";
  static constexpr const char* CLICKED_TRANSFER = "clickTransfer";
  static constexpr const char* CLOSE = "close";
  static constexpr double kRowSpacing = 5, kFrameExtra = 80;

  virtual void updateList(const std::vector<BaseTemplate>& list) = 0;
  virtual void clear() {}
  // The choice as the popup sends it: the slot and, saving, the name typed in its row.
  void choose(std::uint32_t slot, const std::string& name = "");
  void close();
  // What the frame's close control does.
  void Hide() { close(); }
  const std::shared_ptr<BasePlannerTransferClip>& art() const { return mc_; }
  const std::vector<std::shared_ptr<BasePlannerTransferRow>>& rows() const { return _rows; }

 protected:
  // Makes the rows: one per (template or none, disabled) entry, in slot order.
  void showRows(const std::vector<const BaseTemplate*>& templates, const char* buttonKey, bool canEdit,
                std::uint32_t enabledSlots);
  virtual void clickedTransfer(BasePlannerTransferRow& row) = 0;
  virtual const char* transferType() const = 0;
  // Builds the art and titles it.
  void make(const char* titleKey);

  std::vector<std::shared_ptr<BasePlannerTransferRow>> _rows;
  std::shared_ptr<Sprite> _rowsContainer;
  std::shared_ptr<BasePlannerTransferClip> mc_;
};

class BasePlannerSavePopup : public BasePlannerTransferPopup {
 public:
  static std::shared_ptr<BasePlannerSavePopup> create();
  void updateList(const std::vector<BaseTemplate>& list) override;
  void clear() override;
  const std::shared_ptr<BasePlannerTransferConfirmation>& confirmation() const { return _confirmationPopup; }

 protected:
  void clickedTransfer(BasePlannerTransferRow& row) override;
  const char* transferType() const override;

 private:
  void confirmedSave();
  void closeConfirmation();
  std::weak_ptr<BasePlannerTransferRow> _row;
  std::shared_ptr<BasePlannerTransferConfirmation> _confirmationPopup;
};

class BasePlannerLoadPopup : public BasePlannerTransferPopup {
 public:
  static std::shared_ptr<BasePlannerLoadPopup> create();
  void updateList(const std::vector<BaseTemplate>& list) override;

 protected:
  void clickedTransfer(BasePlannerTransferRow& row) override;
  const char* transferType() const override;
};

}  // namespace qf
