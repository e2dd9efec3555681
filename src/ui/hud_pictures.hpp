#pragma once
// Fills the picture slots of a HUD clip from the image cache.
#include <memory>
#include <string>

#include "platform/clips/image_slot.hpp"
#include "platform/display/display_object.hpp"

namespace qf::hud {

// Asks for the picture of one slot (key given, or the slot's own) and shows it on arrival,
// scaled to the slot; nothing when the slot is gone by then.
void fillSlot(const clips::ImageSlotPtr& slot, const std::string& key = "");
// Every slot below the container that names a picture.
void fillSlots(const DisplayObjectContainer& root);

}  // namespace qf::hud
