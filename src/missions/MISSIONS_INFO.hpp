#pragma once
// The mission detail window the list queues: the quest's description, hint, picture and
// reward, and its collect button.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "progression/QuestRecord.hpp"
#include "ui/frame.hpp"

namespace qf {

class Event;
class PopupInfoMonster;
class SpecialRewardInfo;

class MISSIONS_INFO : public clips::LibraryClip, public FramedWindow, public IResizable {
 public:
  static constexpr const char* kArt = "MISSIONS_INFO_CLIP";
  static constexpr int kOpenFrame = 1, kCompletedFrame = 2;

  // None for a key outside the current table.
  static std::shared_ptr<MISSIONS_INFO> create(const std::string& missionID);

  std::function<void(Event&)> Collect(const std::string& questID);
  void Hide() override;
  bool offersHide() const override { return true; }
  void Resize() override;

  QuestRecord _missionObject;
  std::string _missionID, _missionKey;
  std::shared_ptr<PopupInfoMonster> _monsterRewardMC;
  std::shared_ptr<SpecialRewardInfo> _specialReward;

 private:
  void construct();
};

}  // namespace qf
