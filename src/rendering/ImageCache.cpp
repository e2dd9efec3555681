#include "rendering/ImageCache.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <unordered_map>

#include "platform/core/scratch.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {
// A group's waiting callbacks before its list grows: the buildings of one kind asking at once.
constexpr std::size_t kGroupCallbackRoom = 16;
}  // namespace

// Every picture decoded here, for as long as anyone holds it, and the budget of their pixels.
struct ImageCache::Budget {
  std::size_t limit = ImageCache::pictureBudgetBytes;
  std::vector<std::weak_ptr<const BitmapData>> pictures;
  std::uint64_t remakes = 0;

  std::size_t resident() const {
    std::size_t n = 0;
    for (const auto& w : pictures)
      if (auto p = w.lock(); p && p->resident()) n += p->pixelBytes();
    return n;
  }

  // Drops the pixels of the least recently drawn pictures until the rest fit, sparing those
  // drawn in the latest render (the screen shows them; during a render, what it has drawn).
  void keep() {
    std::erase_if(pictures, [](const auto& w) { return w.expired(); });
    std::size_t held = resident();
    if (held <= limit) return;
    const std::uint64_t now = BitmapData::useClock();
    std::vector<std::shared_ptr<const BitmapData>> idle;
    for (const auto& w : pictures) {
      auto p = w.lock();
      if (p && p->resident() && p->canDrop() && p->lastUse() < now) idle.push_back(std::move(p));
    }
    std::stable_sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->lastUse() < b->lastUse(); });
    for (const auto& p : idle) {
      if (held <= limit) break;
      // Only the pixels' storage goes; the picture the users share stays as it was.
      if (std::const_pointer_cast<BitmapData>(p)->dropPixels()) held -= p->pixelBytes();
    }
  }

  // A picture just decoded: it keeps its file's bytes to decode again, when they are the
  // smaller (a file larger than its pixels simply stays decoded).
  void add(const std::shared_ptr<Budget>& self, const BitmapDataPtr& picture, const std::string& body) {
    if (body.size() < picture->pixelBytes()) {
      auto bytes = std::make_shared<const std::string>(body);
      std::weak_ptr<Budget> budget = self;
      picture->setRemake([bytes, budget]() -> BitmapDataPtr {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        BitmapDataPtr again = decodeImage(std::span<const std::uint8_t>(data, bytes->size()));
        if (auto b = budget.lock()) {
          ++b->remakes;
          b->keep();
        }
        return again;
      });
    }
    // Decoding wrote the pixels, but nothing has drawn them yet.
    picture->clearUse();
    pictures.push_back(picture);
    keep();
  }
};

struct ImageCache::Group {
  struct Url {
    std::string key;
    bool loaded = false;
    Picture bmd;
  };
  std::vector<Url> urls;  // one record per distinct key, in request order
  std::vector<GroupCallback> cbfs;
  std::string state;
  // The pictures handed to the callbacks, made once the group is complete and kept while no
  // picture of it changes, so answering a complete group again makes nothing.
  std::shared_ptr<const Pictures> pictures;

  Url* find(const std::string& key) {
    auto it = std::find_if(urls.begin(), urls.end(), [&](const Url& u) { return u.key == key; });
    return it == urls.end() ? nullptr : &*it;
  }
  bool complete() const {
    return std::all_of(urls.begin(), urls.end(), [](const Url& u) { return u.loaded; });
  }
};

struct ImageCache::State {
  std::string prependImagePath;
  std::vector<LoadablePtr> queue;
  std::vector<LoadablePtr> load;
  std::vector<LoadablePtr> parked;  // failed to reach the server; wait for it to be back
  std::unordered_map<std::string, LoadablePtr> cache;
  std::map<std::string, Group> groups;
  // The callbacks a group will hold at most, told ahead (the buildings of the yard sharing it).
  std::unordered_map<std::string, std::size_t> groupRoom;
  TimerHandle loadTick;
  std::shared_ptr<Budget> budget = std::make_shared<Budget>();

  ~State() {
    loadTick.destroy();
    // Nothing may report into a state that is gone.
    for (auto& e : load) e->loader.cancel();
  }
};

ImageCache::State& ImageCache::state() { return GameContext::current().service<State>(); }

std::string ImageCache::Loadable::toString() const {
  return "[object Loadable key:" + key + ", loadState:" + std::to_string(loadState) + "]";
}

std::string& ImageCache::prependImagePath() { return state().prependImagePath; }

void ImageCache::useTimers(Timers& timers) {
  State& s = state();
  s.loadTick.destroy();
  s.loadTick = timers.create(loadTickMs, 0, [] { checkQueue(); });
  s.loadTick.start();
}

void ImageCache::GetImageWithCallBack(const std::string& key, Callback callback, bool prepend, int priority,
                                      const std::string& group, std::optional<Extra> extra) {
  State& s = state();
  const bool hasCallback = !std::holds_alternative<std::monostate>(callback);
  auto triple = [&] { return Triple{std::move(callback), group, std::move(extra)}; };

  if (auto it = s.cache.find(key); it != s.cache.end()) {
    LoadablePtr entry = it->second;
    if (hasCallback) entry->callbacks.push_back(triple());
    executeAndRemoveCallbacksOnLoadable(entry);
    return;
  }
  // A waiting entry takes the request; so does a running one, so that a key is never
  // fetched twice at the same time.
  for (auto* list : {&s.queue, &s.load, &s.parked}) {
    for (const LoadablePtr& entry : *list) {
      if (entry->key != key) continue;
      if (hasCallback) entry->callbacks.push_back(triple());
      return;
    }
  }
  auto entry = std::make_shared<Loadable>();
  if (hasCallback) entry->callbacks.push_back(triple());
  entry->shouldPrepend = prepend;
  entry->key = key;
  entry->priority = priority;
  s.queue.push_back(std::move(entry));
  sortQueue();
}

void ImageCache::sortQueue() {
  auto& q = state().queue;
  const auto before = [](const LoadablePtr& a, const LoadablePtr& b) { return a->priority < b->priority; };
  // The queue is kept in order, so the entry just added goes after those of its priority and
  // before the later ones: the stable sort's result without the buffer it takes.
  if (!q.empty() && std::is_sorted(q.begin(), q.end() - 1, before)) {
    const auto at = std::upper_bound(q.begin(), q.end() - 1, q.back(), before);
    std::rotate(at, q.end() - 1, q.end());
    return;
  }
  std::stable_sort(q.begin(), q.end(), before);
}

void ImageCache::checkQueue() {
  State& s = state();
  s.budget->keep();
  while (static_cast<int>(s.load.size()) < concurrentLoadLimit && !s.queue.empty()) {
    LoadablePtr entry = s.queue.front();
    s.queue.erase(s.queue.begin());
    initLoadable(entry);
  }
}

void ImageCache::initLoadable(const LoadablePtr& entry) {
  State& s = state();
  entry->loadState = LOADING;
  const std::string url = entry->shouldPrepend ? s.prependImagePath + entry->key : entry->key;
  s.load.push_back(entry);
  std::weak_ptr<Loadable> weak = entry;
  net::HttpCallbacks cb;
  cb.onComplete = [weak](int status, const std::string& body) {
    LoadablePtr e = weak.lock();
    if (!e) return;
    if (status < 200 || status > 299) return onError(e, false);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    BitmapDataPtr decoded = decodeImage(std::span<const std::uint8_t>(bytes, body.size()));
    if (!decoded) return onError(e, false);
    const auto& budget = state().budget;
    budget->add(budget, decoded, body);
    onAssetComplete(e, std::move(decoded));
  };
  cb.onIoError = [weak](const std::string&) {
    if (LoadablePtr e = weak.lock()) onError(e, true);
  };
  cb.onSecurityError = [weak](const std::string&) {
    if (LoadablePtr e = weak.lock()) onError(e, false);
  };
  entry->loader =
      GameContext::current().http().send(net::HttpRequest::get(url, net::RequestKind::Content), cb);
}

void ImageCache::onAssetComplete(const LoadablePtr& entry, Picture picture) {
  State& s = state();
  auto it = std::find(s.load.begin(), s.load.end(), entry);
  if (it == s.load.end()) return;
  s.load.erase(it);
  entry->loadState = LOADED;
  entry->picture = std::move(picture);
  s.cache[entry->key] = entry;
  executeAndRemoveCallbacksOnLoadable(entry);
}

void ImageCache::onError(const LoadablePtr& entry, bool unreachable) {
  State& s = state();
  auto it = std::find(s.load.begin(), s.load.end(), entry);
  if (it == s.load.end()) return;
  ++entry->tries;
  s.load.erase(it);
  if (entry->tries < entry->tryLimit && unreachable) {
    // Asking again at once would spend every try while the server is away.
    entry->loadState = UNLOADED;
    s.parked.push_back(entry);
    return;
  }
  if (entry->tries < entry->tryLimit) {
    // Behind every waiting entry until the next new request sorts the queue again.
    s.queue.push_back(entry);
    return;
  }
  entry->loadState = GAVE_UP;
  // A group that lost a picture is forgotten with its waiting callbacks, so that a later
  // request for it starts over instead of never completing.
  for (const Triple& t : entry->callbacks) {
    if (t.group.empty()) continue;
    auto g = s.groups.find(t.group);
    if (g != s.groups.end() && !g->second.complete()) s.groups.erase(g);
  }
  entry->callbacks.clear();
  print("ImageCache.onError Failed " + entry->toString());
}

void ImageCache::executeAndRemoveCallbacksOnLoadable(const LoadablePtr& entry) {
  std::vector<Triple> callbacks;
  callbacks.swap(entry->callbacks);
  static const Extra kNoExtra;
  for (const Triple& t : callbacks) {
    const Extra& extra = t.extra ? *t.extra : kNoExtra;
    std::visit(
        [&](const auto& fn) {
          using F = std::decay_t<decltype(fn)>;
          if constexpr (std::is_same_v<F, Plain>) {
            if (fn) fn(entry->key, entry->picture);
          } else if constexpr (std::is_same_v<F, WithExtra>) {
            if (fn) fn(entry->key, entry->picture, extra);
          } else if constexpr (std::is_same_v<F, Grouped>) {
            if (fn) fn(t.group, entry->key, entry->picture);
          } else if constexpr (std::is_same_v<F, GroupedWithExtra>) {
            if (fn) fn(t.group, entry->key, entry->picture, extra);
          }
        },
        t.callback);
  }
}

void ImageCache::loadImageAndAddChild(const std::string& key,
                                      const std::shared_ptr<DisplayObjectContainer>& container) {
  std::weak_ptr<DisplayObjectContainer> weak = container;
  GetImageWithCallBack(key, Plain([weak](const std::string&, const Picture& picture) {
                         if (auto c = weak.lock()) c->addChild(std::make_shared<Bitmap>(picture));
                       }));
}

void ImageCache::KeepGroupCallbackRoom(const std::string& name, std::size_t callbacks) {
  State& s = ImageCache::state();
  std::size_t& room = s.groupRoom[name];
  room = std::max(room, callbacks);
  if (auto it = s.groups.find(name); it != s.groups.end())
    it->second.cbfs.reserve(it->second.cbfs.size() + callbacks);
}

void ImageCache::GetImageGroupWithCallBack(const std::string& name, const std::vector<std::string>& keys,
                                           GroupCallback callback, bool prepend, int priority,
                                           const std::string& state) {
  State& s = ImageCache::state();
  auto it = s.groups.find(name);
  if (it != s.groups.end()) {
    it->second.cbfs.push_back(std::move(callback));
    GroupImageLoaded(name);
    return;
  }
  Group g;
  g.urls.reserve(keys.size());
  const auto room = s.groupRoom.find(name);
  g.cbfs.reserve(std::max(kGroupCallbackRoom, room == s.groupRoom.end() ? 0 : room->second + 1));
  for (const std::string& key : keys) {
    if (!g.find(key)) g.urls.push_back({key, false, nullptr});
  }
  g.cbfs.push_back(std::move(callback));
  g.state = state;
  s.groups.emplace(name, std::move(g));
  for (const std::string& key : keys) {
    GetImageWithCallBack(key, Grouped([](const std::string& group, const std::string& k, const Picture& p) {
                           GroupImageLoaded(group, k, p);
                         }),
                         prepend, priority, name);
  }
}

void ImageCache::GroupImageLoaded(const std::string& name, const std::optional<std::string>& key,
                                  const Picture& picture) {
  State& s = state();
  auto it = s.groups.find(name);
  if (it == s.groups.end()) return;
  Group& g = it->second;
  if (key) {
    if (Group::Url* u = g.find(*key)) {
      u->loaded = true;
      u->bmd = picture;
      g.pictures.reset();
    }
  }
  if (!g.complete() || g.cbfs.empty()) return;
  if (!g.pictures) {
    auto pairs = std::make_shared<Pictures>();
    pairs->reserve(g.urls.size());
    for (const Group::Url& u : g.urls) pairs->emplace_back(u.key, u.bmd);
    g.pictures = std::move(pairs);
  }
  // Held here: a callback may ask for more groups, or change a picture of this one.
  const std::shared_ptr<const Pictures> pictures = g.pictures;
  Scratch<GroupCallback> running;  // the group keeps the room of the list it gives up
  running->swap(g.cbfs);
  const std::string groupState = g.state;
  for (const GroupCallback& cb : *running) {
    if (cb) cb(*pictures, groupState);
  }
}

void ImageCache::ClearCache() { state().cache.clear(); }

void ImageCache::connectionConfirmed() {
  State& s = state();
  if (s.parked.empty()) return;
  // Behind every waiting entry, as any retry.
  for (LoadablePtr& entry : s.parked) s.queue.push_back(std::move(entry));
  s.parked.clear();
}

std::vector<std::string> ImageCache::parkedKeys() {
  std::vector<std::string> out;
  for (const LoadablePtr& e : state().parked) out.push_back(e->key);
  return out;
}

Picture ImageCache::cached(const std::string& key) {
  State& s = state();
  auto it = s.cache.find(key);
  return it == s.cache.end() ? nullptr : it->second->picture;
}

std::size_t ImageCache::residentPictureBytes() { return state().budget->resident(); }
std::uint64_t ImageCache::pictureRemakes() { return state().budget->remakes; }
void ImageCache::setPictureBudget(std::size_t bytes) {
  state().budget->limit = bytes;
  state().budget->keep();
}

bool ImageCache::pending(const std::string& key) {
  State& s = state();
  for (auto* list : {&s.queue, &s.load, &s.parked})
    for (const LoadablePtr& entry : *list)
      if (entry->key == key) return true;
  return false;
}

std::vector<std::string> ImageCache::waitingKeys() {
  std::vector<std::string> out;
  for (const LoadablePtr& e : state().queue) out.push_back(e->key);
  return out;
}

std::vector<std::string> ImageCache::inFlightKeys() {
  std::vector<std::string> out;
  for (const LoadablePtr& e : state().load) out.push_back(e->key);
  return out;
}

}  // namespace qf
