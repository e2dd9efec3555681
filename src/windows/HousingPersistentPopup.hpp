#pragma once
// The housing window of the third-generation map, where monsters keep their damage: a row
// per housed kind and per bunker, each with its health and room, in three sections (being
// healed in heal-queue order, housing, bunkers). From here the heal queue is started, paid
// (goo, or Radud for the shortfall), finished at once, healed whole or cancelled, and
// monsters are picked one at a time, or a whole kind through the juice-all offer, for the
// juicer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/frame.hpp"
#include "windows/HOUSINGPOPUP.hpp"

namespace qf {

class HousingPersistentMonsterBar : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "HousingPersistentMonsterBar_CLIP";
  static constexpr double k_monsterBarDisplayBarWidth = 175;
  static constexpr int k_NormalFrame = 1, k_HealFrame = 2;

  std::string m_creatureID;
  bool isBunkerRow() const { return !m_creatureID.empty() && m_creatureID[0] == 'B'; }
  bool inHealMode() const { return currentFrame() == k_HealFrame; }

  // In heal mode: the finish price on bFinish and the time left in the status text.
  void updateTimer();
  // Seconds until the row's queued monsters are healed, over the yard's heal slots.
  int calcTimeLeft() const;
  // Radud for the heal time of the queued monsters (all damaged ones when asked).
  std::int64_t getTimeCost(bool allCreeps = false) const;
  // Radud for the goo of healing every damaged monster; 0 in heal mode or at full health.
  std::int64_t getResourceCostInRadud() const;
  bool atFullHealth() const;

  std::shared_ptr<TextField> tName() const { return child<TextField>("tName"); }
  std::shared_ptr<TextField> tCapacityText() const { return child<TextField>("tCapacityText"); }
  std::shared_ptr<TextField> tHealStatusText() const { return child<TextField>("tHealStatusText"); }
  DisplayObjectPtr m_shine() const { return child<DisplayObject>("m_shine"); }
  DisplayObjectPtr healthFill() const { return path<DisplayObject>("m_healthBar.mcBar"); }
  DisplayObjectPtr capacityFill() const { return path<DisplayObject>("m_capacityBar.mcBar"); }
  DisplayObjectPtr capacityGrey() const { return path<DisplayObject>("m_capacityBar.mcBarGrey"); }
  // Frame 1's buttons and frame 2's; each is there while its frame shows.
  std::shared_ptr<Button> bHeal() const { return findChild<Button>("bHeal"); }
  std::shared_ptr<Button> bJuice() const { return findChild<Button>("bJuice"); }
  std::shared_ptr<Button> bFinish() const { return findChild<Button>("bFinish"); }
  std::shared_ptr<Button> bCancel() const { return findChild<Button>("bCancel"); }

  // The one action of a button of the row: what another mode attached is taken off first.
  void attach(const std::shared_ptr<Button>& button, std::function<void()> action);
  void detach(const std::shared_ptr<Button>& button);

 private:
  std::map<const Button*, ListenerId> actions_;
};

class PersistantJuiceAllPopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "popup_juice_all";
  static std::shared_ptr<PersistantJuiceAllPopup> create();

  void setup(const std::string& kind, std::function<void(const std::string&)> accept,
             std::function<void(Event*)> close);
  void acceptCallback(Event* event = nullptr);
  void cancelCallback(Event* event = nullptr);
  void clear();
  bool offersHide() const override { return true; }
  void Hide() override { cancelCallback(); }

  std::shared_ptr<Button> btnJuice() const { return child<Button>("btnJuice"); }
  std::shared_ptr<Button> btnCancel() const { return child<Button>("btnCancel"); }
  std::shared_ptr<TextField> tfTitle() const { return child<TextField>("tfTitle"); }
  std::shared_ptr<TextField> tfBody() const { return child<TextField>("tfBody"); }

  std::function<void(const std::string&)> m_fpAcceptCallback;
  std::function<void(Event*)> m_fpCloseCallback;
  std::string m_strCreepId;
  int m_nTotalCreeps = 0;

 private:
  ListenerId juiceId_, cancelId_;
};

class HousingPersistentPopup : public clips::LibraryClip, public FramedWindow, public HousingWindow {
 public:
  static constexpr const char* kArt = "HousingPersistentPopup_CLIP";
  static constexpr int k_juiceAllPopupLimit = 5;
  static constexpr int kBunkerIndex = 300;
  static constexpr double kRowHeight = 64, kTitleHeight = 24, kColumnsHeight = 20;
  // Builds the window, refreshes it and lays the rows out.
  static std::shared_ptr<HousingPersistentPopup> create();

  struct Entry {
    std::string id;
    int index = 0;
    const CreatureRow* row = nullptr;  // none for a bunker
  };
  // A kind entry per housed kind the table offers, then one per bunker holding monsters.
  std::vector<Entry> getHousableCreatures();

  void Update() override;
  void tickVisualHeal();
  void healInstant(HousingPersistentMonsterBar& row);
  void juicerAdd(const std::string& id);
  void juiceCheck(Event* event = nullptr);
  void juice(Event* event = nullptr);
  void selectNone(Event* event = nullptr);
  void closeJuiceAll(Event* event = nullptr);
  void ascend(Event* event = nullptr);
  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

  void attemptHeal(HousingPersistentMonsterBar& row);
  void healPartialWithGoo(HousingPersistentMonsterBar& row);
  void startHealWithRadud(HousingPersistentMonsterBar& row, std::int64_t price);
  void healInstantAllRadudCheck(Event* event = nullptr);
  void healInstantRadudCheck(HousingPersistentMonsterBar& row);
  void refundResourcesEvent(HousingPersistentMonsterBar& row);
  void healQueueAdd(HousingPersistentMonsterBar& row);
  void healQueueRemove(HousingPersistentMonsterBar& row);
  void setNormalMode(HousingPersistentMonsterBar& row);
  void setHealMode(HousingPersistentMonsterBar& row);
  void reorganize();
  std::int64_t getAllRadudCost() const;
  void updateHealAllButton();
  void healAll();
  void updateCapacityBars();
  void juiceAllByType(const std::string& kind);

  std::shared_ptr<HousingPersistentMonsterBar> rowOf(const std::string& id) const;
  // Row ids in the order the rows were made.
  const std::vector<std::string>& rowOrder() const { return rowOrder_; }
  // The heal message's totals as juiceCheck counts them: count, goo, magma.
  struct JuiceTotals {
    int count = 0;
    std::int64_t goo = 0, magma = 0;
  };
  JuiceTotals juiceTotals();

  std::shared_ptr<TextField> tStorage() const { return child<TextField>("tStorage"); }
  std::shared_ptr<TextField> title_txt() const { return child<TextField>("title_txt"); }
  std::shared_ptr<TextField> capacity_desc_txt() const { return child<TextField>("capacity_desc_txt"); }
  DisplayObjectPtr mcBar() const { return path<DisplayObject>("mcStorage.mcBar"); }
  DisplayObjectPtr mcBarB() const { return path<DisplayObject>("mcStorage.mcBarB"); }
  clips::LibraryClipPtr monsterContainer() const { return child<clips::LibraryClip>("monsterContainer"); }
  std::shared_ptr<TextField> inList(const char* name) const { return monsterContainer()->child<TextField>(name); }
  std::shared_ptr<Button> bTransfer() const { return child<Button>("bTransfer"); }
  std::shared_ptr<Button> bJuice() const { return child<Button>("bJuice"); }
  std::shared_ptr<Button> bClear() const { return child<Button>("bClear"); }
  std::shared_ptr<Button> bHealAll() const { return child<Button>("bHealAll"); }

  std::map<std::string, int> _juiceList;
  std::map<std::string, std::shared_ptr<HousingPersistentMonsterBar>> m_monsterBarList;
  std::vector<std::uint32_t> m_bunkerIDList;
  std::string m_strLastSelectedJuiced;
  int m_nJuiceAmount = 0;
  bool m_bShownPopup = false;
  std::shared_ptr<PersistantJuiceAllPopup> m_JuiceAllPopup;
  std::shared_ptr<ScrollSet> _scroller;

 private:
  void Build();
  void makeRow(const Entry& entry);
  void resetRun();
  void removeOffer();
  // The row's capacity bar and text at the room of its monsters less what is picked.
  void fillCapacity(HousingPersistentMonsterBar& row, double room);
  void fillHealth(HousingPersistentMonsterBar& row);
  template <class F>
  std::function<void()> forRow(const std::string& id, F f);
  std::vector<std::string> rowOrder_;
};

}  // namespace qf
