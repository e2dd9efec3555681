#pragma once
// The map room (type 11): gives the main yard its world map and moves the player between
// the first and second map generations through the map server ("setmapversion"). It keeps
// the hub's handle to the yard's map room.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING11 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING11, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 11;
  // Per-player stat: 1 after a move to the second generation, 2 once the next load told of it.
  static constexpr const char* CHANGED_TO_MR2 = "changedToMR2";
  // The room level whose tick moves the player to the second generation: only the upgraded
  // room does.
  static constexpr int k_MOVE_LEVEL = 2;
  // Below this much upgrade time left the second speed-up prompt is offered.
  static constexpr int k_LATE_PROMPT_SECONDS = 172800;

  BUILDING11();

  bool callPending = false;  // a move to the second generation is on the wire

  void Tick(int seconds) override;
  void PlaceB() override;
  void UpgradeB() override;
  void Upgraded() override;
  void Recycle() override;
  void Constructed() override;
  void Setup(const Json& record) override;
  void clear() override;

  void NewWorld();
  void NewWorldSuccess(const Json& reply);
  void NewWorldFail();
  // The prompt to speed up the upgrade; kind 1 at its start, kind 2 near its end.
  void PopupUpgrade(int kind);
  void RecycleD();
  void RecycleDSuccess(const Json& reply);
  void RecycleDFail();

 private:
  void postMapVersion(int version);
};

}  // namespace qf
