#pragma once
// The champion cage: the pen the yard's champions live in, and the class-level home of the
// champion table and its look-ups. A yard has at most one cage (`_bCage` of GLOBAL).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/GuardianTable.hpp"
#include "monsters/champions/ChampionBase.hpp"

namespace qf {

struct GuardianRecord;
class CHAMPIONCAGEPOPUP;
class CHAMPIONSELECTPOPUP;
class Event;

class CHAMPIONCAGE : public BFOUNDATION {
  QF_REGISTRY_CLASS(CHAMPIONCAGE, BFOUNDATION)
 public:
  static constexpr int TYPE = 114;
  static constexpr int CLASS_TYPE_BASIC = 1;
  static constexpr int CLASS_TYPE_SPECIAL = 2;
  // Seconds after its feed time at which a hungry champion starves.
  static constexpr int STARVETIMER = 86400;
  // Health that a champion clamps to its maximum: a fresh one starts full.
  static constexpr std::int32_t kFullHealth = 1000000000;
  CHAMPIONCAGE() {
    _type = TYPE;
    _footprint = {Rect{0, 0, 160, 160}};
    _gridCost = penGridCost();
    setFeedProps();
  }

  // --- the champion table (CHAMPIONCAGE.cpp) ---
  // The champion table, shared by every cage and read without one.
  static GuardianTable& _guardians();
  // Element level - 1 of a champion's array (the last past the end, nothing below level 1),
  // null for an id or key the table lacks.
  static GuardianValue GetGuardianProperty(std::string_view id, int level, std::string_view key);
  // The whole array: null for an unknown id, nothing for a key the entry lacks.
  static GuardianValue GetGuardianProperties(std::string_view id, std::string_view key);
  // The type-number lookups take 1 to 5; other types answer 0, false or the plain class.
  static ChampionMaker getGuardianSpawnClass(int type);
  static int getGuardianClassType(int type);
  static bool isBasicGuardian(std::string_view id);
  // A basic champion with a power level above 0: one the select window offers.
  static bool CanTrainGuardian(int type);
  // The display name of "G1".."G5" (plain text); "" for an id the table lacks.
  static std::string guardianName(std::string_view id);
  // The same, read where the table keeps it (empty for an unknown id).
  static std::string_view guardianNameView(std::string_view id);
  // Off the third-generation map, the other maps' feed lists replace the table's for the
  // rest of the run.
  static void setFeedProps();
  // A random spot in the 40 by 40 square inside the pen of a cage at the yard point (screen).
  static Point PointInCage(const Point& point);

  // --- the yard's champions (CHAMPIONCAGE_champions.cpp) ---
  // The first yard record of the type; without one, the chamber's frozen record; else none.
  static GuardianRecord* GetGuardianData(int type);
  // Type to record: every normal basic yard record, then the chamber's frozen ones in their
  // place.
  static std::map<int, GuardianRecord*> GetAllGuardianData();
  // The basic champion's feed time and feeds at its level; 0 while none is out.
  static std::int64_t GetFeedTime();
  static std::int64_t GetNumFeeds();
  // Makes the champion of a record in the pen, unless one of its type is out or its first
  // yard record is not normal; the hatch quest counter is raised either way. A feed time of 0
  // is a fresh period from now.
  void SpawnGuardian(int level, int feeds, std::int64_t feedTime = 0, int type = 1,
                     std::int32_t health = kFullHealth, const std::string& name = "", int foodBonus = 0,
                     int powerLevel = 0);
  // The server's champion refund: the champion of the type comes back at the refunded level,
  // feeds and power level, hungry from now; level 0 only takes it out.
  static void RefundGuardian(int type, int level, int feeds, int powerLevel);
  // The first yard record of the type decides; no record: true.
  static bool canSpawnGuardian(int type);
  // Takes the champion of the type out; its player and yard records take the status.
  static void RemoveGuardian(int type, int status = 3);

  // Feeds the basic champion (its table entry under id) at its level, in Radud or with housed
  // monsters; `twice` doubles the Radud price at the top level only (CHAMPIONCAGE_feed.cpp).
  void FeedGuardian(const std::string& id, int level, bool withRadud, bool twice = false);
  // The instant evolution of the basic champion below the top level: twice the level's feed
  // price for every feed still missing; 0 while none can evolve.
  static std::int64_t EvolvePrice();
  // Charges that price and raises the champion a level, then saves at once. False, changing
  // nothing, while it is hungry, a purchase is pending or the Radud don't reach.
  static bool EvolveGuardian();

  // --- the building ---
  void StopMoveB() override;
  void Setup(const Json& record) override;
  void Tick(int seconds) override;
  void PlaceB() override;
  void Constructed() override;
  // Refused with a message while any champion is out.
  void Recycle() override;
  void RecycleC() override;
  // The cage takes no damage.
  double modifyHealth(double delta, ITargetable* source = nullptr) override;

  // --- the champion windows (CHAMPIONCAGE_windows.cpp) ---
  // The class-level window state: a cage or selection window is open; the open cage window,
  // the open selection window and the queued naming popup.
  struct Windows {
    bool open = false;
    std::shared_ptr<CHAMPIONCAGEPOPUP> popup;
    std::shared_ptr<CHAMPIONSELECTPOPUP> select;
    DisplayObjectPtr namepopup;
  };
  static Windows& windows();
  static bool& _open() { return windows().open; }
  static std::shared_ptr<CHAMPIONCAGEPOPUP>& _popup() { return windows().popup; }
  static std::shared_ptr<CHAMPIONSELECTPOPUP>& _select() { return windows().select; }
  static DisplayObjectPtr& _namepopup() { return windows().namepopup; }
  // The selection window while the yard has no basic champion of normal status, else the
  // cage window (the missing champions made first), over a blocker.
  static void Show();
  // Closes whichever is open; a champion just raised in the selection window gets the cage
  // window in its place.
  static void Hide(Event* event = nullptr);
  // Every normal record of the yard that has no champion out gets one in the yard's cage.
  static void SpawnAllGuardians();
  // The cage window on its king-of-the-hill tab.
  static void ShowVodudazTab();
  // Queues the naming popup for the basic champion, once; Hide closes it.
  static void ShowName();
  // Asks before the basic champion walks to the juicer.
  static void ShowJuice();
  static void JuiceChampion();
  // The Radud heal of the champion of the type that is out (0: the basic champion).
  static void HealGuardian(int type = 0);
};

}  // namespace qf
