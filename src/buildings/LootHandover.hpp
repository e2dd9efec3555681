#pragma once
// Handing loot to the running attack: the attack's loot and its pending changes grow, and a
// loot from a building shows its parcel and number while the yard is drawn.
namespace qf {
class BFOUNDATION;
namespace harvest {
// Stand-in until the attack's own loot step (attacker bonus and credit) exists.
void attackLoot(int resource, double amount, BFOUNDATION* source, bool particles);
// The yard loses what an attacker takes; the change goes into the save's deltas.
void takeFromYard(int resource, double amount);
// One of the resources (1 to 4) the yard holds any of, uniformly from the simulation
// stream; 0, drawing nothing, when it holds none.
int pickHeldResource();
}  // namespace harvest
}  // namespace qf
