/*
 * Takes the player from start-up to the loading of a yard. Login either starts a chain of language
 * file, map question and player record, or puts a login form on the top layer. OnGetNewMap
 * prepares the map room, then asks the server for the record or waits for the hosting page to call
 * loginsuccessful with it. Both ways meet in Process, which checks the version, stores the record
 * and ends in Done, where the yard is chosen. LoginState in the current GameContext carries the
 * data between these callbacks.
 */
#include "shell/LOGIN.hpp"

#include <algorithm>
#include <cstdint>
#include <regex>

#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/md5.hpp"
#include "platform/core/reader.hpp"
#include "platform/core/settings.hpp"
#include "radio/RADIO.hpp"
#include "shell/AuthForm.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

struct LoginState {
  std::int64_t playerID = 0;
  std::string playerName, playerLastName, playerPic, email, proxymail;
  Json settings = Json::object();
  int ashdeep = 0;
  std::vector<int> digits;
  int sumdigit = 0;
  int playerLevel = 0;
  std::shared_ptr<AuthForm> authForm;
  // Active only while the language file is awaited, so it also tells whether a language failure
  // still matters.
  ListenerHandle languageLoaded;
  // Lets the first failure on the token road show its box and silences those that follow.
  bool tokenRoadFailed = false;
};

LoginState& loginState() { return GameContext::current().service<LoginState>(); }

const char* const kGetInfoFailed =
    "Hmm.. it seems this email and password combination does not match any account or there was an issue "
    "connecting.";
const char* const kConnectionFailed = "We could not establish a connection with the server.";

std::string errorText(const Json& reply) {
  if (!reply.is_object() || !reply.contains("error")) return "";
  const Json& e = reply["error"];
  return e.is_string() ? e.get<std::string>() : value::toText(e);
}

// Present and not null.
const Json* field(const Json& reply, const char* key) {
  if (!reply.contains(key) || reply[key].is_null()) return nullptr;
  return &reply[key];
}

std::string textOf(const Json& reply, const char* key) {
  const Json* v = field(reply, key);
  if (!v) return "";
  return v->is_string() ? v->get<std::string>() : value::toText(*v);
}

// A reply `version` matches when it reads as the client's number ("128" matches 128).
bool versionMatches(const Json& reply) {
  const Json* v = field(reply, "version");
  if (!v || !(v->is_number() || v->is_string())) return false;
  if (v->is_string() && v->get<std::string>().empty()) return false;
  return value::toNumber(*v) == static_cast<double>(GLOBAL::_version().Get());
}

void versionMismatch(const Json& reply) {
  GLOBAL::WaitHide();
  PageBridge* page = GLOBAL::pageBridge();
  // Only the report to the page depends on a page being there; the player sees the error box
  // either way.
  if (page && page->available()) {
    GLOBAL::CallJS("kq.logGenericEvent",
                   Json::array({Json{{"tag", "userload"},
                                     {"version_mismatch_h", 1},
                                     {"vh2", reply.contains("version") ? reply["version"] : Json()},
                                     {"vh1", GLOBAL::_version().Get()}}}));
  }
  GLOBAL::ErrorMessage(KEYS::Get("msg_updatedgame"), GLOBAL::ERROR_ORANGE_BOX_ONLY);
}

// The player record, in the order of the reply table.
void applyReply(const Json& r) {
  LoginState& s = loginState();
  if (const Json* v = field(r, "userid")) s.playerID = value::toInt64(*v);
  if (field(r, "username")) s.playerName = textOf(r, "username");
  if (field(r, "last_name")) s.playerLastName = textOf(r, "last_name");
  if (field(r, "pic_square")) s.playerPic = textOf(r, "pic_square");
  if (field(r, "email")) s.email = textOf(r, "email");
  if (const Json* stats = field(r, "stats"); stats && stats->is_object() && stats->contains("ashdeep"))
    s.ashdeep = value::toInt32((*stats)["ashdeep"]);
  if (const Json* v = field(r, "friendcount")) GLOBAL::_friendCount() = value::toInt32(*v);
  if (const Json* v = field(r, "sessioncount")) GLOBAL::_sessionCount() = value::toInt32(*v);
  if (field(r, "app_id")) GLOBAL::_appid() = textOf(r, "app_id");
  if (field(r, "tpid")) GLOBAL::_tpid() = textOf(r, "tpid");
  if (field(r, "currency_url")) GLOBAL::_currencyURL() = textOf(r, "currency_url");
  const Json* bookmarks = field(r, "bookmarks");
  MapRoomManager::instance().setBookmarkData(bookmarks ? *bookmarks : Json::object());
  if (const Json* v = field(r, "settings")) {
    s.settings = *v;
    RADIO::Setup(*v);
  }
  if (field(r, "proxy_email")) s.proxymail = textOf(r, "proxy_email");
  // This and the next two fields can only switch something on; a value other than 1, or none,
  // leaves the flag unchanged.
  if (const Json* v = field(r, "sendgift"); v && value::toNumber(*v) == 1) GLOBAL::_canGift() = true;
  if (const Json* v = field(r, "sendinvite"); v && value::toNumber(*v) == 1) GLOBAL::_canInvite() = true;
  if (const Json* v = field(r, "ncpCandidate"); v && value::toNumber(*v) == 1) GLOBAL::_fbcncp() = 1;
}

// A JSON whole number that fits 64 bits, taken exactly.
std::optional<std::int64_t> exactWhole(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // An unsigned value above the signed maximum would turn negative in the conversion below, so it
  // is refused. So is 5.0, which JSON holds as a floating-point number and which fails the integer
  // test above.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return v.get<std::int64_t>();
}

// The whole number the deployment's rule makes of `hn`: hn * multiply + add; none when
// it does not fit 64 bits (the digest then cannot match and the login is refused).
std::optional<std::int64_t> hashNumber(const Json& rule, const Json& hn) {
  if (!rule.is_object() || !rule.contains("multiply") || !rule.contains("add")) return std::nullopt;
  const auto multiply = exactWhole(rule["multiply"]), add = exactWhole(rule["add"]), n = exactWhole(hn);
  if (!multiply || !add || !n) return std::nullopt;
  std::int64_t out = 0;
  // Both builtins return true on overflow, and the sum is tried only when the product fits. With
  // multiply 3, add 2 and hn 7 the result is 23.
  if (__builtin_mul_overflow(*n, *multiply, &out) || __builtin_add_overflow(out, *add, &out)) return std::nullopt;
  return out;
}

// The token road has no form to show a failed download on: the wait box goes and the
// error box says the server cannot be reached, with its Restart as the retry.
void tokenRoadFailed() {
  LoginState& s = loginState();
  if (s.tokenRoadFailed) return;
  s.tokenRoadFailed = true;
  // Without this, a language file arriving after the failure would still go on with the login
  // behind the error box.
  s.languageLoaded.remove();
  GLOBAL::WaitHide();
  const std::string& why = KEYS::errorMessage();
  GLOBAL::ErrorMessage(why.empty() ? kConnectionFailed : why, GLOBAL::ERROR_ORANGE_BOX_ONLY);
}

void startLanguageRoad() {
  LoginState& s = loginState();
  s.languageLoaded =
      GLOBAL::eventDispatcher().addEventListener(KEYS::LANGUAGE_FILE_LOADED, [](const GameEvent&) {
        // Removing the listener makes this step run once and marks the language as loaded, which
        // languageFailed tests through active().
        loginState().languageLoaded.remove();
        Json stored;
        if (const auto& store = GLOBAL::localStore()) stored = store->get("token");
        const std::string token = stored.is_string() ? stored.get<std::string>() : "";
        // The server tells the player's map generation only to a known player: the question
        // carries the login token before the login itself has run.
        URLLoaderApi api;
        api.bearer(token);
        api.load(
            GLOBAL::_apiURL() + "qf/getnewmap", {},
            [token](const Json& reply) { LOGIN::OnGetNewMap(reply, {{"token", token}}); },
            [](const std::string&) { tokenRoadFailed(); });
      });
  auto languageFailed = [] {
    // Both conditions are needed: the language step must still be open, and the failure must be
    // that of the language file itself.
    if (loginState().languageLoaded.active() && KEYS::languageFileFailed()) tokenRoadFailed();
  };
  KEYS::ioErrorListener(languageFailed);
  KEYS::securityErrorListener(languageFailed);
  // Comes last, so the load starts only when the listener and both failure handlers are in place
  // and no result can be missed.
  GLOBAL::LanguageSetup();
}

bool byToken(const LOGIN::Pairs& identifying) {
  // The presence of a "token" pair tells the token road from the form road, which decides how a
  // failed request is shown.
  return std::any_of(identifying.begin(), identifying.end(), [](const auto& p) { return p.first == "token"; });
}

}  // namespace

// These accessors hand out references into LoginState, so a write through one changes the login
// record itself.
std::int64_t& LOGIN::_playerID() { return loginState().playerID; }
std::string& LOGIN::_playerName() { return loginState().playerName; }
std::string& LOGIN::_playerLastName() { return loginState().playerLastName; }
std::string& LOGIN::_playerPic() { return loginState().playerPic; }
std::string& LOGIN::_email() { return loginState().email; }
std::string& LOGIN::_proxymail() { return loginState().proxymail; }
Json& LOGIN::_settings() { return loginState().settings; }
int& LOGIN::_ashdeep() { return loginState().ashdeep; }
std::vector<int>& LOGIN::_digits() { return loginState().digits; }
int& LOGIN::_sumdigit() { return loginState().sumdigit; }
int& LOGIN::_playerLevel() { return loginState().playerLevel; }
std::shared_ptr<AuthForm>& LOGIN::authForm() { return loginState().authForm; }

void LOGIN::Login() {
  if (!GAME::token().empty()) {
    PLEASEWAIT::Show("Logging in...");
    startLanguageRoad();
    return;
  }
  auto form = AuthForm::create();
  // Kept so that Process can take the form down once a record with the right version has arrived.
  loginState().authForm = form;
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(form);
}

void LOGIN::OnGetNewMap(const Json& reply, const Pairs& identifying) {
  // A reply that is no object, or lacks the field, counts as the old map, so the map room is set
  // up in every case.
  const bool newmap = reply.is_object() && reply.contains("newmap") && value::truthy(reply["newmap"]);
  MapRoomManager::instance().init(newmap, reply.is_object() ? textOf(reply, "mapheaderurl") : "");

  if (GLOBAL::_local()) {
    URLLoaderApi::Pairs pairs{{"version", GLOBAL::_version().Get()}};
    pairs.insert(pairs.end(), identifying.begin(), identifying.end());
    // Worked out now because `identifying` is only a reference and may be gone when the request
    // fails.
    const bool tokenRoad = byToken(identifying);
    URLLoaderApi().load(
        GLOBAL::_apiURL() + "player/getinfo", pairs,
        [](const Json& r) {
          const std::string issued = textOf(r, "token");
          if (value::replySucceeded(r) && issued.empty()) {
            // Without a token every later request would fail as not logged in: the login failed.
            LOGGER::Log("err", "LOGIN player/getinfo reply without a token");
            GLOBAL::WaitHide();
            GLOBAL::ErrorMessage(kGetInfoFailed, GLOBAL::ERROR_ORANGE_BOX_ONLY);
          } else if (value::replySucceeded(r)) {
            // Must be stored before Process, which goes on to load a yard with requests that need
            // it.
            token() = issued;
            Process(r);
          } else {
            GLOBAL::WaitHide();
            GLOBAL::ErrorMessage(errorText(r), GLOBAL::ERROR_ORANGE_BOX_ONLY);
          }
        },
        [tokenRoad](const std::string&) {
          // The form road shows only a message, as its form has not been taken down.
          if (tokenRoad) return tokenRoadFailed();
          GLOBAL::Message(kGetInfoFailed);
        });
    return;
  }

  // Registered before kq.initApplication passes its name to the page, so the page finds it even if
  // it answers at once.
  if (PageBridge* page = GLOBAL::pageBridge()) page->addCallback(LOGIN_CALLBACK, &LOGIN::loginsuccessful);
  GLOBAL::CallJS("kq.initApplication", Json::array({GLOBAL::_version().Get(), LOGIN_CALLBACK}));
  PageBridge* page = GLOBAL::pageBridge();
  if (page && page->available()) {
    const StagePtr& stage = GLOBAL::stage();
    // Without a stage the resolution is reported as "0x0".
    const int w = stage ? stage->stageWidth() : 0, h = stage ? stage->stageHeight() : 0;
    GLOBAL::CallJS("kq.reportCapabilities",
                   Json::array({Json{{"version", "Quillfen 1"},
                                     {"screenResolution", std::to_string(w) + "x" + std::to_string(h)},
                                     {"screenDPI", 96}}}));
  }
}

void LOGIN::loginsuccessful(const std::string& text) {
  Json reply = JSON::decode(text);
  GLOBAL::WaitHide();
  if (!value::replySucceeded(reply)) {
    GLOBAL::ErrorMessage(errorText(reply), GLOBAL::ERROR_ORANGE_BOX_ONLY);
    return;
  }
  // Works on the raw text, not on the decoded reply, because writing the JSON out again could
  // change its spacing or key order and with it the digest. A refused reply has already left above
  // with its own error text.
  if (!checkHash(text)) {
    LOGGER::Log("err", "JSLogin", true);
    GLOBAL::ErrorMessage("JSLogin");
    return;
  }
  // The page's session with the game server: what identifies the player on every later
  // request. Taken only from a record whose digest holds.
  if (const Json* session = field(reply, "token"); session && session->is_string()) {
    if (const std::string& text = session->get_ref<const std::string&>(); !text.empty()) token() = text;
  }
  Process(reply);
}

void LOGIN::Process(const Json& reply) {
  // Tested before anything is stored: on a mismatch the player record is not applied and an open
  // form stays.
  if (!versionMatches(reply)) {
    versionMismatch(reply);
    return;
  }
  if (auto form = loginState().authForm) {
    form->disposeUI();
    loginState().authForm.reset();
  }
  applyReply(reply);
  POPUPS::Setup();
  // Needs the player id that applyReply has just stored; Done also reads that id and the ashdeep
  // value, so it has to come last.
  Digits(loginState().playerID);
  Done();
}

// Splits the id into decimal digits and keeps the last digit of the sum of its final three:
// 1234567 gives 7 + 6 + 5 = 18, so 8. An id of fewer than three digits leaves sumdigit at 0.
void LOGIN::Digits(std::int64_t id) {
  LoginState& s = loginState();
  s.digits.clear();
  std::string text = std::to_string(id < 0 ? -id : id);
  for (char c : text) s.digits.push_back(c - '0');
  s.sumdigit = 0;
  const std::size_t n = s.digits.size();
  if (n >= 3) s.sumdigit = (s.digits[n - 1] + s.digits[n - 2] + s.digits[n - 3]) % 10;
}

void LOGIN::Done() {
  GLOBAL::Setup();
  MapRoomManager& maps = MapRoomManager::instance();
  const Json& open = GLOBAL::_openBase();
  auto number = [&open](const char* key) -> std::int64_t {
    return value::Reader(open).whole(key);
  };
  const std::string url = open.is_object() && open.contains("url") && open["url"].is_string()
                              ? open["url"].get<std::string>()
                              : "";
  const std::int64_t userid = number("userid"), baseid = number("baseid");
  // Opens another player's yard in help mode. It needs an address and a user or base id; an open
  // request that names the player's own id falls through to the normal start.
  if (!url.empty() && (userid != 0 || baseid != 0) && userid != loginState().playerID) {
    BASE::yardType() = maps.isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD;
    GLOBAL::_currentCell() = nullptr;
    GLOBAL::setMode(GLOBAL::e_BASE_MODE().HELP);
    for (const char* r : {"r1", "r2", "r3", "r4"}) (*GLOBAL::_resources())[r] = SecNum(0);
    BASE::Load(url, userid, baseid);
  } else if (loginState().ashdeep != 0) {
    maps.setMapRoomVersion(1);
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
  } else {
    BASE::yardType() = maps.isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD;
    BASE::Load();
  }
}

bool LOGIN::checkHash(const std::string& text) {
  const Settings& settings = GameContext::current().settings();
  const Json& extra = settings.extra;
  // A missing or wrongly typed setting makes the check fail, so a deployment without salt and rule
  // accepts no login from the page.
  if (!extra.is_object() || !extra.contains("pageHashSalt") || !extra["pageHashSalt"].is_string())
    return false;
  const std::string salt = extra["pageHashSalt"].get<std::string>();
  if (salt.empty() || !extra.contains("pageHashRule")) return false;

  Json reply;
  try {
    reply = JSON::decode(text);
  } catch (const std::exception&) {
    // Text that cannot be decoded counts as a failed check, so the exception does not reach the
    // caller.
    return false;
  }
  if (!reply.is_object() || !reply.contains("h") || !reply["h"].is_string() || !reply.contains("hn"))
    return false;
  std::optional<std::int64_t> n = hashNumber(extra["pageHashRule"], reply["hn"]);
  if (!n) return false;

  // The covered text ends before the comma that introduces `h`.
  static const std::regex hKey(R"(,\s*"h"\s*:)");
  std::size_t cut = std::string::npos;
  // Each match overwrites the one before, so the last `h` key counts and an earlier one inside the
  // record does not cut it short. {"a":1,"hn":5,"h":"x"} is covered as {"a":1,"hn":5}; "hn" does
  // not match because the pattern wants a quote right after the h.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), hKey); it != std::sregex_iterator(); ++it)
    cut = static_cast<std::size_t>(it->position());
  if (cut == std::string::npos) return false;
  const std::string covered = text.substr(0, cut) + "}";
  // The digest runs over the salt, the covered text with its closing brace and the number in
  // decimal, in this order. It is compared as text, so the case of the hex letters counts.
  return md5Hex(salt + covered + std::to_string(*n)) == reply["h"].get<std::string>();
}

}  // namespace qf
