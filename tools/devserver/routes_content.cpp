// The content server: language files and the generated pictures (placeholders, sized from
// the art data, for keys no rule draws).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/plain_path.hpp"
#include "placeholder_png.hpp"
#include "routes.hpp"

namespace qf::dev {

namespace {

// Language names are plain words; nothing else reaches the file system.
bool isLanguageName(const std::string& name) {
  static const std::regex rule(R"([A-Za-z0-9_-]{1,64})");
  return std::regex_match(name, rule);
}

Reply languageFile(Call& c) {
  std::string file = c.req.matches[1];
  const std::string suffix = ".json";
  if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return Reply::error("not found", 404);
  }
  std::string name = file.substr(0, file.size() - suffix.size());
  if (!isLanguageName(name)) return Reply::error("bad language name", 400);
  std::ifstream in(c.ctx.options.assetsDir + "/lang/" + name + ".json", std::ios::binary);
  if (!in) return Reply::error("not found", 404);
  std::ostringstream ss;
  ss << in.rdbuf();
  Reply r;
  r.body = ss.str();
  return r;
}

// A picture key is a relative path of plain steps; nothing else reaches the file system.
bool isPictureKey(const std::string& key) { return isPlainRelativePath(key); }

// A picture still to draw: the server's log names it on a line of its own, the first time it is
// served (the client caches what it got, so later asks say nothing new). The key is a plain
// path, but only printable letters reach the log.
void logPlaceholder(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  constexpr std::size_t kRemembered = 4096;  // enough for every key the game asks for
  std::lock_guard lock(mutex);
  if (logged.count(path)) return;
  if (logged.size() < kRemembered) logged.insert(path);
  std::string shown = path;
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  std::fprintf(stderr, "quillfen-devserver: placeholder for %s: no art rule draws it\n", shown.c_str());
}

// The generated picture; a key no rule draws yet gets a placeholder showing the key.
Reply picture(Call& c) {
  std::string path = c.req.matches[1];
  if (!isPictureKey(path)) return Reply::error("bad path", 400);
  Reply r;
  r.type = "image/png";
  std::ifstream in(c.ctx.options.contentDir + "/" + path, std::ios::binary);
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    r.body = ss.str();
  }
  if (r.body.empty()) {
    r.body = placeholderPng(path, artTableFor(c.ctx.options.assetsDir));
    r.placeholder = true;
    logPlaceholder(path);
  }
  return r;
}

}  // namespace

void addContentRoutes(Router& r) {
  r.get(R"(/gamestage/assets/(.*))", languageFile);
  r.get(R"(/assets/(.+))", picture);
}

}  // namespace qf::dev
