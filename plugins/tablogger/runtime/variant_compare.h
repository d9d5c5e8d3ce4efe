// Whether a new value of a logged item differs from the stored one: another VARIANT type,
// another Boolean, a string of another length or content, a number or any array element
// that differs.
#pragma once

#include "platform/com/variant.h"

namespace nx::tablogger {

bool VariantsDiffer(const VARIANT& a, const VARIANT& b);

}  // namespace nx::tablogger
