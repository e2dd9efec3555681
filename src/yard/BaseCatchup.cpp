// The catch-up simulation of the offline time.
#include "yard/BASE.hpp"

namespace qf {

void BASE::Process() {}
void BASE::ProcessB() {}
void BASE::ProcessC(std::int64_t) {}

}  // namespace qf
