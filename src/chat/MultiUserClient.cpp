/*
 * Runs one chat session over a TcpStream. Requests go out through send as JSON frames tagged with
 * "k"; received bytes pass from receive through the frame reader to handle, which updates the
 * session state and fires the matching event. Requests are accepted only once a welcome frame has
 * set welcomed_; until then a closed stream or faulty frame counts as a failed connection,
 * afterwards as a lost one. Listeners may close, reopen or destroy the client while a frame is
 * handled, so receive watches closings_ and alive_.
 */
#include "chat/MultiUserClient.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/value.hpp"

namespace qf::chat {

namespace {

using wire::Json;

// A session or room number: a whole JSON number that 64 bits hold; anything else makes the
// frame malformed.
std::int64_t idOf(const Json& j) {
  const Json& id = j.at("id");
  if (id.is_number()) {
    // For example, 2^63 converts to 0 but does not equal Json(0), so it is rejected. 7.0 reads
    // back as 7.0 and passes, while 3.5 equals no integer and fails.
    const std::int64_t n = value::toInt64(id);
    // The value module gives 0 for what 64 bits cannot hold; a whole number must read back.
    const bool whole = id.is_number_integer() ? n != 0 || id == Json(0) : static_cast<double>(n) == id.get<double>();
    if (whole) return n;
  }
  // Not caught in handle: receive turns it into a "malformed frame" fault, which ends the
  // connection.
  throw std::invalid_argument("id " + id.dump() + " is not a whole 64-bit number");
}

Room roomOf(const Json& j) { return Room{idOf(j), j.at("name").get<std::string>()}; }
User userOf(const Json& j) { return User{idOf(j), j.at("name").get<std::string>()}; }

wire::Params paramsOf(const Json& frame, const char* key) {
  // A missing key gives empty parameters; only a value that is present and cannot be converted
  // throws.
  auto params = wire::Params::fromWire(frame.contains(key) ? frame.at(key) : Json::object());
  if (!params) throw std::invalid_argument(std::string("malformed typed values in \"") + key + "\"");
  return *params;
}

template <class F, class... A>
void fire(const F& fn, A&&... args) {
  // Listeners are optional, and an event without one is dropped.
  if (fn) fn(std::forward<A>(args)...);
}

}  // namespace

MultiUserClient::MultiUserClient(net::StreamContext& context, net::StreamSettings settings, bool debug)
    : context_(context), debug_(debug) {
  stream_ = std::make_unique<net::TcpStream>(
      context, std::move(settings),
      net::TcpStream::Callbacks{
          .onConnect =
              [this](bool ok, const std::string& why) {
                if (ok) return;  // the server's welcome frame says the connection is accepted
                diagnose("warning", "chat connection failed: " + why);
                fire(events_.connection, false);
              },
          .onData = [this](std::string_view bytes) { receive(bytes); },
          .onClosed =
              [this](const std::string& why) {
                diagnose("info", "chat connection closed: " + why);
                // A stream closed before the welcome never became a session, so it is reported as
                // a failed attempt instead of a loss.
                if (!welcomed_) {
                  fire(events_.connection, false);
                  return;
                }
                lose(kLostUnknown);
              },
      });
}

// Posted reports hold only a weak reference to alive_, so one still queued when the client ends
// finds the flag false or gone and does nothing.
MultiUserClient::~MultiUserClient() {
  *alive_ = false;
  stream_->close();
}

void MultiUserClient::closeStream() {
  stream_->close();
  // receive compares this count before each frame. If the first of three buffered frames makes a
  // listener disconnect, the count goes from 4 to 5, say, and the other two stay unread.
  ++closings_;
}

void MultiUserClient::connect(const std::string& host, int port) {
  if (stream_->connected() || stream_->connecting()) throw std::runtime_error("chat: already connected");
  // A fresh reader drops any partial frame left from the previous connection, which would
  // otherwise be joined to the new server's first bytes.
  reader_ = wire::FrameReader();
  welcomed_ = false;
  std::string why;
  if (stream_->connect(host, port, &why)) return;
  // Reported as a failed connection, a poll later, as any other failure would be.
  context_.post([this, alive = std::weak_ptr<bool>(alive_), why] {
    if (alive.expired() || !*alive.lock()) return;
    diagnose("error", "chat connection refused: " + why);
    fire(events_.connection, false);
  });
}

void MultiUserClient::disconnect() {
  // Read before closing, because the stream's state decides below whether there is a loss to
  // report.
  const bool wasOpen = stream_->connected() || stream_->connecting();
  closeStream();
  const bool wasWelcomed = welcomed_;
  welcomed_ = false;
  forgetSession();
  // An attempt still waiting for its welcome is closed without any event; abandon is the call that
  // reports one.
  if (!wasOpen || !wasWelcomed) return;
  context_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || !*alive.lock()) return;
    fire(events_.connectionLost, std::string(kLostManual));
  });
}

// Between the stream's connect and the welcome frame this is still false, so send throws during
// that time.
bool MultiUserClient::isConnected() const { return stream_->connected() && welcomed_; }

bool MultiUserClient::opening() const { return !welcomed_ && (stream_->connected() || stream_->connecting()); }

void MultiUserClient::abandon(const std::string& why) {
  if (!opening()) return;
  // Closing comes before the events, so a listener told of the failure can call connect at once
  // without the "already connected" exception.
  closeStream();
  diagnose("warning", why);
  fire(events_.connection, false);
}

void MultiUserClient::send(const Json& frame) {
  if (!isConnected()) throw std::runtime_error("chat: not connected");
  // Only the frame's kind goes into the line, so the password of a login and the text of a message
  // are left out.
  if (debug_) diagnose("debug", "chat sends " + frame.at("k").get<std::string>());
  stream_->write(wire::encodeFrame(frame));
}

void MultiUserClient::login(const std::string& user, const std::string& password, const std::string& zone,
                            const wire::Params& params) {
  send(Json{{"k", "login"}, {"user", user}, {"pass", password}, {"zone", zone}, {"params", params.wire()}});
}
void MultiUserClient::logout() { send(Json{{"k", "logout"}}); }
void MultiUserClient::joinRoom(const std::string& room, const std::string& password, bool leaveOthers,
                               bool spectator) {
  send(Json{{"k", "join"}, {"room", room}, {"pass", password}, {"leaveOthers", leaveOthers}, {"spectator", spectator}});
}
void MultiUserClient::leaveRoom(const std::string& room) { send(Json{{"k", "leave"}, {"room", room}}); }
void MultiUserClient::sendPublicMessage(const std::string& text, const std::string& room) {
  send(Json{{"k", "public"}, {"room", room}, {"text", text}});
}
void MultiUserClient::sendPrivateMessage(const std::string& text, std::int64_t recipientId,
                                         const wire::Params& params) {
  send(Json{{"k", "private"}, {"to", recipientId}, {"text", text}, {"params", params.wire()}});
}
void MultiUserClient::sendAdminMessage(const std::string& text) { send(Json{{"k", "admin"}, {"text", text}}); }
void MultiUserClient::setUserVariables(const wire::Params& vars) {
  send(Json{{"k", "uservars"}, {"vars", vars.wire()}});
}
void MultiUserClient::sendExtensionRequest(const std::string& command, const wire::Params& params) {
  send(Json{{"k", "ext"}, {"cmd", command}, {"params", params.wire()}});
}

std::optional<Room> MultiUserClient::roomByName(const std::string& name) const {
  auto it = std::find_if(rooms_.begin(), rooms_.end(), [&](const Room& r) { return r.name == name; });
  return it == rooms_.end() ? std::nullopt : std::optional<Room>(*it);
}

// Scans in order of id, so the lowest id wins when two known users share a name.
std::optional<User> MultiUserClient::userByName(const std::string& name) const {
  for (const auto& [id, user] : users_)
    if (user.name == name) return user;
  return std::nullopt;
}

void MultiUserClient::diagnose(const std::string& level, const std::string& text) {
  if (level == "debug" && !debug_) return;
  fire(events_.diagnostic, level, text);
}

// rooms_ is kept on purpose of the callers' view: roomList still shows the old rooms until the
// next successful login replaces them.
void MultiUserClient::forgetSession() {
  users_.clear();
  self_.reset();
}

void MultiUserClient::addRoom(const Room& room) {
  // Rooms are unique by name. When a name is already listed, the existing entry stays, with its
  // old id.
  if (!roomByName(room.name)) rooms_.push_back(room);
}

// The stream is closed and the session cleared before the event, so the listener sees a
// disconnected client and may reconnect from inside the call.
void MultiUserClient::lose(const std::string& reason) {
  closeStream();
  welcomed_ = false;
  forgetSession();
  fire(events_.connectionLost, reason);
}

void MultiUserClient::receive(std::string_view bytes) {
  reader_.feed(bytes);
  // A local copy, since the loop tests it after a listener may have destroyed the client; testing
  // it first keeps closings_ from being read then.
  const std::weak_ptr<bool> alive = alive_;
  const std::uint64_t closings = closings_;
  // A listener may disconnect, reconnect or end the client: stop as soon as it did.
  while (!alive.expired() && closings_ == closings) {
    wire::FrameReader::Result r = reader_.next();
    // The reader keeps an incomplete frame until a later call brings the rest, so bytes may arrive
    // split at any point.
    if (r.status == wire::FrameReader::Status::NeedMore) return;
    std::string fault = r.fault;
    if (r.status == wire::FrameReader::Status::Frame) {
      try {
        handle(r.frame);
        continue;
      } catch (const Json::exception& e) {
        fault = std::string("malformed frame: ") + e.what();
      } catch (const std::invalid_argument& e) {
        fault = std::string("malformed frame: ") + e.what();
      }
    }
    diagnose("error", "chat: " + fault);
    // Either way the connection ends, and frames behind the faulty one are not read.
    if (!welcomed_) {
      closeStream();
      fire(events_.connection, false);
    } else {
      lose(kLostUnknown);
    }
    return;
  }
}

void MultiUserClient::handle(const Json& f) {
  const std::string kind = f.at("k").get<std::string>();
  if (kind == "welcome") {
    // Set before the event, so the listener can send its login directly from the connection
    // handler.
    welcomed_ = true;
    fire(events_.connection, true);
  } else if (kind == "refused") {
    const std::string what = f.at("what").get<std::string>();
    closeStream();
    welcomed_ = false;
    if (what == "config") {
      fire(events_.configLoadFailure);
    } else {
      fire(events_.connection, false);
    }
  } else if (kind == "login") {
    // A refused login leaves the connection open and the state untouched, so another login may
    // follow.
    if (!f.at("ok").get<bool>()) {
      fire(events_.loginError, f.value("error", std::string()));
      return;
    }
    self_ = userOf(f.at("user"));
    // The own user is listed too, so userByName also finds the own name.
    users_[self_->id] = *self_;
    rooms_.clear();
    for (const Json& r : f.at("rooms")) rooms_.push_back(roomOf(r));
    fire(events_.login);
  } else if (kind == "logout") {
    // Only the session ends here: welcomed_ stays true and a new login can be sent over the same
    // connection.
    forgetSession();
    fire(events_.logout);
  } else if (kind == "join") {
    if (!f.at("ok").get<bool>()) {
      fire(events_.roomJoinError, f.value("error", std::string("join refused")));
      return;
    }
    const Room room = roomOf(f.at("room"));
    addRoom(room);
    for (const Json& u : f.at("users")) {
      const User user = userOf(u);
      // Merges into the users already known; a repeated id takes the newer name.
      users_[user.id] = user;
    }
    fire(events_.roomJoin, room);
  } else if (kind == "room_added") {
    const Room room = roomOf(f.at("room"));
    addRoom(room);
    fire(events_.roomAdd, room);
  } else if (kind == "room_removed") {
    const Room room = roomOf(f.at("room"));
    // Matches by name, as addRoom does, and fires no event.
    std::erase_if(rooms_, [&](const Room& r) { return r.name == room.name; });
  } else if (kind == "public") {
    const User sender = userOf(f.at("sender"));
    const std::string name = f.at("room").get<std::string>();
    // A message for a room not in the list is still delivered, with id 0 and the name from the
    // frame.
    fire(events_.publicMessage, sender, roomByName(name).value_or(Room{0, name}), f.at("text").get<std::string>());
  } else if (kind == "private") {
    const User sender = userOf(f.at("sender"));
    fire(events_.privateMessage, sender, f.at("text").get<std::string>(), paramsOf(f, "params"));
  } else if (kind == "admin") {
    fire(events_.adminMessage, f.at("text").get<std::string>());
  } else if (kind == "moderator") {
    fire(events_.moderatorMessage, f.at("text").get<std::string>());
  } else if (kind == "user_enter" || kind == "user_exit") {
    const User user = userOf(f.at("user"));
    const std::string name = f.at("room").get<std::string>();
    const Room room = roomByName(name).value_or(Room{0, name});
    if (kind == "user_enter") {
      users_[user.id] = user;
      fire(events_.userEnterRoom, user, room);
    } else {
      // The own record stays after leaving a room, because the session goes on. Without a login,
      // self_ is empty and the leaving user is erased whoever it is.
      if (!self_ || user.id != self_->id) users_.erase(user.id);
      fire(events_.userExitRoom, user, room);
    }
  } else if (kind == "ext") {
    const std::string command = f.at("cmd").get<std::string>();
    fire(events_.extensionResponse, command, paramsOf(f, "params"));
  } else if (kind == "diag") {
    diagnose(f.at("level").get<std::string>(), f.at("text").get<std::string>());
  } else if (kind == "drop") {
    lose(f.at("reason").get<std::string>());
  } else {
    // An unknown kind is only reported and reading continues, whereas a known kind with a missing
    // field ends the connection.
    diagnose("warning", "chat: unknown frame kind \"" + kind + "\"");
  }
}

}  // namespace qf::chat
