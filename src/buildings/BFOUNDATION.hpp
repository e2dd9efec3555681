#pragma once
// Base of every building of a yard: identity, property record, level and countdowns,
// fortification, work flags, production slots, message fields, footprint and path costs,
// the yard record (Export/Setup), the one-second clock and the end of construction.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "display/GameObject.hpp"
#include "platform/core/slot_handle.hpp"
#include "platform/core/value.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/geometry.hpp"
#include "platform/fx/filters.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

namespace catalogue {
struct BuildingProps;
struct PictureSet;
struct CostLevel;
}
class MonsterBase;
class BFOUNDATION;

namespace bfoundation {
// Plain-member access to the position and health (b.x = 10; b->health <= 0), kept for the
// yard code; reads and writes go to the clip and to the whole-number holder of GameObject.
class Coordinate {
 public:
  Coordinate(BFOUNDATION& owner, bool vertical) : owner_(&owner), vertical_(vertical) {}
  Coordinate(const Coordinate&) = delete;
  operator double() const { return get(); }
  double operator()() const { return get(); }
  Coordinate& operator=(double v);
  Coordinate& operator=(const Coordinate& o) { return *this = o.get(); }

 private:
  double get() const;
  BFOUNDATION* owner_;
  bool vertical_;
};

class HealthValue {
 public:
  HealthValue(BFOUNDATION& owner, bool maximum) : owner_(&owner), maximum_(maximum) {}
  HealthValue(const HealthValue&) = delete;
  operator double() const { return get(); }
  double operator()() const { return get(); }
  HealthValue& operator=(double v);
  HealthValue& operator=(const HealthValue& o) { return *this = o.get(); }

 private:
  double get() const;
  BFOUNDATION* owner_;
  bool maximum_;
};
}  // namespace bfoundation

// Three results of a yard save pass.
struct BuildingSaveData {
  value::Json records = value::Json::object();        // id -> record
  value::Json damagedHealth = value::Json::object();  // id -> whole health
  std::string positionKey;                            // X + Y of every record, in order
};

class BFOUNDATION : public GameObject {
  QF_REGISTRY_CLASS(BFOUNDATION, GameObject)

 public:
  using Json = value::Json;

  static constexpr int TICK_LIMIT = 172800;
  static constexpr std::uint32_t _RASTERDATA_SHADOW = 0, _RASTERDATA_FOOTPRINT = 1, _RASTERDATA_TOP = 2,
                                 _RASTERDATA_ANIM = 3, _RASTERDATA_ANIM2 = 4, _RASTERDATA_ANIM3 = 5,
                                 _RASTERDATA_FORTFRONT = 6, _RASTERDATA_FORTBACK = 7, _RASTERDATA_AMOUNT = 8;
  static constexpr std::array<const char*, 6> _IMAGE_NAMES = {"shadow", "", "top", "anim", "anim2", "anim3"};
  static constexpr const char* k_STATE_DEFAULT = "";
  static constexpr const char* k_STATE_DAMAGED = "damaged";
  static constexpr const char* k_STATE_DESTROYED = "destroyed";

  BFOUNDATION();
  ~BFOUNDATION() override;

  // --- identity and properties ---
  int _type = 0;
  std::uint32_t _id = 0;
  const catalogue::BuildingProps* _buildingProps = nullptr;
  std::string _class;  // the record's kind: "trap", "wall", "decoration", "enemy", ...

  // --- level and countdowns (seconds) ---
  SecNum _lvl;
  int _hpLvl = 0;
  SecNum _countdownBuild, _countdownUpgrade, _countdownFortify, _countdownRebuild;
  SecNum _fortification;
  int _prefab = 0;
  bool _buildInstant = false;
  SecNum _buildInstantCost;

  // Damage per shot of a building that fires; unbounded, starting at the largest value.
  std::unique_ptr<CModifiableProperty> damageProperty;

  // --- work flags ---
  bool _hasWorker = false, _hasResources = false;
  int _repairing = 0;
  int _repairTime = 0;
  bool _constructed = false, _placing = true, _destroyed = false, _recycled = false, _blockRecycle = false;
  std::vector<std::int64_t> _helpList;
  bool _looted = false, _fired = false;
  int _expireTime = 0;
  bool _canFunction = false;
  bool _producing = false;  // the yard model tests and sets it as a flag

  // --- production slots ---
  SecNum _countdownProduce, _productionStage, _taken;
  SecNum _stored;  // stored product of a harvester
  std::string _inProduction, _upgrading;
  Json _monsterQueue = Json::array();

  // --- message of signs and gift buildings ---
  std::int64_t _threadid = 0, _senderid = 0;
  std::string _subject, _senderName, _senderPic;

  // --- firing stats ---
  int _range = 0, _rate = 0, _splash = 0, _speed = 0;

  // --- footprint and path costs (yard units, relative to the position) ---
  std::vector<Rect> _footprint;
  std::vector<std::pair<Rect, int>> _gridCost;

  // --- position and movement ---
  bfoundation::Coordinate x{*this, false}, y{*this, true};  // display position
  Point _position, _oldPosition, _mouseOffset, _origin;
  bool _moving = false, _picking = false;
  int _shake = 0;

  // --- housing and parcels ---
  std::vector<MonsterBase*> _creatures;
  Point _spoutPoint{1, -67};
  int _spoutHeight = 135;

  // --- texts ---
  std::string _upgradeDescription, _recycleDescription, _upgradeCosts;
  std::optional<std::string> _recycleCosts;

  // --- display state: image sets, raster layers and animation strips ---
  // _renderState is none until the first request and after RenderClear(true).
  std::optional<std::string> _renderState, _oldRenderState, _lastLoadedState;
  int _renderLevel = 0, _renderFortLevel = 0;
  bool _animRandomStart = true;
  Point _overlayOffset;
  // Visibility switches of the layers (the shadow's is _mcBase).
  SpritePtr topContainer, animContainer, anim2Container, anim3Container, _fortFrontContainer,
      _fortBackContainer;
  // One entry per layer slot: the raster item, its canvas point (shared with the item, so
  // writing it moves the drawing), the image's offset from the building, the holder.
  std::array<RasterDataPtr, _RASTERDATA_AMOUNT> _rasterData{};
  std::array<PointPtr, _RASTERDATA_AMOUNT> _rasterPt{};
  std::array<Point, _RASTERDATA_AMOUNT> _offsets{};
  std::array<SpritePtr, _RASTERDATA_AMOUNT> _sources{};
  // One animation strip: frames side by side, copied one at a time into `frame`.
  struct AnimStrip {
    std::shared_ptr<const BitmapData> strip;
    Rect rect;            // one frame; x is set before each copy
    BitmapDataPtr frame;  // the layer's picture, redrawn in place
    int tick = 0, frames = 0;
  };
  std::array<AnimStrip, 3> _anims{};
  bool _animLoaded = false, _anim2Loaded = false, _anim3Loaded = false;
  // A body image request waiting for its group.
  struct ImageRequest {
    std::uint64_t id = 0;
    std::string state;  // resolved
    int level = 0;      // image level
  };
  std::vector<ImageRequest> _imageCallbackHelpers;
  std::shared_ptr<const BitmapData> m_shadowBMD;

  // Health through plain members (see bfoundation::HealthValue).
  bfoundation::HealthValue health{*this, false}, maxHealth{*this, true};

  // --- class state ---
  struct Shared {
    int rasterRefreshes = 0;
    std::function<void(BFOUNDATION&)> onClear;  // removal from the yard's maps
    double totalBuildingHP = 0, totalBuildingMaxHP = 0;
  };
  static Shared& shared() { return GameContext::current().service<Shared>(); }
  static double totalBuildingHP() { return shared().totalBuildingHP; }
  static double totalBuildingMaxHP() { return shared().totalBuildingMaxHP; }
  // Refreshes the drawing data of every registered building.
  static void updateAllRasterData();
  static void redrawAllShadowData() {}
  static BuildingSaveData getBuildingSaveData();
  // Makes the attack log's "damaged" line of each building ready, so a battle's first blow
  // to a building makes nothing.
  static void KeepDamagedLines(std::span<BFOUNDATION* const> buildings);
  // Makes the picture keys of each building's damaged and destroyed sets, and the room of their
  // groups' callback lists, ahead of its first change of state.
  static void KeepWornPictureRequests(std::span<BFOUNDATION* const> buildings);
  // Asks the image cache for the pictures of every worn look of the buildings, as a yard shown
  // worn before holds them; the benchmarks of a battle start from there.
  static void RequestWornPictures(std::span<BFOUNDATION* const> buildings);

  // --- getters ---
  int damage() const;
  bool isDamaged() const { return health() < maxHealth(); }
  bool isCriticallyDamaged() const { return health() < maxHealth() * 0.5; }
  // The size of the pictures the building shows at its level and state, from the art data and
  // the kind's image data: known before the pictures arrive, so what a fight reads of it
  // (where shots aim) is the same drawn or not.
  Point pictureSize() const;
  // Whether the pictures of that level and state have a first animation strip.
  bool showsFirstStrip() const;
  // Measures the sizes of every state at the building's level ahead (the yard's load), so a
  // battle's steps make none.
  void KeepPictureSizes() const;
  Point getRandomPointOnGraphic() const override;
  std::string name() const;
  // The name into `out`, in the room it already has (for lines made on every blow).
  void nameInto(std::string& out) const;
  bool isUpgrading() const { return _countdownUpgrade.Get() > 0; }
  bool isBuilding() const { return _countdownBuild.Get() > 0; }
  // Shut in a jar: a tower that neither fires nor draws attackers.
  bool isJard() const { return _jarred; }
  bool _jarred = false;
  // Health-based values under the record, 0 where the record has none.
  double recordMaxHealth(std::int64_t level) const;
  int recordRepairTime(std::int64_t level) const;
  // Health points a repair gives back per second; 0 when nothing can be repaired.
  double repairRate() const;

  // --- overridable operations ---
  virtual void SetProps();
  virtual void Bank() {}
  virtual void Description();
  virtual double getEstimatedRepairTimeRemaining() const;
  virtual void RenderClear(bool resetState = true);
  virtual void Render(const std::string& state = "");
  virtual int tickLimit() const;
  virtual void Tick(int seconds);
  void updateRasterData() override;
  virtual void redrawShadowData() {}
  virtual void TickFast() {}
  virtual void TickAttack() {}
  virtual void AnimFrame(bool advance = true);
  virtual void Cancel();
  virtual void PlaceB();
  virtual void Repair();
  virtual void Repaired();
  virtual void HasWorker();
  virtual void UpgradeCancelB();
  virtual void Upgraded();
  virtual void Fortified();
  virtual void FortifyCancelB();
  virtual void RecycleC();
  virtual void Update(bool force = false);
  virtual void Constructed();
  virtual std::optional<Json> Export();
  virtual void Setup(const Json& record);
  void clear() override;
  virtual void moveTo(double vx, double vy);
  virtual void StartProduction() { _producing = true; }

  // --- upgrade, fortification, help and instant finishes (BuildingUpgrade.cpp) ---
  // Cost objects: {time, r1..r4} of the next step, or an empty object when there is none.
  virtual Json UpgradeCost() const;
  virtual Json FortifyCost() const;
  // Radud prices of building, upgrading or fortifying at once, and of finishing the job now.
  virtual int InstantBuildCost() const;
  virtual int InstantUpgradeCost() const;
  virtual int InstantFortifyCost() const;
  virtual int FinishNowCost() const;
  // Radud price of one cost row (goo is not priced; the time part ignores the build factor).
  static int rowPrice(const catalogue::CostLevel& row);
  virtual bool Upgrade();
  virtual void UpgradeB();
  virtual bool Fortify();
  virtual void FortifyB();
  virtual void UpgradeCancel();
  virtual void UpgradeCancelC();
  virtual void FortifyCancel();
  virtual void FortifyCancelC();
  virtual bool Help();
  virtual int HelpB();
  virtual bool DoInstantUpgrade();
  virtual bool DoInstantFortify();

  // --- damage and loot (BuildingDamage.cpp) ---
  double modifyHealth(double delta, ITargetable* source = nullptr) override;
  // What an attacker takes of `amount`; the base gives it all (storages and harvesters take
  // it from their store).
  virtual std::uint32_t Loot(std::int32_t amount);

  // --- repair, destruction and recycling (BuildingRepair.cpp) ---
  virtual void Destroyed(bool byAttack = true);
  virtual void Recycle();
  virtual void RecycleB();
  // Refund of a recycle: {r1..r4} whole amounts.
  virtual Json RecycleCost() const;

  // --- moving and selection (BuildingMove.cpp) ---
  virtual void StopMove(Event& event);
  virtual void Click(Event* event = nullptr);
  bool _mouseClicked = false;  // a press on the hit shape waits for its release

  // --- pointer, footprint and hit shape; placing a new building (BuildingFootprint.cpp,
  // BuildingPlacing.cpp) ---
  ClipPtr _mcHit;        // invisible hit shape on the building-tops layer; takes the clicks
  ClipPtr _mcFootprint;  // footprint picture: frame 1 free, frame 2 blocked
  SpritePtr _mcBase;     // shadow holder
  BitmapDataPtr m_footprintBMD;  // the footprint picture drawn once; the footprint slot's image
  std::uint32_t m_hitOffsetIndex = _RASTERDATA_TOP;
  std::optional<fx::BitmapFilter> m_topFilter;  // the highlight tint of the top layer
  // Clip names of the hit shape for a type and of the footprint picture for a width ("" for
  // none).
  static std::string hitClipName(int type, const catalogue::BuildingProps* props);
  static std::string footprintClipName(double width);
  // The footprint slot's x offset for a picture width: minus half, rounded toward minus infinity.
  static int footprintOffsetX(double pictureWidth);
  // Where a building following the pointer stands: 10 by 5 pixel steps, cut toward zero.
  static Point snapToMouse(Point mouse, Point offset);
  // An instant build at a Radud price set by the build options window (or the class itself).
  void setBuildInstant(double price) {
    _buildInstant = true;
    _buildInstantCost.Set(price);
    _buildInstantPriced = true;
  }
  bool _buildInstantPriced = false;
  // Makes the hit shape, footprint picture and shadow holder once.
  void ensurePointerShapes();
  virtual void setupHit(std::uint32_t slot, int imageLevel, const std::string& state);
  virtual void showFootprint(bool blockClicks, bool redraw = false);
  virtual void hideFootprint(bool unblockClicks);
  virtual void BlockClicks();
  virtual void UnblockClicks();
  virtual void FollowMouse();
  virtual void FollowMouseB(Event* event = nullptr);
  virtual void highlight(std::uint32_t colour);
  virtual void disableHighlight();
  // Position setters that run onMove and refresh the layers.
  void setX(double v);
  void setY(double v);
  virtual void Over(Event&) {}
  virtual void Out(Event&) {}
  virtual void onEnterFrame(Event&) {}
  void removedFromStage(Event&);
  // Every handler the building may have attached: pointer following, placing and moving
  // releases, the per-frame tick and the four of the hit shape.
  void removeAllHandlers();
  virtual void Place(Event* event = nullptr);
  virtual void SetGiftingProps(std::int64_t threadId, const std::string& subject, std::int64_t senderId,
                               const std::string& senderName, const std::string& senderPic);
  virtual void GridCost(bool block = true);
  // Pointer handlers attached by setupListeners, kept so they can be detached.
  struct PointerListeners {
    ListenerId down, up, over, out;  // hit shape
    ListenerId follow, drag;         // building clip while placing
    ListenerId place;                // ground layer's release while placing
    ListenerId moveRelease;          // ground layer's release while moving
    ListenerId enterFrame, removed;  // onEnterFrame of a subclass, removedFromStage
  };
  void stopFollowingMouse();
  // A listener that reaches the building through its handle, so once the building has left
  // the yard a late event finds nothing: handler(building, event).
  template <class Handler>
  Listener throughHandle(Handler handler) {
    return [self = BuildingHandle(this), handler](Event& e) {
      if (BFOUNDATION* b = self.get()) handler(*b, e);
    };
  }
  PointerListeners _listeners;
  virtual void Mousedown(Event& event);
  virtual void Mouseup(Event& event);
  virtual void StartMove();
  virtual void StopMoveB();
  virtual void onMove() {}
  virtual void setupListeners();
  virtual void removeListeners();
  virtual void RelocateHousedCreatures();
  virtual void UpdateHousedCreatureTargets();

 protected:
  // --- images and raster layers (BuildingImages.cpp) ---
  using Pictures = std::vector<std::pair<std::string, std::shared_ptr<const BitmapData>>>;
  // Arrival of the body image group of request `requestId`.
  void ImageCallback(const Pictures& images, const std::string& state, std::uint64_t requestId);
  // Puts an arrived image into slot 2 to 5 with its holder as the visibility switch.
  virtual void setupImage(std::uint32_t slot, const std::string& state, const SpritePtr& holder,
                          const catalogue::PictureSet& entry, const std::string& imageSet,
                          const BitmapDataPtr& image, double depth);
  void clearRasterData();
  // Where the slot's image sits: its offset and canvas point from the building's position.
  void placeSlot(std::uint32_t slot, const Point& offset);
  // Creates the slot's item (at the largest depth; the refresh sets the real one) or gives
  // it the new image.
  void fillSlot(std::uint32_t slot, const BitmapDataPtr& image);
  void clearSlot(std::uint32_t slot);
  // Arrival of a fortification group asked for at fortification `level`.
  void fortImagesArrived(const Pictures& images, int level, int entryLevel);
  // Reads none from the building's clear on, so late image arrivals and handles find nothing.
  std::shared_ptr<BFOUNDATION*> m_token = std::make_shared<BFOUNDATION*>(this);
  // The same for image arrivals, in a handle small enough to make their callbacks without an
  // allocation.
  SlotOwner<BFOUNDATION> m_slot{this};
  friend class BuildingHandle;
  std::uint64_t m_imageRequests = 0, m_latestImageRequest = 0;
  ListenerId m_tickFastListener;
  // Sounds and smoke of a change between drawn states.
  void transitionEffects(const std::string& from, const std::string& to);
  // The depth key K of the building's layers.
  double depthKey() const;
  void attachTickFast();
  void detachTickFast();

  // The level's quest counters: "blvl", "b" + type + "lvl" and, for harvesters, "brlvl".
  void reportLevel(bool harvester);
  // Stops the game with the short text after logging the step that failed.
  void failSetProps(const std::string& word, const std::string& haltText, const std::string& message);
  // Clamps level and fortification to the record (log line when out of range).
  void clampToRecord();
};

// True when a building of this type counts as a second-generation totem (type 131).
inline bool isTotem2(int type) { return type == 131; }

}  // namespace qf
