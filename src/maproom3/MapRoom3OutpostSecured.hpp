#pragma once
// The window of a hex-map cell just taken: what the cell brings (from the "takeover" record of
// the attack's save reply) and the ways on, into the new outpost or back to the map. While the
// game tutorial is at its map stages it only sends the player home, moving the tutorial on.
#include <cstdint>
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"

namespace qf {

class Button;

class MapRoom3OutpostSecured : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_outpost_secured";
  // The tutorial stage from which the map stages end; a cell taken before it sets it.
  static constexpr int k_TUTORIAL_STAGE = 120;

  // A new window, set up for the cell type and the record.
  static std::shared_ptr<MapRoom3OutpostSecured> Create(std::uint32_t cellType, const value::Json& takeover);
  using clips::LibraryClip::setup;
  void setup(std::uint32_t cellType, const value::Json& takeover);

  std::shared_ptr<Button> mcEnter() const;
  std::shared_ptr<Button> mcMap() const;

  // The cell type (`EnumYardType`) of the cell taken.
  std::uint32_t m_nCellType = 0;

 private:
  void fillTexts(const value::Json& takeover);
  void pressedMap();
  void pressedEnter();
  bool m_inTutorial = false;
};

}  // namespace qf
