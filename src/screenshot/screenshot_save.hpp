#pragma once
// The small save window of the screenshot tool: the picture as a JPEG under a file name the
// player may change, in the desktop's pictures folder (else the game's data folder). The
// name is checked, an existing file is replaced only once the player agrees, and only one
// save runs at a time: a save asked while this window is open or a file is being written is
// ignored.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GameContext.hpp"
#include "ui/Button.hpp"

namespace qf {

class screenshot_save : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "screenshot_save_CLIP";
  static constexpr const char* kDefaultName = "Quillfen.jpg";
  static constexpr int kQuality = 80;

  // Encodes the picture and shows the window over everything; false (and nothing shown)
  // while another save is open or being written, or without a picture.
  static bool Open(const ConstBitmapDataPtr& picture);
  // The open window, or none.
  static std::shared_ptr<screenshot_save> current();
  static bool busy();

  void setup() override;
  // The save button: checks the name, asks before replacing, writes.
  void SaveClicked();
  void Cancel();

  const std::string& folder() const { return folder_; }
  std::shared_ptr<TextField> nameField() const { return child<TextField>("tName"); }

 private:
  struct State {
    std::weak_ptr<screenshot_save> open;
    bool writing = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  void write(const std::string& name);
  void close();

  Bytes jpeg_;
  std::string folder_;
  bool blocking_ = false;
};

}  // namespace qf
