/*
 * Carries a launched bomb from its target search to its last landing. The bomb's constructor picks
 * the targets, hangs the containers and creates the particles, which start their own tweens. A
 * finished tween calls Hit, which calls back into the bomb's Damage, so the particles need the
 * bomb alive for as long as they fall. Anim then steps the landed particles until they hand
 * themselves to RemoveParticle, and the falling count tells the owner when the bomb is done.
 */
#include "ai/ResourceBomb.hpp"

#include <cmath>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/components/abilities/Enrage.hpp"
#include "monsters/components/abilities/TemporaryComponent.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "platform/display/dirty_region.hpp"
#include "platform/fx/ease.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr double kBombRadiansPerDegree = 0.0174532925;
// The rage is attached under this name and looked up by it, which keeps a monster from carrying
// two at once.
constexpr const char* kPuttyRageName = "PuttyBombEnrage";
constexpr int kSiloType = 6, kCageType = 114, kMonsterBunkerType = 22, kHousingBunkerType = 128;

// One kind's pictures: the flight cell (in the first row of its strip, `flightCells` to
// choose from), the landing cells (rows by variation, frames across) and their offsets.
struct ParticleArt {
  int flightW, flightH, flightCells;
  Point flightOffset;
  int landW, landH, landRowStep, landFrames, landRows;
  Point landOffset;
};

const ParticleArt& particleArt(int kind) {
  // Twigs have no landing picture. Their zero landing fields are never used, because Hit removes a
  // twig before it would cut one.
  static const ParticleArt twigs{24, 30, 5, {-12, -15}, 0, 0, 0, 0, 0, {}};
  static const ParticleArt pebbles{27, 17, 18, {-40, -42}, 80, 85, 85, 20, 4, {-40, -50}};
  static const ParticleArt putty{81, 52, 1, {-40, -26}, 81, 52, 81, 14, 4, {-40, -26}};
  switch (kind) {
    case ResourceBombParticle::k_TYPE_PEBBLE: return pebbles;
    case ResourceBombParticle::k_TYPE_PUTTY: return putty;
    default: return twigs;
  }
}

const ConstBitmapDataPtr& flightStrip(int kind) {
  const ResourceBombs::State& s = ResourceBombs::state();
  switch (kind) {
    case ResourceBombParticle::k_TYPE_PEBBLE: return s.bmd_pebble;
    case ResourceBombParticle::k_TYPE_PUTTY: return s.bmd_putty;
    default: return s.bmd_twigs;
  }
}

// Putty flies and lands from the same strip; its flight picture is simply the first cell of it.
const ConstBitmapDataPtr& landingStrip(int kind) {
  const ResourceBombs::State& s = ResourceBombs::state();
  return kind == ResourceBombParticle::k_TYPE_PEBBLE ? s.bmd_pebblehit : s.bmd_putty;
}

// A cell of a strip into the particle's own picture; a strip not arrived yet leaves the
// picture clear (the particle falls unseen).
void cutCell(BitmapDataPtr& into, const ConstBitmapDataPtr& strip, int x, int y, int w, int h) {
  // A bitmap of the right size is reused and wiped; a change from flight to landing size makes a
  // new one, so the raster data must be given the picture again after a cut.
  if (!into || into->width() != w || into->height() != h)
    into = std::make_shared<BitmapData>(w, h, true, 0);
  else
    into->fillRect(IntRect{0, 0, w, h}, 0);
  if (strip) into->copyPixels(*strip, IntRect{x, y, w, h}, Point{0, 0});
}

// Takes one draw from the shared simulation stream. Adding, dropping or reordering calls shifts
// every later draw in the battle.
int drawBelow(int count) { return static_cast<int>(simulationRandom().nextDouble() * count); }

Point canvasOffset() { return {MAP::kOffsetX, MAP::kOffsetY}; }

// The point of the canvas for a yard screen point inside a container of the map layers.
Point bombCanvasPoint(Point screen, Point container) {
  const Point offset = canvasOffset();
  return {screen.x - offset.x + container.x, screen.y - offset.y + container.y};
}

SpritePtr bombContainer(const SpritePtr& layer) {
  auto container = std::make_shared<Sprite>();
  if (layer) layer->addChild(container);
  return container;
}

bool bombSkipsClass(const std::string& kind) {
  return kind == "trap" || kind == "decoration" || kind == "enemy" || kind == "immovable";
}

}  // namespace

// --- the particle ---

ResourceBombParticle::ResourceBombParticle(const SpritePtr& mctop, const SpritePtr& mcbottom, Point at,
                                           ResourceBomb& bomb, std::string id, int spread, int kind)
    : m_position(at), m_bomb(&bomb), m_id(std::move(id)), m_resourceId(kind) {
  (void)mcbottom;
  const ParticleArt& art = particleArt(kind);
  variation = art.flightCells > 1 ? drawBelow(art.flightCells) : 0;
  cutCell(bmd_frame, flightStrip(kind), art.flightW * variation, 0, art.flightW, art.flightH);
  // The container's place is read once, here; moving the container later does not move the
  // particle.
  if (mctop) containerOffset_ = {mctop->x(), mctop->y()};

  // The fall starts one stage height above the landing point and 100 to its right, so the particle
  // comes down at a slant.
  const Point start{at.x + 100 + art.flightOffset.x, at.y - GLOBAL::StageHeight() + art.flightOffset.y};
  m_rasterPt = std::make_shared<Point>(bombCanvasPoint(start, containerOffset_));
  m_rasterData = RasterData::create(bmd_frame, m_rasterPt, RasterData::kUnplacedDepth);
  m_rasterData->setVisible(false);

  // A flight lasts 0.3 to 0.8. Putty waits exactly 1, while twigs and pebbles wait between 1 and 1
  // + 2 × spread, which is 5 for a spread of 2, so they rain down one after another. The flight is
  // drawn before the wait, and that order is part of the simulation stream.
  const double flight = 0.3 + simulationRandom().nextDouble() * 0.5;
  const double wait = kind == k_TYPE_PUTTY ? 1 : 1 + simulationRandom().nextDouble() * (spread * 2);
  const Point goal = bombCanvasPoint(at, containerOffset_);
  // The tween's accessors hold the point weakly: once it is gone they read 0 and write nothing.
  std::weak_ptr<Point> pt = m_rasterPt;
  const auto axis = [pt](const char* name, double Point::*coordinate, double to) {
    return fx::TweenProp{name,
                         [pt, coordinate] {
                           auto p = pt.lock();
                           return p ? (*p).*coordinate : 0.0;
                         },
                         [pt, coordinate](double v) {
                           if (auto p = pt.lock()) (*p).*coordinate = v;
                         },
                         to};
  };
  fx::TweenOptions options;
  options.delay = wait;
  options.ease = fx::ease::sineIn;
  options.overwrite = fx::Overwrite::None;
  // The callbacks below capture this particle, so its tween lives in the particle's own scope,
  // which clear() and the destructor empty.
  options.scope = &tweens_;
  // The picture was created hidden; the first update of the fall shows it, and later updates
  // return at once.
  options.onUpdate = [this] {
    if (started_ || m_cleared) return;
    started_ = true;
    m_rasterData->setVisible(true);
  };
  options.onComplete = [this] { Hit(); };
  StepClock::tweener().to(fx::TweenTarget(m_rasterPt), flight,
                          {axis("x", &Point::x, goal.x), axis("y", &Point::y, goal.y)}, std::move(options));
}

// Unlike clear(), this stamps no debris: a particle dropped in mid-air with its bomb leaves no
// trace on the ground.
ResourceBombParticle::~ResourceBombParticle() {
  tweens_.clear();
  if (m_rasterData) m_rasterData->clear();
}

// The landing flag is set before anything else, because clear() leaves debris only for a landed
// particle. For twigs, RemoveParticle clears this particle while its own tween callback is still
// running; the object survives because the bomb parks it instead of deleting it.
void ResourceBombParticle::Hit() {
  if (m_cleared) return;
  landed_ = true;
  m_bomb->Damage(m_position);
  if (m_resourceId == k_TYPE_TWIGS) {
    m_bomb->RemoveParticle(m_id);
    return;
  }
  const ParticleArt& art = particleArt(m_resourceId);
  variation = drawBelow(art.landRows);
  animframe = 0;
  cutLandingFrame(0);
  // The landing cell has its own offset from the landing point. The point is overwritten in place,
  // not replaced, since the raster data was created with this very pointer.
  if (!m_cleared) *m_rasterPt = bombCanvasPoint({m_position.x + art.landOffset.x, m_position.y + art.landOffset.y},
                                                containerOffset_);
}

void ResourceBombParticle::cutLandingFrame(int frame) {
  const ParticleArt& art = particleArt(m_resourceId);
  // Pebble frame 3 of variation 2 is cut at x = 80 × 3 = 240 and y = 85 × 2 = 170.
  cutCell(bmd_frame, landingStrip(m_resourceId), art.landW * frame, art.landRowStep * variation, art.landW,
          art.landH);
  if (m_rasterData) m_rasterData->setData(bmd_frame);
}

void ResourceBombParticle::Anim() {
  if (m_cleared || !landed_ || m_resourceId == k_TYPE_TWIGS) return;
  // Hit has already cut frame 0. A pebble with 20 frames therefore shows frames 1 to 19 on the
  // next 19 calls and is removed on the 20th.
  const int next = animframe + 1;
  if (next >= particleArt(m_resourceId).landFrames) {
    m_bomb->RemoveParticle(m_id);
    return;
  }
  animframe = next;
  cutLandingFrame(next);
}

// Runs once; later calls return at the flag. The debris is whatever frame the picture holds now,
// so it must be stamped on the ground before the raster data and the bitmap are released.
void ResourceBombParticle::clear() {
  if (m_cleared) return;
  tweens_.clear();
  // The debris belongs to the yard it fell on; a later yard gets none.
  if (landed_ && m_resourceId != k_TYPE_TWIGS && bmd_frame && m_bomb->onItsYard())
    if (const BitmapDataPtr& ground = MAP::effectsBMD())
      ground->copyPixels(*bmd_frame, IntRect{0, 0, bmd_frame->width(), bmd_frame->height()},
                         Point{std::trunc(m_rasterPt->x), std::trunc(m_rasterPt->y)}, nullptr, {}, true);
  if (m_rasterData) m_rasterData->clear();
  m_rasterData.reset();
  bmd_frame.reset();
  m_cleared = true;
}

// --- the bomb ---

ResourceBomb::ResourceBomb(Point at, const CatapultBomb& entry, int spread)
    : position(at),
      positionFromISO(PATHING::FromISO(at)),
      size(entry.radius),
      bomb(entry),
      damage(entry.damage),
      resourceid(entry.resource),
      yardEpoch_(BASE::state().yardEpoch) {
  // Targets are taken as they stand at launch. A monster that walks into the area while the putty
  // is falling is not affected.
  if (resourceid == ResourceBombParticle::k_TYPE_PUTTY)
    findMonsters();
  else
    findBuildings();
  // The containers must exist before the particles, which read the top one's position when they
  // are created.
  mctop = bombContainer(MAP::_BUILDINGTOPS());
  mcbottom = bombContainer(MAP::_BUILDINGBASES());
  Random& random = simulationRandom();
  for (int i = 0; i < entry.particles; ++i) {
    // Landing points fill an ellipse half as high as it is wide: with a radius of 200, r reaches
    // at most 100, so a particle lands up to 100 to the side and up to 50 above or below.
    const double angle = random.nextDouble() * 360 * kBombRadiansPerDegree;
    const double r = std::trunc(random.nextDouble() * size / 2);
    const Point landing{at.x + std::sin(angle) * r, at.y + std::cos(angle) * r * 0.5};
    const std::string id = std::to_string(i);
    particles[id] = std::make_unique<ResourceBombParticle>(mctop, mcbottom, landing, *this, id, spread, resourceid);
    ++particleCount;
  }
  // The share of one landing, cut to a whole number: 2200 damage over 200 particles gives 11.
  // Setting it after the loop is early enough, since every particle waits at least 1 before it
  // falls.
  dpp = particleCount > 0 ? static_cast<int>(std::trunc(static_cast<double>(damage) / particleCount)) : 0;
}

// Particles go before the containers. Those still in flight lose their tweens here and deal no
// more damage.
ResourceBomb::~ResourceBomb() {
  particles.clear();
  finished_.clear();
  if (mctop) mctop->removeFromParent();
  if (mcbottom) mcbottom->removeFromParent();
}

bool ResourceBomb::onItsYard() const { return yardEpoch_ == BASE::state().yardEpoch; }

void ResourceBomb::findBuildings() {
  const double angle = BASE::_angle();
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || bombSkipsClass(b->_class) || b->health() <= 0) continue;
    // The distance is measured to the building's middle, which lies _middle below its origin.
    const double cx = b->x, cy = b->y + b->_middle;
    const Point centre{cx, cy};
    const double reach =
        BASE::EllipseEdgeDistanceSqrd(std::atan2(position.y - centre.y, position.x - centre.x), size,
                                      std::trunc(size * angle));
    const double half = std::trunc(b->_size * 0.5);
    const double footprint = BASE::EllipseEdgeDistanceSqrd(std::atan2(centre.y - position.y, centre.x - position.x),
                                                           half, std::trunc(b->_size * 0.5 * angle));
    // For edge distances of 200 and 40 the limit is the root of 40000 + 1600, about 204, and not
    // 240.
    const double dx = position.x - centre.x, dy = position.y - centre.y;
    // The sum of the two squared edge distances, not the square of their sum.
    if (dx * dx + dy * dy < reach + footprint) buildingTargets.push_back({BuildingHandle(b), 1});
  }
}

// Distances are compared in flat yard coordinates, where the area is a true circle. Its radius is
// half the bomb's size, so a size of 150 reaches monsters closer than 75.
void ResourceBomb::findMonsters() {
  const double reach = size * 0.5;
  for (const auto& [id, monster] : CREEPS::_creeps()) {
    if (!monster) continue;
    const Point at = PATHING::FromISO(Point{monster->x(), monster->y()});
    const double dx = at.x - positionFromISO.x, dy = at.y - positionFromISO.y;
    if (dx * dx + dy * dy < reach * reach) monsterTargets.emplace_back(monster);
  }
}

// The landing point is ignored: wherever a particle comes down, every target chosen at launch
// takes the effect once more.
void ResourceBomb::Damage(Point) {
  if (!onItsYard()) return;
  if (resourceid == ResourceBombParticle::k_TYPE_PUTTY) {
    for (const MonsterHandle& handle : monsterTargets)
      if (MonsterBase* monster = handle.get()) enrage(*monster);
    return;
  }
  for (const BuildingTarget& target : buildingTargets) damageBuilding(target);
}

void ResourceBomb::damageBuilding(const BuildingTarget& target) const {
  // The handle yields null for a building that no longer exists, and that target is passed over.
  BFOUNDATION* b = target.building.get();
  if (!b) return;
  double share = 0;
  if (b->_type == kSiloType) {
    // A silo takes the share times its level: 11 at level 5 makes 55. It is the one type whose
    // damage grows with level.
    share = static_cast<double>(dpp) * static_cast<double>(b->_lvl.Get());
  } else {
    share = std::trunc(dpp * (target.factor * 0.5 + 0.5));
  }
  // Walls take 6 percent, cut to a whole number: a share of 375 becomes 22, and one of 11 becomes
  // 0.
  if (b->_class == "wall") share = std::trunc(share * 0.06);
  // Towers take 90 percent, so 11 becomes 9. The two bunker types are of this class too but skip
  // the isJard test, which brings other towers' share to 0.
  if (b->_class == "tower") {
    share = std::trunc(share * 0.9);
    const bool bunker = b->_type == kMonsterBunkerType || b->_type == kHousingBunkerType;
    if (!bunker && dynamic_cast<BTOWER*>(b) && b->isJard()) share = 0;
  }
  if (b->_type == kCageType) share = 0;
  b->modifyHealth(-share);
}

void ResourceBomb::enrage(MonsterBase& monster) const {
  // With many landings per bomb, this check gives a monster one rage at a time; a further landing
  // neither renews nor stacks it.
  if (!monster._visible || monster.dead() || monster.getComponentByName(kPuttyRageName)) return;
  monster.addComponent(std::make_shared<TemporaryComponent>(std::make_shared<Enrage>(bomb.speed, bomb.damageMult),
                                                            static_cast<double>(bomb.speedlength)),
                       kPuttyRageName);
}

// An unknown id is ignored. The id passed in is usually the particle's own m_id and the caller its
// own method, so the object is moved to finished_ rather than destroyed. The count falls last, and
// at 0 the bomb reports itself finished.
void ResourceBomb::RemoveParticle(const std::string& id) {
  auto it = particles.find(id);
  if (it == particles.end()) return;
  it->second->clear();
  finished_.push_back(std::move(it->second));
  particles.erase(it);
  --particleCount;
}

void ResourceBomb::Freeze() {
  if (mctop) mctop->removeFromParent();
  mctop.reset();
}

void ResourceBomb::Anim() {
  // The landed particles are collected first, because a particle's Anim may erase it from the map.
  // The raw pointers stay good, as finished_ keeps the erased ones.
  std::vector<ResourceBombParticle*> landed;
  for (const auto& [id, particle] : particles)
    if (particle->landed()) landed.push_back(particle.get());
  for (ResourceBombParticle* particle : landed) particle->Anim();
}

}  // namespace qf
