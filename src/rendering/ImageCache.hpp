#pragma once
// The one loader and cache of run-time pictures: every picture that is fetched from the
// content server's image root goes through here. Requests of a key merge (a cached picture
// answers at once, a waiting entry takes the new callback), loads start in priority order
// on a 100 ms tick, at most 20 at a time, and each picture gets five attempts; after the
// fifth failure its callbacks are dropped unanswered. A load that could not reach the server
// at all waits, with its callbacks, until the connection probe next gets an answer. Pictures are decoded once and shared
// read-only by every user.
//
// Decoded pictures have a memory budget (pictureBudgetBytes). Each picture keeps its file's
// bytes; while the pictures' pixels take more than the budget, those not drawn in the latest
// frame lose their pixels, least recently drawn first, and decode again from the kept
// bytes when next drawn or read (the user's picture stays the same object). Pictures drawn
// now are never dropped, so what the screen shows always draws. Decodes run one at a time,
// on the game thread, as each download ends; the decoders refuse pictures past
// kMaxDecodedPixels (platform/display/image_codec.hpp).
//
// All operations are static; the state lives in the game context. The tick runs on the
// timers given to useTimers (the start-up's); without them nothing starts until
// checkQueue() is called.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/net/http.hpp"
#include "shell/utils/ImageCallbackHelper.hpp"

namespace qf {

class DisplayObjectContainer;
class Timers;

// A decoded picture as the cache hands it out: shared and never changed or disposed by a
// user (make a copy to change it).
using Picture = std::shared_ptr<const BitmapData>;

class ImageCache {
 public:
  ImageCache() = delete;

  static constexpr int UNLOADED = 0;
  static constexpr int LOADING = 1;
  static constexpr int LOADED = 2;
  static constexpr int GAVE_UP = 3;
  static constexpr int concurrentLoadLimit = 20;
  static constexpr int tryLimit = 5;
  static constexpr std::int64_t loadTickMs = 100;
  // The pixels of decoded pictures held at once: the game's four largest monster sheets
  // together (about 210 MB) with a yard's buildings beside them.
  static constexpr std::size_t pictureBudgetBytes = std::size_t{384} << 20;

  using Extra = std::vector<std::any>;
  // The four callback forms; the group text and the extra list come back as given.
  using Plain = std::function<void(const std::string& key, const Picture& picture)>;
  using WithExtra = std::function<void(const std::string& key, const Picture& picture, const Extra& extra)>;
  using Grouped =
      std::function<void(const std::string& group, const std::string& key, const Picture& picture)>;
  using GroupedWithExtra = std::function<void(const std::string& group, const std::string& key,
                                              const Picture& picture, const Extra& extra)>;
  using Callback = std::variant<std::monostate, Plain, WithExtra, Grouped, GroupedWithExtra>;
  using GroupCallback = ImageCallbackHelper::Callback;
  using Pictures = ImageCallbackHelper::Pictures;

  // One waiting request: [callback, group text, extra list].
  struct Triple {
    Callback callback;
    std::string group;
    std::optional<Extra> extra;
  };

  // One entry per key that is waiting, loading or loaded.
  struct Loadable {
    std::vector<Triple> callbacks;
    int tries = 0;
    int loadState = UNLOADED;
    net::TransferHandle loader;
    Picture picture;  // after completion
    std::string key;
    int tryLimit = ImageCache::tryLimit;
    bool shouldPrepend = true;
    int priority = 4;
    // "[object Loadable key:<key>, loadState:<n>]"
    std::string toString() const;
  };
  using LoadablePtr = std::shared_ptr<Loadable>;

  // The image root ("<content server>/assets/"); read when a load starts.
  static std::string& prependImagePath();

  // Requests a picture; no callback only preloads it.
  static void GetImageWithCallBack(const std::string& key, Callback callback = {}, bool prepend = true,
                                   int priority = 4, const std::string& group = "",
                                   std::optional<Extra> extra = std::nullopt);
  // Requests the key at priority 4 and adds a bitmap showing it as the container's last
  // child on arrival (nothing when the container is gone by then).
  static void loadImageAndAddChild(const std::string& key,
                                   const std::shared_ptr<DisplayObjectContainer>& container);
  // Requests a named group; the callback gets (pairs, state) once every picture is there.
  static void GetImageGroupWithCallBack(const std::string& name, const std::vector<std::string>& keys,
                                        GroupCallback callback, bool prepend = true, int priority = 4,
                                        const std::string& state = "");
  // Room in the named group's callback list for `callbacks` more requests (the yard's buildings
  // that will ask for it), made now instead of when they ask; the group need not exist yet.
  static void KeepGroupCallbackRoom(const std::string& name, std::size_t callbacks);
  // The completion step of a group; without a key it only tests for completeness.
  static void GroupImageLoaded(const std::string& name, const std::optional<std::string>& key = std::nullopt,
                               const Picture& picture = nullptr);
  // Forgets the loaded pictures (users keep theirs); waiting and running loads and the
  // groups stay.
  static void ClearCache();

  // The server answered the connection probe: the loads that could not reach it are asked
  // for again (each within its tries).
  static void connectionConfirmed();

  // The 100 ms tick's timers; an earlier tick is dropped.
  static void useTimers(Timers& timers);
  // One tick: starts waiting entries while fewer than 20 are in flight.
  static void checkQueue();
  // Whether a request for the key is on its way (waiting, loading, or parked): its
  // callbacks still stand.
  static bool pending(const std::string& key);

  // Inspection, for tools and tests.
  static Picture cached(const std::string& key);
  // The bytes the pixels of the decoded pictures take now, and how often one was decoded
  // again after its pixels were dropped.
  static std::size_t residentPictureBytes();
  static std::uint64_t pictureRemakes();
  // A smaller budget, for tests that show the dropping with small pictures.
  static void setPictureBudget(std::size_t bytes);
  static std::vector<std::string> waitingKeys();
  static std::vector<std::string> inFlightKeys();  // in the order they started
  static std::vector<std::string> parkedKeys();    // waiting for the server to be back

 private:
  struct State;
  struct Group;
  struct Budget;
  static State& state();
  static void initLoadable(const LoadablePtr& entry);
  static void onAssetComplete(const LoadablePtr& entry, Picture picture);
  // `unreachable`: the transfer failed without an answer from the server.
  static void onError(const LoadablePtr& entry, bool unreachable);
  static void executeAndRemoveCallbacksOnLoadable(const LoadablePtr& entry);
  static void sortQueue();
};

}  // namespace qf
