#pragma once
// The login, and the player's identity for the whole run. Its state lives in the game
// context; members are static accessors giving a reference into it.
//
// Two roads in (a token from the loader, or the client's own form) and two out (local mode
// asks the game server with "player/getinfo"; page mode lets the hosting page log in and
// checks the signed record it hands back through "loginsuccessful").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class AuthForm;

class LOGIN {
 public:
  LOGIN() = delete;
  using Json = value::Json;
  using Pairs = std::vector<std::pair<std::string, Json>>;

  static constexpr const char* LOGIN_CALLBACK = "loginsuccessful";

  // The logged-in player's user id; 0 before the login.
  static std::int64_t& _playerID();
  static std::string& _playerName();
  static std::string& _playerLastName();
  static std::string& _playerPic();
  static std::string& _email();
  static std::string& _proxymail();
  static Json& _settings();
  static int& _ashdeep();
  static std::vector<int>& _digits();
  static int& _sumdigit();
  static int& _playerLevel();
  // The bearer token of the login: the local-mode login's, or the session the page's signed
  // record carries; empty before it. A secret: sent only to the game servers, never logged
  // or shown.
  static std::string& token();
  // The login form while it exists.
  static std::shared_ptr<AuthForm>& authForm();

  // Start-up's call: the token road with a loader token, else the form.
  static void Login();
  // Continues with the "qf/getnewmap" reply and the pairs that identify the player
  // (`token`, or `email` and `password`).
  static void OnGetNewMap(const Json& reply, const Pairs& identifying);
  // Version check, then the player record.
  static void Process(const Json& reply);
  static void Digits(std::int64_t id);
  static void Done();
  // Whether a text the page handed back carries a valid digest. The salt and the rule for
  // `hn` are deployment settings ("pageHashSalt", "pageHashRule"); unset, nothing passes.
  static bool checkHash(const std::string& text);
  // The page callback "loginsuccessful".
  static void loginsuccessful(const std::string& text);
};

}  // namespace qf
