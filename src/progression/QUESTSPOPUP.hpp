#pragma once
// The quest window: the quest groups, the listable quests of the selected group (completed
// ones first, at most 13), one quest's detail with its reward, and the collect button. It
// keeps no quest state: every redraw reads the quest engine, and collecting goes through it.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "progression/QuestRecord.hpp"
#include "ui/frame.hpp"

namespace qf {

class Event;
class PopupInfoMonster;
class SpecialRewardInfo;

class QUESTSPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "QUESTSPOPUP_CLIP";
  static constexpr const char* kGroupArt = "QUESTGROUP";
  static constexpr const char* kItemArt = "QUESTITEM";
  static constexpr const char* kInfoArt = "QUESTINFO";
  static constexpr int kMaxRows = 13;
  // Group row frames.
  static constexpr int kGroupNormal = 1, kGroupSelected = 2, kGroupCompleted = 3;
  // Quest row frames.
  static constexpr int kItemOpen = 1, kItemSelected = 2, kItemCompleted = 3;

  // A new window: the groups drawn, the first completed quest opened when there is one.
  static std::shared_ptr<QUESTSPOPUP> create();
  void setup() override;

  void ListGroups();
  // A group row's click (its group index travels with the row), or a re-list without one.
  void ListQuests(Event* click = nullptr);
  void ListQuestsB(int groupID);
  std::function<void(Event&)> ShowQuest(const std::string& questID);
  void ShowQuestB(const std::string& questID);
  std::function<void(Event&)> Collect(const std::string& questID);
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();

  // The detail panel on show is this one (a late picture for another is dropped).
  bool ownsPanel(const clips::LibraryClip& panel) const { return _infoMC.get() == &panel; }

  // The quests the column lists for a group, in row order.
  static std::vector<const QuestRecord*> listable(int groupID);
  // The first completed quest of the table, any group; none when nothing is completed.
  static const QuestRecord* firstCompleted();

  int _groupID = -1;
  std::string _questID;
  std::shared_ptr<Sprite> _groupsMC, _questsMC;
  clips::LibraryClipPtr _infoMC;
  std::shared_ptr<PopupInfoMonster> _monsterRewardMC;
  std::shared_ptr<SpecialRewardInfo> _specialReward;

 private:
  void openFirstCompleted();
  void openGroup(int groupID);
};

}  // namespace qf
