/*
 * Builds portrait addresses from a configured service address and a player's id, and loads
 * pictures through the game's HTTP client. An id in a record is first turned into text, then
 * checked, then joined to the service address. An empty string means no address at each stage.
 */
#include "shell/utils/ProfilePicture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/settings.hpp"
#include "shell/GameContext.hpp"

namespace qf {

bool GamePictureLoader::load(const std::string& url, Loaded onLoaded, Failed onFailed) {
  return PictureLoader::load(GameContext::current().http(), url, std::move(onLoaded), std::move(onFailed));
}

std::string profilePictureService() {
  const value::Json& extra = GameContext::current().settings().extra;
  if (!extra.is_object()) return "";
  const auto it = extra.find("profilePictureUrl");
  if (it == extra.end() || !it->is_string()) return "";
  std::string url = it->get<std::string>();
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

namespace {
bool lettersAndDigits(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}
}  // namespace

std::string profilePictureAddress(std::string_view socialId) {
  if (!lettersAndDigits(socialId)) return "";
  std::string service = profilePictureService();
  if (service.empty()) return "";
  return service + std::string(socialId) + "/picture";
}

std::string profilePictureAddressOf(const value::Json& socialId) {
  if (socialId.is_string()) return profilePictureAddress(socialId.get<std::string>());
  // A negative number is refused later, as its minus sign is neither letter nor digit.
  if (socialId.is_number_integer() || socialId.is_number_unsigned()) return profilePictureAddress(socialId.dump());
  if (socialId.is_number_float()) {
    const double d = socialId.get<double>();
    // The negated comparison also catches NaN. The upper bound is 2^53, past which a double can't
    // hold every whole number.
    if (!(d >= 0) || d != std::floor(d) || d > 9.007199254740992e15) return "";
    char id[32];
    // Writes no decimal point or exponent, so 12.0 gives 12; at most 16 digits fit the buffer
    // easily.
    std::snprintf(id, sizeof id, "%.0f", d);
    return profilePictureAddress(std::string_view(id));
  }
  return "";
}

}  // namespace qf
