#pragma once
// The starter kits' introduction: its button closes it and opens a new kit chooser.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"

namespace qf {

class Button;

class popup_prefab_help : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_prefab_help";
  static std::shared_ptr<popup_prefab_help> Create();

  void Next(Event* event = nullptr);
  std::shared_ptr<Button> b1() const;

 private:
  ListenerId m_next;
};

}  // namespace qf
