#pragma once
// Objects that live for one yard, and pools that lend them out.
//
// An ObjectArena owns objects of any class until it is cleared; the game clears its yard
// arena at every yard load, so whatever a shot or a pool made during a battle is freed then
// and never before, however many lists still name it. An ObjectPool makes its objects in an
// arena, keeps some ready, lends one (making a new one when none is ready) and can be
// released as a whole; lent objects are untouched by the release and live on in the arena.
// Lending a ready object allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qf {

class ObjectArena {
 public:
  ObjectArena() = default;
  ~ObjectArena() { clear(); }
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;

  template <class T, class... Args>
  T* make(Args&&... args) {
    return adopt(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Takes the object over until the next clear.
  template <class T>
  T* adopt(std::unique_ptr<T> object) {
    if (!object) return nullptr;
    owned_.reserve(owned_.size() + 1);  // so the push below cannot throw and leak the object
    T* raw = object.release();
    owned_.push_back({raw, [](void* p) { delete static_cast<T*>(p); }});
    return raw;
  }
  // Frees every object, newest first; each leaves the list before it is destroyed, so a
  // destructor that makes or clears never meets a half-freed arena.
  void clear();
  // Rises at every clear: pools use it to forget ready objects that were freed.
  std::uint64_t epoch() const { return epoch_; }
  std::size_t size() const { return owned_.size(); }

 private:
  struct Owned {
    void* object;
    void (*destroy)(void*);
  };
  std::vector<Owned> owned_;
  std::uint64_t epoch_ = 0;
};

template <class T>
class ObjectPool {
  struct State;

 public:
  // Makes one object of the pool's class; the arena takes it over.
  using Maker = std::function<std::unique_ptr<T>()>;

  // With `ready` objects made in advance, each a default-constructed T.
  ObjectPool(ObjectArena& arena, std::size_t ready) : ObjectPool(arena, ready, [] { return std::make_unique<T>(); }) {}
  // With `ready` objects made in advance by `make` (a subclass of T, say).
  ObjectPool(ObjectArena& arena, std::size_t ready, Maker make)
      : state_(std::make_shared<State>(arena, std::move(make))) {
    state_->ready.reserve(ready);
    for (std::size_t i = 0; i < ready; ++i) state_->ready.push_back(state_->makeOne());
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A ready object, or a new one when none is ready. Ready objects are lent last returned first.
  T* lend() {
    State& s = current();
    if (s.ready.empty()) return s.makeOne();
    T* object = s.ready.back();
    s.ready.pop_back();
    return object;
  }
  // Makes a lent object ready again; the caller must not use it afterwards. Ignored after
  // the pool's release, and for none.
  void giveBack(T* object) { state_->giveBack(object); }
  // Drops the ready objects (they stay in the arena until it is cleared); objects out on loan
  // are untouched. The pool may lend again afterwards, making new objects.
  void release() {
    state_->ready.clear();
    state_->ready.shrink_to_fit();
    ++state_->releases;
  }
  std::size_t ready() { return current().ready.size(); }
  // Room for `n` objects given back at once, made now so a busy moment's returns never grow it.
  void reserveReady(std::size_t n) { current().ready.reserve(n); }

  // A way back to this pool for an object that may outlive it: giving back through it does
  // nothing once the pool is gone or released, or its arena cleared since.
  class Lender {
   public:
    Lender() = default;
    void giveBack(T* object) const {
      if (std::shared_ptr<State> s = state_.lock(); s && s->releases == releases_) s->giveBack(object);
    }
    explicit operator bool() const {
      std::shared_ptr<State> s = state_.lock();
      return s && s->releases == releases_;
    }

   private:
    friend class ObjectPool;
    Lender(std::weak_ptr<State> state, std::uint64_t releases) : state_(std::move(state)), releases_(releases) {}
    std::weak_ptr<State> state_;
    std::uint64_t releases_ = 0;
  };
  Lender lender() const { return Lender(state_, state_->releases); }

 private:
  struct State {
    State(ObjectArena& a, Maker m) : arena(&a), make(std::move(m)), epoch(a.epoch()) {}
    T* makeOne() { return arena->adopt(make()); }
    // Ready objects made before the arena's last clear were freed with it.
    void forgetFreed() {
      if (epoch == arena->epoch()) return;
      ready.clear();
      epoch = arena->epoch();
    }
    void giveBack(T* object) {
      if (!object) return;
      forgetFreed();
      ready.push_back(object);
    }
    ObjectArena* arena;
    Maker make;
    std::uint64_t epoch;
    std::uint64_t releases = 0;
    std::vector<T*> ready;
  };
  State& current() {
    state_->forgetFreed();
    return *state_;
  }
  std::shared_ptr<State> state_;
};

}  // namespace qf
