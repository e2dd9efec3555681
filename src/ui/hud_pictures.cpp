/*
 * Walks a display tree and asks the image cache for each slot's picture, which a callback puts
 * into the slot on arrival.
 */
#include "ui/hud_pictures.hpp"

#include "rendering/ImageCache.hpp"

namespace qf::hud {

void fillSlot(const clips::ImageSlotPtr& slot, const std::string& key) {
  const std::string& wanted = key.empty() ? slot->imageKey() : key;
  if (wanted.empty()) return;
  // The callback holds the slot weakly, so a pending request does not keep a removed slot alive.
  std::weak_ptr<clips::ImageSlot> weak = slot;
  ImageCache::GetImageWithCallBack(wanted, ImageCache::Plain([weak](const std::string&, const Picture& p) {
                                     if (const auto s = weak.lock(); s && p) s->setPicture(p, true);
                                   }));
}

void fillSlots(const DisplayObjectContainer& root) {
  for (const DisplayObjectPtr& c : root.children()) {
    // The walk does not look for further slots inside a slot.
    if (auto slot = std::dynamic_pointer_cast<clips::ImageSlot>(c)) {
      fillSlot(slot);
    } else if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(c)) {
      fillSlots(*inner);
    }
  }
}

}  // namespace qf::hud
