/*
 * Keeps the blocked rectangles and a change counter in one record per game context, which the
 * static methods share.
 */
#include "maproom/Obstruction.hpp"

#include "shell/GameContext.hpp"

namespace qf::maproom {

namespace {
struct Register {
  std::vector<Rect> areas;
  std::uint64_t version = 0;
};
Register& reg() { return GameContext::current().service<Register>(); }
}  // namespace

const std::array<Rect, 4> Obstruction::Reserved = {
    Rect{196, 771, 209, 184}, Rect{605, 478, 186, 174}, Rect{917, 1137, 191, 162}, Rect{1238, 1084, 198, 174}};

const std::vector<Rect>& Obstruction::Obstructions() { return reg().areas; }

void Obstruction::Clear() {
  reg().areas.clear();
  // Counts on rather than restarting, so a cache filled before the Clear sees a different number.
  ++reg().version;
}

void Obstruction::Register(const Rect& area) {
  reg().areas.push_back(area);
  ++reg().version;
}

bool Obstruction::pointIsBlocked(double x, double y) {
  for (const Rect& r : reg().areas)
    if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) return true;
  return false;
}

std::uint64_t Obstruction::version() { return reg().version; }

}  // namespace qf::maproom
