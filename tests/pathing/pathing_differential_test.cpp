// The flood's bucket queue against a plain transcription of the wave loop over maps (the
// frontier visited in the order its nodes were found), on seeded random grids with walls:
// same depths, waypoints and callbacks after every wave.
#include <cmath>
#include <map>

#include "pathing_fixture.hpp"

namespace qf {
namespace {

using test::PathAnswer;
using test::PathingTest;

// A node is 10 flat units wide and flat (0, 0) is node (82, 66), so the grid covers -820 to 820 by
// -660 to 660. Keys are x * 1000 + y, which stays unique because y is below 1000.
constexpr int kW = 164, kH = 132;

// The grid as the reference reads it: costs and registered walls by node key.
struct RefGrid {
  // Every node on the grid needs an entry here, since the wave reads costs with at(). The wall map
  // holds only the nodes that have a building.
  std::map<int, int> cost;
  std::map<int, BFOUNDATION*> wall;
};

// A slow model of the path finder that is driven in step with it: the same requests in the same
// order, then one tick() for each PATHING::Tick. Floods stay after their requests are answered, so
// a later request for the same key finds the depths already there.
class ReferencePathing {
 public:
  // The generator is taken by value. The model thus starts from the same state as the real one and
  // draws the same numbers without advancing it, provided both draw in the same order.
  ReferencePathing(RefGrid grid, Random random) : grid_(std::move(grid)), random_(random) {}

  struct Request {
    bool ignoreWalls;
    BFOUNDATION* building;
    Point target;
  };

  void getPath(Point start, const Rect& target, bool ignoreWalls, BFOUNDATION* building) {
    // The screen point is cut to whole numbers before it is turned into a flat point, and the node
    // is cut again afterwards. Flat (10, 10) becomes node (83, 67), key 83067.
    const Point s{std::trunc(start.x), std::trunc(start.y)};
    const Point sf = PATHING::FromISO(s);
    const Point tf = PATHING::FromISO({std::trunc(target.x), std::trunc(target.y)});
    const int sx = int(std::trunc(sf.x * 0.1 + 82)), sy = int(std::trunc(sf.y * 0.1 + 66));
    const int tx = int(std::trunc(tf.x * 0.1 + 82)), ty = int(std::trunc(tf.y * 0.1 + 66));
    const int key = tx * 1000 + ty + (ignoreWalls ? 1000000 : 0);
    Flood& f = floods_[key];
    // Only the first request for a key seeds the flood. A later one with the same corner and wall
    // mode but another box size joins it as it is.
    if (!f.made) {
      f.made = true;
      f.key = key;
      f.ignoreWalls = ignoreWalls;
      // A part of a node counts as a whole one: a width of 25 gives i = 0, 1, 2. The seeds are
      // numbered x outer, y inner, and that order decides later ties.
      for (int i = 0; i < target.width * 0.1; ++i)
        for (int j = 0; j < target.height * 0.1; ++j) {
          const int k = (tx + i) * 1000 + ty + j;
          f.flood[k] = 0;
          f.edge[seq_++] = k;
        }
    }
    f.startpoints[sx * 1000 + sy].push_back({ignoreWalls, building, {target.x, target.y}});
    ++f.pending;
  }

  // One Tick with one wave per waiting flood.
  void tick() {
    found.clear();
    for (auto& [key, f] : floods_) {
      // A flood grows only while a request waits on it, so its depths freeze once the last one is
      // answered.
      if (f.pending <= 0) continue;
      wave(f);
      for (auto it = f.startpoints.begin(); it != f.startpoints.end();) {
        if (!f.flood.count(it->first)) {
          ++it;
          continue;
        }
        for (const Request& r : it->second) {
          // The request is counted off before its answer is built, so the flood stops growing once
          // this reaches zero.
          --f.pending;
          readBack(f, it->first, r);
        }
        it = f.startpoints.erase(it);
      }
    }
  }

  int depth(int floodKey, int node) const {
    auto f = floods_.find(floodKey);
    if (f == floods_.end()) return -1;
    auto d = f->second.flood.find(node);
    return d == f->second.flood.end() ? -1 : d->second;
  }
  const std::map<int, int>& floodOf(int floodKey) const { return floods_.at(floodKey).flood; }
  std::vector<int> floodKeys() const {
    std::vector<int> keys;
    for (const auto& [k, f] : floods_) keys.push_back(k);
    return keys;
  }
  std::vector<PathAnswer> answers;
  struct Found {
    int floodKey, node, depth;
  };
  std::vector<Found> found;  // the nodes the last tick reached

 private:
  struct Flood {
    int key = 0;
    bool made = false;
    bool ignoreWalls = false;
    int pending = 0;
    // This starts above any real depth, so the seeds at depth 0 all expand in the first wave.
    int minDepth = 9999999;
    std::map<int, int> flood;
    std::map<long, int> edge;  // finding order -> node key
    std::map<int, std::vector<Request>> startpoints;
  };
  static bool on(int x, int y) { return x >= 0 && x < kW && y >= 0 && y < kH; }
  BFOUNDATION* wallAt(int key) const {
    auto it = grid_.wall.find(key);
    return it == grid_.wall.end() ? nullptr : it->second;
  }

  // Expands only the nodes no deeper than the smallest depth left by the wave before, and carries
  // the rest over. From a seed at 0 the first wave finds 10s and 15s; the second expands the 10s
  // and keeps the 15s; the third expands the 15s while the 20s wait.
  void wave(Flood& f) {
    std::map<long, int> next;
    int running = 9999999;
    for (const auto& [order, key] : f.edge) {
      const int d = f.flood.at(key);
      if (d <= f.minDepth) {
        const int x = key / 1000, y = key % 1000;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int nx = x + dx, ny = y + dy, nk = nx * 1000 + ny;
            // The first wave to reach a node fixes its depth for good, even if a cheaper way turns
            // up later. This is why the visiting order has to match exactly.
            if (!on(nx, ny) || f.flood.count(nk)) continue;
            int c = grid_.cost.at(nk);
            // The wall's cost is replaced before the diagonal factor is applied, so a wall costs
            // 20 straight and 30 diagonally when walls are ignored.
            if (f.ignoreWalls && wallAt(nk)) c = 20;
            if (dx != 0 && dy != 0) c = int(std::trunc(c * 1.5));
            f.flood[nk] = d + c;
            next[seq_++] = nk;
            found.push_back({f.key, nk, d + c});
            running = std::min(running, d + c);
          }
      } else {
        // A node that waits keeps its old number, so it stays ahead of nodes found after it.
        next[order] = key;
        running = std::min(running, d);
      }
    }
    f.edge = std::move(next);
    f.minDepth = running;
  }

  Point corner(double x, double y) const { return PATHING::ToISO({(x - 82) * 10, (y - 66) * 10}); }

  // Walks from the start node to ever lower depths until no neighbour is lower, adding a shifted
  // corner for each step. A start inside the target has depth 0, so it yields only its own corner
  // and, without a building, the target point.
  void readBack(Flood& f, int start, const Request& r) {
    int cx = start / 1000, cy = start % 1000;
    int d = f.flood.at(start);
    PATHING::Waypoints w{corner(cx, cy)};
    while (true) {
      int cand = -1;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (dx == 0 && dy == 0) continue;
          const int nk = (cx + dx) * 1000 + cy + dy;
          auto it = f.flood.find(nk);
          // Because d drops with each match, a later neighbour must be strictly lower than the
          // best so far, and of equals the first one scanned wins. Depth 0 is refused, so the walk
          // ends beside the target and not on it.
          if (!on(cx + dx, cy + dy) || it == f.flood.end() || it->second <= 0 || it->second >= d) continue;
          cand = nk;
          d = it->second;
          BFOUNDATION* wall = wallAt(nk);
          // A living wall ends the path as soon as the scan meets it, even if a later neighbour
          // would be lower. The size test lets the first step pass a wall beside the start.
          if (!r.ignoreWalls && w.size() > 1 && wall && wall->health() > 0) {
            // The operator is a bitwise xor, so level 1 gives 3 + 1 = 4 copies, level 2 gives 1
            // and level 3 gives 2.
            const int copies = (int(wall->_lvl.Get()) ^ 2) + 1;
            for (int i = 0; i < copies; ++i) w.push_back(w.back());
            answers.push_back({w, wall, false});
            return;
          }
          // The draw is made only when d is below 20, once for each improving neighbour and not
          // once for each step. Changing the order of these tests would shift all later random
          // numbers. The chosen node may be deeper than d, but d keeps the lower value, so the
          // walk still ends.
          if (!r.ignoreWalls && d < 20 && random_.nextDouble() < 0.6) {
            std::vector<int> near;
            const int ax = nk / 1000, ay = nk % 1000;
            for (int a = -3; a <= 3; ++a)
              for (int b = -3; b <= 3; ++b) {
                if (a == 0 || b == 0) continue;
                auto m = f.flood.find((ax + a) * 1000 + ay + b);
                if (on(ax + a, ay + b) && m != f.flood.end() && m->second > 0 && m->second < 20) near.push_back(m->first);
              }
            if (!near.empty()) cand = near[random_.range(0, std::int64_t(near.size()))];
          }
        }
      if (cand < 0) break;
      cx = cand / 1000;
      cy = cand % 1000;
      // The shift is up to 0.2 of a node, or 2 flat units, each way. The x draw must come before
      // the y draw.
      const double jx = random_.rangeReal(-0.2, 0.2), jy = random_.rangeReal(-0.2, 0.2);
      w.push_back(corner(cx + jx, cy + jy));
    }
    if (!r.building) w.push_back(r.target);
    answers.push_back({w, r.building, false});
  }

  RefGrid grid_;
  Random random_;
  std::map<int, Flood> floods_;
  long seq_ = 0;
};

TEST_F(PathingTest, TheBucketQueueMatchesTheWaveLoopWaveForWave) {
  bool stoppedAtWall = false;
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    PATHING::Setup();
    answers.clear();
    Random gen(seed);
    // Costs: building rectangles of every sign, including ones that clamp at 2.
    for (int i = 0; i < 60; ++i) {
      const double fx = double(gen.range(-800, 800)), fy = double(gen.range(-640, 640));
      const int cost = int(gen.range(-30, 400));
      PATHING::Cost(screen(fx, fy), {0, 0, double(gen.range(5, 90)), double(gen.range(5, 90))}, cost);
    }
    // Wall lines long enough that paths cross them: living blocks of every level and ruins,
    // each on its 2 x 2 nodes.
    std::vector<std::unique_ptr<BFOUNDATION>> walls;
    // Odd lines run along x and even ones along y, each with 40 blocks 20 units apart, so 800
    // units long.
    for (int line = 0; line < 14; ++line) {
      const double x0 = double(gen.range(-40, 0) * 20), y0 = double(gen.range(-32, 0) * 20);
      for (int k = 0; k < 40; ++k) {
        walls.push_back(createBuilding(gen.range(0, 4) == 0 ? 18 : 17));
        walls.back()->_lvl.Set(double(gen.range(1, 6)));
        // Blocks 5, 16, 27 and 38 of each line are ruins. They stay registered, but having no
        // health they must not stop a path.
        walls.back()->_health.Set(k % 11 == 5 ? 0 : 50);
        const double fx = x0 + (line % 2 ? 20.0 * k : 0), fy = y0 + (line % 2 ? 0 : 20.0 * k);
        PATHING::Cost(screen(fx, fy), {-10, -10, 40, 40}, 20);
        PATHING::Cost(screen(fx, fy), {0, 0, 20, 20}, 200);
        PATHING::RegisterBuilding(box(fx, fy, 20, 20), walls.back().get(), true);
      }
    }
    RefGrid grid;
    // The costs are read back from the real grid once all costs and walls are in, so the
    // comparison is about the flood and the walk, not about how costs add up.
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        grid.cost[x * 1000 + y] = PATHING::nodeCost(x, y);
        if (BFOUNDATION* b = PATHING::GetBuildingFromISO(PATHING::ToISO({(x - 82) * 10.0, (y - 66) * 10.0})))
          grid.wall[x * 1000 + y] = b;
      }
    std::unique_ptr<BFOUNDATION> named = createBuilding(20);
    // Asked without a walker (the workers' and the planner's way): their spread is cosmetic.
    ReferencePathing ref(grid, cosmeticRandom());

    // Requests: shared targets, both wall modes, named and unnamed, starts inside targets.
    struct Ask {
      Point start;
      Rect target;
      bool ignoreWalls;
      BFOUNDATION* building;
    };
    std::vector<Ask> asks;
    for (int i = 0; i < 9; ++i) {
      const double tx = double(gen.range(-60, 60) * 10), ty = double(gen.range(-50, 50) * 10);
      const double sx = double(gen.range(-75, 75) * 10), sy = double(gen.range(-60, 60) * 10);
      asks.push_back({screen(sx, sy), box(tx, ty, 30, 20), i % 3 == 0, i % 2 ? named.get() : nullptr});
      if (i % 4 == 0) asks.push_back({screen(tx + 5, ty + 5), box(tx, ty, 30, 20), i % 3 == 0, nullptr});
      // This box has the same corner as the first but another size, so it shares that flood
      // instead of seeding its own.
      if (i % 5 == 0) asks.push_back({screen(-sx, -sy), box(tx, ty, 10, 10), i % 3 == 0, named.get()});
    }
    for (const Ask& a : asks) {
      PATHING::GetPath(a.start, a.target, recorder(), a.ignoreWalls, a.building);
      ref.getPath(a.start, a.target, a.ignoreWalls, a.building);
    }

    int wave = 0;
    // The limit keeps a request that is never answered from looping for ever; the count check
    // after the loop then fails.
    while (answers.size() < asks.size() && wave < 5000) {
      PATHING::Tick();
      ref.tick();
      ++wave;
      ASSERT_EQ(answers, ref.answers) << "wave " << wave;
      // Every node the loop reached this wave, with its depth, and no node more.
      for (const ReferencePathing::Found& n : ref.found)
        ASSERT_EQ(PATHING::floodDepth(n.floodKey, n.node), n.depth) << "wave " << wave << " node " << n.node;
      // The loop before proves that each node of the model is present with its depth. Equal counts
      // then prove that the real flood holds no others.
      for (int fk : ref.floodKeys())
        ASSERT_EQ(PATHING::state()._floods.at(fk)->flood->reachedCount(), int(ref.floodOf(fk).size()))
            << "wave " << wave << " flood " << fk;
    }
    for (int fk : ref.floodKeys())
        for (int x = 0; x < kW; ++x)
          for (int y = 0; y < kH; ++y)
            ASSERT_EQ(PATHING::floodDepth(fk, x * 1000 + y), ref.depth(fk, x * 1000 + y)) << "flood " << fk;
    EXPECT_EQ(answers.size(), asks.size());
    // The named building is of type 20, so an answer naming another type can only have stopped at
    // a wall.
    for (const PathAnswer& a : answers) stoppedAtWall |= a.building && a.building->_type != 20;
  }
  EXPECT_TRUE(stoppedAtWall) << "the grids should make some path stop at a wall";
}

}  // namespace
}  // namespace qf
