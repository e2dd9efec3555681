// Opening the simulated yard.
#include "yard/BASE.hpp"

namespace qf {

void BASE::ProcessD() {}

}  // namespace qf
