#pragma once
// The champion promotion the hosting page asks for, from its address parameters.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MarketingRecapture {
 public:
  static constexpr std::uint32_t k_POPUP_VEDAR = 1;
  static constexpr std::uint32_t k_POPUP_RURID = 2;
  static constexpr std::uint32_t k_POPUP_DUDAD = 3;
  static constexpr std::uint32_t k_POPUP_VAVEVI = 4;

  static MarketingRecapture& instance() { return GameContext::current().service<MarketingRecapture>(); }
  // An empty text does nothing; otherwise a present, non-zero `champpopup` becomes champPopup.
  // A text that is not JSON is logged and ignored.
  void importData(const std::string& text);

  std::uint32_t champPopup = 0;
  // The same wish as first read (absent until one is set), for the readers that ask so.
  std::optional<int> champpopup;
};

}  // namespace qf
