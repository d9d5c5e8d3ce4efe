// A write of a number to a tag as the server hands it to a driver: the number changed to the
// tag's variant type first.
#pragma once

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_tag.h"
#include "platform/com/variant.h"

namespace nx::driver_test {

// Whether the driver took the write.
inline bool WriteNumber(DriverHost& host, FakeTag& tag, VARTYPE type, LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  VARIANT typed;
  VariantInit(&typed);
  VariantChangeType(&typed, &value, 0, type);
  const bool queued = host.Entry().WriteTag(&tag, &typed, 1) != 0;
  VariantClear(&typed);
  return queued;
}

}  // namespace nx::driver_test
