#pragma once
// The warning that the portal's raid is coming: the realm's portrait, a card for each row
// (at most five, two rows of one kind make two cards) with its count, name and a description
// bubble on pointing, and the one control, engage, which starts the raid and closes it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "rendering/ImageCache.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/bubblepopup.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_ATTACKPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_ashdeepemerge_aiattack";
  static constexpr const char* kPortrait = "popups/portrait_zoviza.png";
  static constexpr int kCards = 5;
  static std::shared_ptr<ASHDEEP_EMERGENCE_ATTACKPOPUP> create(std::vector<RaidSpawnRow> rows);

  void setup() override;
  // Centres the window on the screen.
  void Resize();
  // A monster icon from the image cache, smoothed into the card holder given first in extra.
  static void IconLoaded(const std::string& key, const Picture& picture, const ImageCache::Extra& extra);

  std::vector<RaidSpawnRow> _attackArray;
  std::array<clips::LibraryClipPtr, kCards> _clips;
  std::array<std::shared_ptr<bubblepopup3>, kCards> _descriptions;

  std::shared_ptr<Button> bAction() const { return child<Button>("bAction"); }
  clips::ImageSlotPtr mcImage() const { return child<clips::ImageSlot>("mcImage"); }
  std::shared_ptr<TextField> tTitle() const { return child<TextField>("tTitle"); }
  std::shared_ptr<TextField> tName() const { return child<TextField>("tName"); }
  // Card 1 to 5, or none once the rows left it out.
  clips::LibraryClipPtr card(int n) const { return findChild<clips::LibraryClip>("c" + std::to_string(n)); }

 private:
  // Fills the cards from the rows; runs when the window is put on the screen.
  void Show();
  void FillCard(std::size_t index);
  void Engage();
  bool filled_ = false;
  bool engaged_ = false;
};

}  // namespace qf
