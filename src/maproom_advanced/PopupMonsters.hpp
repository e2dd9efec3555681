#pragma once
// The two popups of a monster transfer between the player's own yards: the choice of how
// many of each kind leave the source (held "+" and "-" repeat), and the confirmation over
// the target that lists what goes. One of each per map window, filled again for each use.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/utils/SecNum.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;
class PopupInfoMonster;
class ScrollSet;

// One row of the choice: the kind's item, "-" and "+", the number left and the number chosen.
class MonsterTransferBar : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MonsterTransferBar";
  static std::shared_ptr<MonsterTransferBar> create();
  std::string monsterID;
  std::shared_ptr<PopupInfoMonster> item;
};

class PopupMonstersA : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupMonstersA_CLIP";
  static constexpr int kRepeatDelay = 10;  // frames a held button waits before it repeats
  using Counts = std::map<std::string, SecNum>;

  static std::shared_ptr<PopupMonstersA> create();

  void Setup(std::shared_ptr<MapRoomCell> cell, bool resume = false);
  // Cancel (and the frame's close): back to the source's own popup, the transfer ended.
  void Hide() override;
  bool offersHide() const override { return true; }
  void Transfer();
  void Cleanup();

  // A press of a row's "+" or "-": one step at once, then after the delay one a frame.
  void Press(const std::string& monsterID, bool plus);
  // The frame handler while a button is held.
  void OnFrame();
  // The release over the popup ends the repetition; so do cancel and transfer.
  void Release();

  std::int64_t left(const std::string& id) const;
  std::int64_t chosen(const std::string& id) const;
  bool repeating() const { return !_tempMonsterID.empty(); }
  bool flag() const { return resume_; }
  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  const std::vector<std::shared_ptr<MonsterTransferBar>>& bars() const { return _transferBars; }

 private:
  void step();
  void refresh();
  void removeRows();
  std::int64_t held(const std::string& id) const;

  std::shared_ptr<MapRoomCell> _cell;
  Counts _transfer, _monstersLeft, _transferMonsters;
  std::vector<std::shared_ptr<MonsterTransferBar>> _transferBars;
  std::string _tempMonsterID;
  bool _tempPlus = false;
  int _tickDelay = 0;
  bool resume_ = false;
  std::shared_ptr<ScrollSet> _scroller;
  ListenerId frame_{};
};

class PopupMonstersB : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupMonstersB_CLIP";
  static std::shared_ptr<PopupMonstersB> create();

  void Setup(const std::map<std::string, std::int64_t>& transfer, std::shared_ptr<MapRoomCell> target);
  // Closes the popup; the transfer stays pending and the target bubble up.
  void Hide() override;
  bool offersHide() const override { return true; }
  void Cleanup();

  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  // The kinds listed, in order, with their counts.
  std::vector<std::pair<std::string, std::int64_t>> listed() const { return listed_; }

 private:
  std::shared_ptr<MapRoomCell> _cell;
  std::map<std::string, std::int64_t> _transfer;
  std::vector<std::pair<std::string, std::int64_t>> listed_;
  std::shared_ptr<ScrollSet> _scroller;
};

}  // namespace qf
