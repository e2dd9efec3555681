#include "ai/ATTACK.hpp"

namespace qf {

void ATTACK::ResetResult() { _logOpen() = false; }

void ATTACK::ShowLog() { EndB(); }

void ATTACK::ShowTaunt() {}

void ATTACK::ShowComplete() { EndB(); }

void ATTACK::EndB() {}

void ATTACK::EndBForMapRoom3() {}

double ATTACK::CalculateBaseDamagePercent(double) { return 0; }

void ATTACK::WellDefended(bool, const std::string&) {}

void ATTACK::PoorDefense() {}

}  // namespace qf
