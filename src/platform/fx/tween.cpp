#include "platform/fx/tween.hpp"

#include <algorithm>

namespace qf::fx {

namespace detail {

struct PropState {
  TweenProp prop;
  double from = 0;
  bool live = true;
};

struct Tween {
  TweenId id = 0;
  TweenTarget target;
  std::vector<PropState> props;
  std::int64_t startMs = 0;
  double durationMs = 0;
  Ease ease;
  std::function<void()> onUpdate, onComplete;
  Overwrite overwrite = Overwrite::Auto;
  bool started = false;
  bool dead = false;

  bool hasLiveProps() const {
    return std::any_of(props.begin(), props.end(), [](const PropState& p) { return p.live; });
  }
};

// Shared with the scopes, which hold it weakly so either side may go first.
class TweenCore {
 public:
  // A spent tween when one is kept (its property list keeps its room), else a new one.
  std::unique_ptr<Tween> make() {
    if (spare_.empty()) warm();
    if (spare_.empty()) return std::make_unique<Tween>();
    std::unique_ptr<Tween> t = std::move(spare_.back());
    spare_.pop_back();
    return t;
  }

  TweenId add(std::unique_ptr<Tween> t) {
    t->id = ++lastId_;
    if (t->overwrite == Overwrite::All) killOf(t->target.id(), {});
    TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
  }

  // Dead tweens stay in the list until the outermost update or finish is over.
  struct Busy {
    TweenCore& c;
    explicit Busy(TweenCore& core) : c(core) { ++c.depth_; }
    ~Busy() {
      if (--c.depth_ == 0) c.compact();
    }
  };

  void update(std::int64_t now) {
    Busy busy(*this);
    const std::size_t n = tweens_.size();  // tweens added by callbacks wait for the next update
    // Tweens that begin now take over their properties first, so a tween they replace does
    // not run one more step (or complete) in this update.
    for (std::size_t i = 0; i < n; ++i) {
      Tween& t = *tweens_[i];
      if (!t.dead && !t.started && now >= t.startMs && t.overwrite == Overwrite::Auto && !t.props.empty())
        overwriteFor(t);
    }
    for (std::size_t i = 0; i < n; ++i) step(*tweens_[i], now);
  }

  // Every live tween of the target jumps to its end: end values, its update, its completion.
  // Tweens that those callbacks make are left running.
  void finishOf(const void* target) {
    Busy busy(*this);
    std::vector<TweenId> ids;
    for (const auto& t : tweens_)
      if (!t->dead && t->target.id() == target) ids.push_back(t->id);
    for (TweenId id : ids)
      if (Tween* t = find(id)) {
        if (!t->target.alive()) {
          t->dead = true;
          continue;
        }
        begin(*t);
        apply(*t, 1);
      }
  }

  void killOf(const void* target, std::string_view property) {
    for (auto& t : tweens_) {
      if (t->dead || t->target.id() != target) continue;
      if (property.empty()) {
        t->dead = true;
        continue;
      }
      for (auto& p : t->props)
        if (p.prop.name == property) p.live = false;
      if (!t->hasLiveProps()) t->dead = true;
    }
    compactIfIdle();
  }

  bool kill(TweenId id) {
    Tween* t = find(id);
    if (!t) return false;
    t->dead = true;
    compactIfIdle();
    return true;
  }

  void killAll() {
    for (auto& t : tweens_) t->dead = true;
    compactIfIdle();
  }

  bool isActive(TweenId id) const { return find(id) != nullptr; }

  bool isTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& t) { return !t->dead && t->target.id() == target; });
  }

  std::size_t activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
  }

 private:
  Tween* find(TweenId id) const {
    for (const auto& t : tweens_)
      if (t->id == id && !t->dead) return t.get();
    return nullptr;
  }

  void compactIfIdle() {
    if (depth_ == 0) compact();
  }
  // Dead tweens leave the list first, then let go of what they hold: a capture's destructor
  // may reach the tweener again and finds the list whole.
  void compact() {
    std::vector<std::unique_ptr<Tween>> gone = std::move(retiring_);  // its room, reused
    gone.clear();
    for (auto& t : tweens_)
      if (t->dead) gone.push_back(std::move(t));
    if (gone.empty()) {
      retiring_ = std::move(gone);
      return;
    }
    std::erase_if(tweens_, [](const auto& t) { return !t; });
    for (auto& t : gone) {
      recycle(*t);
      if (spare_.size() < kSpares) spare_.push_back(std::move(t));
    }
    gone.clear();
    if (retiring_.capacity() < gone.capacity()) retiring_ = std::move(gone);
  }

  static void recycle(Tween& t) {
    t.props.clear();
    t.target = {};
    t.ease = {};
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.started = false;
    t.dead = false;
  }

  // Takes this tween's properties away from other running tweens of its target.
  void overwriteFor(const Tween& t) {
    for (auto& other : tweens_) {
      if (other.get() == &t || other->dead || !other->started || other->target.id() != t.target.id())
        continue;
      for (auto& op : other->props)
        for (const auto& p : t.props)
          if (p.live && op.prop.name == p.prop.name) op.live = false;
      if (!other->props.empty() && !other->hasLiveProps()) other->dead = true;
    }
  }

  void step(Tween& t, std::int64_t now) {
    if (t.dead) return;
    if (!t.target.alive()) {
      t.dead = true;
      return;
    }
    if (now < t.startMs) return;
    begin(t);
    apply(t, t.durationMs <= 0 ? 1 : std::min(1.0, static_cast<double>(now - t.startMs) / t.durationMs));
  }

  static void begin(Tween& t) {
    if (t.started) return;
    t.started = true;
    for (auto& p : t.props) p.from = p.prop.get ? p.prop.get() : 0;
  }

  // Sets the properties at this progress, then runs the update and, at 1, the completion.
  static void apply(Tween& t, double progress) {
    const bool done = progress >= 1;
    double eased = done ? 1 : (t.ease ? t.ease(progress) : progress);
    // Setters and callbacks may kill this or any tween, or make new ones: check as we go.
    for (std::size_t i = 0; i < t.props.size() && !t.dead; ++i) {
      PropState& p = t.props[i];
      if (!p.live || !p.prop.set) continue;
      p.prop.set(done ? p.prop.to : p.from + (p.prop.to - p.from) * eased);
    }
    if (t.dead) return;
    // Called in place: a callback that kills this tween only marks it, and dead tweens leave
    // the list once the outermost update is over, so the function outlives its call.
    if (t.onUpdate) t.onUpdate();
    if (!done || t.dead) return;
    t.dead = true;
    if (auto onComplete = std::move(t.onComplete)) onComplete();
  }

  // The first tween made fills the spares at once (with room for two properties each), so a
  // battle's thrown bits and hops take kept tweens instead of new ones mid-frame.
  void warm() {
    if (warmed_) return;
    warmed_ = true;
    spare_.reserve(kSpares);
    while (spare_.size() < kWarmSpares) {
      auto t = std::make_unique<Tween>();
      t->props.reserve(2);
      spare_.push_back(std::move(t));
    }
  }

  static constexpr std::size_t kSpares = 1024;     // spent tweens kept for reuse
  static constexpr std::size_t kWarmSpares = 512;  // made before they are first needed
  bool warmed_ = false;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> spare_, retiring_;
  TweenId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace detail

TweenProp prop(double& value, std::string name, double to) {
  double* v = &value;
  return {std::move(name), [v] { return *v; }, [v](double x) { *v = x; }, to};
}

Tweener::Tweener(const Clock& clock) : clock_(clock), core_(std::make_shared<detail::TweenCore>()) {}
Tweener::~Tweener() = default;

namespace {
// Fills a tween, a spent one when there is one, from the call's properties (moved out of a
// list, copied out of a braced one).
template <class Props>
TweenId startTween(detail::TweenCore& core, const Clock& clock, TweenTarget target, double seconds, Props& props,
                   TweenOptions& options) {
  std::unique_ptr<detail::Tween> t = core.make();
  t->target = std::move(target);
  t->props.reserve(props.size());
  for (auto& p : props) t->props.push_back({std::move(p), 0, true});
  t->startMs = clock.nowMs() + static_cast<std::int64_t>(std::max(0.0, options.delay) * 1000 + 0.5);
  t->durationMs = std::max(0.0, seconds) * 1000;
  t->ease = std::move(options.ease);
  t->onUpdate = std::move(options.onUpdate);
  t->onComplete = std::move(options.onComplete);
  t->overwrite = options.overwrite;
  t->started = false;
  t->dead = false;
  return core.add(std::move(t));
}
}  // namespace

TweenId Tweener::to(TweenTarget target, double seconds, std::vector<TweenProp> props, TweenOptions options) {
  const TweenId id = startTween(*core_, clock_, std::move(target), seconds, props, options);
  if (options.scope) options.scope->add(core_, id);
  return id;
}

TweenId Tweener::to(TweenTarget target, double seconds, std::initializer_list<TweenProp> props,
                    TweenOptions options) {
  const TweenId id = startTween(*core_, clock_, std::move(target), seconds, props, options);
  if (options.scope) options.scope->add(core_, id);
  return id;
}

TweenId Tweener::delayedCall(double seconds, std::function<void()> fn, TweenScope* scope) {
  TweenOptions o;
  o.delay = seconds;
  o.onComplete = std::move(fn);
  o.overwrite = Overwrite::None;
  o.scope = scope;
  return to(TweenTarget::key(nullptr), 0, {}, std::move(o));
}

void Tweener::update(std::int64_t nowMs) { core_->update(nowMs); }
void Tweener::update() { core_->update(clock_.nowMs()); }
void Tweener::finishTweensOf(const void* targetId) { core_->finishOf(targetId); }
void Tweener::killTweensOf(const TweenTarget& target, std::string_view property) {
  core_->killOf(target.id(), property);
}
void Tweener::killTweensOf(const void* targetId, std::string_view property) {
  core_->killOf(targetId, property);
}
bool Tweener::kill(TweenId id) { return core_->kill(id); }
void Tweener::killAll() { core_->killAll(); }
bool Tweener::isActive(TweenId id) const { return core_->isActive(id); }
bool Tweener::isTweening(const void* targetId) const { return core_->isTweening(targetId); }
std::size_t Tweener::activeCount() const { return core_->activeCount(); }

void TweenScope::add(const std::shared_ptr<detail::TweenCore>& core, TweenId id) {
  if (entries_.size() >= pruneAt_) {
    std::erase_if(entries_, [](const Entry& e) {
      auto c = e.core.lock();
      return !c || !c->isActive(e.id);
    });
    pruneAt_ = std::max<std::size_t>(16, entries_.size() * 2);
  }
  keepRoom();  // the room it grows to before a prune
  entries_.push_back({core, id});
}

void TweenScope::clear() {
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (const auto& e : entries)
    if (auto c = e.core.lock()) c->kill(e.id);
  // The list's room is kept for the scope's next tweens (a pooled object's next run).
  entries.clear();
  if (entries_.empty()) entries_.swap(entries);
}

}  // namespace qf::fx
