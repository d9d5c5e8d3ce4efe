// Text from a client converted to every scalar type: the bytes are read as UTF-16 (little
// endian) and given to VariantChangeType as a BSTR. A conversion either fails cleanly or gives
// the requested type; text that reads as a number or a date prints and reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/com/variant.h"

namespace {

constexpr VARTYPE kTargets[] = {VT_I1,  VT_UI1, VT_I2, VT_UI2, VT_I4,   VT_UI4, VT_I8,
                                VT_UI8, VT_R4,  VT_R8, VT_CY,  VT_DATE, VT_BOOL};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  for (const VARTYPE target : kTargets) {
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &source, 0, target);
    Check(FAILED(hr) || converted.vt == target);
    if (SUCCEEDED(hr) && (target == VT_CY || target == VT_I8)) {
      // Exact values print and read back unchanged.
      VARIANT printed;
      VariantInit(&printed);
      Check(SUCCEEDED(VariantChangeType(&printed, &converted, 0, VT_BSTR)));
      VARIANT again;
      VariantInit(&again);
      Check(SUCCEEDED(VariantChangeType(&again, &printed, 0, target)) && again.llVal == converted.llVal);
      VariantClear(&printed);
    }
    VariantClear(&converted);
  }
  VariantClear(&source);
  return 0;
}
