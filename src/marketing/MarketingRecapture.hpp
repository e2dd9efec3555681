#pragma once
// The marketing-recapture record of the start-up parameters: the champion popup wish.
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MarketingRecapture {
 public:
  static MarketingRecapture& instance() { return GameContext::current().service<MarketingRecapture>(); }
  // An empty text does nothing; otherwise keeps `champpopup` as a whole number when present.
  // A text that does not decode raises, as every JSON decode does.
  void importData(const std::string& text) {
    if (text.empty()) return;
    value::Json data = json::decode(text);
    if (data.is_object() && data.contains("champpopup"))
      champpopup = value::toInt32(value::toNumber(data["champpopup"]));
  }
  std::optional<int> champpopup;
};

}  // namespace qf
