#pragma once
// Registry of live objects by class and by base class. Objects are owned elsewhere (the
// yard model owns its buildings) and leave the registry explicitly (removeInstance,
// clearInstance, clearAll); an object that is destroyed while still registered is taken
// out of the current lists, and lists handed out earlier read it as nullptr.
//
// A registrable class derives (directly or through its bases) from Registrable and names
// its direct registrable base once:
//
//   class BFOUNDATION : public GameObject {
//     QF_REGISTRY_CLASS(BFOUNDATION, GameObject)
//     ...
//   };
//
// Put the line first in the class body: what follows it is private until the next access
// label. A class without the line registers as its nearest base that has one.
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/kept_blocks.hpp"

namespace qf {

class Registrable;

// One class of the registry's hierarchy; its address is the class's key.
struct RegistryClass {
  const char* name;
  const RegistryClass* base;  // nullptr only for the root, Registrable
};

namespace detail {
// Stays behind when the object goes, so entries never dangle.
struct InstanceAnchor {
  Registrable* object;
  std::size_t listed = 0;  // entries in the registry's current lists
};
}  // namespace detail

#define QF_REGISTRY_CLASS(Self, Base)                                                          \
 public:                                                                                       \
  static const ::qf::RegistryClass& registryClassInfo() {                                      \
    static const ::qf::RegistryClass info{#Self, &Base::registryClassInfo()};                  \
    return info;                                                                               \
  }                                                                                            \
  const ::qf::RegistryClass& registryClass() const override {                                  \
    static_assert(std::is_base_of_v<Base, Self> && std::is_base_of_v<::qf::Registrable, Base>, \
                  "registry base must be a registrable base of the class");                    \
    return registryClassInfo();                                                                \
  }                                                                                            \
                                                                                               \
 private:

class Registrable {
 public:
  // The root of every chain: never itself a key of the registry.
  static const RegistryClass& registryClassInfo();
  // The object's exact class.
  virtual const RegistryClass& registryClass() const { return registryClassInfo(); }

  virtual ~Registrable();

 protected:
  Registrable()
      : anchor_(std::allocate_shared<detail::InstanceAnchor>(kept::Allocator<detail::InstanceAnchor>{},
                                                             detail::InstanceAnchor{this, 0})) {}
  // A copy is a new object with an identity of its own.
  Registrable(const Registrable&) : Registrable() {}
  Registrable& operator=(const Registrable&) { return *this; }

 private:
  friend class InstanceManager;
  std::shared_ptr<detail::InstanceAnchor> anchor_;
};

// Implemented by objects that offer the registry's disposal operation.
class ICleanable {
 public:
  virtual ~ICleanable() = default;
  virtual void Clean() = 0;
};

// One class's list, shared with whoever asked for it: registrations and removals show in it
// until clearAll or removeAll gives the class a new list.
class InstanceList {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // nullptr when the object has been destroyed meanwhile.
  Registrable* at(std::size_t i) const { return entries_[i]->object; }

 private:
  friend class InstanceManager;
  std::vector<std::shared_ptr<detail::InstanceAnchor>> entries_;
};

// The list of class T seen as T pointers. Cheap to copy; copies share the same live list.
template <class T>
class LiveInstances {
 public:
  explicit LiveInstances(std::shared_ptr<const InstanceList> list) : list_(std::move(list)) {}

  std::size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  T* operator[](std::size_t i) const { return cast(list_->at(i)); }
  T* front() const { return (*this)[0]; }
  // Whether two views share one list.
  bool sameList(const LiveInstances& other) const { return list_ == other.list_; }
  const InstanceList& list() const { return *list_; }

  // Walks the live list by index: entries added during the walk are reached, and the walk
  // ends wherever the list ends by then.
  class iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    iterator(const InstanceList* l, std::size_t i) : l_(l), i_(i) {}
    T* operator*() const { return cast(l_->at(i_)); }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const iterator& o) const { return atEnd() == o.atEnd() && (atEnd() || i_ == o.i_); }
    bool operator!=(const iterator& o) const { return !(*this == o); }

   private:
    bool atEnd() const { return i_ >= l_->size(); }
    const InstanceList* l_;
    std::size_t i_;
  };
  iterator begin() const { return iterator(list_.get(), 0); }
  iterator end() const { return iterator(list_.get(), static_cast<std::size_t>(-1)); }

 private:
  static T* cast(Registrable* r) { return r ? static_cast<T*>(r) : nullptr; }
  std::shared_ptr<const InstanceList> list_;
};

// A class's list as it stood when taken, for walks during which objects may leave or join
// (a building recycling itself in its tick). Objects registered meanwhile wait for the next
// walk; one that has left the registry or been destroyed by the time the walk reaches it is
// skipped, so removing an object never makes the walk miss or repeat another.
template <class T>
class InstanceSnapshot {
 public:
  using Entries = std::vector<std::shared_ptr<detail::InstanceAnchor>>;
  InstanceSnapshot() = default;
  explicit InstanceSnapshot(Entries entries) : entries_(std::move(entries)) {}

  class iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    iterator(const Entries* e, std::size_t i) : e_(e), i_(i) { skipGone(); }
    T* operator*() const { return static_cast<T*>((*e_)[i_]->object); }
    iterator& operator++() {
      ++i_;
      skipGone();
      return *this;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    void skipGone() {
      while (i_ < e_->size() && !stillRegistered(*(*e_)[i_])) ++i_;
    }
    const Entries* e_;
    std::size_t i_;
  };
  iterator begin() const { return iterator(&entries_, 0); }
  iterator end() const { return iterator(&entries_, entries_.size()); }
  // The objects still registered now, in the snapshot's order.
  std::vector<T*> present() const {
    std::vector<T*> out;
    for (T* object : *this) out.push_back(object);
    return out;
  }

 private:
  friend class InstanceManager;
  static bool stillRegistered(const detail::InstanceAnchor& a) { return a.object && a.listed > 0; }
  Entries entries_;
};

class InstanceManager {
 public:
  // The disposal operation the registry calls on clearing.
  static constexpr const char* k_ClassDisposalMethod = "Clean";

  // Registers under every class of the object's chain; no duplicate check.
  static void addInstance(Registrable& object);
  // A new T (made with no arguments), registered; the caller owns it.
  template <class T>
  static std::unique_ptr<T> getInstance() {
    auto object = std::make_unique<T>();
    addInstance(*object);
    return object;
  }
  // The registry's own list for the class, or a new empty list that is not kept.
  static std::shared_ptr<const InstanceList> getInstancesByClass(const RegistryClass& cls);
  template <class T>
  static LiveInstances<T> getInstancesByClass() {
    return LiveInstances<T>(getInstancesByClass(T::registryClassInfo()));
  }
  // The class's list as it stands now, walked as InstanceSnapshot describes.
  template <class T>
  static InstanceSnapshot<T> snapshotOf() {
    return InstanceSnapshot<T>(getInstancesByClass(T::registryClassInfo())->entries_);
  }
  // The same into a snapshot the caller keeps, reusing its room (walks made every step).
  template <class T>
  static void snapshotInto(InstanceSnapshot<T>& snapshot) {
    const InstanceList* list = listOf(T::registryClassInfo());
    if (list)
      snapshot.entries_.assign(list->entries_.begin(), list->entries_.end());
    else
      snapshot.entries_.clear();
  }
  // Lets go of what a kept snapshot holds, keeping its room.
  template <class T>
  static void release(InstanceSnapshot<T>& snapshot) {
    snapshot.entries_.clear();
  }
  // Takes the first occurrence out of every list of the object's chain.
  static void removeInstance(Registrable& object);
  // removeInstance, then Clean when the object offers it.
  static void clearInstance(Registrable& object);
  // Clean on every registered object once, then a new empty list for every class.
  static void clearAll();
  // A new empty list for every class, nothing called.
  static void removeAll();

 private:
  friend class Registrable;
  struct State;
  static State& state();
  static State* stateIfAlive();
  // The registry's own list for the class, or none.
  static const InstanceList* listOf(const RegistryClass& cls);
  static void removeFirst(InstanceList& list, detail::InstanceAnchor* anchor);
  static void discard(std::shared_ptr<InstanceList>& list);
  static void forget(const std::shared_ptr<detail::InstanceAnchor>& anchor);
};

}  // namespace qf
