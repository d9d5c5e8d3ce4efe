/*
 * Turns an item's VARIANT, time stamp and quality into the text the client shows, and typed text
 * back into a VARIANT. ValueText sends arrays to ArrayText, which comes back to ValueText for each
 * element, and dates to TimestampText; the other types go through OLE Automation's conversion to a
 * string. What cannot be converted becomes an empty text and not an error. No state is kept
 * between calls, and the tables of quality names are constant.
 */
#include "tools/opctarvel/core/value_text.h"

#include <cstdio>

#include "platform/opc/opc_types.h"
#include "platform/text/utf.h"
#include "platform/win/time.h"
#include "tools/dxclient/core/value_names.h"

namespace nx::opctarvel {
namespace {

// The element at `index` of a one-dimensional array, as text.
std::u16string ElementText(SAFEARRAY* array, VARTYPE elementType, LONG index) {
  VARIANT element;
  VariantInit(&element);
  // The element is written over the union that the number and string members share. The type is
  // set only afterwards, so after a failed read the VARIANT still counts as empty and owns
  // nothing.
  if (FAILED(SafeArrayGetElement(array, &index, &element.llVal))) return {};
  element.vt = elementType;
  std::u16string text = ValueText(element);
  // SafeArrayGetElement hands out a copy of a string element, and this frees it.
  VariantClear(&element);
  return text;
}

std::u16string ArrayText(const VARIANT& value) {
  SAFEARRAY* array = value.parray;
  LONG lower = 0;
  LONG upper = -1;
  // Only arrays of one dimension are written; others, and a null array, give an empty text without
  // braces.
  if (array == nullptr || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return {};
  }
  // Taking the flag away leaves the type of the elements: VT_ARRAY | VT_I4 becomes VT_I4.
  const auto elementType = static_cast<VARTYPE>(value.vt & ~VT_ARRAY);
  std::u16string text = u"{";
  // Both bounds are inclusive, and the lower one need not be 0. An array without elements has its
  // upper bound one below the lower, so the loop is skipped and the text is "{}".
  for (LONG i = lower; i <= upper; ++i) {
    if (i != lower) text += u", ";
    text += ElementText(array, elementType, i);
  }
  return text + u"}";
}

struct QualityName {
  WORD status;  // quality and sub-status bits
  const char16_t* text;
};

// Holds the status without the limit bits, which QualityText cuts off before it searches. The
// plain qualities must stay in the table, since the fallback looks for them.
constexpr QualityName kQualityNames[] = {
    {OPC_QUALITY_BAD, u"Bad"},
    {OPC_QUALITY_CONFIG_ERROR, u"Bad: Configuration Error"},
    {OPC_QUALITY_NOT_CONNECTED, u"Bad: Not Connected"},
    {OPC_QUALITY_DEVICE_FAILURE, u"Bad: Device Failure"},
    {OPC_QUALITY_SENSOR_FAILURE, u"Bad: Sensor Failure"},
    {OPC_QUALITY_LAST_KNOWN, u"Bad: Last Known Value"},
    {OPC_QUALITY_COMM_FAILURE, u"Bad: Comm Failure"},
    {OPC_QUALITY_OUT_OF_SERVICE, u"Bad: Out of Service"},
    {OPC_QUALITY_WAITING_FOR_INITIAL_DATA, u"Bad: Waiting for Initial Data"},
    {OPC_QUALITY_UNCERTAIN, u"Uncertain"},
    {OPC_QUALITY_LAST_USABLE, u"Uncertain: Last Usable Value"},
    {OPC_QUALITY_SENSOR_CAL, u"Uncertain: Sensor Not Accurate"},
    {OPC_QUALITY_EGU_EXCEEDED, u"Uncertain: EU Units Exceeded"},
    {OPC_QUALITY_SUB_NORMAL, u"Uncertain: Sub-Normal"},
    {OPC_QUALITY_GOOD, u"Good"},
    {OPC_QUALITY_LOCAL_OVERRIDE, u"Good: Local Override"},
};

// Indexed by the two limit bits, so the order is fixed: none, low, high, constant.
constexpr const char16_t* kLimitNames[] = {u"", u" (Low)", u" (High)", u" (Constant)"};

}  // namespace

std::u16string ValueText(const VARIANT& value) {
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return {};
  // Arrays and dates are taken out before the general conversion below, which would not give the
  // forms wanted here.
  if ((value.vt & VT_ARRAY) != 0) return ArrayText(value);
  if (value.vt == VT_DATE) {
    // In the time stamps' own form, so that the item's time stamp property reads as the
    // list's Time Stamp column.
    FILETIME time{};
    return nx::win::OleDateToFileTime(value.date, time) ? TimestampText(time) : std::u16string();
  }
  VARIANT text;
  VariantInit(&text);
  // VARIANT_ALPHABOOL makes a Boolean read "True" or "False" instead of a number.
  if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR)) || text.vt != VT_BSTR) {
    VariantClear(&text);
    return {};
  }
  // A null BSTR is a valid empty string, but no pointer to build a string from.
  std::u16string result = text.bstrVal != nullptr ? std::u16string(text.bstrVal) : std::u16string();
  VariantClear(&text);
  return result;
}

std::u16string TypeText(VARTYPE type) { return dxclient::GetVariantTypeName(type); }

std::u16string TimestampText(const FILETIME& time) {
  SYSTEMTIME parts{};
  // A zero FILETIME would otherwise be shown as a date in the year 1601.
  if ((time.dwLowDateTime == 0 && time.dwHighDateTime == 0) || !FileTimeToSystemTime(&time, &parts)) return {};
  // Seven fields of at most five digits and six separators make 41 characters, so the text fits
  // whatever the parts hold.
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", parts.wYear, parts.wMonth, parts.wDay,
                parts.wHour, parts.wMinute, parts.wSecond, parts.wMilliseconds);
  return text::Utf8ToUtf16(text);
}

std::u16string QualityText(WORD quality) {
  // Drops the limit bits and whatever lies above the low byte. For 0x0B this leaves 0x08, "Bad:
  // Not Connected", and the limit bits, 3, add " (Constant)".
  const WORD status = quality & OPC_STATUS_MASK;
  std::u16string text;
  for (const QualityName& name : kQualityNames) {
    if (name.status == status) text = name.text;
  }
  if (text.empty()) {
    // A sub-status the client does not name: the quality's name alone.
    for (const QualityName& name : kQualityNames) {
      if (name.status == (quality & OPC_QUALITY_MASK)) text = name.text;
    }
  }
  return text + kLimitNames[quality & OPC_LIMIT_MASK];
}

std::u16string ErrorCodeText(HRESULT error) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error));
  return text::Utf8ToUtf16(code);
}

// The value must be an initialized VARIANT, because what it holds is released first.
bool ParseValue(const std::u16string& text, VARTYPE type, VARIANT& value) {
  VariantClear(&value);
  if ((type & VT_ARRAY) != 0) return false;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // The conversion also checks the range: "65536" as VT_UI2 fails with an overflow. An item
  // without a type of its own, VT_EMPTY, gets the text as a string.
  const HRESULT changed = VariantChangeType(&value, &source, 0, type == VT_EMPTY ? VT_BSTR : type);
  VariantClear(&source);
  if (FAILED(changed)) {
    VariantClear(&value);
    return false;
  }
  return true;
}

}  // namespace nx::opctarvel
