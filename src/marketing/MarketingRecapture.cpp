/*
 * Turns the page's JSON parameters into the champion popup wish, kept in two fields.
 */
#include "marketing/MarketingRecapture.hpp"

#include "platform/core/json.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

void MarketingRecapture::importData(const std::string& text) {
  if (text.empty()) return;
  value::Json data;
  try {
    data = json::decode(text);
  } catch (const json::DecodeError&) {
    LOGGER::Log("err", "MarketingRecapture.importData: the page parameters are not JSON");
    return;
  }
  if (!data.is_object() || !data.contains("champpopup")) return;
  const double wish = value::toNumber(data["champpopup"]);
  // A missing or zero wish leaves both fields alone, so a later import cannot clear an earlier
  // one.
  if (wish == 0) return;
  champPopup = value::toUint32(wish);
  champpopup = static_cast<int>(champPopup);
}

}  // namespace qf
