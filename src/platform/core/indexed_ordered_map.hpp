/*
 * Keeps entries in a vector in insertion order and finds them by scanning while small, by a hash
 * index from then on. Lookups and single insertions go through locate, which builds the index when
 * it is first needed. Appending extends a current index by one entry, while erasing and clearing
 * throw it away for the next lookup to rebuild. The index holds positions in the vector, not
 * pointers, so a reallocation leaves it valid.
 */
#pragma once
// An insertion-ordered map for the JSON object type. nlohmann's ordered_map searches
// linearly, which makes parsing an object of n keys O(n^2): a yard reply with tens of
// thousands of building keys took most of a second. This keeps the same vector layout
// and order, and adds a hash index once an object grows past a few keys.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qf::json {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct IndexedOrderedMap : std::vector<std::pair<const Key, T>, Allocator> {
  using key_type = Key;
  using mapped_type = T;
  using Container = std::vector<std::pair<const Key, T>, Allocator>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using value_type = typename Container::value_type;
  using key_compare = std::equal_to<>;

  IndexedOrderedMap() noexcept(noexcept(Container())) : Container{} {}
  explicit IndexedOrderedMap(const Allocator& alloc) : Container{alloc} {}
  template <class It>
  IndexedOrderedMap(It first, It last, const Allocator& alloc = Allocator()) : Container{alloc} {
    insert(first, last);
  }
  // Of repeated keys the first one wins, as in every insertion here.
  IndexedOrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
      : Container{alloc} {
    insert(init.begin(), init.end());
  }

  template <class K>
  std::pair<iterator, bool> emplace(K&& key, T&& t) {
    // A key already present keeps its value, and the arguments are not moved from. Callers see
    // false and an iterator to the old entry.
    std::size_t pos = locate(key);
    if (pos != npos) return {this->begin() + static_cast<std::ptrdiff_t>(pos), false};
    Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
    noteAppended();
    return {std::prev(this->end()), true};
  }

  template <class K>
  T& operator[](K&& key) {
    // A missing key is appended with a value-initialised T. The reference lasts only until the
    // vector next reallocates or the entry is shifted.
    return emplace(std::forward<K>(key), T{}).first->second;
  }

  template <class K>
  T& at(const K& key) {
    std::size_t pos = locate(key);
    if (pos == npos) throw std::out_of_range("key not found");
    return (*this)[pos].second;
  }
  template <class K>
  const T& at(const K& key) const {
    std::size_t pos = locate(key);
    if (pos == npos) throw std::out_of_range("key not found");
    return Container::operator[](pos).second;
  }

  template <class K>
  size_type erase(const K& key) {
    std::size_t pos = locate(key);
    if (pos == npos) return 0;
    erase(this->begin() + static_cast<std::ptrdiff_t>(pos));
    return 1;
  }

  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }

  iterator erase(iterator first, iterator last) {
    if (first == last) return first;
    // pair<const Key, T> is not assignable: shift by destroy-and-reconstruct.
    const auto offset = std::distance(Container::begin(), first);
    const auto removed = std::distance(first, last);
    // Erasing b from a, b, c, d rebuilds c in b's slot and d in c's, then the resize destroys the
    // leftover last element.
    for (auto it = first; std::next(it, removed) != Container::end(); ++it) {
      it->~value_type();
      new (&*it) value_type{std::move(*std::next(it, removed))};
    }
    Container::resize(this->size() - static_cast<size_type>(removed));
    // Later entries have moved, so their stored positions are stale. The size alone would not show
    // it: an erase followed by an append gives the old count again.
    dropIndex();
    return Container::begin() + offset;
  }

  template <class K>
  size_type count(const K& key) const {
    return locate(key) == npos ? 0 : 1;
  }

  template <class K>
  iterator find(const K& key) {
    std::size_t pos = locate(key);
    return pos == npos ? this->end() : this->begin() + static_cast<std::ptrdiff_t>(pos);
  }
  template <class K>
  const_iterator find(const K& key) const {
    std::size_t pos = locate(key);
    return pos == npos ? this->end() : this->begin() + static_cast<std::ptrdiff_t>(pos);
  }

  // The key is const inside the pair, so it is copied; only the value is moved.
  std::pair<iterator, bool> insert(value_type&& value) {
    return emplace(value.first, std::move(value.second));
  }
  std::pair<iterator, bool> insert(const value_type& value) {
    std::size_t pos = locate(value.first);
    if (pos != npos) return {this->begin() + static_cast<std::ptrdiff_t>(pos), false};
    Container::push_back(value);
    noteAppended();
    return {std::prev(this->end()), true};
  }
  // Takes part only for real iterators, so other two-argument calls do not land here.
  template <typename InputIt,
            typename = std::enable_if_t<std::is_convertible_v<
                typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (auto it = first; it != last; ++it) insert(*it);
  }

  void clear() noexcept {
    Container::clear();
    dropIndex();
  }

 private:
  // Means "not found" as a position and "no index" in indexed_; a real size never reaches it.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Below this many entries a plain scan is used and no index is built.
  static constexpr std::size_t kIndexFrom = 16;

  // Lets strings, views and literals be looked up without building a Key; a key type must convert
  // to string_view.
  template <class K>
  static std::string_view view(const K& key) {
    return std::string_view(key);
  }
  static std::size_t hashOf(std::string_view s) { return std::hash<std::string_view>{}(s); }

  template <class K>
  std::size_t locate(const K& key) const {
    const std::string_view k = view(key);
    if (this->size() < kIndexFrom) {
      for (std::size_t i = 0; i < this->size(); ++i) {
        if (view(Container::operator[](i).first) == k) return i;
      }
      return npos;
    }
    ensureIndex();
    // Different keys can share a hash, so each candidate's key is still compared.
    auto range = index_.equal_range(hashOf(k));
    for (auto it = range.first; it != range.second; ++it) {
      if (view(Container::operator[](it->second).first) == k) return it->second;
    }
    return npos;
  }

  // The index is trusted only while it covers exactly the current entries.
  void ensureIndex() const {
    // Compares counts only, so whatever reorders or removes entries must call dropIndex.
    if (indexed_ == this->size()) return;
    index_.clear();
    index_.reserve(this->size() * 2);
    for (std::size_t i = 0; i < this->size(); ++i) {
      index_.emplace(hashOf(view(Container::operator[](i).first)), i);
    }
    indexed_ = this->size();
  }

  // Extends the index only if it covered everything before the append. Adding a 17th key shows it:
  // locate indexes the 16 entries, then last is 16, equal to indexed_, and the new entry joins.
  // Otherwise the next lookup rebuilds.
  void noteAppended() {
    const std::size_t last = this->size() - 1;
    if (indexed_ == last && this->size() > kIndexFrom) {
      index_.emplace(hashOf(view(Container::operator[](last).first)), last);
      indexed_ = this->size();
    }
  }

  void dropIndex() {
    index_.clear();
    indexed_ = npos;
  }

  // Mutable because const lookups build the index, so even a const find may write to these two
  // members.
  mutable std::unordered_multimap<std::size_t, std::size_t> index_;
  mutable std::size_t indexed_ = npos;
};

}  // namespace qf::json
