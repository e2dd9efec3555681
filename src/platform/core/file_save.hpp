#pragma once
// Saving a file the player names: the folder it goes to by default (the desktop's pictures
// folder, else the game's data folder), the check of the name the player typed, and a write
// through a temporary file renamed into place, so a failed write never leaves half a file
// under the player's name nor touches a file of the same name that was there before.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/settings.hpp"

namespace qf {

class FileSaveService {
 public:
  // The pictures folder the desktop's user-directory settings name (XDG_PICTURES_DIR in
  // $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs) when it exists and is
  // not the home folder itself; otherwise `fallbackDir`.
  static std::string picturesFolder(const EnvLookup& env, const std::string& fallbackDir);

  // The name as it will be saved: trimmed, `extension` added when it does not end with it
  // (in any case). None when refused: empty, a path separator, "..", a control character, a
  // leading dot, or longer than a file name may be.
  static std::optional<std::string> checkedFileName(std::string_view typed, std::string_view extension);

  // Whether a file of that (checked) name is in the folder.
  static bool exists(const std::string& folder, const std::string& name);

  // Writes the bytes to folder/name through a temporary file in the same folder (created
  // when missing), synced, then renamed over any old file. "" on success, else why not; on
  // failure no temporary file is left and an old file of that name is unchanged.
  static std::string write(const std::string& folder, const std::string& name, std::span<const std::uint8_t> bytes);
};

}  // namespace qf
