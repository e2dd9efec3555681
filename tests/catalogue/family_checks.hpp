#pragma once
// Helpers for the tests of the built-in family records: a fresh catalogue per test (yard
// loads write into its tables) and comparisons of per-level values between records.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace qf::test {

using qf::catalogue::BuildingProps;
using qf::catalogue::Catalogue;
using qf::catalogue::CostLevel;
using qf::catalogue::IntList;
using qf::catalogue::Requirement;
using qf::catalogue::Table;

inline std::unique_ptr<Catalogue> freshBuiltIn() { return Catalogue::builtIn(); }

inline std::string tableName(Table t) { return std::string(qf::catalogue::tableHolderName(t)); }

// The record, or a thrown error naming it (keeps the callers free of null checks).
inline const BuildingProps& recordOf(const Catalogue& cat, Table t, int type) {
  const BuildingProps* r = cat.record(t, type);
  if (!r) throw std::runtime_error(tableName(t) + " has no record " + std::to_string(type));
  return *r;
}

template <class T>
const T& valueOf(const std::optional<T>& field, const char* what) {
  if (!field) throw std::runtime_error(std::string("missing ") + what);
  return *field;
}
#define QF_FIELD(rec, field) ::qf::test::valueOf((rec).field, #field)

// Resources and time of a cost level, without its requirements.
inline std::vector<int> priceOf(const CostLevel& c) {
  return {c.r1, c.r2, c.r3, c.r4, c.time, c.r5.value_or(-1)};
}

inline std::vector<int> resourcesOf(const CostLevel& c) { return {c.r1, c.r2, c.r3, c.r4}; }

// The first `n` entries of `list` (all of it when shorter).
template <class T>
std::vector<T> head(const std::vector<T>& list, std::size_t n) {
  return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size()))};
}

// Every requirement of every step is exactly `re`.
inline void expectEveryRequirement(const std::vector<CostLevel>& steps, const std::vector<Requirement>& re) {
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].re, re) << "step " << i;
}

// Prices (resources and times) of two cost lists agree entry by entry.
inline void expectSamePrices(const std::vector<CostLevel>& got, const std::vector<CostLevel>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(priceOf(got[i]), priceOf(want[i])) << "step " << i;
}

inline constexpr Requirement kOutpostCore{112, 1, 1};
inline Requirement townHall(int level) { return {14, 1, level}; }

}  // namespace qf::test
