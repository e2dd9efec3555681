#pragma once
// One row of the mission list: the quest's name, its description cut to fit, its icon. Its
// key is the quest's position in the current table; a key the table no longer holds is
// deaf.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "progression/QuestRecord.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

class Event;

// The row's or the detail's clip for a row key, its quest copied in; none for a key outside
// the current table.
template <class T>
std::shared_ptr<T> createForMission(const std::string& missionID);

class MISSIONS_ITEM : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_MISSIONS_ITEM_CLIP";
  static constexpr std::size_t kLongestDescription = 50;
  static constexpr std::size_t kCutDescription = 46;
  // Row frames.
  static constexpr int kOpen = 1, kCompleted = 2, kCompletedDisabled = 3, kOpenDisabled = 4;
  // The tutorial stage from which a completed quest's row opens its detail.
  static constexpr int kTutorialDetailStage = 26;

  // None for a key outside the current table.
  static std::shared_ptr<MISSIONS_ITEM> create(const std::string& missionID);

  void Init(bool disabled = false);
  std::function<void(Event&)> ShowMission(const std::string& missionID);
  std::function<void(Event&)> MissionRollOver(const std::string& missionID);

  // The row's description: cut to 46 characters and "..." past 50, never inside a tag or
  // a character entity.
  static std::string shortDescription(const std::string& text);
  // The quest a row key names in the current table, or none.
  static const QuestRecord* questOf(const std::string& missionID);

  QuestRecord _missionObject;
  std::string _missionID, _missionKey;
  bool _isComplete = false, _isDisable = false;

 private:
  void construct();
  bool clickable() const;
  bool hasListener_ = false;
};

template <class T>
std::shared_ptr<T> createForMission(const std::string& missionID) {
  const QuestRecord* q = MISSIONS_ITEM::questOf(missionID);
  if (!q) return nullptr;
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(T::kArt)) lib.template bind<T>(T::kArt);
  auto made = lib.template create<T>(T::kArt);
  made->_missionObject = *q;
  made->_missionID = missionID;
  made->_missionKey = q->id;
  return made;
}

}  // namespace qf
