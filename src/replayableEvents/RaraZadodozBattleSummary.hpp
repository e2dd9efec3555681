#pragma once
// The window after an attack counted for Rara Zadodoz: a win or lose picture, the points
// earned and a button back to the world map. It is pushed on the popup queue, which closes it.
#include <memory>

#include "platform/clips/library_clip.hpp"

namespace qf {

class RaraZadodozBattleSummary {
 public:
  static constexpr const char* kArt = "RaraZadodozBattleSummary_CLIP";
  static constexpr const char* k_winImageURL = "events/rarazadodoz/rarazadodoz_win.jpg";
  static constexpr const char* k_loseImageURL = "events/rarazadodoz/rarazadodoz_lose.jpg";

  RaraZadodozBattleSummary(bool victory, double points);

  const std::shared_ptr<clips::LibraryClip>& graphic() const { return m_graphic; }

 private:
  std::shared_ptr<clips::LibraryClip> m_graphic;
};

}  // namespace qf
