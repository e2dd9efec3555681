/*
 * Runs the chat panel and decides whether there is one. Chat takes servers, key and permission
 * from the load reply, picks a server and a room, and makes a QFNChat, which owns the conversation
 * with the server client. The start is a chain of events: the client connects, onConnect logs in,
 * onLogin joins the chosen sector, and onJoin publishes the player's display name and opens the
 * input. Credentials and sector are therefore stored before the connection stands. The client,
 * user record and display names are shared across panels, so replacing a panel does not clear
 * them.
 */
#include "chat/Chat.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "chat/ChatNet.hpp"
#include "chat/ProfanityFilter.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/utf8.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// What the panels share for the run: one client at a time and what it has told them.
struct SharedChat {
  std::unique_ptr<CS_MultiUserServer> client;
  std::optional<UserRecord> userRecord;
  // Guards connectAndLogin against making a second client; disableChat, tearDown and resetShared
  // clear it so that chat can start again.
  bool serverInited = false;
  // Display text by user name, refilled for each room joined.
  std::map<std::string, std::string> displayNames;
};
// The client's streams and timers are made first, so they outlive it when the game ends.
SharedChat& shared() {
  return GameContext::current().service<SharedChat>([] {
    ChatNet::streams();
    GLOBAL::timers();
    return std::make_unique<SharedChat>();
  });
}

const Json* flag(const char* name) {
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains(name)) return nullptr;
  return &flags[name];
}

// A missing flag becomes NaN, which fails both "greater than 0" and "equal to 2", so callers treat
// it as chat switched off.
double flagNumber(const char* name) {
  const Json* f = flag(name);
  return f ? value::toNumber(*f) : NAN;
}

// Empty pieces are kept and nothing is trimmed: "1,,2" gives "1", "" and "2", and an empty text
// gives one empty entry.
std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  out.push_back(text.substr(from));
  return out;
}

bool holds(const std::optional<std::vector<std::string>>& list, const std::string& entry) {
  return list && std::find(list->begin(), list->end(), entry) != list->end();
}

std::string playerIdText() { return std::to_string(LOGIN::_playerID()); }

int baseLevel() { return BASE::BaseLevel().level; }

// "host" or "host:port"; the port read as an integer, as far as its digits go.
std::pair<std::string, int> splitServer(const std::string& server) {
  if (server.empty()) return {CS_MultiUserServer::defaultHost(), CS_MultiUserServer::PORT};
  const std::size_t colon = server.find(':');
  if (colon == std::string::npos) return {server, CS_MultiUserServer::PORT};
  // Cut at a second colon, if there is one. At most six digits are then read, which keeps stoi
  // within range: "host:443x" gives 443, and a port without leading digits gives 0.
  const std::string port = server.substr(colon + 1, server.find(':', colon + 1) - colon - 1);
  std::size_t digits = 0;
  while (digits < port.size() && digits < 6 && port[digits] >= '0' && port[digits] <= '9') ++digits;
  return {server.substr(0, colon), digits ? std::stoi(port.substr(0, digits)) : 0};
}

// A sending client writes these entities (the ampersand first); they are read back in the
// reverse order, the ampersand last, so an entity the sender typed stays text.
std::string decodeSentEntities(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&#39;", "'"}, {"&#58;", ":"}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}};
  // Each entity gets its own pass over the whole text. A sender who typed "&lt;" sent "&amp;lt;";
  // the ampersand pass comes last and restores "&lt;", with no later pass to turn it into a
  // bracket.
  for (const auto& [entity, plain] : kEntities) {
    const std::string from = entity;
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
      out.append(text, at, hit - at);
      out += plain;
      at = hit + from.size();
    }
    out.append(text, at, std::string::npos);
    text = std::move(out);
  }
  return text;
}

std::string colored(const char* color, const std::string& inner) {
  return std::string("<font color=\"") + color + "\">" + inner + "</font>";
}

// The error line of a failed event: its handler's prefix, "false", and the event's "error".
void logFailed(const char* prefix, const ChatEvent& e) {
  LOGGER::Log("err", std::string(prefix) + "false: '" + e.text("error").value_or("null") + "'");
}

// A missing key or a value of another type gives nullopt instead of throwing. The type must match
// exactly what the client stored.
template <class T>
std::optional<T> valueOf(const ChatEvent& e, const char* key) {
  const auto* v = std::any_cast<T>(&e.Get(key));
  return v ? std::optional<T>(*v) : std::nullopt;
}

}  // namespace

// --- QFNChat: class-wide ---

bool QFNChat::serverInited() { return shared().serverInited; }
CS_MultiUserServer* QFNChat::server() { return shared().client.get(); }
std::optional<UserRecord>& QFNChat::_userRecord() { return shared().userRecord; }
std::map<std::string, std::string>& QFNChat::displayNames() { return shared().displayNames; }

std::optional<std::string> QFNChat::fetchDisplayName(const std::string& user) {
  const auto& names = displayNames();
  const auto it = names.find(user);
  return it == names.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// An exact match anywhere wins over a partial one, and within each kind the first in user-name
// order is taken. The empty name is refused at the start, as it would partially match everyone.
std::string QFNChat::fetchIDFromDisplayName(const std::string& name, bool partial) {
  if (name.empty()) return "";
  const auto& names = displayNames();
  for (const auto& [user, display] : names)
    if (display == name) return user;
  if (partial)
    for (const auto& [user, display] : names)
      if (display.find(name) != std::string::npos) return user;
  return "";
}

void QFNChat::resetShared() {
  SharedChat& s = shared();
  s.client.reset();
  s.userRecord.reset();
  s.serverInited = false;
  s.displayNames.clear();
}

// Level 12 gives "[12] " followed by the record's Id; without a record only the bracketed level
// remains.
std::string QFNChat::displayName(int level) {
  const auto& record = _userRecord();
  return "[" + std::to_string(level) + "] " + (record ? record->Id() : std::string());
}

// --- QFNChat: construction and start ---

QFNChat::QFNChat(std::shared_ptr<ChatBox> box, const std::string& server) : chatBox(std::move(box)) {
  std::tie(host_, port_) = splitServer(server);
  _open = GLOBAL::StatGet("chatmin") != 1;
}

// Wiring is done here and not in the constructor, because a weak pointer to the panel needs a
// shared owner first. The box is a child of the panel, so a strong pointer in its listener would
// keep both alive in a ring.
std::shared_ptr<QFNChat> QFNChat::create(std::shared_ptr<ChatBox> box, const std::string& server) {
  auto panel = std::make_shared<QFNChat>(box, server);
  if (!box) return panel;
  panel->addChild(box);
  const std::weak_ptr<QFNChat> self = panel;
  box->on<KeyboardEvent>(events::kKeyDown, [self](KeyboardEvent& e) {
    if (e.keyCode != keys::kEnter) return;
    if (auto p = self.lock()) p->SendMessage();
  });
  return panel;
}

// The timer callbacks hold a bare pointer to this panel, so the timers must end with it.
QFNChat::~QFNChat() {
  logoutDelay_.destroy();
  globalChatTimer.destroy();
  messageQueueTimer.destroy();
}

void QFNChat::initServer() {
  SharedChat& s = shared();
  try {
    // The old client goes before the new one is made, so two connections never stand side by side.
    s.client.reset();
    s.client = std::make_unique<CS_MultiUserServer>(host_, port_);
    const std::weak_ptr<QFNChat> self = std::static_pointer_cast<QFNChat>(shared_from_this());
    // The client is shared and may outlive the panel, so each handler holds the panel weakly and
    // does nothing once it is gone.
    auto listen = [&](const char* type, void (QFNChat::*handler)(ChatEvent&)) {
      s.client->on<ChatEvent>(type, [self, handler](ChatEvent& e) {
        if (auto panel = self.lock()) ((*panel).*handler)(e);
      });
    };
    listen(ChatEvent::CONNECT, &QFNChat::onConnect);
    listen(ChatEvent::LOGIN, &QFNChat::onLogin);
    listen(ChatEvent::JOIN, &QFNChat::onJoin);
    listen(ChatEvent::LEAVE, &QFNChat::onLeave);
    listen(ChatEvent::SAY, &QFNChat::onSay);
    listen(ChatEvent::IGNORE, &QFNChat::onIgnore);
    listen(ChatEvent::IGNOREERROR, &QFNChat::onIgnoreError);
    listen(ChatEvent::UPDATE_NAME, &QFNChat::onUpdateName);
    listen(ChatEvent::USER_ENTER, &QFNChat::onUserEnter);
    listen(ChatEvent::USER_EXIT, &QFNChat::onUserExit);
    s.client->on<ChatEvent>(ChatEvent::LIST, [](ChatEvent& e) {
      if (!e.Success()) logFailed("QFNChat.onList() ", e);
    });
    s.client->on<ChatEvent>(ChatEvent::MEMBERS, [](ChatEvent& e) {
      if (!e.Success()) logFailed("QFNChat.onMembers() ", e);
    });
    // Reached only when the client exists and its listeners are attached; after an exception the
    // flag stays unset and connectAndLogin may try again.
    s.serverInited = true;
  } catch (const std::exception&) {
    displayUnavailable("init failed");
  }
}

void QFNChat::init() {
  if (chatBox) chatBox->init();
  toggleVisibleB();
  initialized = true;
}

// --- connection and login ---

void QFNChat::login(const std::string& shortName, const std::string& userName, int) {
  // The record and prepared login are stored whether or not a connection stands. If it does not
  // yet, onConnect sends them when it opens.
  _userRecord() = UserRecord(shortName, userName);
  _auth.emplace(*_userRecord(), Chat::state().chatKey);
  _auth->authenticate();
  if (connected_ && server()) server()->login(*_auth);
}

void QFNChat::connect() {
  if (!connected_ && server()) server()->connect();
}

// Also runs when an open connection is lost and when the keep-alive reconnects, so the stored
// login is sent again after each successful connection. Without stored credentials the panel only
// reports itself unavailable.
void QFNChat::onConnect(ChatEvent& e) {
  try {
    connected_ = e.Success();
    if (!connected_) {
      displayUnavailable(e.text("reason").value_or("connection failed"));
      return;
    }
    if (_auth && server()) {
      server()->login(*_auth);
    } else {
      displayUnavailable();
    }
  } catch (const std::exception& error) {
    displayUnavailable(e.text("reason").value_or("connect failed"));
    LOGGER::Log("err", std::string("QFNChat.onConnect: ") + error.what() + "\n");
  }
}

void QFNChat::onLogin(ChatEvent& e) {
  if (!e.Success()) {
    displayUnavailable(e.text("reason").value_or("login failed"));
    logFailed("onLogin() ", e);
    return;
  }
  // The sector was normally chosen by enter_sector while the connection was still opening; this is
  // where it is actually joined.
  joinSector();
  try {
    // getIgnore lets a failed send throw. It is caught here so that the join already requested is
    // not disturbed.
    if (server()) server()->getIgnore();
  } catch (const std::runtime_error& error) {
    LOGGER::Log("err", std::string("onLogin() getIgnore: ") + error.what());
  }
}

// --- rooms ---

void QFNChat::enter_sector(const std::string& name, bool force) {
  // A forced entry uses the name exactly as given and counts no attempt. Otherwise the name is
  // split into base and number, and each call uses up one of the allowed attempts.
  std::string room = name;
  if (!force) {
    if (_joinAttempts >= MAX_JOIN_ATTEMPTS) {
      LOGGER::Log("err", "QFNChat.enter_sector: failed to connect to 10 chat rooms; giving up");
      displayUnavailable("unable to find open chat room");
      return;
    }
    const std::size_t digits = name.find_first_of("0123456789");
    _sectorBaseName = name.substr(0, digits);
    // Read modulo the room count as it goes, so a long run of digits cannot overflow.
    int number = 0;
    for (std::size_t i = digits; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
      number = (number * 10 + (name[i] - '0')) % NUM_CHAT_ROOMS;
    // After a first attempt the number moves on by one, wrapping at the room count. If "Sector-12"
    // fails, onJoin passes that name back and "Sector-13" is tried, as long as there are more than
    // 13 rooms; from the last room it goes to 0.
    if (_joinAttempts > 0) number += 1;
    ++_joinAttempts;
    number %= NUM_CHAT_ROOMS;
    room = _sectorBaseName + std::to_string(number);
  }
  if (sector_channel && sector_channel->Name() == room) return;
  // The old room is left before sector_channel is overwritten, since its name is needed for the
  // request.
  if (connected_ && sector_channel && server()) server()->leave(*sector_channel);
  sector_channel = Channel(room, Channel::SYSTEM);
  // Without a connection the choice is only remembered, and onLogin joins it later.
  if (connected_) joinSector();
}

void QFNChat::joinSector() {
  if (!sector_channel) return;
  // The names belonged to the room being left. Members of the new one send theirs when they see
  // this user enter.
  displayNames().clear();
  if (server()) server()->join(*sector_channel);
}

void QFNChat::joinGlobal() {
  if (chatBox) chatBox->clearChat();
  if (server()) server()->join(GLOBAL_CHANNEL);
}

void QFNChat::onJoin(ChatEvent& e) {
  const auto channel = valueOf<Channel>(e, "channel");
  if (!e.Success()) {
    if (chatBox) chatBox->clearChat();
    system_message("Join attempt " + std::to_string(_joinAttempts) + " failed. Trying again.");
    // Asks for the next room by handing back the failed one; the attempt limit in enter_sector
    // ends this loop.
    enter_sector(channel ? channel->Name() : std::string());
    return;
  }
  if (chatBox) chatBox->clearChat();
  const std::string name = channel ? channel->Name() : std::string();
  // The channel name comes from an event and system_message does not escape, so it is escaped
  // here.
  system_message("Joined channel " + escapeHtml(name) + ".");
  system_message("Type /h for help.");
  if (server() && _userRecord()) {
    const std::string display = displayName(baseLevel());
    try {
      server()->setDisplayNameUserVar(display);
    } catch (const std::runtime_error& error) {
      LOGGER::Log("err", std::string("QFNChat.onJoin: ") + error.what());
    }
    // Outside the try because updateDisplayName catches and logs a failed send itself, while
    // setDisplayNameUserVar lets it through.
    server()->updateDisplayName(channel.value_or(Channel(name, Channel::SYSTEM)), _userRecord()->Name().value_or(""),
                                display);
  }
  if (chatBox) chatBox->EnableInput(true);
  joined_ = true;
}

void QFNChat::onLeave(ChatEvent& e) {
  if (!e.Success()) logFailed("QFNChat.onLeave() ", e);
}

// --- display names ---

void QFNChat::publishDisplayName(int level) {
  // Needs a client, a sector and a user record; before chat has started a level change is simply
  // not announced, and onJoin publishes the current level later.
  if (!server() || !sector_channel || !_userRecord()) return;
  const std::string display = displayName(level);
  try {
    server()->setDisplayNameUserVar(display);
  } catch (const std::runtime_error& error) {
    LOGGER::Log("err", std::string("QFNChat.broadcastDisplayNameUpdate: ") + error.what());
  }
  server()->updateDisplayName(*sector_channel, _userRecord()->Name().value_or(""), display);
}

void QFNChat::broadcastDisplayNameUpdate(int level) { publishDisplayName(level); }

// A newcomer missed the name this player announced to the room, so it is sent again to that user
// alone. The player's own entry is skipped.
void QFNChat::onUserEnter(ChatEvent& e) {
  if (!sector_channel) {
    LOGGER::Log("err", "QFNChat.onUserEnter(): No sector has been joined yet");
    return;
  }
  if (!_userRecord()) {
    LOGGER::Log("err", "QFNChat.onUserEnter(): No user record available");
    return;
  }
  const auto user = valueOf<chat::User>(e, "user");
  const std::string self = _userRecord()->Name().value_or("");
  if (!user || user->name == self || !server()) return;
  server()->updateDisplayNameDirect(*sector_channel, user->name, self, displayName(baseLevel()));
}

void QFNChat::onUpdateName(ChatEvent& e) {
  // Taken whatever the success flag says.
  displayNames()[e.text("userid").value_or("")] = e.text("displayname").value_or("");
}

void QFNChat::onUserExit(ChatEvent& e) {
  if (const auto user = valueOf<chat::User>(e, "user")) displayNames().erase(user->name);
}

// The name an ignore answer shows: the one it brings, else the room's for the target.
std::string QFNChat::nameOf(const std::string& target, const std::optional<std::string>& given) const {
  if (given && !given->empty()) return *given;
  return fetchDisplayName(target).value_or("");
}

void QFNChat::onIgnore(ChatEvent& e) {
  if (!e.Success()) {
    logFailed("QFNChat.onIgnore() ", e);
    return;
  }
  const std::string action = e.text("action").value_or("");
  const auto list = valueOf<value::Json>(e, "ignore_list");
  // A "show" answer is for display and leaves the stored list alone. Other answers replace it, and
  // one that brings no list leaves it unset, which userIsIgnored reads as nobody ignored.
  if (action != "show") {
    _ignore_list.reset();
    if (list && list->is_array()) {
      _ignore_list.emplace();
      for (const auto& name : *list)
        if (name.is_string()) _ignore_list->push_back(name.get<std::string>());
    }
  }
  const std::string target = e.text("target").value_or("");
  const std::string name = escapeHtml(nameOf(target, e.text("displayname")));
  if (action == "add") {
    system_message("'" + name + "' (id: " + escapeHtml(target) + ") is now being ignored.");
  } else if (action == "remove") {
    system_message("'" + name + "' (id: " + escapeHtml(target) + ") is no longer ignored.");
  } else if (action == "show") {
    if (!list || !list->is_array() || list->empty()) {
      system_message("You are not ignoring any users.");
      return;
    }
    system_message(colored("#0000FF", "<b>List of ignored users:</b>"));
    for (const auto& entry : *list) {
      // Entries that are not objects are skipped, so one malformed entry does not stop the rest
      // from being shown.
      if (!entry.is_object()) continue;
      const std::string who = entry.contains("target") ? value::toText(entry["target"]) : std::string();
      const auto given = entry.contains("displayname") ? std::optional<std::string>(value::toText(entry["displayname"]))
                                                       : std::nullopt;
      pushIgnoreListLine(who, nameOf(who, given));
    }
  }
}

void QFNChat::onIgnoreError(ChatEvent& e) {
  if (e.text("reason") == "ignorelistfull")
    system_message("Ignore list full. You must remove someone from your list before adding another.");
}

// Straight to the window, unfiltered; the window offers unignoring on it.
void QFNChat::pushIgnoreListLine(const std::string& target, const std::string& name) {
  const std::string shown = escapeHtml(name);
  pushLine("<i>'" + shown + "' (id: " + escapeHtml(target) + ")</i>", shown, target, "IgnoreList");
}

bool QFNChat::userIsIgnored(const std::string& user) const {
  return _ignore_list && std::find(_ignore_list->begin(), _ignore_list->end(), user) != _ignore_list->end();
}

// --- incoming lines ---

void QFNChat::onSay(ChatEvent& e) {
  // Failed SAY events are the client's own errors and diagnostics; they go to the log and never to
  // the window.
  if (!e.Success()) {
    logFailed("QFNChat.onSay() ", e);
    return;
  }
  const std::string user = e.text("user").value_or("");
  if (userIsIgnored(user)) return;
  std::optional<Channel> channel = valueOf<Channel>(e, "channel");
  // Staff prefixes follow the library's administrator and moderator events only.
  const bool staff = valueOf<bool>(e, "staff").value_or(false);
  const std::string text = decodeSentEntities(e.text("message").value_or(""));
  if (text.empty()) return;
  // Order matters: entities are decoded first so the profanity filter sees the words as typed, and
  // escaping comes last so that typed brackets cannot act as markup in the window.
  const std::string filtered = escapeHtml(ProfanityFilter::filterMessage(text));
  const auto display = fetchDisplayName(user);
  if (!display) return;
  const std::string self = _userRecord() ? _userRecord()->Name().value_or("") : "";
  std::string prefix;
  std::string kind;
  if (staff && user == "Administrator") {
    prefix = colored("#FF0000", "<b>Admin: </b>");
    kind = "Administrator";
  } else if (staff && user == "Moderator") {
    prefix = colored("#FF0000", "<b>Mod: </b>");
    kind = "Moderator";
  } else if (channel && channel->Type() == Channel::PRIVATE) {
    kind = "Private";
    // A private line by this player names the recipient after "to", falling back to the raw user
    // name when no display name is known. A line from someone else shows the sender.
    const std::string who =
        user == self ? "to " + escapeHtml(fetchDisplayName(channel->Name()).value_or(channel->Name())) + ": "
                     : escapeHtml(*display) + ": ";
    prefix = colored("#076bbf", "<b>" + who + "</b>");
  } else {
    prefix = colored("#000000", "<b>" + escapeHtml(*display) + ":</b> ");
    kind = "Default";
  }
  pushLine(prefix + filtered, prefix, user, kind);
}

// The text is the game's own markup; what comes from outside in it is escaped by the caller.
void QFNChat::system_message(const std::string& text) {
  if (text.empty()) return;
  // The filter runs over the finished text, markup included. No prefix or user is passed, so the
  // line belongs to nobody.
  pushLine("<i>" + ProfanityFilter::filterMessage(text) + "</i>", std::nullopt, std::nullopt, "System");
}

void QFNChat::pushLine(const std::string& line, const std::optional<std::string>& prefix,
                       const std::optional<std::string>& user, const std::string& kind) {
  if (chatBox) chatBox->push(line, prefix, user, kind);
}

// --- typed lines ---

namespace {

// Every run of white space as one space.
std::string collapseWhiteSpace(const std::string& text) {
  // Works on decoded characters, not bytes, so white space that takes several bytes in UTF-8 is
  // recognised too. A tab between two spaces comes out as a single space.
  std::string out;
  bool inRun = false;
  for (const char32_t c : text::decodeUtf8(text)) {
    if (ProfanityFilter::isWhiteSpace(c)) {
      if (!inRun) out += ' ';
      inRun = true;
      continue;
    }
    inRun = false;
    text::appendUtf8(out, c);
  }
  return out;
}

std::string withoutLeadingWhiteSpace(const std::string& text) {
  std::u32string letters = text::decodeUtf8(text);
  std::size_t first = 0;
  while (first < letters.size() && ProfanityFilter::isWhiteSpace(letters[first])) ++first;
  return text::encodeUtf8(std::u32string_view(letters).substr(first));
}

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

}  // namespace

// A line starting with "/" is split at its first space into command and argument. An unknown
// command loses its first word and the rest is sent as chat: "/foo hello there" sends "hello
// there". White space before the slash survives as one space, so such a line is plain chat. The
// input is cleared in every case, sent or not.
void QFNChat::SendMessage() {
  if (!chatBox) return;
  const std::string typed = chatBox->inputText();
  if (!typed.empty()) {
    const std::string text = collapseWhiteSpace(typed);
    if (text.front() == '/') {
      const std::size_t space = text.find(' ');
      const std::string word = text.substr(0, space);
      const std::string argument = space == std::string::npos ? "" : withoutLeadingWhiteSpace(text.substr(space + 1));
      if (word == "/entersector") {
        chatBox->clearChat();
        // Forced, so the room is taken as typed and join attempts are neither counted nor checked.
        enter_sector(argument, true);
      } else if (isOneOf(word, {"/l", "/list", "/ignored", "/listignored", "/igd"})) {
        // showIgnore passes on a failed send; without the catch the input below would not be
        // cleared.
        try {
          if (server()) server()->showIgnore();
        } catch (const std::runtime_error& error) {
          LOGGER::Log("err", std::string("QFNChat.SendMessage: ") + error.what());
        }
      } else if (isOneOf(word, {"/?", "/h", "/help"})) {
        system_message("<b>- Commands -</b>\nTo list ignored users: /list");
      } else {
        default_chat(argument);
      }
    } else {
      default_chat(text);
    }
  }
  chatBox->clearInputText();
}

void QFNChat::default_chat(const std::string& text) {
  if (connected_) sector_chat(text);
}

void QFNChat::sector_chat(const std::string& text) {
  if (!connected_ || !server()) {
    LOGGER::Log("err", "QFNChat.sector_chat(): not connected");
    return;
  }
  if (sector_channel) {
    server()->say(*sector_channel, text);
  } else {
    // Comes back to onSay as a failed event and is logged there.
    server()->error("say", "Not in a sector channel.");
  }
}

void QFNChat::private_chat(const std::string& user, const std::string& text) {
  if (!connected_ || !server()) {
    LOGGER::Log("err", "QFNChat.private_chat(): not connected");
    return;
  }
  // An ignored user is not written to either, and nothing is shown for it.
  if (userIsIgnored(user)) return;
  server()->say(Channel(user, Channel::PRIVATE), text);
}

std::int64_t QFNChat::nowMs() { return GLOBAL::clock().nowMs(); }

// Each send widens the gap a waiting line must keep; a full queue drops the line.
void QFNChat::global_chat(const std::string& text) {
  if (!connected_ || !server()) {
    LOGGER::Log("err", "QFNChat.global_chat(): not connected");
    return;
  }
  // A live timer means a line went out recently. Without one the text is sent at once and the
  // timer started, so that following lines queue up behind it.
  if (!globalChatTimer.alive()) {
    server()->say(GLOBAL_CHANNEL, text);
    delay += DELAY_INCREASE;
    globalChatLastSent = nowMs();
    globalChatTimer = GLOBAL::timers().create(FLOOD_TICK_MS, 0, [this] { globalChatTick(); });
    globalChatTimer.start();
  } else if (messageQueue.size() < MESSAGE_QUEUE_SIZE) {
    // A text already waiting is not queued twice.
    if (std::find(messageQueue.begin(), messageQueue.end(), text) == messageQueue.end()) messageQueue.push_back(text);
  } else {
    system_message(colored("#FF0000", "Your comlink is overheating."));
    // Remembered so that messageQueueTick announces the cooling only after this warning was shown.
    overheat = true;
  }
  messageQueueTimer.destroy();
}

void QFNChat::globalChatTick() {
  // The gap counts from the last line sent, and more than delay milliseconds must have passed.
  // Then one waiting line goes out per pass, each widening the gap for the next; an empty queue
  // ends the timer.
  if (nowMs() - globalChatLastSent <= delay) return;
  if (messageQueue.empty()) {
    globalChatTimer.destroy();
    return;
  }
  const std::string text = messageQueue.front();
  messageQueue.erase(messageQueue.begin());
  if (server()) server()->say(GLOBAL_CHANNEL, text);
  globalChatLastSent = nowMs();
  delay += DELAY_INCREASE;
  if (!messageQueue.empty()) return;
  // The queue has drained: the gap narrows again, a step a second.
  messageQueueTimer.destroy();
  messageQueueTimer = GLOBAL::timers().create(FLOOD_TICK_MS, 0, [this] { messageQueueTick(); });
  messageQueueTimer.start();
  messageQueueLastCheck = nowMs();
  globalChatTimer.destroy();
}

void QFNChat::messageQueueTick() {
  // The timer may tick more often than the gap should shrink, so a step is taken only after
  // DELAY_DECREASE_TIME has passed since the last one. Once the gap is back to DELAY_INITIAL or
  // less, the timer ends.
  if (nowMs() - messageQueueLastCheck <= DELAY_DECREASE_TIME) return;
  messageQueueLastCheck = nowMs();
  delay -= DELAY_DECREASE;
  if (delay > DELAY_INITIAL) return;
  messageQueueTimer.destroy();
  if (overheat) system_message(colored("#00FFFF", "Your comlink cools down."));
  overheat = false;
}

// --- the ignore list ---

void QFNChat::ignoreUser(const std::optional<std::string>& user, const std::optional<std::string>& name) {
  if (!user) return;
  const std::string shown = name.value_or("");
  // The message is markup, so the name and id, which come from other users, are escaped; the
  // request below sends them unescaped.
  const std::string text = KEYS::Get("chat_ignore") + " '" + escapeHtml(shown) + "' (id: " + escapeHtml(*user) +
                           ")<br><br>" + KEYS::Get("chat_ignore_confirm");
  const std::weak_ptr<QFNChat> self = std::static_pointer_cast<QFNChat>(shared_from_this());
  // The answer may come long after this call. The lambda therefore copies its strings, holds the
  // panel weakly and looks the client up again, in case either has gone.
  GLOBAL::Message(text, KEYS::Get("btn_yes"), [self, target = *user, shown](const value::Json&) {
    if (auto panel = self.lock(); panel && server()) server()->ignore(target, shown);
  });
}

void QFNChat::unignoreUser(const std::optional<std::string>& user) {
  if (user && server()) server()->unignore(*user);
}

// --- unavailable and disabled ---

void QFNChat::displayUnavailable(const std::optional<std::string>& reason) {
  // Earlier lines are cleared first, so the notice stands alone. The reason can come from the
  // server side and is escaped.
  if (chatBox) chatBox->clearChat();
  system_message(reason ? "Chat is currently unavailable. Reason: " + escapeHtml(*reason)
                        : "Chat is currently unavailable.");
}

void QFNChat::showInvalidName() {
  if (chatBox) chatBox->disableChatBoxForAB();
  system_message("Chat is currently unavailable. (EC:13)");
}

// Resets the attempt count and the three flags connectAndLogin tests, so a later call can start
// afresh. The old client is only logged out here; initServer replaces it.
void QFNChat::disableChat() {
  _joinAttempts = 0;
  shared().serverInited = false;
  connected_ = false;
  joined_ = false;
  logout();
  if (chatBox) {
    chatBox->clearChat();
    chatBox->EnableInput(false);
  }
  system_message("Chat is currently disconnected.");
}

void QFNChat::logout() {
  if (server()) server()->logout();
  isLoggingOut = true;
  // A second logout restarts the delay, so isLoggingOut stays set for the full time after the
  // latest one.
  logoutDelay_.destroy();
  logoutDelay_ = GLOBAL::timers().create(LOGOUT_DELAY_MS, 1, [this] { logoutDelayCB(); });
  logoutDelay_.start();
}

void QFNChat::logoutDelayCB() { isLoggingOut = false; }

// --- placement and visibility ---

void QFNChat::position() {
  const Rect& init = GLOBAL::_SCREENINIT();
  const double w = GLOBAL::StageWidth(), h = GLOBAL::StageHeight();
  // Places the panel relative to the initial screen rectangle, which is taken as centred on the
  // stage. For an initial 800 by 600 and a stage of 1000 by 700, x is -(200 / 2) = -100 and y is
  // 600 + 50 - 30 = 620. Truncation keeps both on whole pixels.
  setX(std::trunc(-(w - init.width) / 2));
  setY(std::trunc(init.height + (h - init.height) / 2 - 30));
  if (chatBox) chatBox->update();
}

void QFNChat::toggleVisibleB() {
  position();
  if (chatBox) chatBox->update();
}

void QFNChat::toggleVisible() {
  _open = !_open;
  toggleVisibleB();
  GLOBAL::StatSet("chatvis", _open ? 1 : 0);
}

void QFNChat::toggleMinimizedStat(bool minimised) {
  const int value = minimised ? 1 : 0;
  // Stored only on a change. The constructor reads this value back, and 1 makes the next panel
  // start closed.
  if (GLOBAL::StatGet("chatmin") != value) GLOBAL::StatSet("chatmin", value);
}

std::vector<std::string> QFNChat::roomNames() const {
  return server() ? server()->roomNames() : std::vector<std::string>{};
}

bool QFNChat::chatInputHasFocus() const {
  const StagePtr& stage = GLOBAL::stage();
  return stage && chatBox && chatBox->input() && stage->focus() == chatBox->input().get();
}

void QFNChat::slideChatBox(double y, double seconds) {
  if (!chatBox) return;
  fx::TweenOptions o;
  o.ease = fx::ease::quadOut;
  o.overwrite = fx::Overwrite::All;
  o.scope = &slide_;
  // Runs as the box slides, so the map's left button bar is repositioned along the way and not
  // just at the end.
  o.onUpdate = [] { chatBoxMoved(); };
  GLOBAL::tweener().to(chatBox, seconds, {fx::prop(chatBox, "y", &DisplayObject::y, &DisplayObject::setY, y)},
                       std::move(o));
}

void QFNChat::chatBoxMoved() {
  if (!MapRoom3::mapRoom3Window()) return;
  if (MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD()) hud->PositionLeftMenuButtonsBar();
}

// --- Chat ---

bool Chat::chatUserIsInABTest() {
  // The first matching rule decides: whitelist, then blacklist, then country blacklist, then the
  // general setting. A player on both the white and the black list is let in. A list is replaced
  // only when its flag is present, so an earlier one otherwise stays in force.
  State& s = state();
  if (GLOBAL::_flags().is_object()) {
    auto take = [](const char* name, std::optional<std::vector<std::string>>& list) {
      if (const Json* f = flag(name)) list = splitAtCommas(value::toText(*f));
    };
    take("chatwhitelist", s.chatWhiteList);
    take("chatblacklist", s.chatBlackList);
    take("countrycodeblacklist", s.countryCodeBlackList);
  }
  const std::string id = playerIdText();
  if (holds(s.chatWhiteList, id)) return true;
  if (holds(s.chatBlackList, id)) return false;
  if (holds(s.countryCodeBlackList, GLOBAL::_countryCode())) return false;
  return s.chatEnabled;
}

bool Chat::flagsShouldChatExist() {
  const double chat = flagNumber("chat");
  // Written as a negation so that NaN, from a missing or unreadable flag, also means no chat.
  if (!(chat > 0)) return false;
  return chatUserIsInABTest();
}

bool Chat::flagsShouldChatDisplay() {
  // Existing needs a flag above 0 but displaying needs exactly 2, so with 1 the chat may exist
  // without being displayed. It is also held back while the second map room is open in full
  // screen.
  if (flagNumber("chat") != 2) return false;
  const MapRoomManager& maps = MapRoomManager::instance();
  return !(maps.isInMapRoom2() && maps.isOpen && GLOBAL::isFullScreen());
}

double Chat::roomNumber() {
  if (GLOBAL::_local()) return 0;
  const MapRoomManager& maps = MapRoomManager::instance();
  if (maps.isInMapRoom3()) return maps.worldID;
  double rooms = flagNumber("numchatrooms");
  // Zero or NaN would make the remainder NaN, so the default count steps in. Player 1234567 with
  // 50 rooms lands in room 17.
  if (std::isnan(rooms) || rooms == 0) rooms = NUM_CHAT_ROOMS;
  return std::fmod(static_cast<double>(LOGIN::_playerID()), rooms);
}

std::string Chat::shortName() {
  std::string first = LOGIN::_playerName();
  if (first.empty()) return "";
  // Only the first space is replaced. First name "Mary Ann" with last name "smith" gives
  // "Mary_AnnS"; without a last name it is "Mary_Ann". An empty first name gives an empty result,
  // which connectAndLogin treats as invalid.
  if (const std::size_t space = first.find(' '); space != std::string::npos) first[space] = '_';
  const std::string& last = LOGIN::_playerLastName();
  if (last.empty()) return first;
  // Capitals here are always one letter, so the initial is never more than one.
  const char32_t initial = text::upperCase(text::decodeUtf8(last).front());
  if (initial == U' ') return first + "_";
  std::string letter;
  text::appendUtf8(letter, initial);
  return first + letter;
}

void Chat::tearDown() {
  State& s = state();
  if (s.qfnChat) {
    s.qfnChat->logout();
    s.qfnChat->hide();
  }
  s.qfnChat.reset();
  s.chatInited = false;
  // Otherwise a panel made later would never connect.
  shared().serverInited = false;
}

// May be called repeatedly. A connected panel is just shown; otherwise the conditions are checked
// again, and the panel is made if missing and started if allowed. Nothing happens until loadReply
// has supplied at least one server.
void Chat::initChat() {
  State& s = state();
  if (s.chatInited && s.qfnChat) {
    s.qfnChat->show();
    if (s.qfnChat->IsConnected()) return;
  }
  if (!s.chatServers || s.chatServers->empty()) return;
  if (!flagsShouldChatExist()) {
    tearDown();
    return;
  }
  s.chatroomNumber = roomNumber();
  if (!s.chatEnabled) {
    tearDown();
    return;
  }
  const double count = static_cast<double>(s.chatServers->size());
  // Spreads rooms over the servers: room 17 with 3 servers uses index 2. A negative remainder is
  // lifted into range before it becomes an array index.
  double index = std::fmod(s.chatroomNumber, count);
  if (index < 0) index += count;
  s.chatServer = (*s.chatServers)[static_cast<std::size_t>(index)];
  if (!s.chatInited || !s.qfnChat) {
    s.qfnChat = QFNChat::create(ChatBox::create(), *s.chatServer);
    s.qfnChat->system_message("Connecting to chat");
    s.chatInited = true;
    if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(s.qfnChat);
  }
  // This copy keeps the panel alive to the end of the method, even if the state's own pointer is
  // reset meanwhile.
  const std::shared_ptr<QFNChat> chat = s.qfnChat;
  chat->init();
  // Until the tutorial is finished the panel exists but is kept disconnected with its input off.
  // After that a closed panel does not connect either.
  if (TUTORIAL::hasFinished()) {
    if (s.chatEnabled && !chat->IsConnected() && chat->_open) connectAndLogin();
  } else {
    chat->disableChat();
  }
}

void Chat::connectAndLogin() {
  State& s = state();
  const std::shared_ptr<QFNChat> chat = s.qfnChat;
  if (!s.chatInited || !chat || !s.validName || QFNChat::serverInited() || chat->IsConnected() || chat->IsJoined())
    return;
  const std::string name = shortName();
  if (name.empty()) {
    // Stops further attempts, since validName is tested at the top.
    s.validName = false;
    chat->showInvalidName();
    return;
  }
  // The client must exist before login and enter_sector use it. If the connection is still
  // opening, both only store their data, and the onConnect and onLogin handlers carry on from
  // there. Room 17 asks for "Sector-17", which enter_sector reduces by its room count.
  chat->initServer();
  chat->login(name, playerIdText(), baseLevel());
  chat->show();
  chat->enter_sector("Sector-" + value::numberToText(s.chatroomNumber));
}

void Chat::setChatPosition(const DisplayObjectContainerPtr& parent, double x, double y) {
  const auto& chat = _qfnChat();
  if (!chat) return;
  if (!std::isnan(x)) chat->setX(x);
  if (!std::isnan(y)) chat->setY(y);
  if (parent) parent->addChild(chat);
  chat->position();
  chat->show();
}

void Chat::loadReply(const value::Json& reply) {
  State& s = state();
  // Each reply starts a new server list, even when it brings none. Servers and key are stored
  // before initChat, which picks from that list and whose login uses the key.
  s.chatServers.emplace();
  if (reply.is_object() && reply.contains("chatservers") && reply["chatservers"].is_array())
    for (const auto& server : reply["chatservers"]) s.chatServers->push_back(value::toText(server));
  if (reply.is_object() && reply.contains("chatkey") && reply["chatkey"].is_string())
    s.chatKey = reply["chatkey"].get<std::string>();
  // Without this setting the reply starts nothing and leaves the earlier permission as it was.
  if (!reply.is_object() || !reply.contains("chatenabled")) return;
  s.chatEnabled = value::truthy(reply["chatenabled"]);
  if (flagsShouldChatExist()) initChat();
}

bool Chat::closedPanelExists() {
  // Looks the state up and accepts that there may be none, so the question can be asked before
  // chat has been set up.
  const State* s = GameContext::current().find<State>();
  return s && s->chatInited && s->qfnChat && !s->qfnChat->_open;
}

}  // namespace qf
