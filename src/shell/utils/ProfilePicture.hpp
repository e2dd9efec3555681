#pragma once
// Pictures by full address for the game: the platform's picture loader on the game's one
// HTTP client, and the address of a player's portrait at the social network's
// profile-picture service.
//
// The service's address is the config-file setting "profilePictureUrl" (e.g.
// "https://pictures.example/"); it has no built-in value, and while it is unset no portrait
// is asked for. Its host joins the client's allowed origins (GameContext::http()).
#include <string>
#include <string_view>

#include "platform/core/value.hpp"
#include "platform/picture/picture_loader.hpp"

namespace qf {

// A picture loader that fetches through GameContext::current().http().
class GamePictureLoader : public PictureLoader {
 public:
  bool load(const std::string& url, Loaded onLoaded, Failed onFailed = {});
};

// The setting "profilePictureUrl" with a closing "/", or "" while unset.
std::string profilePictureService();

// The service's address + the id + "/picture". The id comes from another player's record,
// so it is taken only when it is ASCII letters and digits (a number is written in whole
// digits); anything else, or no service, gives "".
std::string profilePictureAddress(std::string_view socialId);
// The same for an id as a record holds it: text, or a whole number.
std::string profilePictureAddressOf(const value::Json& socialId);

}  // namespace qf
