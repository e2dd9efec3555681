#pragma once
// Comparing built-in records field by field: copies in other tables are written out in full,
// so a slip in one copy shows up as a difference from the record it copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/catalogue.hpp"
#include "catalogue/record_fields.hpp"

namespace qf::test {

// The record, or a thrown error naming it.
inline const qf::catalogue::BuildingProps& recordIn(const qf::catalogue::Catalogue& cat,
                                                    qf::catalogue::Table t, int type) {
  const qf::catalogue::BuildingProps* r = cat.record(t, type);
  if (!r)
    throw std::runtime_error(std::string(qf::catalogue::tableHolderName(t)) + " has no record " +
                             std::to_string(type));
  return *r;
}

// Every field of `got` equals that of `want`, except the named ones ("id" and "name" may be
// named too).
inline void expectSameExcept(const qf::catalogue::BuildingProps& got,
                             const qf::catalogue::BuildingProps& want,
                             std::initializer_list<std::string_view> except) {
  const auto skipped = [&](std::string_view f) {
    return std::find(except.begin(), except.end(), f) != except.end();
  };
  if (!skipped("id")) {
    EXPECT_EQ(got.id, want.id);
  }
  if (!skipped("name")) {
    EXPECT_EQ(got.name, want.name);
  }
  qf::catalogue::forEachField(got, want, [&](const char* field, const auto& a, const auto& b) {
    if (!skipped(field)) {
      EXPECT_TRUE(a == b) << "field " << field << " of record " << got.id;
    }
  });
}

}  // namespace qf::test
