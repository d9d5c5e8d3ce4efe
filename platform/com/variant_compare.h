// Whether two values differ: another VARIANT type, another Boolean, a string of another length
// or content, a number or any array element that differs (a new value against a stored one).
#pragma once

#include "platform/com/variant.h"

namespace nx::com {

bool VariantsDiffer(const VARIANT& a, const VARIANT& b);

}  // namespace nx::com
