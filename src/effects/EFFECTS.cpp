#include "effects/EFFECTS.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "effects/EffectArt.hpp"
#include "effects/GIBLETS.hpp"
#include "platform/core/json.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scratch.hpp"
#include "platform/fx/display_filters.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {
namespace {

constexpr double kDegToRad = 0.0174532925;
// A splat's stamp is drawn into a work picture of this side, then copied onto the ground.
constexpr int kStampSide = 100;
// The most decals the list makes room for ahead.
constexpr std::size_t kDecalRoom = 512;

using SplatNode = std::map<int, EFFECTS::LiveSplat>::node_type;

// A live splat's node with its sprite holding one picture.
SplatNode madeSplat() {
  std::map<int, EFFECTS::LiveSplat> made;
  EFFECTS::LiveSplat& item = made[0];
  item.mc = std::make_shared<Sprite>();
  item.mc->addChild(std::make_shared<Bitmap>());
  return made.extract(made.begin());
}

// Takes a finished splat off the yard and keeps it for the next.
void spareSplat(EFFECTS::State& s, SplatNode node) {
  node.mapped().mc->removeFromParent();
  s.spareSplats.push_back(std::move(node));
}

value::Json number(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15) return static_cast<std::int64_t>(v);
  return v;
}

// A decal from one saved entry, or false for an entry that is not [x, y, code, age].
bool readDecal(const value::Json& e, GroundDecal& d) {
  if (!e.is_array() || e.size() < 4 || !e[0].is_number() || !e[1].is_number() || !e[2].is_string() ||
      !e[3].is_number())
    return false;
  d.x = e[0].get<double>();
  d.y = e[1].get<double>();
  d.code = e[2].get<std::string>();
  double age = e[3].get<double>();
  d.age = value::toInt64(age);
  return true;
}

// Copies a stamp onto the ground-effects bitmap centred on (x, y) from the yard origin.
void stampCentred(const BitmapData& stamp, const IntRect& src, double x, double y) {
  const BitmapDataPtr& ground = MAP::effectsBMD();
  if (!ground) return;
  Point at{x + ground->width() / 2.0 - src.width / 2.0, y + ground->height() / 2.0 - src.height / 2.0};
  ground->copyPixels(stamp, src, Point{std::trunc(at.x), std::trunc(at.y)}, nullptr, {}, true);
}

}  // namespace

void EFFECTS::Setup(const value::Json& list) {
  State& s = state();
  _effectsJSON();  // the text keeps the list as it was until the next write
  s.effects.clear();
  if (list.is_array()) {
    for (const auto& e : list) {
      GroundDecal d;
      if (readDecal(e, d)) s.effects.push_back(std::move(d));
    }
  }
  const value::Json& flags = GLOBAL::_flags();
  s.effectsLimit = 0;
  if (flags.is_object() && flags.contains("efl")) s.effectsLimit = value::toInt32(flags["efl"]);
  // Room for the limit's decals and the one a push adds before dropping the oldest (bounded:
  // the limit is the server's).
  s.effects.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max(0, s.effectsLimit)) + 1, kDecalRoom));
  s.effectDuration = kEffectDuration;
  while (!s.items.empty()) spareSplat(s, s.items.extract(s.items.begin()));
  s.itemCount = 0;
}

void EFFECTS::Warm(int count) {
  State& s = state();
  s.spareSplats.reserve(static_cast<std::size_t>(count) + s.items.size());
  while (static_cast<int>(s.spareSplats.size()) < count) s.spareSplats.push_back(madeSplat());
  // A stamp's first drawing makes the renderer's row room for its width: one drawing over the
  // whole work picture now, so a battle's first stamps make none (the next stamp clears it).
  if (ConstBitmapDataPtr pic = effect_art::splat(1)) {
    BitmapData& work = s.stampWork;
    work.reuseAs(kStampSide, kStampSide);
    const double cover = 2.0 * kStampSide / std::max(1, std::min(pic->width(), pic->height()));
    Matrix m = Matrix::translation(-pic->width() / 2.0, -pic->height() / 2.0);
    m.scale(cover, cover);
    m.translate(kStampSide / 2.0, kStampSide / 2.0);
    ColorTransform ct;
    ct.alphaMultiplier = 0.5;
    work.draw(*pic, m, ct, BlendMode::Normal, nullptr, true);
  }
}

value::Json EFFECTS::exportDecals() {
  value::Json out = value::Json::array();
  for (const GroundDecal& d : state().effects)
    out.push_back(value::Json::array({number(d.x), number(d.y), d.code, d.age}));
  return out;
}

void EFFECTS::encode() {
  State& s = state();
  s.effectsJSON = json::encode(exportDecals());
  s.textStale = false;
  s.textDropped.reset();
}

const std::string& EFFECTS::_effectsJSON() {
  State& s = state();
  if (s.textStale) {
    value::Json text = exportDecals();
    if (const auto& d = s.textDropped)
      text.insert(text.begin(), value::Json::array({number(d->x), number(d->y), d->code, d->age}));
    s.effectsJSON = json::encode(text);
    s.textStale = false;
    s.textDropped.reset();
  }
  return s.effectsJSON;
}

void EFFECTS::Process(std::int64_t seconds) {
  State& s = state();
  const auto limit = static_cast<std::size_t>(std::max(0, s.effectsLimit));
  if (s.effects.size() > limit) s.effects.erase(s.effects.begin(), s.effects.end() - limit);
  // Kept in place, so the list keeps the room its setup gave it for the battle's decals.
  auto kept = s.effects.begin();
  for (auto it = s.effects.begin(); it != s.effects.end(); ++it) {
    if (it->age + seconds > s.effectDuration) continue;
    it->age += seconds;
    if (kept != it) *kept = std::move(*it);
    ++kept;
  }
  s.effects.erase(kept, s.effects.end());
  // Stamped after the list settles, so a failing stamp can't disturb it.
  for (const GroundDecal& d : s.effects) SnapShotB(d.x, d.y, d.code, d.age, 0);
  encode();
}

void EFFECTS::Push(const GroundDecal& decal) {
  State& s = state();
  if (s.switcher % 2 == 0) {
    s.effects.push_back(decal);
    s.textStale = true;
    s.textDropped.reset();
    if (s.effects.size() > static_cast<std::size_t>(std::max(0, s.effectsLimit))) {
      s.textDropped = std::move(s.effects.front());
      s.effects.erase(s.effects.begin());
    }
  }
  ++s.switcher;
}

void EFFECTS::SnapShotB(double x, double y, const std::string& code, std::int64_t age, double scale) {
  try {
    x = std::trunc(x);
    y = std::trunc(y);
    if (scale == 0) scale = 1 + cosmeticRandom().nextDouble();
    if (code.size() < 2) return;
    const int which = code[1] - '0';
    if (code[0] == 's') {
      ConstBitmapDataPtr pic = effect_art::splat(which);
      if (!pic) return;
      BitmapData& work = state().stampWork;
      work.reuseAs(kStampSide, kStampSide);
      Matrix m = Matrix::translation(-pic->width() / 2.0, -pic->height() / 2.0);
      m.scale(scale, scale);
      m.translate(kStampSide / 2.0, kStampSide / 2.0);
      ColorTransform ct;
      ct.alphaMultiplier = 1 - static_cast<double>(age) / kEffectDuration;
      if (ct.alphaMultiplier <= 0) return;
      work.draw(*pic, m, ct, BlendMode::Normal, nullptr, true);
      stampCentred(work, work.rect(), x, y);
    } else if (code[0] == 'b') {
      ConstBitmapDataPtr pic = effect_art::scorch(which);
      if (pic) stampCentred(*pic, pic->rect(), x, y);
    }
  } catch (const std::exception&) {
    // A stamp that can't be drawn leaves the ground as it was.
  }
}

void EFFECTS::SnapShot(const LiveSplat& splat) {
  const double x = splat.mc->x(), y = splat.mc->y();
  SnapShotB(x, y, splat.code, 0, splat.mc->scaleX());
  Push(GroundDecal{std::trunc(x), std::trunc(y), splat.code, 0});
}

void EFFECTS::Scorch(Point point, int kind) {
  const std::string code = "b" + std::to_string(kind);
  SnapShotB(point.x, point.y, code, 0);
  Push(GroundDecal{point.x, point.y, code, 0});
}

void EFFECTS::Burn(double x, double y) {
  const BitmapDataPtr& ground = MAP::effectsBMD();
  ConstBitmapDataPtr sheet = effect_art::burns();
  if (!ground || !sheet) return;
  const int mark = static_cast<int>(cosmeticRandom().range(0, effect_art::kBurnCount));
  ground->copyPixels(
      *sheet, IntRect{mark * effect_art::kBurnW, 0, effect_art::kBurnW, effect_art::kBurnH},
      Point{std::trunc(x + ground->width() / 2.0 - 40), std::trunc(y + ground->height() / 2.0 - 20)}, nullptr,
      {}, true);
}

void EFFECTS::CreepSplat(const std::string& creatureID, double x, double y) {
  State& s = state();
  int count;
  if (!creatureID.empty() && creatureID[0] == 'G') {
    count = 10;
  } else {
    double res = s.hooks.creatureResource ? s.hooks.creatureResource(creatureID) : 0;
    count = std::min(5, value::toInt32(std::trunc(res / 100)));
  }
  if (s.tmpSplatCount < 2) {
    Random& rnd = cosmeticRandom();
    for (int i = 0; i < count; ++i) {
      ++s.tmpSplatCount;
      const double a = rnd.nextDouble() * 360 * kDegToRad;
      const double d = static_cast<double>(rnd.range(0, 16));
      const double speed = rnd.nextDouble() * 20 / 15;
      SplatParticle(30, x + std::sin(a) * d, y + std::cos(a) * d, a, speed);
    }
  }
  GIBLETS::Create(Point{x, y + 3}, 0.8, 75, count);
}

void EFFECTS::SplatParticle(double size, double x, double y, double angle, double speed) {
  State& s = state();
  const int frame = static_cast<int>(cosmeticRandom().range(1, 6));
  std::map<int, LiveSplat>::node_type node;
  if (s.spareSplats.empty()) {
    node = madeSplat();
  } else {
    node = std::move(s.spareSplats.back());
    s.spareSplats.pop_back();
  }
  LiveSplat& item = node.mapped();
  const SpritePtr& mc = item.mc;
  auto* bmp = static_cast<Bitmap*>(mc->getChildAt(0).get());
  ConstBitmapDataPtr pic = effect_art::splat(frame);
  if (pic) bmp->setPosition(-pic->width() / 2.0, -pic->height() / 2.0);
  bmp->setBitmapData(std::move(pic));
  if (SpritePtr layer = MAP::_EFFECTS()) layer->addChild(mc);
  mc->setPosition(x, y);
  mc->setScale(size / 32);
  item.xd = std::sin(angle);
  item.yd = std::cos(angle) * 0.5;
  item.speed = speed;
  item.life = 0;
  item.code = "s" + std::to_string(frame);
  item.frame = frame;
  node.key() = s.itemCount++;
  // A running number met again (after a load) takes the newer splat, as an assignment would.
  auto [it, placed, rest] = s.items.insert(std::move(node));
  if (!placed) {
    std::swap(it->second, rest.mapped());
    spareSplat(s, std::move(rest));
  }
}

bool EFFECTS::quiet() {
  const State& s = state();
  return s.tmpSplatCount <= 0 && s.items.empty() && s.trash.empty() && !s.hooks.resourceBombsTick;
}

void EFFECTS::Tick() {
  CallTrace::note("EFFECTS.Tick");
  if (quiet()) return;
  State& s = state();
  if (s.tmpSplatCount > 0) --s.tmpSplatCount;
  const bool rendering = GLOBAL::_render();
  Scratch<int> kept;
  std::vector<int>& done = *kept;
  for (auto& [id, item] : s.items) {
    auto& mc = *item.mc;
    if (rendering) {
      mc.setPosition(mc.x() + item.xd * item.speed, mc.y() + item.yd * item.speed);
      mc.setScale(mc.scaleX() + 0.02);
      if (item.speed > 0) item.speed -= 0.02;
      ++item.life;
      if (item.speed <= 0 && item.life > 10) done.push_back(id);
    } else {
      mc.setPosition(mc.x() + item.xd * item.speed * 20, mc.y() + item.yd * item.speed * 20);
      mc.setScale(mc.scaleX() + 0.4);
      done.push_back(id);
    }
  }
  for (int id : done) {
    auto it = s.items.find(id);
    if (it == s.items.end()) continue;
    auto node = s.items.extract(it);
    SnapShot(node.mapped());
    spareSplat(s, std::move(node));
  }
  if (s.hooks.resourceBombsTick) s.hooks.resourceBombsTick();
  for (auto it = s.trash.begin(); it != s.trash.end();) {
    Bolt& bolt = it->second;
    if (bolt.counter >= 3) {
      if (auto c = bolt.container.lock()) Remove(c.get(), bolt.mc.get());
      s.spareBolts.push_back(s.trash.extract(it++));
    } else {
      bolt.mc->setAlpha(bolt.mc->alpha() / 1.75);
      ++bolt.counter;
      ++it;
    }
  }
}

namespace {

// The towers' bolt colour (Lightning's own), the bolts' spare room beside the warmed ones and
// the warmed bolts' jag stream.
constexpr std::uint32_t kTowerBoltColour = 0x30C8FA;
constexpr std::size_t kBoltRoom = 16;
constexpr std::uint64_t kBoltJagSeed = 0x7E51A;

// A jagged bolt along x from 0 to the bolt length, glowing in its colour, its jags drawn from
// `rnd`.
ShapePtr drawBolt(std::uint32_t colour, Random& rnd) {
  constexpr int kJags = 10;
  constexpr double kJagStep = EFFECTS::kBoltLength / kJags;
  auto bolt = std::make_shared<Shape>();
  Graphics& g = bolt->graphics();
  g.lineStyle(1, colour, 1);
  g.moveTo(0, 0);
  for (int i = 0; i < kJags; ++i) g.lineTo(kJagStep * i - 7 + rnd.nextDouble() * 15, -7 + rnd.nextDouble() * 15);
  g.lineTo(EFFECTS::kBoltLength - 5 + rnd.nextDouble() * 10, -rnd.nextDouble() * 10);
  fx::GlowFilter glow;
  glow.color = colour;
  glow.alpha = 1;
  glow.blurX = glow.blurY = 4;
  glow.strength = 2;
  glow.quality = 2;
  fx::effectsOf(*bolt).setFilters({glow});
  bolt->setBlendMode(BlendMode::Add);
  return bolt;
}

}  // namespace

void EFFECTS::Lightning(double x1, double y1, double x2, double y2,
                        std::shared_ptr<DisplayObjectContainer> container, std::uint32_t colour) {
  State& s = state();
  if (!container) container = MAP::_PROJECTILES();
  if (!container) return;
  // A faded bolt of the colour comes back; the first ones of a battle are drawn.
  Bolts::node_type entry;
  for (std::size_t i = s.spareBolts.size(); i-- > 0;) {
    if (s.spareBolts[i].mapped().colour != colour) continue;
    entry = std::move(s.spareBolts[i]);
    s.spareBolts.erase(s.spareBolts.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (!entry) {
    Bolts fresh;
    fresh.emplace(0, Bolt{0, {}, drawBolt(colour, cosmeticRandom()), colour});
    entry = fresh.extract(fresh.begin());
  }
  Bolt& bolt = entry.mapped();
  const double d = std::trunc(std::hypot(x2 - x1, y2 - y1));
  const double theta = std::atan2(std::trunc(y2 - y1), std::trunc(x2 - x1));
  bolt.counter = 0;
  bolt.container = container;
  bolt.mc->setPosition(x1, y1);
  bolt.mc->setRotation(theta * 57.2957795);
  bolt.mc->setScaleX(d / kBoltLength);
  bolt.mc->setAlpha(1);
  container->addChild(bolt.mc);
  entry.key() = s.itemCount++;
  s.trash.insert(std::move(entry));
}

void EFFECTS::WarmBolts(int count) {
  State& s = state();
  const auto wanted = static_cast<std::size_t>(std::max(0, count));
  s.spareBolts.reserve(wanted + kBoltRoom);
  // Their jags from a stream of their own: made with the yard, they leave the cosmetic one as
  // it stands for the battle.
  Random jags(kBoltJagSeed);
  while (s.spareBolts.size() < wanted) {
    Bolts fresh;
    fresh.emplace(0, Bolt{0, {}, drawBolt(kTowerBoltColour, jags), kTowerBoltColour});
    s.spareBolts.push_back(fresh.extract(fresh.begin()));
  }
}

void EFFECTS::Laser(double x1, double y1, double x2, double y2, double height, double damage, double splash,
                    LaserTrack track) {
  LASERS::Fire(x1, y1, x2, y2, height, damage, splash, std::move(track));
}

void EFFECTS::Dig(double x, double y) {
  Particles::Create(Point{x, y}, 1 + cosmeticRandom().nextDouble() * 0.5, 30, 20, 0);
}

void EFFECTS::Burrow(double x, double y) {
  Particles::Create(Point{x, y}, 0.5 + cosmeticRandom().nextDouble() * 0.5, 10, 3, 0);
}

void EFFECTS::Remove(DisplayObjectContainer* container, DisplayObject* child) {
  if (container && child && child->parent() == container) child->removeFromParent();
}

}  // namespace qf
