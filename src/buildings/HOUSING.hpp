#pragma once
// Monster housing of the loaded yard: the room the houses give and the room the player's
// monsters take (both in cStorage units at the player's own academy level), storing a new
// monster, culling the roster down to the room, drawing the housed monsters in their pens at
// the end of a load, and the housing window. The figures are rebuilt from scratch by every
// HousingSpace and Cull, never kept up incrementally.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION;
class MonsterBase;
struct CreatureRow;
class Event;

class HOUSING {
 public:
  HOUSING() = delete;
  struct State {
    SecNum housingCapacity, housingUsed, housingSpace;
    std::shared_ptr<Sprite> housingPopup;
    bool open = false;
    int cullCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static SecNum& _housingCapacity() { return state().housingCapacity; }
  static SecNum& _housingUsed() { return state().housingUsed; }
  // Capacity minus used; negative while the roster is larger than the houses hold.
  static SecNum& _housingSpace() { return state().housingSpace; }
  static std::shared_ptr<Sprite>& _housingPopup() { return state().housingPopup; }
  static bool& _open() { return state().open; }

  // Recounts capacity (finished houses above 10 health, any on the third-generation map),
  // used and space.
  static void HousingSpace();
  // Stores a new monster of the kind shown at the screen point; false when there is no
  // room or no house for it. In a test nothing is stored, only the answer given.
  static bool HousingStore(const std::string& id, Point point, bool test = false);
  // A monster of the kind spawned at the point and bound for the nearest house; none
  // without a house or for a kind the table lacks.
  static MonsterBase* createAndHouseCreep(const std::string& id, Point point);
  // The nearest finished, standing house (any on the third-generation map); none without.
  static BFOUNDATION* getClosestHouseToPoint(Point point);
  // Shrinks the roster to the capacity of the finished, standing houses, one record of
  // every kind per pass (bunkered ones too). The flag has no effect.
  static void Cull(bool flag = false);
  // Draws every housed record as a monster in a randomly chosen standing house's pen.
  static void Populate();
  // A random screen point of the 80 x 80 pen that starts 40, 40 from a house's flat position.
  // Drawn from the cosmetic stream: pen points only turn housed monsters.
  static Point PointInHouse(Point house);
  // Heals the player's queued monsters for that many seconds: one heal step a second.
  static void catchupTick(int seconds);
  static bool isHousingBuilding(int type) { return type == 15 || type == 128; }
  // A house finished or loaded finished: recount, and it becomes the yard's recorded house.
  static void AddHouse(BFOUNDATION* house);
  // A house recycled or destroyed: the recorded house goes (whichever it was), then recount.
  static void RemoveHouse(BFOUNDATION* house = nullptr);
  // The creature table's rows of the kinds the player holds, surface kinds first (realm
  // kinds once the descent is passed), each by index, with `id` and `quantity` (housed
  // records) written into them.
  static std::vector<CreatureRow*> GetHousingCreatures();

  // The housing window.
  static void Show(Event* event = nullptr);
  static void Hide(Event* event = nullptr);
  // Refreshes the housing window when it is open.
  static void Update();

  // --- shared with the houses and the hatcheries ---
  // The live houses of the yard's house class, in registry order.
  static std::vector<BFOUNDATION*> houses();
  // What one house holds: its level's capacity, times the boost while it runs (whole part).
  static std::int64_t houseCapacity(const BFOUNDATION& house);
  // Room one monster of the kind takes at the player's academy level; 0 for an unknown kind.
  static std::int64_t creatureSize(const std::string& id);
};

}  // namespace qf
