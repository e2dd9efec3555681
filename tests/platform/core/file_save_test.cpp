/*
 * Checks the service that saves a file into the user's pictures folder, in the steps a save takes:
 * a typed name becomes a file name or is refused, the folder is looked up, and the bytes are
 * written there. The name and folder tests are tables whose rows go through one call. The write
 * test keeps to one folder throughout, so its later steps rely on the files that earlier ones
 * left.
 */
#include "platform/core/file_save.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

// The map is moved into the returned function, which therefore owns its variables and can outlive
// the argument. A name not in the map gives nullopt, which keeps an unset variable apart from one
// set to empty text.
EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

void writeText(const fs::path& p, const std::string& text) {
  // An ofstream does not create folders, so the parents have to exist before it opens.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no set order; sorting lets callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileSaveName, TheTypedNameIsCheckedAndGetsItsExtension) {
  // An extension already there is matched without regard to case, so "Photo.JPG" stays as typed,
  // while "shot.png" has a different one and becomes "shot.png.jpg". Two dots are refused even
  // inside a name, as in "a..b.jpg".
  const struct {
    const char* typed;
    std::optional<std::string> saved;
  } cases[] = {
      {"Quillfen.jpg", "Quillfen.jpg"},
      {"  my yard  ", "my yard.jpg"},
      {"Photo.JPG", "Photo.JPG"},
      {"shot.png", "shot.png.jpg"},
      {"../Quillfen.jpg", std::nullopt},
      {"..", std::nullopt},
      {"a..b.jpg", std::nullopt},
      {"pics/Quillfen.jpg", std::nullopt},
      {"/tmp/x.jpg", std::nullopt},
      {"c:\\x.jpg", std::nullopt},
      {".hidden", std::nullopt},
      {"line\nbreak", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FileSaveService::checkedFileName(c.typed, ".jpg"), c.saved);
  }
  EXPECT_FALSE(FileSaveService::checkedFileName(std::string(260, 'a'), ".jpg").has_value()) << "too long";
}

TEST(FileSaveFolder, ThePicturesFolderComesFromTheUserDirectorySettings) {
  test::TempDir tmp;
  const fs::path home = tmp.path() / "home", config = tmp.path() / "config";
  fs::create_directories(home / "Bilder");
  fs::create_directories(tmp.path() / "elsewhere");
  // The test never creates this folder: the lookup hands the fallback back as given.
  const std::string fallback = (tmp.path() / "data").string();
  const struct {
    const char* name;
    std::string file;  // the user-dirs file; empty: none
    bool configHome;   // XDG_CONFIG_HOME set, else ~/.config
    std::string expected;
  } cases[] = {
      {"a folder below home", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true,
       (home / "Bilder").string()},
      {"an absolute folder, under ~/.config", "XDG_PICTURES_DIR=\"" + (tmp.path() / "elsewhere").string() + "\"\n",
       false, (tmp.path() / "elsewhere").string()},
      {"a folder that does not exist", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", true, fallback},
      {"the home folder itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", true, fallback},
      {"a commented entry", "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, fallback},
      {"no settings file", "", true, fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one directory tree, so both places for the settings file are emptied first;
    // the row without a file must not find one from an earlier row.
    fs::remove_all(config);
    fs::remove_all(home / ".config");
    const fs::path dirs = (c.configHome ? config : home / ".config") / "user-dirs.dirs";
    if (!c.file.empty()) writeText(dirs, c.file);
    std::map<std::string, std::string> env = {{"HOME", home.string()}};
    if (c.configHome) env["XDG_CONFIG_HOME"] = config.string();
    EXPECT_EQ(FileSaveService::picturesFolder(envOf(env), fallback), c.expected);
  }
}

TEST(FileSaveWrite, WritesThroughATemporaryFileAndLeavesNothingBehindOnFailure) {
  test::TempDir tmp;
  const fs::path dir = tmp.path() / "Pictures";
  const std::vector<std::uint8_t> first = {1, 2, 3}, second = {4, 5, 6, 7};
  // The result is an error text, and an empty one means success.
  EXPECT_EQ(FileSaveService::write(dir.string(), "Quillfen.jpg", first), "") << "the folder is made when missing";
  EXPECT_TRUE(FileSaveService::exists(dir.string(), "Quillfen.jpg"));
  EXPECT_EQ(test::readFile(dir / "Quillfen.jpg"), std::string("\1\2\3"));
  EXPECT_EQ(FileSaveService::write(dir.string(), "Quillfen.jpg", second), "");
  EXPECT_EQ(test::readFile(dir / "Quillfen.jpg"), std::string("\4\5\6\7"));
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"Quillfen.jpg"}) << "no temporary file left";

  // A folder that cannot take the file: the old file stays, nothing else appears.
  EXPECT_NE(FileSaveService::write(dir.string(), "../escape.jpg", first), "");
  // From inside the folder, "../escape.jpg" would land one level up, so that is where to look for
  // it.
  EXPECT_FALSE(fs::exists(tmp.path() / "escape.jpg"));
  fs::create_directories(dir / "taken.jpg");  // a folder where the file would go
  EXPECT_NE(FileSaveService::write(dir.string(), "taken.jpg", first), "");
  // Root ignores permission bits, so the write would succeed there. For others, mode 0500 forbids
  // new entries in the folder but not writing into the existing file, so the expected error also
  // shows that the old file is not opened and overwritten directly.
  if (::geteuid() != 0) {
    ::chmod(dir.c_str(), 0500);
    EXPECT_NE(FileSaveService::write(dir.string(), "Quillfen.jpg", first), "");
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(test::readFile(dir / "Quillfen.jpg"), std::string("\4\5\6\7"));
  }
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"Quillfen.jpg", "taken.jpg"}));
}

}  // namespace
}  // namespace qf
