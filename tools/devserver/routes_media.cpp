// The content server's sounds and videos, made on the spot: every file of the client's
// sound table (<assets>/sounds/sound_table.json) is a short tone, one small test clip stands
// in for the game's videos, and every siege weapon's preview ("videos/<id>400x175.flv" below
// the content root) is a short clip at the preview's size. Anything else under these roots is
// not found.
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/media/generators.hpp"
#include "routes.hpp"

namespace qf::dev {

namespace {

constexpr const char* kTestClip = "testclip.mkv";
constexpr int kEffectMs = 250, kMusicMs = 2000;

// The file paths the sound table names, read once per assets folder.
const std::set<std::string>& soundPaths(const std::string& assetsDir) {
  static std::mutex mutex;
  static std::map<std::string, std::set<std::string>> byDir;
  std::lock_guard lock(mutex);
  auto it = byDir.find(assetsDir);
  if (it != byDir.end()) return it->second;
  std::set<std::string> paths;
  std::ifstream in(assetsDir + "/sounds/sound_table.json", std::ios::binary);
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    Json table = Json::parse(ss.str(), nullptr, false);
    if (table.is_object())
      for (const auto& [id, path] : table.items())
        if (path.is_string()) paths.insert(path.get<std::string>());
  }
  return byDir.emplace(assetsDir, std::move(paths)).first->second;
}

bool isMusic(const std::string& path) {
  return path.rfind("music/", 0) == 0 || path.rfind("ashdeepmusic/", 0) == 0;
}

// Each file its own pitch, so recordings tell them apart.
double pitchOf(const std::string& path) {
  unsigned h = 2166136261u;
  for (unsigned char c : path) h = (h ^ c) * 16777619u;
  return 220.0 + static_cast<double>(h % 880u);
}

Reply sound(Call& c) {
  std::string path = c.req.matches[1];
  if (!soundPaths(c.ctx.options.assetsDir).count(path)) return Reply::error("not found", 404);
  // Made once per file; handlers run under the server lock.
  static std::map<std::string, Reply> made;
  auto it = made.find(path);
  if (it == made.end()) {
    int ms = isMusic(path) ? kMusicMs : kEffectMs;
    Reply r;
    auto bytes = media::generateToneMp3(pitchOf(path), ms);
    r.type = "audio/mpeg";
    if (bytes.empty()) {  // no MP3 encoder: the same tone as WAV, which every decoder reads
      bytes = media::generateToneWav(pitchOf(path), ms);
      r.type = "audio/wav";
    }
    r.body.assign(bytes.begin(), bytes.end());
    it = made.emplace(path, std::move(r)).first;
  }
  return it->second;
}

std::string generatedClip(int width, int height, int frames) {
  auto bytes = media::generateTestClip(width, height, frames, 25);
  return std::string(bytes.begin(), bytes.end());
}

Reply clipReply(const std::string& clip, const char* type) {
  if (clip.empty()) return Reply::error("no video encoder", 500);
  Reply r;
  r.body = clip;
  r.type = type;
  return r;
}

Reply video(Call& c) {
  if (std::string(c.req.matches[1]) != kTestClip) return Reply::error("not found", 404);
  static const std::string clip = generatedClip(64, 48, 10);
  return clipReply(clip, "video/x-matroska");
}

// The client probes a video by its content, so the preview is the generated clip (Matroska)
// whatever its name says; one clip serves every weapon.
constexpr int kPreviewW = 400, kPreviewH = 175, kPreviewFrames = 20;

Reply weaponPreview(Call&) {
  static const std::string clip = generatedClip(kPreviewW, kPreviewH, kPreviewFrames);
  return clipReply(clip, "video/x-matroska");
}

// Duvadod Edovavu's three videos ("specialevent/duvadodedovavu/mc_promo_*.flv"): one clip at
// their 200 x 200 size serves them all.
constexpr int kEventVideoSide = 200, kEventVideoFrames = 20;

Reply eventVideo(Call&) {
  static const std::string clip = generatedClip(kEventVideoSide, kEventVideoSide, kEventVideoFrames);
  return clipReply(clip, "video/x-matroska");
}

}  // namespace

void addMediaRoutes(Router& r) {
  r.get(R"(/assets/(?:assets/)?videos/[A-Za-z0-9_-]+400x175\.flv)", weaponPreview);
  r.get(R"(/assets/sounds/(.+))", sound);
  r.get(R"(/assets/video/(.+))", video);
  r.get(R"(/assets/(?:assets/)?specialevent/duvadodedovavu/mc_promo_[a-z]+\.flv)", eventVideo);
}

}  // namespace qf::dev
