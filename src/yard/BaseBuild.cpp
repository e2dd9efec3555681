// Building the yard from the load reply's records.
#include "yard/BASE.hpp"

namespace qf {

void BASE::Build() {}

}  // namespace qf
