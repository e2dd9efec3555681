#pragma once
// The yard cores: the town hall (14), the outpost core (112) and the resource outpost (139).
// Whichever stands registers itself as the yard's town hall.
#include "buildings/BSTORAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"

namespace qf {

class BUILDING14 : public BSTORAGE, public ICoreBuilding {
  QF_REGISTRY_CLASS(BUILDING14, BSTORAGE)

 public:
  static constexpr int k_TYPE = 14;
  static constexpr const char* UNDERHALL_LEVEL = "underhalLevel";
  BUILDING14();

  void Place(Event* event = nullptr) override;
  void Cancel() override;
  void Recycle() override;
  void RecycleB() override;
  void RecycleC() override;
  void Destroyed(bool byAttack = true) override;
  void Description() override;
  void Constructed() override;
  void UpgradeB() override;
  void Upgraded() override;
  void Setup(const Json& record) override;

 private:
  void UnlockBuildings();
  void reportLevel();
};

class BUILDING112 : public BSTORAGE, public ICoreBuilding {
  QF_REGISTRY_CLASS(BUILDING112, BSTORAGE)

 public:
  static constexpr int k_TYPE = 112;
  BUILDING112();

  void Place(Event* event = nullptr) override;
  void Cancel() override;
  void Recycle() override;
  void RecycleB() override;
  void RecycleC() override;
  void Destroyed(bool byAttack = true) override;
  void Constructed() override;
  void Setup(const Json& record) override;
};

class ResourceOutpost : public BFOUNDATION, public ICoreBuilding {
  QF_REGISTRY_CLASS(ResourceOutpost, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 139;
  ResourceOutpost();

  // The yard's income per second by the current cell's level.
  int resourcesPerSecond() const;

  void Setup(const Json& record) override;
  void Cancel() override;
  void Constructed() override;
  void TickFast() override;
};

}  // namespace qf
