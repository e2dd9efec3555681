// quillfen-art: draws every picture the client can ask for into a content folder.
//   quillfen-art --assets DIR --out DIR [--jobs N]
// The same inputs give the same bytes: nothing depends on the clock, the machine or the order
// the threads finish in.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/plain_path.hpp"
#include "draw.hpp"
#include "pictures.hpp"

namespace fs = std::filesystem;

namespace {

// A key names a file below the folder.
bool safeKey(const std::string& key) { return qf::isPlainRelativePath(key); }

void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, outDir;
  unsigned jobs = 4;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--assets") assets = v;
    else if (a == "--out") outDir = v;
    else if (a == "--jobs") jobs = static_cast<unsigned>(std::clamp(std::atoi(v.c_str()), 1, 64));
    else return std::cerr << "quillfen-art: unknown option " << a << "\n", 2;
  }
  if (assets.empty() || outDir.empty()) {
    std::cerr << "usage: quillfen-art --assets DIR --out DIR [--jobs N]\n";
    return 2;
  }
  try {
    std::vector<qf::art::Picture> pictures = qf::art::gatherPictures(assets);
    std::erase_if(pictures, [](const qf::art::Picture& p) {
      if (safeKey(p.key)) return false;
      std::cerr << "quillfen-art: skipped unsafe key " << p.key << "\n";
      return true;
    });
    // The largest first, so that no thread is left with a big one at the end.
    std::stable_sort(pictures.begin(), pictures.end(), [](const qf::art::Picture& a, const qf::art::Picture& b) {
      return double(a.geometry.pixelWidth()) * a.geometry.pixelHeight() >
             double(b.geometry.pixelWidth()) * b.geometry.pixelHeight();
    });
    const fs::path out(outDir);
    fs::create_directories(out);
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < jobs; ++t) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
          try {
            writeFile(out / pictures[i].key, qf::art::drawPng(pictures[i]));
          } catch (const std::exception& e) {
            std::lock_guard lock(failMutex);
            failure = e.what();
          }
        }
      });
    }
    for (std::thread& w : workers) w.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    // Pictures no longer named go, so the server never answers with stale art.
    std::set<fs::path> wanted;
    for (const auto& p : pictures) wanted.insert(out / p.key);
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file() && e.path().filename() != ".stamp" && !wanted.count(e.path())) stale.push_back(e.path());
    for (const fs::path& f : stale) fs::remove(f);
    writeFile(out / ".stamp", std::to_string(pictures.size()) + " pictures\n");
    std::cout << "quillfen-art: " << pictures.size() << " pictures in " << outDir << "\n";
  } catch (const std::exception& e) {
    std::cerr << "quillfen-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
