#pragma once
// Decorations: complete the moment they are placed, no worker and no time; recycling puts
// them into storage. BTOTEM is the invasion's levelled event totem (type 131) and holds the
// totem helpers the event, the placing step and the storage use.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

// Decorations take their square from the record's size.
class BDECORATION : public BFOUNDATION {
  QF_REGISTRY_CLASS(BDECORATION, BFOUNDATION)
 public:
  explicit BDECORATION(int type = 0);
  int _frameNumber = 0;

  void TickFast() override;
  void Place(Event* event = nullptr) override;
};

class BTOTEM : public BDECORATION {
  QF_REGISTRY_CLASS(BTOTEM, BDECORATION)
 public:
  static constexpr int BTOTEM_BUILDING_TYPE = 131;
  // A totem to place from storage comes out at the kept level.
  explicit BTOTEM(int type = BTOTEM_BUILDING_TYPE);

  void Tick(int seconds) override;

  static bool IsTotem2(int type) { return isTotem2(type); }
  // Types 121..126, and 131 unless the event totem is excluded.
  static bool IsTotem(int type, bool excludeEventTotem = true);
  // The build menu's selection becomes the event totem, on the decorations tab.
  static void TotemPlace();
  // A won major wave: every event totem in the yard and the kept level rise by one.
  static void UpgradeTotem();
  // At the end of a home load: puts an earned totem missing from yard and storage into storage.
  static void FindMissingTotem();
  static int earnedLevel();
};

}  // namespace qf
