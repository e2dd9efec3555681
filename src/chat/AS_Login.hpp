#pragma once
// The chat login: a password the chat server can check without a shared secret travelling,
// built from a random number, the user's name and a salt and modulus both sides are given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "chat/IAuthenticationSystem.hpp"
#include "chat/wire/ChatWire.hpp"

namespace qf {

struct Settings;

// The salt and modulus shared with the chat server: the config keys "chatSalt" and
// "chatModulus". No built-in value: without both, no chat login can be made.
struct ChatSecret {
  std::string salt;
  std::int64_t modulus = 0;  // > 0
  static std::optional<ChatSecret> fromSettings(const Settings& settings);
};

class AS_Login : public IAuthenticationSystem {
 public:
  // A real number in [0, 1).
  using Draw = std::function<double()>;

  // The secret from the game's settings, its salt followed by the player's login key from the
  // yard load; the numbers from the chat's own random stream.
  AS_Login(UserRecord user, const std::string& loginKey);
  AS_Login(UserRecord user, std::optional<ChatSecret> secret, Draw draw);

  // False, with nothing prepared, when the secret is not configured.
  bool authenticate() override;
  const UserRecord& User() const override { return user_; }
  const std::optional<std::string>& Password() const { return password_; }
  const std::optional<chat::wire::Params>& Params() const { return params_; }

  // The password for a name, number and secret, as the chat server computes it too.
  static std::string digest(const std::string& salt, const std::string& name, std::int64_t n,
                            std::int64_t modulus);

 private:
  UserRecord user_;
  std::optional<ChatSecret> secret_;
  Draw draw_;
  std::optional<std::string> password_;
  std::optional<chat::wire::Params> params_;
};

}  // namespace qf
