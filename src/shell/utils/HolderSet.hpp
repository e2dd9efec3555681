#pragma once
// Named whole-number holders in the order they were added: resource sets ("r1".."r4" and
// the attacker's "catapult" and "flinger"), resource deltas and per-monster counts.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/utils/SecNum.hpp"

namespace qf {

class HolderSet {
 public:
  using Entry = std::pair<std::string, SecNum>;

  HolderSet() = default;
  HolderSet(std::initializer_list<std::pair<std::string, double>> values) {
    for (const auto& [name, v] : values) (*this)[name].Set(v);
  }

  bool has(std::string_view name) const { return find(name) != nullptr; }
  SecNum* find(std::string_view name) {
    for (auto& e : entries_)
      if (e.first == name) return &e.second;
    return nullptr;
  }
  const SecNum* find(std::string_view name) const { return const_cast<HolderSet*>(this)->find(name); }
  // The holder of the name, added at 0 when missing.
  SecNum& operator[](std::string_view name) {
    if (SecNum* h = find(name)) return *h;
    entries_.emplace_back(std::string(name), SecNum());
    return entries_.back().second;
  }
  // The value of the name; 0 when missing.
  std::int64_t get(std::string_view name) const {
    const SecNum* h = find(name);
    return h ? h->Get() : 0;
  }
  // Drops the name's holder; the others keep their order.
  void erase(std::string_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == name) {
        entries_.erase(it);
        return;
      }
  }
  // Drops every holder; the room stays for the next ones (a battle's deltas, emptied at each save).
  void clear() { entries_.clear(); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  friend bool operator==(const HolderSet&, const HolderSet&) = default;

 private:
  std::vector<Entry> entries_;
};

// The four resource holders at 0.
inline HolderSet zeroResources() { return HolderSet{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}; }

}  // namespace qf
