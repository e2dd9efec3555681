/*
 * Builds a picture address by putting a player's id into the address text from the settings.
 */
#include "ui/social_picture.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/settings.hpp"
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

std::string socialPictureAddress(double socialId) {
  const value::Json& extra = GameContext::current().settings().extra;
  if (!extra.is_object() || !extra.contains("socialPictureUrl") || !extra["socialPictureUrl"].is_string())
    return "";
  std::string url = extra["socialPictureUrl"].get<std::string>();
  // Written as !(socialId > 0) so that NaN is turned away too; the floor test rejects fractions
  // such as 12.5.
  if (url.empty() || !(socialId > 0) || socialId != std::floor(socialId)) return "";
  char id[32];
  std::snprintf(id, sizeof id, "%.0f", socialId);
  const auto at = url.find("{id}");
  if (at == std::string::npos) return url + id;
  // The 4 is the length of "{id}"; only its first occurrence is replaced.
  return url.replace(at, 4, id);
}

}  // namespace qf
