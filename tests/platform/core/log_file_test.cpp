#include "platform/core/log_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

// Five runs in a row, each writing its own line, with three runs kept: the newest is the
// plain name, the two before it are numbered, the oldest is gone, and each is user-only.
TEST(LogFile, KeepsTheLastRunsNewestFirstReadableByItsOwnerOnly) {
  test::TempDir tmp;
  const fs::path dir = tmp.path() / "data" / "client";  // made when missing
  for (int run = 1; run <= 5; ++run) {
    LogFile log;
    std::string why;
    ASSERT_TRUE(log.open(dir.string(), &why, 3)) << why;
    EXPECT_EQ(log.path(), (dir / LogFile::kName).string());
    log.write("run " + std::to_string(run));
    // Written through at once: a run that dies keeps its lines.
    EXPECT_EQ(test::readFile(log.path()), "run " + std::to_string(run) + "\n");
  }
  EXPECT_EQ(test::readFile(dir / "quillfen.log"), "run 5\n");
  EXPECT_EQ(test::readFile(dir / "quillfen.log.1"), "run 4\n");
  EXPECT_EQ(test::readFile(dir / "quillfen.log.2"), "run 3\n");
  EXPECT_FALSE(fs::exists(dir / "quillfen.log.3"));
  for (const char* name : {"quillfen.log", "quillfen.log.1", "quillfen.log.2"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST(LogFile, AnUnusableDirectoryIsReportedAndWritesGoNowhere) {
  test::TempDir tmp;
  const fs::path blocker = tmp.path() / "file";
  std::ofstream(blocker) << "not a directory";
  LogFile log;
  std::string why;
  EXPECT_FALSE(log.open((blocker / "sub").string(), &why));
  EXPECT_NE(why.find((blocker / "sub").string()), std::string::npos) << why;
  EXPECT_FALSE(log.isOpen());
  log.write("dropped");
}

}  // namespace
}  // namespace qf
