/*
 * Exercises a store of named values kept as one JSON file in a directory: values are set, flush
 * writes them, and a new open on the same directory shows what reached the file. Several tests
 * plant or damage files by hand to see how the store copes. Unreadable content is reported through
 * loadError and leaves an empty store, whereas a bad name, an unusable directory or a failed write
 * throws LocalStoreError.
 */
#include "platform/core/local_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Leaves the store with a token and a language on disk.
void writeGoodStore(const std::string& dir) {
  LocalStore s = LocalStore::open(dir, "qfnz_data");
  s.set("token", "tok-1");
  s.set("language", "english");
  s.flush();
}

TEST(LocalStore, RoundTripKeepsValuesAndOrder) {
  test::TempDir tmp;
  // Neither level exists yet, so the store has to make both.
  const std::string dir = (tmp.path() / "nested" / "data").string();
  {
    LocalStore s = LocalStore::open(dir, "qfnz_data");
    EXPECT_TRUE(s.loadError().empty());
    // A key that was never set reads as null and does not throw.
    EXPECT_TRUE(s.get("token").is_null());
    s.set("token", "abc");
    s.set("language", "english");
    s.set("volume", 0.5);
    s.flush();
  }
  // The first store is gone by now, so these values can only come from the file.
  LocalStore again = LocalStore::open(dir, "qfnz_data");
  EXPECT_TRUE(again.loadError().empty());
  EXPECT_EQ(again.get("token"), "abc");
  EXPECT_EQ(again.get("volume"), 0.5);
  // Keys keep the order in which they were set; sorted, "language" would come first.
  EXPECT_EQ(again.keys(), (std::vector<std::string>{"token", "language", "volume"}));
  EXPECT_EQ(again.path(), (fs::path(dir) / "qfnz_data.json").string());
  again.remove("token");
  again.flush();
  EXPECT_FALSE(LocalStore::open(dir, "qfnz_data").has("token"));
}

TEST(LocalStore, FileIsUserOnlyWhateverTheUmask) {
  test::TempDir tmp;
  // With a umask of 0 the system takes no permission bits away, so the 0600 found below is the
  // mode the store itself asked for.
  mode_t old = ::umask(0);
  writeGoodStore(tmp.path().string());
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((tmp.path() / "qfnz_data.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LocalStore, TornTemporaryFileLeavesTheOldStore) {
  test::TempDir tmp;
  const std::string dir = tmp.path().string();
  writeGoodStore(dir);
  // A crash in the middle of a later write leaves a half-written temporary beside it.
  writeFile(tmp.path() / "qfnz_data.json.tmp-a1b2c3", R"({"token":"tok-2","langu)");
  LocalStore s = LocalStore::open(dir, "qfnz_data");
  EXPECT_TRUE(s.loadError().empty());
  EXPECT_EQ(s.get("token"), "tok-1");
  EXPECT_EQ(s.get("language"), "english");
}

TEST(LocalStore, CorruptStoreReadsAsEmptyAndIsKeptAside) {
  // A well-formed store past the 16 MiB limit takes the same road: kept, not overwritten.
  const std::string huge = "{\"token\":\"abc\",\"pad\":\"" + std::string(16u * 1024u * 1024u, 'x') + "\"}";
  // "[1,2]" and "\"text\"" are valid JSON but not objects, so they count as corrupt too. The huge
  // text has 16 MiB of padding alone, and the characters around it take it past the limit.
  const std::string bad[] = {"{\"token\":\"abc", "[1,2]", "", "\"text\"", "\x01\x02\xff", huge};
  for (const std::string& text : bad) {
    // A new directory for each text keeps a ".bad" file from an earlier round from passing the
    // check.
    test::TempDir tmp;
    const std::string dir = tmp.path().string();
    writeFile(tmp.path() / "qfnz_data.json", text);
    LocalStore s = LocalStore::open(dir, "qfnz_data");
    EXPECT_FALSE(s.loadError().empty()) << text.substr(0, 20);
    EXPECT_TRUE(s.keys().empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole 16 MiB text.
    EXPECT_TRUE(test::readFile(tmp.path() / "qfnz_data.json.bad") == text) << text.substr(0, 20);
    // The store is usable again after the next write.
    s.set("language", "english");
    s.flush();
    EXPECT_EQ(LocalStore::open(dir, "qfnz_data").get("language"), "english");
  }
}

TEST(LocalStore, FailedWriteIsReportedAndLeavesNoTemporary) {
  test::TempDir tmp;
  const std::string dir = tmp.path().string();
  // Opened while the path is still free, so that the error comes from the flush and not from the
  // open.
  LocalStore s = LocalStore::open(dir, "qfnz_data");
  // Something else sits where the store file goes: the rename cannot replace it.
  fs::create_directory(tmp.path() / "qfnz_data.json");
  writeFile(tmp.path() / "qfnz_data.json" / "keep", "x");
  s.set("token", "abc");
  EXPECT_THROW(s.flush(), LocalStoreError);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(tmp.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // only the directory in the way
}

TEST(LocalStore, BadNamesAreRefused) {
  test::TempDir tmp;
  for (const char* name : {"", "../escape", "a/b", ".hidden"}) {
    EXPECT_THROW(LocalStore::open(tmp.path().string(), name), LocalStoreError) << name;
  }
  // A regular file stands where the directory should be.
  writeFile(tmp.path() / "plainfile", "x");
  EXPECT_THROW(LocalStore::open((tmp.path() / "plainfile").string(), "qfnz_data"), LocalStoreError);
}

}  // namespace
}  // namespace qf
