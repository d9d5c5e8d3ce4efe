// Whether a new value of an OPC item counts as a change against the value last reported, under
// the item's percent deadband (a fraction: 10 % is 0.1) and its engineering range.
//
// Numbers change when they differ by more than (high - low) x deadband; VT_R8 values compare
// their difference scaled to the range with the deadband. A range that is empty, reversed, not
// finite or as wide as a floating point type's own limits is no engineering range: the
// deadband is then not applied and any difference is a change. Reals differ also when only
// their bit patterns differ (+0 and -0, NaN). Arrays of numbers are compared element by element
// (all dimensions); arrays of different shapes are changed.
#pragma once

#include "platform/com/variant.h"

namespace nx::opc {

bool ExceedsDeadband(const VARIANT& value, const VARIANT& current, double deadband, double low, double high);

}  // namespace nx::opc
