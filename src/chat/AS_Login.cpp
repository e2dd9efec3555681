/*
 * Prepares a chat login. The settings give a salt and modulus, authenticate draws a number and
 * digests it with the user's name, and the password and parameters are then kept for the chat
 * system to send. Without a usable secret nothing is prepared.
 */
#include "chat/AS_Login.hpp"

#include <charconv>
#include <random>

#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

// A draw below 1 times this, cut to a whole number, gives 0 to 9,999,998: a draw of 0.5 gives
// 4,999,999.
constexpr double kNumberSpan = 9'999'999.0;

// The chat's own stream: a login must not move the simulation's draws.
double chatDraw() {
  static Random stream{std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
  return stream.nextDouble();
}

std::optional<std::int64_t> positiveWhole(const value::Json& v) {
  std::int64_t n = 0;
  if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else if (v.is_string()) {
    const std::string text = v.get<std::string>();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be digits: "12a" stops early, and empty or overflowing text sets ec, so
    // each is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt;
}

}  // namespace

std::optional<ChatSecret> ChatSecret::fromSettings(const Settings& settings) {
  const value::Json& extra = settings.extra;
  if (!extra.is_object() || !extra.contains("chatSalt") || !extra.contains("chatModulus")) return std::nullopt;
  if (!extra["chatSalt"].is_string() || extra["chatSalt"].get<std::string>().empty()) return std::nullopt;
  const auto modulus = positiveWhole(extra["chatModulus"]);
  if (!modulus) return std::nullopt;
  return ChatSecret{extra["chatSalt"].get<std::string>(), *modulus};
}

AS_Login::AS_Login(UserRecord user, const std::string& loginKey)
    : AS_Login(std::move(user), ChatSecret::fromSettings(GameContext::current().settings()), chatDraw) {
  // The delegated constructor has already filled secret_; a missing secret stays missing whatever
  // the login key.
  if (secret_) secret_->salt += loginKey;
}

AS_Login::AS_Login(UserRecord user, std::optional<ChatSecret> secret, Draw draw)
    : user_(std::move(user)), secret_(std::move(secret)), draw_(std::move(draw)) {}

std::string AS_Login::digest(const std::string& salt, const std::string& name, std::int64_t n, std::int64_t modulus) {
  return chat::wire::loginDigest(salt, name, n, modulus);
}

bool AS_Login::authenticate() {
  if (!secret_) return false;
  const auto n = static_cast<std::int64_t>(draw_() * kNumberSpan);
  password_ = digest(secret_->salt, user_.Name().value_or(""), n, secret_->modulus);
  chat::wire::Params params;
  // The same n goes into the digest and the parameters, so the server can repeat the calculation.
  params.putLong("hnumber", n).putUtf("pass", *password_);
  params_ = std::move(params);
  return true;
}

}  // namespace qf
