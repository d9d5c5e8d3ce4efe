// Writes of a Float and of a text to a tag as a client hands them to the server, which passes
// them to the driver with the client's write handle.
#pragma once

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_tag.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"

namespace nx::driver_test {

// Whether the driver took the write.
inline bool WriteFloat(DriverHost& host, FakeTag& tag, float value, DWORD handle) {
  VARIANT v{};
  v.vt = VT_R4;
  v.fltVal = value;
  return host.WriteValue(tag, v, handle);
}

inline bool WriteText(DriverHost& host, FakeTag& tag, const char16_t* text, DWORD handle) {
  VARIANT v{};
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  const bool posted = host.WriteValue(tag, v, handle);
  VariantClear(&v);
  return posted;
}

}  // namespace nx::driver_test
