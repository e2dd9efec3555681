// Start-up and login requests.
#include <filesystem>
#include <regex>
#include <set>

#include "crypto.hpp"
#include "page_payments.hpp"
#include "routes.hpp"
#include "world.hpp"

namespace qf::dev {

namespace {

// The player record the login reads.
Json playerReply(const Context& ctx, const Player& p, const std::string& token) {
  return Json{{"error", 0},
              {"version", ctx.options.clientVersion},
              {"token", token},
              {"userid", p.id},
              {"username", p.name},
              {"last_name", p.lastName},
              {"pic_square", p.pic},
              {"email", p.email},
              // The social network's relay address of the player, never the player's own.
              {"proxy_email", "player" + std::to_string(p.id) + "@relay.quillfen.invalid"},
              {"stats", Json{{"ashdeep", 0}}},
              {"friendcount", p.friendCount},
              {"sessioncount", p.sessionCount},
              {"app_id", "quillfen-dev"},
              {"tpid", "dev"},
              {"currency_url", ""},
              {"bookmarks", Json::object()},
              {"sendgift", 0},
              {"sendinvite", 0},
              {"ncpCandidate", 0},
              {"timeplayed", 0},
              {"isfan", 0}};
}

// A login: the session counted, then the record with the player's stored extras.
Json loginRecord(Call& c, std::int64_t playerId, const std::string& token) {
  auto& store = c.ctx.store;
  store.countSession(playerId);
  const Player p = *store.byId(playerId);
  Json reply = playerReply(c.ctx, p, token);
  applyLoginExtras(store, p.id, reply);
  reply["bookmarks"] = storedBookmarks(store, p.id);
  // The login hands the stored notification settings back to the client.
  if (Json settings = storedSettings(store, p.id); settings.is_object()) reply["settings"] = settings;
  return reply;
}

Reply getInfo(Call& c) {
  auto& store = c.ctx.store;
  std::optional<Player> p;
  std::string token;
  if (c.has("token")) {
    token = c.field("token");
    p = store.byToken(token);
    if (!p) return Reply::error("Unknown login token.");
  } else if (c.has("email")) {
    p = store.byLogin(c.field("email"), c.field("password"));
    if (!p) return Reply::error("Invalid email or password.");
    token = store.issueToken(p->id);
  } else {
    return Reply::error("Missing login details.");
  }
  return Reply::json(loginRecord(c, p->id, token));
}

// The hosting page's login: the page holds the player's login token and presents it as its
// bearer; the record it gets back carries a session of its own, which the page hands to the
// client inside the signed record. Nothing the form says names the player.
Reply pageLogin(Call& c) {
  if (!c.player) return Reply::error("Unknown login token.");
  return Reply::json(loginRecord(c, c.player->id, c.ctx.store.issueToken(c.player->id)));
}

// The same rules the login form applies; the server does not trust the client.
const char* registrationFault(const std::string& user, const std::string& email,
                              const std::string& password) {
  static const std::regex userRule(R"([A-Za-z0-9_]{2,12})");
  static const std::regex emailRule(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})");
  if (!std::regex_match(user, userRule)) return "Invalid username.";
  if (!std::regex_match(email, emailRule)) return "Invalid email address.";
  bool upper = false, special = false;
  for (unsigned char ch : password) {
    upper = upper || (ch >= 'A' && ch <= 'Z');
    special = special || !std::isalnum(ch);
  }
  if (password.size() < 8 || !upper || !special) return "Invalid password.";
  return nullptr;
}

Reply registerPlayer(Call& c) {
  std::string user = c.field("username"), email = c.field("email"), password = c.field("password");
  if (const char* fault = registrationFault(user, email, password)) return Reply::error(fault);
  auto created = createPlayer(c.ctx, user, email, password);
  if (!created) return Reply::error("An account with this email already exists.");
  return Reply::json(Json{{"error", 0}, {"userid", created->player.id}});
}

Reply supportedLangs(Call& c) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(c.ctx.options.assetsDir + "/lang", ec)) {
    if (e.path().extension() == ".json") names.insert(e.path().stem().string());
  }
  Json list = Json::array();
  for (const auto& n : names) list.push_back(n);
  return Reply::json(list);
}

// A player's diagnostic lines: with a login token only, each field cut to a length, and the
// newest rows of each player kept (store.cpp).
Reply recordDebugData(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  auto cut = [](std::string text, std::size_t most) {
    if (text.size() > most) text.resize(most);
    return text;
  };
  c.ctx.store.addDebugRecord(c.player->id, cut(c.field("key"), kDebugKeyBytes), cut(c.field("value"), kDebugValueBytes),
                             cut(c.field("saveid"), kDebugKeyBytes), c.ctx.now());
  return Reply::json(Json{{"error", 0}});
}

}  // namespace

std::optional<NewPlayer> createPlayer(Context& ctx, const std::string& name, const std::string& email,
                                      const std::string& password) {
  // A player made without a password can log in only with its token.
  return ctx.store.createPlayer(name, email, password.empty() ? randomHex(24) : password, ctx.now());
}

void addShellRoutes(Router& r) {
  // A player on the hex map is told so, with the address of its header.
  r.api("qf/getnewmap", [](Call& c) {
    if (c.player && mapVersionOf(c.ctx, c.player->id) == 3)
      return Reply::json(Json{{"error", 0}, {"newmap", 1}, {"mapheaderurl", hexHeaderAddress(c)}});
    return Reply::json(Json{{"error", 0}, {"newmap", 0}, {"mapheaderurl", ""}});
  });
  r.api("player/getinfo", getInfo);
  r.api("player/register", registerPlayer);
  r.api("supportedLangs", supportedLangs);
  r.api("player/recorddebugdata", recordDebugData);
  r.api("player/pagelogin", pageLogin);
  r.root("connection", [](Call& c) { return Reply::json(Json{{"error", 0}, {"time", c.ctx.now()}}); });
}

}  // namespace qf::dev
