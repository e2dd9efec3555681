#include "ai/PLANNER.hpp"

#include "ai/WMATTACK.hpp"

namespace qf {

// Until the tribe planners land no class is known: the scheduler then plans nothing.
std::shared_ptr<IPROCESS> CreatePlanner(const std::string&) { return nullptr; }

double WMATTACK::dpsAtPoint(const Solution&, const Point&) { return 0; }

}  // namespace qf
