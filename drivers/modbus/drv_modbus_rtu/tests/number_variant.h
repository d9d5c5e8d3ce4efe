// The value a client writes: `value` converted to a VARIANT of `type`.
#pragma once

#include "platform/com/variant.h"

namespace modbus_rtu_test {

inline VARIANT NumberVariant(VARTYPE type, double value) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_R8;
  number.dblVal = value;
  VARIANT typed;
  VariantInit(&typed);
  VariantChangeType(&typed, &number, 0, type);
  return typed;
}

}  // namespace modbus_rtu_test
