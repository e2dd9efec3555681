#pragma once
// Portrait addresses as the map cards work them out: the picture service at a fixed address
// and the image root on the devserver. Returns the image root.
#include <string>

#include "platform/core/settings.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"
#include "support/devserver_process.hpp"

namespace qf::test {

inline std::string usePictureService(DevServer& server) {
  auto& extra = GameContext::current().settings().extra;
  if (!extra.is_object()) extra = value::Json::object();
  extra["profilePictureUrl"] = "https://pictures.example";
  ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  return ImageCache::prependImagePath();
}

}  // namespace qf::test
