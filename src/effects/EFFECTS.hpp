#pragma once
// Marks that battles leave on the yard: ground decals (death splats and scorches) stamped into
// the scene's ground-effects bitmap and remembered in the yard save under "effects", and the
// short-lived effect calls of monsters, towers and traps (live splats, burns, lightning,
// lasers, dirt bursts).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/LASERS.hpp"
#include "platform/core/value.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// One decal: the centre relative to the yard origin, the picture code ("s1".."s5" for a
// splat frame, "b0" for a scorch) and its age in whole seconds.
struct GroundDecal {
  double x = 0, y = 0;
  std::string code;
  std::int64_t age = 0;
  bool operator==(const GroundDecal&) const = default;
};

class EFFECTS {
 public:
  EFFECTS() = delete;
  static constexpr std::int64_t kEffectDuration = 172800;

  // What the effect calls reach of their neighbours. Monsters and the catapult bombs live
  // beside this library and install these; unset ones do nothing (and a creature without a
  // "cResource" reads as 0). The laser beams are ticked by the battle's cadence, not here.
  struct Hooks {
    std::function<double(const std::string& creatureID)> creatureResource;  // CREATURES "cResource"
    std::function<void()> resourceBombsTick;  // ResourceBombs.Tick
  };

  struct LiveSplat {
    SpritePtr mc;
    double xd = 0, yd = 0, speed = 0;
    int life = 0;
    std::string code;
    int frame = 1;
  };
  struct Bolt {
    int counter = 0;
    std::weak_ptr<DisplayObjectContainer> container;
    ShapePtr mc;
    std::uint32_t colour = 0;
  };
  using Bolts = std::map<int, Bolt>;
  // A bolt is drawn once along x over this length, then placed, turned and stretched.
  static constexpr double kBoltLength = 300;

  struct State {
    std::vector<GroundDecal> effects;  // oldest first
    std::string effectsJSON;           // the save text, once brought up to date
    // A splat's push leaves the text to be written when it is read: the list then, and the
    // oldest decal the push dropped beyond the limit, which the text still holds.
    bool textStale = false;
    std::optional<GroundDecal> textDropped;
    int effectsLimit = 0;
    std::int64_t effectDuration = kEffectDuration;
    std::map<int, LiveSplat> items;  // keyed by the running number ("i" + n)
    std::vector<std::map<int, LiveSplat>::node_type> spareSplats;  // with their sprite and picture
    Bolts trash;
    std::vector<Bolts::node_type> spareBolts;  // faded bolts with their pictures, for the next
    int itemCount = 0;
    std::int64_t switcher = 0;
    int tmpSplatCount = 0;
    BitmapData stampWork;  // a splat's stamp is drawn here, kept for the next
    Hooks hooks;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static Hooks& hooks() { return state().hooks; }

  // --- the "effects" save field ---
  // The load reply's "effects" (a JSON array; anything else gives an empty list): becomes the
  // decal list; the limit comes from the server flag "efl". Draws nothing.
  static void Setup(const value::Json& list);
  // Makes `count` live splats with their pictures ready, so a battle's splats make none.
  static void Warm(int count);
  // Makes `count` of the towers' lightning bolts with their pictures ahead, so a battle's first
  // bolts make none.
  static void WarmBolts(int count);
  // The save text the yard save sends, unchanged, as "effects".
  static const std::string& _effectsJSON();
  // The decal list as the load reply carries it (for the save code and tests).
  static value::Json exportDecals();
  static const std::vector<GroundDecal>& decals() { return state().effects; }
  static int _effectsLimit() { return state().effectsLimit; }

  // Ages the saved decals by the catch-up time, drops the expired ones and stamps the rest.
  static void Process(std::int64_t seconds);
  static void Tick();
  // Whether Tick() has nothing to move, fade or count down.
  static bool quiet();

  static void CreepSplat(const std::string& creatureID, double x, double y);
  static void SplatParticle(double size, double x, double y, double angle, double speed);
  static void Scorch(Point point, int kind = 0);
  static void Burn(double x, double y);
  static void Lightning(double x1, double y1, double x2, double y2,
                        std::shared_ptr<DisplayObjectContainer> container = nullptr,
                        std::uint32_t colour = 0x30C8FA);
  // A laser beam (LASERS.Fire); the track callback gets the beam's angle - 25 each tick.
  static void Laser(double x1, double y1, double x2, double y2, double height, double damage, double splash,
                    LaserTrack track = {});
  static void Dig(double x, double y);
  static void Burrow(double x, double y);

  static void Push(const GroundDecal& decal);
  static void SnapShot(const LiveSplat& splat);
  static void SnapShotB(double x, double y, const std::string& code, std::int64_t age, double scale = 0);
  static void Remove(DisplayObjectContainer* container, DisplayObject* child);

 private:
  static void encode();
};

}  // namespace qf
