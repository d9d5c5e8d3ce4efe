// The engineering range that a client item of an unscaled tag reports: the range of its
// client data type.
#pragma once

#include "common/values/datatype.h"

namespace nx::project {

struct EngineeringRange {
  double low;
  double high;
};

// The range of the data type: the integer types their whole range (BCD as Word, LBCD as
// DWord), Float and Double from their lowest to their highest value. False for the types
// that have no range (Default, String, Boolean, Date and the array types).
bool EngineeringRangeOf(DATATYPE type, EngineeringRange& range);

}  // namespace nx::project
