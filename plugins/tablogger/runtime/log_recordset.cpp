#include "plugins/tablogger/runtime/log_recordset.h"

#include <cstdint>
#include <utility>

#include "common/odbc/connect_string.h"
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
  return sqlType >= kSqlNumeric && sqlType <= kSqlDouble && sqlType != kSqlInteger && sqlType != kSqlSmallInt;
}

// The value as another VARIANT type; false when it does not convert.
bool Convert(const VARIANT& value, VARTYPE type, VARIANT& converted, USHORT flags = 0) {
  VariantInit(&converted);
  return SUCCEEDED(VariantChangeType(&converted, &value, flags, type));
}

nx::odbc::Timestamp ToTimestamp(const SYSTEMTIME& time) {
  return {static_cast<int16_t>(time.wYear),      time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
          time.wMilliseconds * kNanosecondsPerMs};
}

}  // namespace

bool ToParameter(const VARIANT& value, int16_t sqlType, Parameter& parameter) {
  parameter = {};
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return true;
  VARIANT converted;
  bool ok = false;
  if (sqlType == kSqlBit) {
    ok = Convert(value, VT_BOOL, converted);
    if (ok) parameter = Parameter::OfBit(converted.boolVal != 0);
  } else if (IsWholeType(sqlType)) {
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
    ok = Convert(value, VT_BSTR, converted, VARIANT_ALPHABOOL);
    if (ok) parameter = Parameter::OfText(std::u16string(converted.bstrVal, SysStringLen(converted.bstrVal)));
  }
  VariantClear(&converted);
  return ok;
}

Parameter ToParameter(const FILETIME& time) {
  SYSTEMTIME calendar{};
  if (!FileTimeToSystemTime(&time, &calendar)) return {};
  return Parameter::OfTimestamp(ToTimestamp(calendar));
}

CLogRecordset::CLogRecordset(nx::odbc::Connection& connection, std::u16string table,
                             std::vector<std::u16string> columns, std::u16string quote)
    : m_connection(connection), m_table(std::move(table)), m_columns(std::move(columns)), m_quote(std::move(quote)) {}

bool CLogRecordset::Quoted(const std::u16string& name, bool qualified, std::u16string& quoted) {
  const auto result =
      qualified ? nx::odbc::QuoteQualifiedName(name, m_quote) : nx::odbc::QuoteIdentifier(name, m_quote);
  if (!result.has_value()) {
    m_lastError = u"The name [" + name + u"] cannot be used as a table or column name";
    return false;
  }
  quoted = *result;
  return true;
}

bool CLogRecordset::Open() {
  Close();
  std::u16string table;
  if (!Quoted(m_table, true, table)) return false;
  nx::odbc::Statement describe(m_connection);
  if (!describe.ExecuteDirect(u"SELECT * FROM " + table + u" WHERE 1=0")) {
    m_lastError = describe.LastError();
    return false;
  }
  describe.CloseCursor();
  m_open = true;
  return true;
}

void CLogRecordset::Close() {
  m_insert.reset();
  m_preparedColumns.clear();
  m_record.clear();
  m_open = false;
}

bool CLogRecordset::CanAppend() { return !m_connection.IsReadOnly(); }

void CLogRecordset::AddNew() { m_record.clear(); }

CLogRecordset::SetResult CLogRecordset::SetValue(int32_t ordinal, const VARIANT& value, int16_t sqlType) {
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= m_columns.size()) return SetResult::kNoColumn;
  Parameter parameter;
  if (!ToParameter(value, sqlType, parameter)) return SetResult::kNotConverted;
  m_record[ordinal] = std::move(parameter);
  return SetResult::kSet;
}

bool CLogRecordset::SetTimestamp(int32_t ordinal, const FILETIME& time) {
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= m_columns.size()) return false;
  m_record[ordinal] = ToParameter(time);
  return true;
}

bool CLogRecordset::Update() {
  if (!m_open) {
    m_lastError = u"The recordset is not open";
    return false;
  }
  if (m_record.empty()) return true;
  std::vector<int32_t> columns;
  std::vector<Parameter> values;
  for (auto& [ordinal, value] : m_record) {
    columns.push_back(ordinal);
    values.push_back(std::move(value));
  }
  m_record.clear();
  if (m_insert == nullptr || columns != m_preparedColumns) {
    std::u16string table;
    if (!Quoted(m_table, true, table)) return false;
    std::u16string names;
    std::u16string markers;
    for (const int32_t ordinal : columns) {
      std::u16string name;
      if (!Quoted(m_columns[static_cast<size_t>(ordinal)], false, name)) return false;
      names += (names.empty() ? u"" : u", ") + name;
      markers += markers.empty() ? u"?" : u", ?";
    }
    auto insert = std::make_unique<nx::odbc::Statement>(m_connection);
    if (!insert->Prepare(u"INSERT INTO " + table + u" (" + names + u") VALUES (" + markers + u")")) {
      m_lastError = insert->LastError();
      return false;
    }
    m_insert = std::move(insert);
    m_preparedColumns = columns;
  }
  if (m_insert->Execute(values)) return true;
  m_lastError = m_insert->LastError();
  return false;
}

}  // namespace nx::tablogger
