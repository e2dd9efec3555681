#pragma once
// The one owner of the process-wide game services. The static hubs (GLOBAL, LOGIN, the
// registry, the configuration) are facades that keep their state here, so one reset()
// gives a test a fresh game. Services are made on first use and destroyed in the reverse
// order of their making.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qf {

struct Settings;
namespace net {
class HttpClient;
struct HttpSettings;
}

class GameContext {
 public:
  // Inline: every hub's state goes through here, many times a simulated second.
  static GameContext& current() {
    static GameContext context;
    return context;
  }
  // The context, or nullptr once it has been destroyed at program exit (for destructors).
  static GameContext* live();

  // Destroys every service, last made first. Later uses make fresh ones.
  static void reset();

  // The service of type T, made with T() on first use.
  template <class T>
  T& service() {
    return service<T>([] { return std::make_unique<T>(); });
  }

  // The service of type T, made by `make` (returning std::unique_ptr<T>) on first use.
  template <class T, class Make>
  T& service(Make&& make) {
    if (T* found = find<T>()) return *found;
    std::unique_ptr<T> made = make();
    T& ref = *made;
    adopt(key<T>(), std::make_unique<Holder<T>>(std::move(made)));
    return ref;
  }

  // The service of type T when it exists; never makes one. Hot (every hub's state goes
  // through here, many times a simulated second), so each thread remembers the last answer
  // per type until a service is made or destroyed.
  template <class T>
  T* find() const {
    struct Remembered {
      const GameContext* owner = nullptr;
      std::uint64_t changes = 0;
      T* object = nullptr;
    };
    static thread_local Remembered last;
    if (last.owner == this && last.changes == changes_) return last.object;
    auto it = index_.find(key<T>());
    if (it == index_.end()) return nullptr;
    T* object = static_cast<Holder<T>*>(slots_[it->second].holder.get())->object.get();
    last = {this, changes_, object};
    return object;
  }

  // Process-wide services every request needs (defined in GameServices.cpp).
  // The deployment settings: server roots, token; defaults until the start-up sets them.
  Settings& settings();
  // Replaces the settings and drops an HTTP client made from the old ones.
  void setSettings(Settings settings);
  // The one HTTP client, made on first use with the settings' servers as allowed hosts.
  net::HttpClient& http();
  void setHttp(std::unique_ptr<net::HttpClient> client);
  // What http() makes its client with: the allowed servers, the deadlines, and the log line for
  // a request that ran out (tests shorten the deadlines and hand setHttp a client of them).
  net::HttpSettings httpSettings();

  ~GameContext();

 private:
  GameContext() = default;
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    explicit Holder(std::unique_ptr<T> o) : object(std::move(o)) {}
    std::unique_ptr<T> object;
  };
  struct Slot {
    const void* key;
    std::unique_ptr<HolderBase> holder;
  };

  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }

  void adopt(const void* key, std::unique_ptr<HolderBase> holder);
  void destroyAll();

  std::vector<Slot> slots_;
  std::unordered_map<const void*, std::size_t> index_;
  std::uint64_t changes_ = 0;  // services made or destroyed
};

}  // namespace qf
