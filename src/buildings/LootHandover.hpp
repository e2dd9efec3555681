#pragma once
// Handing loot to the running attack: the attack's loot and its pending changes grow, and a
// loot from a building shows its parcel and number while the yard is drawn.
namespace qf {
class BFOUNDATION;
namespace harvest {
// Stand-in until the attack's own loot step (attacker bonus and credit) exists.
void attackLoot(int resource, double amount, BFOUNDATION* source, bool particles);
}  // namespace harvest
}  // namespace qf
