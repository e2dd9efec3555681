#pragma once
// The champion chamber: keeps champions frozen, so a player may own several basic champions
// while one is out. A frozen champion's feeding clock stands still. A yard has at most one
// chamber (`_bChamber` of GLOBAL).
#include <cstdint>
#include <memory>
#include <optional>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/GridCosts.hpp"
#include "monsters/champions/GuardianRecord.hpp"


namespace qf {

class CHAMPIONCHAMBERPOPUP;
class Event;

class ChampionBase;

class CHAMPIONCHAMBER : public BFOUNDATION {
  QF_REGISTRY_CLASS(CHAMPIONCHAMBER, BFOUNDATION)
 public:
  static constexpr int TYPE = 119;
  CHAMPIONCHAMBER() {
    _type = TYPE;
    _footprint = {Rect{0, 0, 100, 100}};
    _gridCost = squareGridCost(100);
  }

  // The frozen champions' records in the order they went in; a record's `ft` holds the
  // seconds that were left until hunger, not a game time.
  GuardianRecords _frozen;

  // The yard's chamber, or none.
  static CHAMPIONCHAMBER* yardChamber();
  // The yard's chamber holds a frozen record of the type; false without a chamber.
  static bool HasFrozen(int type);

  // Sends the basic champion out into the chamber, unless it is injured or hungry.
  void FreezeGuardian();
  // Brings the frozen champion of the type back into the cage, unless the chamber is damaged,
  // a basic champion is out or the yard has no cage.
  void ThawGuardian(int type);
  // The freeze itself, without the checks: the champion's record goes into the list and the
  // champion walks into the chamber.
  void freezeOut(ChampionBase& champion);
  // The frozen record of the type leaves the list as normal, with no champion made for it;
  // false when none is frozen.
  bool release(int type);

  // --- the building ---
  void PlaceB() override;
  void Constructed() override;
  // Refused with a message while it holds frozen champions.
  void Recycle() override;
  void RecycleC() override;
  void Setup(const Json& record) override;
  std::optional<Json> Export() override;

  // The chamber window: refused with "msg_chamber_nochamp" while no champion is out or
  // frozen; the yard's normal champions come back into the cage first when none is out.
  struct Window {
    bool open = false;
    std::shared_ptr<CHAMPIONCHAMBERPOPUP> popup;
  };
  static Window& window();
  static bool& _open() { return window().open; }
  static std::shared_ptr<CHAMPIONCHAMBERPOPUP>& _popup() { return window().popup; }
  static void Show();
  static void Hide(Event* event = nullptr);
};

}  // namespace qf
