// Saving the screenshot headless into a pictures folder the desktop's user-directory
// settings name, set through the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/display/image_codec.hpp"
#include "platform/text/text_field.hpp"
#include "screenshot/screenshot_fixture.hpp"
#include "shell/KEYS.hpp"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's life and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct ScreenshotSave : ScreenshotTest {
  void SetUp() override {
    ScreenshotTest::SetUp();
    pictures = desktop.path() / "Pictures";
    fs::create_directories(pictures);
    fs::create_directories(desktop.path() / "config");
    std::ofstream(desktop.path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
    config.emplace("XDG_CONFIG_HOME", (desktop.path() / "config").string());
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    config.reset();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pictures)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void saveAs(const std::string& name) {
    const auto window = screenshot_save::current();
    ASSERT_TRUE(window);
    window->nameField()->setText(name);
    click(window->child<Button>("bSave"));
  }

  TempDir desktop;
  fs::path pictures;
  std::optional<ScopedEnv> config;
};

TEST_F(ScreenshotSave, TheDownloadButtonSavesAJpegAndAsksBeforeReplacing) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = openTool();
  ASSERT_TRUE(tool);

  // The greyed buttons write nothing and open nothing.
  clickButton(tool, "bSave1");
  clickButton(tool, "bSave2");
  EXPECT_FALSE(screenshot_save::current());
  EXPECT_TRUE(files().empty());

  clickButton(tool, "bSave3");
  auto window = screenshot_save::current();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->folder(), pictures.string());
  EXPECT_EQ(window->nameField()->text(), "Quillfen.jpg");
  keepShot("screenshot-save-window.png");
  // The editor waits under it, and a second save asked meanwhile is ignored.
  clickButton(tool, "bPreset2");
  EXPECT_EQ(tool->border, 0);
  tool->Save();
  EXPECT_EQ(screenshot_save::current(), window);
  EXPECT_FALSE(screenshot_save::Open(screenshot::_processedImage()));

  saveAs("Quillfen.jpg");
  EXPECT_FALSE(window->parent()) << "closed once written";
  ASSERT_EQ(files(), std::vector<std::string>{"Quillfen.jpg"});
  const std::string first = readFile(pictures / "Quillfen.jpg");
  const BitmapDataPtr decoded =
      decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 700);
  EXPECT_EQ(decoded->height(), 460);
  closeMessages();

  // Another picture under the same name: asked first, and "no" keeps the first file.
  clickButton(tool, "bPreset2");
  clickButton(tool, "bSave3");
  window = screenshot_save::current();
  ASSERT_TRUE(window);
  saveAs("Quillfen");  // the extension is added
  ASSERT_EQ(boxes().size(), 1u) << "the question";
  click(boxes().back()->bAction2());
  EXPECT_EQ(readFile(pictures / "Quillfen.jpg"), first);
  EXPECT_TRUE(window->parent()) << "the save window stays for another name";

  // A name reaching out of the folder is refused.
  saveAs("../Quillfen.jpg");
  EXPECT_EQ(boxes().size(), 1u) << "the refusal";
  closeMessages();
  EXPECT_FALSE(fs::exists(desktop.path() / "Quillfen.jpg"));
  EXPECT_TRUE(window->parent());

  // Agreeing replaces it; nothing but the picture is left in the folder.
  saveAs("Quillfen.jpg");
  ASSERT_EQ(boxes().size(), 1u);
  click(boxes().back()->bAction());
  EXPECT_NE(readFile(pictures / "Quillfen.jpg"), first);
  EXPECT_FALSE(window->parent());
  EXPECT_EQ(files(), std::vector<std::string>{"Quillfen.jpg"});
}

TEST_F(ScreenshotSave, AFolderThatCannotTakeTheFileShowsAFailure) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = openTool();
  ASSERT_TRUE(tool);
  fs::create_directories(pictures / "Quillfen.jpg" / "inside");  // a folder where the file would go
  clickButton(tool, "bSave3");
  saveAs("Quillfen.jpg");
  ASSERT_EQ(boxes().size(), 1u);
  click(boxes().back()->bAction());  // replace it
  const auto shown = messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), KEYS::Get("screenshot_save_failed"));
  EXPECT_FALSE(screenshot_save::current() && screenshot_save::current()->parent());
  EXPECT_EQ(files(), std::vector<std::string>{"Quillfen.jpg"}) << "no temporary file left";
  closeMessages();
  clickButton(tool, "bSave3");
  EXPECT_TRUE(screenshot_save::current()) << "a new save may start";
}

}  // namespace
}  // namespace qf::test
