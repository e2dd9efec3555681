#pragma once
// Tweens of numeric properties, driven once per frame by the main loop with the platform
// clock's time. A tween reaches its target through a getter/setter pair; its target is
// known by identity (for overwriting and killTweensOf) and, when it is a shared object, held
// weakly: a tween whose target has gone is dropped without calling anything.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/fx/ease.hpp"

namespace qf::fx {

using TweenId = std::uint64_t;

// Who a tween animates.
class TweenTarget {
 public:
  TweenTarget() = default;
  template <class T>
  TweenTarget(const std::shared_ptr<T>& obj)  // NOLINT: implicit on purpose
      : key_(obj.get()), life_(obj), tracked_(true) {}
  // A target known only by an address (a plain number, a static); nobody checks it lives.
  static TweenTarget key(const void* k) {
    TweenTarget t;
    t.key_ = k;
    return t;
  }
  const void* id() const { return key_; }
  bool alive() const { return !tracked_ || !life_.expired(); }

 private:
  const void* key_ = nullptr;
  std::weak_ptr<const void> life_;
  bool tracked_ = false;
};

// One animated property: its name (for overwriting), how to read and write it, the goal.
struct TweenProp {
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  double to = 0;
};

// A property of a shared object through member functions (e.g. &DisplayObject::x,
// &DisplayObject::setX). The accessors hold the object weakly.
template <class T, class G, class S>
TweenProp prop(const std::shared_ptr<T>& obj, std::string name, double (G::*get)() const,
               void (S::*set)(double), double to) {
  static_assert(std::is_base_of_v<G, T> && std::is_base_of_v<S, T>);
  std::weak_ptr<T> w = obj;
  return {std::move(name),
          [w, get] {
            auto o = w.lock();
            return o ? (o.get()->*get)() : 0.0;
          },
          [w, set](double v) {
            if (auto o = w.lock()) (o.get()->*set)(v);
          },
          to};
}

// A plain number (its owner keeps it alive as long as the tween, e.g. through a scope).
TweenProp prop(double& value, std::string name, double to);

enum class Overwrite {
  None,  // runs beside any other tween
  Auto,  // when it starts, takes its properties away from running tweens of the same target
  All,   // when made, kills every tween of the same target
};

class TweenScope;

struct TweenOptions {
  double delay = 0;  // seconds
  Ease ease = ease::quadOut;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  Overwrite overwrite = Overwrite::Auto;
  TweenScope* scope = nullptr;  // the owner; clearing it kills the tween
};

namespace detail {
class TweenCore;
}

class Tweener {
 public:
  explicit Tweener(const Clock& clock);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // Moves each property from its value when the tween starts (after the delay) to its goal.
  TweenId to(TweenTarget target, double seconds, std::vector<TweenProp> props, TweenOptions options = {});
  // The same for a braced list of properties, without a list made for the call.
  TweenId to(TweenTarget target, double seconds, std::initializer_list<TweenProp> props, TweenOptions options = {});
  // Calls fn once after `seconds`.
  TweenId delayedCall(double seconds, std::function<void()> fn, TweenScope* scope = nullptr);

  // Advances every tween to the given time. Tweens made during an update start on the next.
  void update(std::int64_t nowMs);
  void update();  // with the clock's time

  // Ends every tween of the target at once, delayed ones too: each sets its end values and
  // runs its update and completion, as if its time had run out.
  void finishTweensOf(const void* targetId);
  // Kills without completing: every tween of the target, or only that property of them
  // (a tween left with no property dies).
  void killTweensOf(const TweenTarget& target, std::string_view property = {});
  void killTweensOf(const void* targetId, std::string_view property = {});
  bool kill(TweenId id);
  void killAll();
  bool isActive(TweenId id) const;
  bool isTweening(const void* targetId) const;
  std::size_t activeCount() const;

 private:
  friend class TweenScope;
  const Clock& clock_;
  std::shared_ptr<detail::TweenCore> core_;
};

// The owner of tweens (an object or window); clearing or destroying it kills them.
class TweenScope {
 public:
  TweenScope() = default;
  ~TweenScope() { clear(); }
  TweenScope(const TweenScope&) = delete;
  TweenScope& operator=(const TweenScope&) = delete;
  void clear();
  // Makes the room the scope's first tweens take, ahead of them.
  void keepRoom() {
    if (entries_.capacity() == 0) entries_.reserve(pruneAt_);
  }

 private:
  friend class Tweener;
  void add(const std::shared_ptr<detail::TweenCore>& core, TweenId id);
  struct Entry {
    std::weak_ptr<detail::TweenCore> core;
    TweenId id;
  };
  std::vector<Entry> entries_;
  std::size_t pruneAt_ = 16;
};

}  // namespace qf::fx
