/*
 * Tells callers whether the shared pending-purchase slot currently holds a value.
 */
#include "yard/BASE.hpp"

namespace qf {

bool BASE::purchasePending() { return _pendingPurchase().has_value(); }

}  // namespace qf
