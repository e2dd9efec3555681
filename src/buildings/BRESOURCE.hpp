#pragma once
// Harvesters (types 1 to 4): production cycles into their own store, banking, loot, and in
// outposts the fixed loot share and the decorative parcels.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "monsters/components/CModifiableProperty.hpp"
#include "shell/interfaces/ILootable.hpp"

namespace qf {

class BRESOURCE : public BFOUNDATION, public ILootable {
  QF_REGISTRY_CLASS(BRESOURCE, BFOUNDATION)

 public:
  static constexpr unsigned RESOURCE_TWIGS = 1, RESOURCE_PEBBLES = 2, RESOURCE_PUTTY = 3, RESOURCE_GOO = 4,
                            RESOURCE_BONE = 5, RESOURCE_COAL = 6, RESOURCE_SULFUR = 7, RESOURCE_MAGMA = 8;
  static constexpr double _RESOURCE_BONUS = 1.5;

  BRESOURCE();

  // The altitude rule of second-generation outposts: a whole number, at least 1 when applied.
  static double AdjustProduction(IMapRoomCell* cell, double value);
  // Language key of a resource name counted from 0; none outside 0 to 8.
  static std::optional<std::string> GetResourceNameKey(int index);
  // The kind a parcel or loot number shows for resource r of this yard.
  static int effectKind(int resource);

  std::unique_ptr<CModifiableProperty> productionRateProperty, productionCapacityProperty;
  SpritePtr _spriteAlert, _mcAlert;

  // Amount of the next cycle (stored in productionRateProperty as well).
  int productionValue();
  double productionCapacity() const { return productionCapacityProperty->value(); }
  // Seconds of a cycle at the current health.
  int productionTimeout() const;

  void SetProps() override;
  std::uint32_t Loot(std::int32_t amount) override;
  void Destroyed(bool byAttack = true) override;
  void Constructed() override;
  void Upgraded() override;
  void Description() override;
  int tickLimit() const override;
  void Tick(int seconds) override;
  void Update(bool force = false) override;
  void StartProduction() override;
  virtual void Produce();
  void Bank() override;
  void Repair() override;
  std::optional<Json> Export() override;
  void Setup(const Json& record) override;

  bool alertShown() const { return _mcAlert != nullptr; }

 protected:
  // Constructor step of the four types: the frame counter's random start; the realm's goo
  // factory starts its animation at the first frame.
  void initHarvester();
  // Animation pacing shared by the four types.
  void harvesterTickFast();
  int _frameNumber = 0;

 private:
  // The record's per-level entry at index level - 1; none outside the list.
  using ListOf = std::optional<std::vector<int>> catalogue::BuildingProps::*;
  std::optional<int> levelEntry(ListOf which, std::int64_t level) const;
  void setCapacity(std::int64_t level);
  bool anyCountdown() const {
    return _countdownBuild.Get() > 0 || _countdownUpgrade.Get() > 0 || _countdownFortify.Get() > 0;
  }
  int cycleAmount() const;  // productionValue without storing it
  void tickMain(int seconds);
  void runCycles(std::int64_t seconds);
  void tickOutpost();
  void upgradedPopup();
};

// The four harvesters: type, footprint, path costs, parcel spout and feed picture.
#define QF_HARVESTER_CLASS(Name, Type, SpoutX, SpoutY, SpoutHeight, Feed)  \
  class Name : public BRESOURCE {                                          \
    QF_REGISTRY_CLASS(Name, BRESOURCE)                                     \
                                                                           \
   public:                                                                 \
    static constexpr const char* k_FEED_PICTURE = Feed;                    \
    Name() {                                                               \
      _type = Type;                                                        \
      _footprint = {Rect{0, 0, 70, 70}};                                   \
      _gridCost = {{Rect{0, 0, 70, 70}, 10}, {Rect{10, 10, 50, 50}, 200}}; \
      _spoutPoint = {SpoutX, SpoutY};                                      \
      _spoutHeight = SpoutHeight;                                          \
      initHarvester();                                                     \
    }                                                                      \
    void TickFast() override {                                             \
      BFOUNDATION::TickFast();                                             \
      harvesterTickFast();                                                 \
    }                                                                      \
  };

QF_HARVESTER_CLASS(BUILDING1, 1, -23, -20, 45, "upgrade-twigsnapper.png")
QF_HARVESTER_CLASS(BUILDING2, 2, -22, -24, 47, "upgrade-pebbleshiner.png")
QF_HARVESTER_CLASS(BUILDING3, 3, 28, -17, 50, "upgrade-puttysquisher.png")
QF_HARVESTER_CLASS(BUILDING4, 4, -1, -31, 65, "upgrade-goofactory.png")
#undef QF_HARVESTER_CLASS

}  // namespace qf
