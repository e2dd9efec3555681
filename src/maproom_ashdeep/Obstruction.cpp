/*
 * Passes the obstacle areas on to the first map's register and keeps the reserved areas in its own
 * list, one per game context. An area registered as reserved enters both, so after a Clear it is
 * still listed as reserved but no longer blocks a point.
 */
#include "maproom_ashdeep/Obstruction.hpp"

#include "maproom/Obstruction.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom_ashdeep {

namespace {
struct Kept {
  std::vector<Rect> reserved = {Rect{196, 771, 209, 184}, Rect{605, 478, 186, 174}, Rect{917, 1137, 191, 162},
                                Rect{1238, 1084, 198, 174}};
};
Kept& kept() { return GameContext::current().service<Kept>(); }
}  // namespace

// The order matters, since the index is the remainder of the base id: base 23 takes entry 3, (145,
// 890). Reordering the entries would move the tribes.
const std::array<Point, 10> Obstruction::Slots = {Point{350, 320},  Point{170, 610},  Point{670, 540}, Point{145, 890},
                                                  Point{570, 1000}, Point{1060, 340}, Point{1400, 1000},
                                                  Point{1100, 600}, Point{1500, 580}, Point{1220, 800}};

const std::vector<Rect>& Obstruction::Obstructions() { return maproom::Obstruction::Obstructions(); }
const std::vector<Rect>& Obstruction::Reserved() { return kept().reserved; }
void Obstruction::Clear() { maproom::Obstruction::Clear(); }

void Obstruction::Register(const Rect& area, bool reserved) {
  maproom::Obstruction::Register(area);
  if (reserved) kept().reserved.push_back(area);
}

bool Obstruction::pointIsBlocked(double x, double y) { return maproom::Obstruction::pointIsBlocked(x, y); }

}  // namespace qf::maproom_ashdeep
