#pragma once
// The window after collecting a quest, and its brag button's feed post.
#include <string>

#include "progression/QuestRecord.hpp"

namespace qf {

class QuestCollectedPopup {
 public:
  QuestCollectedPopup() = delete;
  static constexpr const char* kArt = "popup_quest";
  // Queues the window for the quest.
  static void Queue(const QuestRecord& quest);
  // The reward as a list of amounts and names ("1,000 Twigs, 500 Goo and 20 Pokeys").
  static std::string CollectedList(const QuestRecord& quest);
  // The feed post of the quest: "sendFeed" with the title, text and picture.
  static void Brag(const QuestRecord& quest);
};

}  // namespace qf
