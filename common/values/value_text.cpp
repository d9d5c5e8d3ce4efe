#include "common/values/value_text.h"

#include "common/values/value_storage.h"

namespace nx::values {
namespace {

void DateToText(DATE date, CString& result) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) {
    result.Empty();
    return;
  }
  result.Format(u"%04d-%02d-%02dT%02d:%02d:%02d.%03d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                time.wSecond, time.wMilliseconds);
}

}  // namespace

void ValueToText(const VARIANT& value, CString& result) {
  if (IsArrayValue(value.vt)) {
    if (const CArrayDescriptor* array = ArrayOf(value)) {
      array->ToText(result, value.vt);
    } else {
      result.Empty();
    }
    return;
  }
  switch (value.vt) {
    case VT_I1:
      result.Format(u"%d", static_cast<int>(static_cast<signed char>(value.cVal)));
      break;
    case VT_I2:
      result.Format(u"%d", value.iVal);
      break;
    case VT_I4:
      result.Format(u"%d", value.lVal);
      break;
    case VT_UI1:
      result.Format(u"%u", value.bVal);
      break;
    case VT_UI2:
      result.Format(u"%u", value.uiVal);
      break;
    case VT_UI4:
      result.Format(u"%u", value.ulVal);
      break;
    case VT_R4:
      result.Format(u"%G", static_cast<double>(value.fltVal));
      break;
    case VT_R8:
      result.Format(u"%G", value.dblVal);
      break;
    case VT_BOOL:
      result.Format(u"%d", value.boolVal == VARIANT_TRUE ? 1 : 0);
      break;
    case VT_DATE:
      DateToText(value.date, result);
      break;
    case VT_BSTR:
      result = value.bstrVal;
      break;
    default:
      break;
  }
}

DATE FileTimeToDate(const FILETIME& fileTime) {
  if (fileTime.dwLowDateTime == 0 && fileTime.dwHighDateTime == 0) return 0.0;
  SYSTEMTIME time{};
  DATE date = 0.0;
  if (!FileTimeToSystemTime(&fileTime, &time) || !SystemTimeToVariantTime(&time, &date)) return 0.0;
  return date;
}

}  // namespace nx::values
