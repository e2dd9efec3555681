#pragma once
// What the looted yard gives up to an attacker: its stock and deltas, and the pick of the
// resource a blow takes. The attacker's side is ATTACK::Loot.
namespace qf {
namespace harvest {
// The yard loses what an attacker takes; the change goes into the save's deltas.
void takeFromYard(int resource, double amount);
// One of the resources (1 to 4) the yard holds any of, uniformly from the simulation
// stream; 0, drawing nothing, when it holds none.
int pickHeldResource();
}  // namespace harvest
}  // namespace qf
