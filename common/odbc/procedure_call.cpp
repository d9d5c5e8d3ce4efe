/*
 * Turns a stored procedure's name into a list of typed parameters, and that list into one executed
 * ODBC call. ReadProcedureParameters fills the list from the catalogue; a caller sets the input
 * values in it and hands it to CallProcedure, which binds the storage inside the list, sends an
 * ODBC call escape and leaves the results in the same list. BindingOf decides which storage member
 * serves an SQL type, and binding as well as reading back go by it. Timestamps alone take a detour
 * through a separate array of ODBC structures.
 */
#include "common/odbc/procedure_call.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "common/odbc/connect_string.h"
#include "common/odbc/diagnostics.h"
#include "common/odbc/handles.h"
#include "platform/text/numbers.h"

namespace nx::odbc {
namespace {

using detail::EqualNoCase;
using detail::Ok;

// What SQLBindParameter and SQLBindCol need to know about one value; a null buffer means that the
// type cannot be bound.
struct CBinding {
  SQLSMALLINT cType;
  SQLPOINTER buffer;
  SQLLEN bytes;
};

// The buffer is a member of the parameter itself, or `stamp` for date and time types, so both must
// stay where they are until the driver has executed and fetched. The sizes are in bytes: text
// offers 256 characters of two bytes, 512 in all, terminator included.
CBinding BufferOf(ProcedureParameter& parameter, SQL_TIMESTAMP_STRUCT& stamp) {
  switch (BindingOf(parameter.sqlType)) {
    case Binding::kInteger:
      return {SQL_C_SLONG, &parameter.integer, 4};
    case Binding::kReal:
      return {SQL_C_DOUBLE, &parameter.real, 8};
    case Binding::kSingle:
      return {SQL_C_FLOAT, &parameter.single, 4};
    case Binding::kStamp:
      return {SQL_C_TIMESTAMP, &stamp, sizeof stamp};
    case Binding::kBit:
      return {SQL_C_BIT, &parameter.integer, 4};
    case Binding::kTiny:
      return {SQL_C_STINYINT, &parameter.tiny, 1};
    case Binding::kBig:
      return {SQL_C_SBIGINT, &parameter.big, 8};
    case Binding::kText:
      return {SQL_C_WCHAR, parameter.text.data(), static_cast<SQLLEN>(parameter.text.size() * sizeof(char16_t))};
    case Binding::kNone:
      break;
  }
  return {0, nullptr, 0};
}

// A plain name, or plain names joined by '.'.
bool IsPlainName(const std::u16string& name) {
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find(u'.', start);
    // The name goes into the call text unquoted, so one refused part refuses the whole name. On
    // the last part `dot` is npos, and substr cuts the oversized count at the end of the name.
    if (!QuoteIdentifier(name.substr(start, dot - start), u"")) return false;
    if (dot == std::u16string::npos) return true;
    start = dot + 1;
  }
}

SQL_TIMESTAMP_STRUCT ToOdbc(const Timestamp& stamp) {
  return {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second, stamp.fraction};
}

Timestamp FromOdbc(const SQL_TIMESTAMP_STRUCT& stamp) {
  return {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second, stamp.fraction};
}

// A timestamp with no field set is sent as the current UTC time.
Timestamp OrNow(const Timestamp& stamp) {
  // A parameter's default stamp, 1899-12-30, has fields set and is sent as it is; only a stamp
  // cleared to zeros turns into the current time.
  if (stamp.year != 0 || stamp.month != 0 || stamp.day != 0 || stamp.hour != 0 || stamp.minute != 0 ||
      stamp.second != 0 || stamp.fraction != 0)
    return stamp;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // A tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
  return {static_cast<int16_t>(utc.tm_year + 1900),
          static_cast<uint16_t>(utc.tm_mon + 1),
          static_cast<uint16_t>(utc.tm_mday),
          static_cast<uint16_t>(utc.tm_hour),
          static_cast<uint16_t>(utc.tm_min),
          static_cast<uint16_t>(utc.tm_sec),
          0};
}

CallOutcome Outcome(CallOutcome::Step step, std::u16string diagnostic = {}, std::u16string parameter = {},
                    int16_t sqlType = 0) {
  CallOutcome outcome;
  outcome.step = step;
  outcome.diagnostic = std::move(diagnostic);
  outcome.parameter = std::move(parameter);
  outcome.sqlType = sqlType;
  return outcome;
}

std::u16string NameOfUnnamed(SQLSMALLINT kind, int place) {
  // An unnamed return value followed by two unnamed inputs gives RETURN_VALUE, PARAMETER_1 and
  // PARAMETER_2.
  if (kind == ProcedureParameter::kReturnValue) return kUnnamedReturnValue;
  return kUnnamedParameterPrefix + nx::text::IntegerToText(place);
}

// Every statement of a call is bounded by the connection's query time-out.
void BoundTimeout(SQLHSTMT statement, const Connection& connection) {
  // ODBC takes this integer attribute in the pointer argument itself, so the number is cast and
  // not its address passed. The result is not checked: the statement is used even if the driver
  // refuses the attribute.
  SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                 reinterpret_cast<SQLPOINTER>(uintptr_t{connection.GetQueryTimeout()}), 0);
}

// Whether a catalogue row's procedure name is the asked one; a data source that numbers
// the versions of a procedure reports it as "name;1".
bool IsProcedureNamed(const std::u16string& reported, const std::u16string& name) {
  if (reported.size() < name.size() || !EqualNoCase(reported.substr(0, name.size()), name)) return false;
  if (reported.size() == name.size()) return true;
  // Asked for "calc", the rows "CALC" and "calc;2" pass, while "calc2", "calc;" and "calc;2a" do
  // not. "calc;" needs the size test, because all_of is true for an empty range.
  return reported[name.size()] == u';' && reported.size() > name.size() + 1 &&
         std::all_of(reported.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1, reported.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

Binding BindingOf(int16_t sqlType) {
  switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
      return Binding::kInteger;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return Binding::kReal;
    case SQL_REAL:
      return Binding::kSingle;
    case SQL_DATETIME:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
      return Binding::kStamp;
    case SQL_BIT:
      return Binding::kBit;
    case SQL_TINYINT:
      return Binding::kTiny;
    case SQL_BIGINT:
      return Binding::kBig;
    // The unknown type 0 and the binary types lie inside the range tested under default, so they
    // have to be taken out before it.
    case 0:
    case SQL_LONGVARBINARY:
    case SQL_VARBINARY:
    case SQL_BINARY:
      return Binding::kNone;
    default:
      // The range runs from -10 to 12. After the cases above it leaves the character types
      // together with NUMERIC and DECIMAL, which therefore travel as text. A type outside it, such
      // as SQL_GUID (-11), has no binding, and CallProcedure refuses the parameter.
      return sqlType >= SQL_WLONGVARCHAR && sqlType <= SQL_VARCHAR ? Binding::kText : Binding::kNone;
  }
}

bool ReadProcedureParameters(Connection& connection, const std::u16string& procedure,
                             std::vector<ProcedureParameter>& parameters, std::u16string& error) {
  // The list is emptied first, so a true result with an empty list means that no catalogue row
  // matched: the procedure is unknown or has no parameters.
  parameters.clear();
  detail::Handle statement(SQL_HANDLE_STMT, connection.NativeHandle());
  if (!statement) {
    error = ErrorText(HandleType::Connection, connection.NativeHandle());
    return false;
  }
  BoundTimeout(statement.get(), connection);
  const QualifiedName asked = SplitQualifiedName(procedure);
  detail::WideArgument catalogArgument(asked.catalog);
  detail::WideArgument schemaArgument(asked.schema);
  detail::WideArgument nameArgument(asked.name);
  // The catalogue takes the schema and the name as patterns, in which '_' and '%' match
  // other characters: a row counts only when it names the asked procedure itself.
  std::array<std::array<SQLWCHAR, 256>, 4> names{};  // catalogue, schema, procedure, parameter
  SQLSMALLINT kind = 0;
  SQLSMALLINT type = 0;
  SQLLEN lengths[6] = {};
  const auto bindName = [&](SQLUSMALLINT column, std::array<SQLWCHAR, 256>& buffer, SQLLEN& length) {
    return Ok(SQLBindCol(statement.get(), column, SQL_C_WCHAR, buffer.data(), sizeof buffer, &length));
  };
  // An empty catalogue or schema goes in as a null pointer, which does not restrict the search; an
  // empty string would ask for procedures that have none. ODBC fixes the column numbers:
  // catalogue, schema, procedure, parameter name, parameter kind and data type are 1 to 6.
  if (!Ok(SQLProcedureColumnsW(statement.get(), asked.catalog.empty() ? nullptr : catalogArgument.data(),
                               catalogArgument.length(), asked.schema.empty() ? nullptr : schemaArgument.data(),
                               schemaArgument.length(), nameArgument.data(), nameArgument.length(), nullptr, 0)) ||
      !bindName(1, names[0], lengths[0]) || !bindName(2, names[1], lengths[1]) || !bindName(3, names[2], lengths[2]) ||
      !bindName(4, names[3], lengths[3]) || !Ok(SQLBindCol(statement.get(), 5, SQL_C_SSHORT, &kind, 0, &lengths[4])) ||
      !Ok(SQLBindCol(statement.get(), 6, SQL_C_SSHORT, &type, 0, &lengths[5]))) {
    error = ErrorText(HandleType::Statement, statement.get());
    return false;
  }
  const auto text = [&](size_t index) {
    const auto& buffer = names[index];
    // A NULL column leaves its buffer unfilled, so the length is looked at first; otherwise the
    // text ends at the first zero.
    return lengths[index] == SQL_NULL_DATA ? std::u16string()
                                           : std::u16string(buffer.begin(), std::find(buffer.begin(), buffer.end(), 0));
  };
  std::optional<std::pair<std::u16string, std::u16string>> owner;  // the catalogue and schema of the rows kept
  int place = 0;                                                   // among the parameters that are not return values
  for (;;) {
    for (auto& buffer : names) buffer.fill(0);
    const SQLRETURN fetched = SQLFetch(statement.get());
    if (fetched == SQL_NO_DATA) return true;
    if (!Ok(fetched)) {
      error = ErrorText(HandleType::Statement, statement.get());
      // The rows kept so far are dropped, since a partial list would later produce a call with too
      // few markers.
      parameters.clear();
      return false;
    }
    const std::u16string catalog = text(0);
    const std::u16string schema = text(1);
    if (!IsProcedureNamed(text(2), asked.name) || (!asked.schema.empty() && !EqualNoCase(schema, asked.schema)) ||
        (!asked.catalog.empty() && !EqualNoCase(catalog, asked.catalog)))
      continue;
    // Without a schema in the asked name, procedures of that name in several schemas
    // answer: the parameters are those of the first one.
    if (!owner) owner.emplace(catalog, schema);
    // Parameters of two procedures must not mix in one list, as CallProcedure would send them all
    // in a single call.
    if (owner->first != catalog || owner->second != schema) continue;
    ProcedureParameter parameter;
    parameter.name = text(3);
    parameter.kind = kind;
    // A type reported as 0 is stored as 1 (SQL_CHAR), which is bound as text; left at 0 it would
    // have no binding.
    parameter.sqlType = type == 0 ? 1 : type;
    // Named parameters count as well, so the number is a position: an unnamed parameter after one
    // named input becomes PARAMETER_2.
    if (kind != ProcedureParameter::kReturnValue) ++place;
    if (parameter.name.empty()) parameter.name = NameOfUnnamed(kind, place);
    parameters.push_back(std::move(parameter));
  }
}

CallOutcome CallProcedure(Connection& connection, const std::u16string& procedure,
                          std::vector<ProcedureParameter>& parameters) {
  if (!IsPlainName(procedure)) return Outcome(CallOutcome::kNameNotUsable);
  detail::Handle statement(SQL_HANDLE_STMT, connection.NativeHandle());
  if (!statement) return Outcome(CallOutcome::kNoStatement);
  BoundTimeout(statement.get(), connection);
  const auto statementError = [&] { return ErrorText(HandleType::Statement, statement.get()); };
  // The driver keeps the addresses of these elements, and of the members of `parameters`, until it
  // executes. Both vectors must therefore not grow or move once binding has begun.
  std::vector<SQL_TIMESTAMP_STRUCT> stamps(parameters.size());
  std::u16string markers;
  bool returnValue = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    ProcedureParameter& parameter = parameters[i];
    const bool marked = parameter.kind == ProcedureParameter::kInput ||
                        parameter.kind == ProcedureParameter::kInputOutput ||
                        parameter.kind == ProcedureParameter::kOutput;
    if (!marked && parameter.kind != ProcedureParameter::kReturnValue)
      return Outcome(CallOutcome::kUnsupportedParameter, {}, parameter.name, parameter.sqlType);
    if (BindingOf(parameter.sqlType) == Binding::kStamp) stamps[i] = ToOdbc(OrNow(parameter.stamp));
    const CBinding binding = BufferOf(parameter, stamps[i]);
    if (binding.buffer == nullptr) return Outcome(CallOutcome::kNotBindable, {}, parameter.name, parameter.sqlType);
    const SQLSMALLINT direction =
        parameter.kind == ProcedureParameter::kReturnValue ? SQL_PARAM_OUTPUT : parameter.kind;
    // Marker i + 1 belongs to entry i, so a return value has to be the first entry: its "?=" is
    // the first marker in the text. The null last argument tells the driver that no value is NULL
    // and that text ends at its terminator.
    if (!Ok(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(i + 1), direction, binding.cType,
                             parameter.sqlType, 0, 0, binding.buffer, binding.bytes, nullptr)))
      return Outcome(CallOutcome::kBindFailed, statementError(), parameter.name);
    if (marked) markers += markers.empty() ? u"?" : u",?";
    returnValue = returnValue || parameter.kind == ProcedureParameter::kReturnValue;
  }
  // A return value and two inputs of "calc" give "{?=call calc (?,?)}"; without parameters the
  // text is "{call calc}", with no empty parentheses.
  std::u16string call = std::u16string(u"{") + (returnValue ? u"?=" : u"") + u"call " + procedure;
  call += markers.empty() ? u"}" : u" (" + markers + u")}";
  detail::WideArgument text(call);
  const SQLRETURN executed = SQLExecDirectW(statement.get(), text.data(), SQL_NTS);
  // SQL_NO_DATA is no failure here: ODBC reports it when a searched UPDATE or DELETE touched no
  // row.
  if (!Ok(executed) && executed != SQL_NO_DATA) return Outcome(CallOutcome::kExecuteFailed, statementError());
  // The driver writes other values straight into the parameters, but stamps have to be copied
  // back. An input stamp that was sent as the current time holds that time afterwards.
  const auto takeStamps = [&] {
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (BindingOf(parameters[i].sqlType) == Binding::kStamp) parameters[i].stamp = FromOdbc(stamps[i]);
    }
  };
  SQLSMALLINT columns = 0;
  if (!Ok(SQLNumResultCols(statement.get(), &columns)) || columns == 0) {
    takeStamps();
    return {};
  }
  // Return values take result columns 1, 2 and so on in list order, with other parameters not
  // counted. They reuse the buffers bound for the call, so a fetched value replaces what the call
  // put there.
  SQLUSMALLINT resultColumn = 0;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].kind != ProcedureParameter::kReturnValue) continue;
    const CBinding binding = BufferOf(parameters[i], stamps[i]);
    if (!Ok(SQLBindCol(statement.get(), ++resultColumn, binding.cType, binding.buffer, binding.bytes, nullptr)))
      return Outcome(CallOutcome::kColumnBindFailed, statementError(), parameters[i].name);
  }
  const SQLRETURN fetched = SQLFetch(statement.get());
  if (!Ok(fetched) && fetched != SQL_NO_DATA) return Outcome(CallOutcome::kFetchFailed, statementError());
  // This has to follow the fetch, which may have written a return value into `stamps`.
  takeStamps();
  return {};
}

}  // namespace nx::odbc
