/*
 * Converts item values and times to statement parameters and gathers them into rows. SetValue and
 * SetTimestamp check the ordinal, convert through ToParameter and store the result in a map keyed
 * by ordinal; Take moves the contents out as a LogRow. Since the map is sorted, rows that set the
 * same columns have equal column lists whatever the order of the calls, and CLogRecordset can
 * batch them.
 */
#include "plugins/tablogger/runtime/log_row.h"

#include <cstdint>
#include <utility>

#include "platform/com/bstr.h"
#include "plugins/tablogger/config/data_source_kinds.h"

namespace nx::tablogger {
namespace {

using nx::odbc::Parameter;

constexpr uint32_t kNanosecondsPerMs = 1'000'000;

bool IsDateType(int16_t sqlType) { return (sqlType >= 9 && sqlType <= 11) || (sqlType >= 91 && sqlType <= 93); }
bool IsWholeType(int16_t sqlType) {
  return sqlType == kSqlTinyInt || sqlType == kSqlBigInt || sqlType == kSqlInteger || sqlType == kSqlSmallInt;
}
// Whether a whole number fits a whole column. A tiny integer column may be signed or not,
// depending on the database: it takes either range.
bool FitsWholeType(LONGLONG value, int16_t sqlType) {
  // For a tiny integer, -128 to 255 passes: -1 and 200 both fit, 256 does not. A big integer takes
  // the default branch, as a LONGLONG cannot exceed it.
  switch (sqlType) {
    case kSqlTinyInt:
      return value >= INT8_MIN && value <= UINT8_MAX;
    case kSqlSmallInt:
      return value >= INT16_MIN && value <= INT16_MAX;
    case kSqlInteger:
      return value >= INT32_MIN && value <= INT32_MAX;
    default:
      return true;
  }
}
bool IsRealType(int16_t sqlType) {
  // The integer and small integer codes lie inside this numeric range of codes, so they are taken
  // out by name.
  return sqlType >= kSqlNumeric && sqlType <= kSqlDouble && sqlType != kSqlInteger && sqlType != kSqlSmallInt;
}

// The value as another VARIANT type; false when it does not convert.
bool Convert(const VARIANT& value, VARTYPE type, VARIANT& converted, USHORT flags = 0) {
  // Leaves a valid empty VARIANT even when the conversion fails, so that ToParameter can clear it
  // on every path.
  VariantInit(&converted);
  return SUCCEEDED(VariantChangeType(&converted, &value, flags, type));
}

nx::odbc::Timestamp ToTimestamp(const SYSTEMTIME& time) {
  // The fraction is in nanoseconds: 250 ms becomes 250,000,000.
  return {static_cast<int16_t>(time.wYear),      time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
          time.wMilliseconds * kNanosecondsPerMs};
}

}  // namespace

bool ToParameter(const VARIANT& value, int16_t sqlType, Parameter& parameter) {
  // Reset before anything else, so a failed conversion leaves an empty parameter and not the
  // caller's old one.
  parameter = {};
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return true;
  VARIANT converted;
  bool ok = false;
  if (sqlType == kSqlBit) {
    ok = Convert(value, VT_BOOL, converted);
    if (ok) parameter = Parameter::OfBit(converted.boolVal != 0);
  } else if (IsWholeType(sqlType)) {
    // The range is checked only after the conversion succeeded, since llVal holds no number before
    // that.
    ok = Convert(value, VT_I8, converted) && FitsWholeType(converted.llVal, sqlType);
    if (ok) parameter = Parameter::OfInteger(converted.llVal);
  } else if (IsRealType(sqlType)) {
    ok = Convert(value, VT_R8, converted);
    if (ok) parameter = Parameter::OfDouble(converted.dblVal);
  } else if (IsDateType(sqlType)) {
    SYSTEMTIME time{};
    ok = Convert(value, VT_DATE, converted) && nx::win::OleDateToSystemTime(converted.date, 1, time);
    if (ok) parameter = Parameter::OfTimestamp(ToTimestamp(time));
  } else {
    // VARIANT_ALPHABOOL makes a Boolean into the words True or False instead of a number.
    ok = Convert(value, VT_BSTR, converted, VARIANT_ALPHABOOL);
    if (ok) parameter = Parameter::OfText(std::u16string(converted.bstrVal, SysStringLen(converted.bstrVal)));
  }
  // Frees the converted string, which is why the text above was first copied into a
  // std::u16string.
  VariantClear(&converted);
  return ok;
}

Parameter ToParameter(const FILETIME& time) {
  SYSTEMTIME calendar{};
  // A time that has no calendar form gives an empty parameter, so SetTimestamp still sets the
  // column, to NULL.
  if (!FileTimeToSystemTime(&time, &calendar)) return {};
  return Parameter::OfTimestamp(ToTimestamp(calendar));
}

LogRowBuilder::SetResult LogRowBuilder::SetValue(int32_t ordinal, const VARIANT& value, int16_t sqlType) {
  if (!HasColumn(ordinal)) return SetResult::kNoColumn;
  Parameter parameter;
  if (!ToParameter(value, sqlType, parameter)) return SetResult::kNotConverted;
  // Setting a column twice in one row keeps the later value.
  m_record[ordinal] = std::move(parameter);
  return SetResult::kSet;
}

bool LogRowBuilder::SetTimestamp(int32_t ordinal, const FILETIME& time) {
  if (!HasColumn(ordinal)) return false;
  m_record[ordinal] = ToParameter(time);
  return true;
}

LogRow LogRowBuilder::Take() {
  LogRow row;
  row.columns.reserve(m_record.size());
  row.values.reserve(m_record.size());
  // Walks the ordinals upwards, so columns set as 4 and then 1 come out as 1, 4, with each value
  // at the same index as its column.
  for (auto& [ordinal, value] : m_record) {
    row.columns.push_back(ordinal);
    row.values.push_back(std::move(value));
  }
  // Moving the values out leaves their entries in the map; without this the next row would repeat
  // these columns.
  m_record.clear();
  return row;
}

}  // namespace nx::tablogger
