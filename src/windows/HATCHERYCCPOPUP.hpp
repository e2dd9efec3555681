#pragma once
// The hatchery control centre window: the shared queue of seven stacks edited by holding the
// mouse on a kind or a stack (repeats on the frame clock), the hatchery tiles with their
// production and a stop press, the housing, goo and magma bars, finish-now and the store's
// overdrive and top-up offers.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "ui/frame.hpp"

namespace qf {

class BUILDING13;
class BUILDING16;
class ScrollSet;

class HATCHERYCCPOPUP : public Sprite, public FramedWindow {
 public:
  static constexpr const char* kArt = "HATCHERYCCPOPUP_CLIP";
  static constexpr const char* kTileArt = "HatcheryCCMonsterIcon_CLIP";
  static constexpr std::size_t kStacks = 7;
  static constexpr int kHatcheryTiles = 5, kOutpostTiles = 2;
  static constexpr double kStorageWidth = 535, kGooWidth = 100;
  using MouseHandler = std::function<void(Event*)>;

  static std::shared_ptr<HATCHERYCCPOPUP> create();
  HATCHERYCCPOPUP();
  ~HATCHERYCCPOPUP() override;

  // Wires the slots and the hatchery markers, then draws.
  void Setup();
  void Update();
  void RenderQueue();
  // Mouse-down handlers that start a held repeat; the repeated steps; the end of both.
  MouseHandler QueueAdd(const std::string& code);
  MouseHandler QueueRemove(int slot);
  void QueueAddTick();
  void QueueRemoveTick();
  void ClearEvents();
  MouseHandler StopProduction(int tile);
  MouseHandler MonsterInfo(const std::string& code);
  void MonsterInfoB(const std::string& code);
  void MonsterInfoShow();
  void MonsterInfoHide();
  void FinishNow();
  void DoFinish();
  void Hide() override;
  bool offersHide() const override { return true; }
  void Center();
  void ScaleUp();

  // The hatcheries in the order of the tiles.
  static std::vector<BUILDING13*> hatcheries();
  static BUILDING16* centre();
  // Realm kinds are offered (and the magma bar shown).
  static bool realmOffered();

  const clips::LibraryClipPtr& art() const { return art_; }
  const std::vector<clips::LibraryClipPtr>& monsterSlots() const { return _monsterSlots; }
  // A held add or remove is running.
  bool repeating() const { return static_cast<bool>(frameHook_); }
  int finishFrame() const { return finishFrame_; }
  int speedupFrame() const { return speedupFrame_; }
  int topupFrame() const { return topupFrame_; }
  int magmaTopupFrame() const { return magmaTopupFrame_; }
  // Housing in use and booked (in production and queued), as last drawn.
  std::int64_t housingUsed() const { return used_; }
  std::int64_t housingBooked() const { return booked_; }
  std::int64_t housingCapacity() const { return capacity_; }
  // The bar widths the info panel eases to: speed, health, damage, cost, housing, time.
  const std::array<double, 6>& barTargets() const { return barTargets_; }

 private:
  void build();
  void buildGrid();
  std::shared_ptr<HATCHERYCCPOPUP> self();
  void startRepeat(void (HATCHERYCCPOPUP::*step)());
  // The held repeat's pacing: the press fires, then it waits until the stack limit's firing.
  bool firingActs();
  void addOne(const std::string& id);
  void pay(const std::string& id);
  void renderPurse(const char* bar, const char* text, const char* key, double stored, double cap);
  void renderHatcheries();
  void stopProduction(int tile);

  clips::LibraryClipPtr art_;
  std::vector<clips::LibraryClipPtr> _monsterSlots;
  std::shared_ptr<ScrollSet> scroll_;
  int _tick = 0;
  std::string _monsterID;
  int _monsterIndex = 0;
  ListenerId frameHook_{}, stageHook_{};
  std::weak_ptr<DisplayObject> hookedStage_;
  int finishFrame_ = 1, speedupFrame_ = 1, topupFrame_ = 1, magmaTopupFrame_ = 1;
  std::int64_t used_ = 0, booked_ = 0, capacity_ = 0;
  std::array<double, 6> barTargets_{};
  fx::TweenScope tweens_;
};

}  // namespace qf
