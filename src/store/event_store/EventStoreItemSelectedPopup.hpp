#pragma once
// The prize window of the event store (art EventStoreItemSelectedPopupMC): the picture, name,
// description and cost of one prize, with the balance and the purchase button. It sits on the
// top layer over its own screen blocker, outside the popup queue, above the store window.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"

namespace qf {

class Button;
class EventStorePrize;

class EventStoreItemSelectedPopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "EventStoreItemSelectedPopupMC";

  static EventStoreItemSelectedPopup& instance();

  void Show(const std::shared_ptr<EventStorePrize>& prize);
  void Hide();
  // The purchase button's click.
  void Purchase();

  const std::shared_ptr<EventStorePrize>& prize() const { return prize_; }
  std::shared_ptr<Button> purchaseButton() const;
  const std::string& titleImageKey() const { return titleKey_; }
  const std::string& previewImageKey() const { return previewKey_; }

  void setup() override;

 private:
  std::shared_ptr<EventStorePrize> prize_;
  std::string titleKey_, previewKey_;
  ListenerId purchaseClick_;
};

}  // namespace qf
