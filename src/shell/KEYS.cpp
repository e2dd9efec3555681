/*
 * Downloads a language table and the list of supported languages, and turns keys into texts with
 * their placeholders filled. Both downloads are asynchronous and pass their bodies through one
 * checking reader; a good body is stored and a loaded flag raised, a bad one sets an error message
 * and calls the registered listeners. Lookups read the same stored table and fall back to the key,
 * so they work before it arrives. The storage URL must be set before the language load starts, and
 * listeners attached by then too, since a past failure is not repeated to late ones.
 */
#include "shell/KEYS.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr const char* kIoFailure = "Failed to retrieve required content from the server.";
constexpr const char* kSecurityFailure = "We could not establish a connection with the server.";

struct KeysState {
  Json table;
  Json languages;
  bool setup = false;
  std::string storageURL;
  std::string errorMessage;
  bool fileFailed = false;
  std::vector<KEYS::Listener> ioListeners;
  std::vector<KEYS::Listener> securityListeners;
};

// The state belongs to the current GameContext, and the public accessors return references into
// it, so a write through one is seen by all other users of that context.
KeysState& keysState() { return GameContext::current().service<KeysState>(); }

void notify(const std::vector<KEYS::Listener>& listeners) {
  // Attaching a listener may reallocate the original vector in the middle of the loop. One added
  // during this round is first called at the next failure.
  auto copy = listeners;  // a listener may attach another
  for (auto& l : copy) {
    if (l) l();
  }
}

void ioFailure() {
  // Set before the listeners run, so that they can already read the message.
  keysState().errorMessage = kIoFailure;
  notify(keysState().ioListeners);
}

// The language file's own failure, as against the language list's.
template <typename Notify>
void fileFailure(Notify notify) {
  // Raised before notifying, so that a listener can ask languageFileFailed() which download went
  // wrong.
  keysState().fileFailed = true;
  notify();
}

// An error page or a body that is not the expected JSON counts as a failed download: the
// table stays as it was and the listeners hear of it, so nobody waits for ever.
std::optional<Json> readBody(int status, const std::string& body, bool wantObject, const std::string& url) {
  if (status < 200 || status > 299) {
    LOGGER::Log("err", "KEYS HTTP status " + std::to_string(status) + " " + url);
    return std::nullopt;
  }
  try {
    Json v = JSON::decode(body);
    // The language file has to be an object and the language list an array; valid JSON of the
    // other kind is logged and refused.
    if (wantObject ? v.is_object() : v.is_array()) return v;
    LOGGER::Log("err", "KEYS unexpected content " + url);
  } catch (const json::DecodeError& e) {
    LOGGER::Log("err", "KEYS bad content " + url + " " + e.what());
  }
  return std::nullopt;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty search text matches at every position, so the loop below would never end.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a filler that contains its own marker is not
  // expanded again.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

void fillPlaceholder(std::string& text, std::string_view name, std::string_view with) {
  // The marker in a short name's room, or made for a long one.
  char shortMarker[32];
  // Names of up to 30 characters fit in the buffer with their two '#' marks and need no
  // allocation. The buffer has no closing zero, hence the explicit length in the view.
  if (name.size() + 2 <= sizeof shortMarker) {
    shortMarker[0] = '#';
    name.copy(shortMarker + 1, name.size());
    shortMarker[name.size() + 1] = '#';
    replaceAll(text, std::string_view(shortMarker, name.size() + 2), with);
    return;
  }
  std::string marker;
  marker.reserve(name.size() + 2);
  marker.append(1, '#').append(name).append(1, '#');
  replaceAll(text, marker, with);
}

// A text goes in without quotes; objects and arrays go in as compact JSON.
std::string textForm(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_structured()) return JSON::encode(v);
  return value::toText(v);
}

// The key's text, true when it is a text whose placeholders are to be filled; else the key
// itself (a key the table lacks) or the form of its value.
bool languageText(std::string_view key, std::string& text) {
  const Json& table = keysState().table;
  const Json::object_t* entries = table.is_object() ? &table.get_ref<const Json::object_t&>() : nullptr;
  const auto found = entries ? entries->find(key) : Json::object_t::const_iterator{};
  if (!entries || found == entries->end()) {
    text.assign(key);
    return false;
  }
  const Json& v = found->second;
  if (!v.is_string()) {
    text = textForm(v);
    return false;
  }
  text.assign(v.get_ref<const std::string&>());
  return true;
}

}  // namespace

Json& KEYS::languageFileJson() { return keysState().table; }
Json& KEYS::supportedLanguagesJson() { return keysState().languages; }
bool& KEYS::_setup() { return keysState().setup; }
bool KEYS::languageFileFailed() { return keysState().fileFailed; }
std::string& KEYS::_storageURL() { return keysState().storageURL; }
std::string& KEYS::errorMessage() { return keysState().errorMessage; }

// Setup puts the name into the URL unescaped, so characters such as '/', '.' and '?' have to be
// kept out. Accepts 1 to 64 characters.
bool KEYS::isLanguageName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void KEYS::Setup(const std::string& language) {
  std::string name = language.empty() ? DEFAULT_LANGUAGE : language;
  if (!isLanguageName(name)) {
    LOGGER::Log("err", "KEYS.Setup bad language name, using " + std::string(DEFAULT_LANGUAGE));
    name = DEFAULT_LANGUAGE;
  }
  // Marks that a load was started, not that texts are there; textContentLoaded is raised for that.
  _setup() = true;
  std::string url = _storageURL() + name + ".json";
  net::HttpCallbacks cb;
  cb.onComplete = [url](int status, const std::string& body) {
    auto table = readBody(status, body, true, url);
    if (!table) return fileFailure(ioFailure);
    // The table is stored before the flag and the event, so handlers of the event already get the
    // new texts.
    keysState().table = std::move(*table);
    GLOBAL::textContentLoaded() = true;
    GLOBAL::eventDispatcher().dispatchEvent(GameEvent(LANGUAGE_FILE_LOADED));
  };
  cb.onIoError = [](const std::string&) { fileFailure(ioFailure); };
  // Capturing `why` by reference works because fileFailure calls the inner function before it
  // returns.
  cb.onSecurityError = [](const std::string& why) { fileFailure([&why] { noConnection(why); }); };
  GameContext::current().http().send(net::HttpRequest::get(url), std::move(cb));
}

void KEYS::noConnection(const std::string&) {
  keysState().errorMessage = kSecurityFailure;
  notify(keysState().securityListeners);
}

void KEYS::GetSupportedLanguages() {
  std::string url = GLOBAL::_apiURL() + "supportedLangs";
  net::HttpCallbacks cb;
  cb.onComplete = [url](int status, const std::string& body) {
    auto list = readBody(status, body, false, url);
    // Calls the same I/O listeners as the language file does, but leaves fileFailed alone. Success
    // raises a flag and sends no event.
    if (!list) return ioFailure();
    keysState().languages = std::move(*list);
    GLOBAL::supportedLangsLoaded() = true;
  };
  cb.onIoError = [](const std::string&) { ioFailure(); };
  GameContext::current().http().send(net::HttpRequest::get(url), std::move(cb));
}

std::string KEYS::Get(const std::string& key, const Json& placeholders) {
  std::string text;
  // A missing key or a value that is not a text is returned without filling any markers.
  if (!languageText(key, text) || !placeholders.is_object()) return text;
  for (const auto& [name, filler] : placeholders.items()) fillPlaceholder(text, name, textForm(filler));
  return text;
}

std::string KEYS::Fill(const std::string& key, std::initializer_list<Filler> fillers) {
  std::string text;
  FillInto(text, key, fillers);
  return text;
}

// `out` is overwritten before the fillers are read, so no filler may view its characters.
void KEYS::FillInto(std::string& out, std::string_view key, std::initializer_list<Filler> fillers) {
  if (!languageText(key, out)) return;
  // Fillers are applied one after another to the growing text, so an earlier filler containing
  // "#b#" has that part replaced when b's turn comes.
  for (const auto& [name, with] : fillers) fillPlaceholder(out, name, with);
}

void KEYS::ioErrorListener(Listener listener) { keysState().ioListeners.push_back(std::move(listener)); }
void KEYS::securityErrorListener(Listener listener) {
  keysState().securityListeners.push_back(std::move(listener));
}

}  // namespace qf
